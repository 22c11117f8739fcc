// The stock count screen ("Recuento"): walk the shelves with the phone, find
// each product by its code or by name, type what is really there and see at
// once how it differs from the stock on record; "Ajustar" makes the count
// the new stock. The counts live here only while the screen is shown; the
// core filters the list and writes every figure and badge.
import { useState } from 'preact/hooks';
import { useTienda, useVista } from '../../tienda/contexto';
import { textoDelFallo } from '../../tienda/errores';
import type { FilaRecuento } from '../../tienda/nucleo.generado';
import {
  Boton,
  CampoNumeroVivo,
  EstadoVacio,
  Icono,
  Insignia,
  Panel,
  Titular,
  type ColorInsignia,
} from '../../ui';
import { CampoBusqueda } from '../selling/CampoBusqueda';
import { EntradaCodigo } from '../selling/EntradaCodigo';
import { EscanerCamara } from '../selling/EscanerCamara';
import { useVueltaAlLector } from '../selling/lector';
import { sonar } from '../selling/tonos';
import './PantallaRecuento.css';

/** Product id → the count's text, as typed. A product without an entry has no count. */
type Contados = Record<string, string>;

export function PantallaRecuento() {
  const tienda = useTienda();
  const [busqueda, setBusqueda] = useState('');
  const [contados, setContados] = useState<Contados>({});
  const [resaltado, setResaltado] = useState<string | null>(null);
  const [camara, setCamara] = useState(false);
  const vista = useVista('vistaRecuento', { busqueda, contados });
  useVueltaAlLector(camara);

  // An emptied field takes the count away.
  const contar = (id: string, texto: string) =>
    setContados((c) => {
      const { [id]: _, ...resto } = c;
      return texto === '' ? resto : { ...resto, [id]: texto };
    });

  const alCodigo = (codigo: string) => {
    const producto = tienda.ver('porCodigo', { codigo });
    if (producto) {
      sonar('acierto');
      setBusqueda(producto.nombre);
      setResaltado(producto.id);
    } else {
      sonar('fallo');
      tienda.hacer('avisar', { texto: `Ningún producto con el código ${codigo}.` });
    }
  };

  // The store announces the new stock itself. A count the core cannot
  // read, or the store cannot take, is told, and stays to be put right.
  const ajustar = (fila: FilaRecuento) => {
    if (fila.contado === null) {
      if (fila.error !== null) tienda.hacer('avisar', { texto: fila.error, peligro: true });
      return;
    }
    const r = tienda.hacer('ajustarStock', { productoId: fila.id, cantidad: fila.contado });
    if (!r.ok) {
      tienda.hacer('avisar', { texto: textoDelFallo(r), peligro: true });
      return;
    }
    contar(fila.id, '');
  };

  return (
    <div class="recuento">
      <Titular
        titulo="Recuento"
        texto="Cuenta lo que hay y ajusta. Sirve igual para recibir mercancía sin albarán."
        accion={
          <Boton variante="secundario" onClick={() => setCamara(true)}>
            <Icono nombre="camara" tamano={16} /> Escanear
          </Boton>
        }
      />
      <div class="recuento__buscar">
        <EntradaCodigo onCodigo={alCodigo} placeholder="Código del producto que estás contando…" />
        <CampoBusqueda valor={busqueda} onCambio={setBusqueda} placeholder="O búscalo por nombre…" />
        {vista.pendientes && (
          <Insignia color="ambar" class="recuento__pendientes">
            {vista.pendientes}
          </Insignia>
        )}
      </div>
      <Panel sinRelleno class="recuento__panel">
        {vista.filas.length === 0 ? (
          <EstadoVacio titulo="Nada encontrado" texto="Prueba con otro nombre o pasa el código de barras." />
        ) : (
          <ul class="recuento__lista" aria-label="Productos">
            {vista.filas.map((f) => (
              <Fila
                key={f.id}
                fila={f}
                contado={contados[f.id]}
                resaltada={f.id === resaltado}
                onContar={(q) => contar(f.id, q)}
                onAjustar={() => ajustar(f)}
              />
            ))}
          </ul>
        )}
      </Panel>
      {camara && (
        <Camara
          onCodigo={(codigo) => {
            alCodigo(codigo);
            setCamara(false);
          }}
          onCerrar={() => setCamara(false)}
        />
      )}
    </div>
  );
}

/** The camera scanner, with the first products of the catalog on its shelf. */
function Camara({ onCodigo, onCerrar }: { onCodigo: (codigo: string) => void; onCerrar: () => void }) {
  const { filas } = useVista('catalogo', { busqueda: '', familia: 'todas', bajoMinimo: false, desde: 0, cuantos: 12 });
  return <EscanerCamara titulo="Escanear para contar" productos={filas} onCodigo={onCodigo} onCerrar={onCerrar} />;
}

function Fila({
  fila,
  contado,
  resaltada,
  onContar,
  onAjustar,
}: {
  fila: FilaRecuento;
  contado: string | undefined;
  resaltada: boolean;
  onContar: (texto: string) => void;
  onAjustar: () => void;
}) {
  const idNombre = `recuento-${fila.id}`;
  return (
    <li class="recuento__fila" aria-current={resaltada ? 'true' : undefined}>
      <div class="recuento__arriba">
        <div class="recuento__producto">
          <bdi class="recuento__nombre" id={idNombre}>
            {fila.nombre}
          </bdi>
          <span class="recuento__detalle numeros">{fila.detalle}</span>
        </div>
        <div class="recuento__programa">
          <span class="recuento__rotulo">Según el programa</span>
          <span class="recuento__existencias numeros">{fila.existencias}</span>
        </div>
      </div>
      <div class="recuento__abajo">
        <CampoNumeroVivo
          class="recuento__contado"
          etiqueta={`Contado de ${fila.nombre}`}
          placeholder="Contado"
          valor={contado ?? ''}
          // The count is the text: the core reads it for the badge.
          onTexto={(t) => onContar(t)}
          invalido={fila.error !== null}
        />
        {fila.diferencia !== null && (
          <Insignia color={fila.colorDiferencia as ColorInsignia}>
            {fila.diferencia === 'cuadra' && <Icono nombre="marca" tamano={14} />}
            {fila.diferencia}
          </Insignia>
        )}
        <Boton
          class="recuento__ajustar"
          disabled={contado === undefined}
          aria-describedby={idNombre}
          onClick={onAjustar}
        >
          Ajustar
        </Boton>
      </div>
    </li>
  );
}

