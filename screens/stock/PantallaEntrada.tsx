// Goods receiving ("Entrada de género"): the supplier and the delivery note,
// a code per box as it is unpacked, the lines with quantity, cost and a new
// price, and one receipt stored with `recibirGenero`. The receipt being
// filled lives here until it is stored; the core writes every figure,
// suggestion and total of it, and refuses what cannot be stored.
import { memo } from 'preact/compat';
import { useCallback, useRef, useState } from 'preact/hooks';
import type { FilaRecepcion, LineaCompra } from '../../tienda/nucleo.generado';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda, useVista } from '../../tienda/contexto';
import {
  Boton,
  CampoNumeroVivo,
  CampoSeleccion,
  CampoTexto,
  EstadoVacio,
  HuecoDeFilas,
  Icono,
  Insignia,
  Panel,
  Titular,
  useTramoVisible,
} from '../../ui';
import { DialogoProducto } from '../catalog/DialogoProducto';
import { EntradaCodigo } from '../selling/EntradaCodigo';
import { EscanerCamara } from '../selling/EscanerCamara';
import { useVueltaAlLector } from '../selling/lector';
import { sonar } from '../selling/tonos';
import './PantallaEntrada.css';

export function PantallaEntrada() {
  const tienda = useTienda();
  const [lineas, setLineas] = useState<LineaCompra[]>([]);
  const [pvps, setPvps] = useState<Record<string, number>>({});
  const v = useVista('vistaRecepcion', { lineas, pvps });
  // The first supplier, once, when the screen is first shown.
  const [proveedor, setProveedor] = useState(() => v.proveedores[0]?.id ?? '');
  const [albaran, setAlbaran] = useState('');
  const [error, setError] = useState('');
  // What the core could not read in a line's field, by field ("id cantidad"):
  // the line keeps its number, and registering waits until it is put right.
  const [ilegibles, setIlegibles] = useState<Record<string, string>>({});
  const [noCatalogado, setNoCatalogado] = useState<string | null>(null);
  const [escaner, setEscaner] = useState(false);
  // One press stores one receipt, however fast the second one comes.
  const registrado = useRef(false);
  // The next box's code goes to the code entry once a dialog closes.
  useVueltaAlLector(noCatalogado !== null || escaner);

  const sumar = (productoId: string) => {
    registrado.current = false;
    setLineas((ls) => tienda.ver('sumarRecepcion', { lineas: ls, productoId }));
  };

  const alCodigo = (codigo: string) => {
    const p = tienda.ver('porCodigo', { codigo });
    if (!p) {
      sonar('fallo');
      // While one new product is being filled in, another unknown box only
      // sounds: the form in hand is not thrown away. Scan it again after.
      if (noCatalogado === null) setNoCatalogado(codigo);
      return;
    }
    sonar('acierto');
    sumar(p.id);
  };

  // A field of a line typed: the core reads it, any sign, an emptied field
  // being 0. Stable, so a scan redraws only the line it changed.
  const teclear = useCallback(
    (productoId: string, campo: CampoLinea, etiqueta: string, texto: string): boolean => {
      const leido = tienda.ver('leerNumero', { texto, etiqueta, negativos: true, siVacio: 0 });
      const clave = `${productoId} ${campo}`;
      setIlegibles(({ [clave]: _, ...resto }) => (leido.error === null ? resto : { ...resto, [clave]: leido.error }));
      const numero = leido.numero;
      if (numero === null) return false;
      if (campo === 'pvp') setPvps((m) => ({ ...m, [productoId]: numero }));
      else setLineas((ls) => ls.map((l) => (l.productoId === productoId ? { ...l, [campo]: numero } : l)));
      return true;
    },
    [tienda],
  );
  const ponerPvp = useCallback(
    (productoId: string, pvp: number) => {
      setPvps((m) => ({ ...m, [productoId]: pvp }));
      setIlegibles(({ [`${productoId} pvp`]: _, ...resto }) => resto);
    },
    [],
  );
  const quitar = useCallback((productoId: string) => {
    setLineas((ls) => ls.filter((l) => l.productoId !== productoId));
    setIlegibles((m) => Object.fromEntries(Object.entries(m).filter(([clave]) => !clave.startsWith(`${productoId} `))));
  }, []);
  const ilegible = Object.values(ilegibles)[0];

  const registrar = () => {
    if (registrado.current) return;
    // What could not be read is already said beside the button.
    if (ilegible) return;
    const r = tienda.hacer('recibirGenero', { proveedorId: proveedor, albaran, lineas, pvps });
    if (!r.ok) {
      setError(textoDelFallo(r));
      return;
    }
    registrado.current = true;
    setLineas([]);
    setPvps({});
    setIlegibles({});
    setAlbaran('');
    setError('');
  };

  return (
    <div class="entrada">
      <Titular
        titulo="Entrada de género"
        texto="Pasa la pistola por lo que llega. Suma existencias y actualiza el coste."
        accion={
          <Boton variante="secundario" onClick={() => setEscaner(true)}>
            <Icono nombre="camara" tamano={16} /> Escanear con la cámara
          </Boton>
        }
      />
      <div class="entrada__columnas">
        <div class="entrada__columna">
          <Panel>
            <div class="entrada__cabecera">
              <CampoSeleccion
                etiqueta="Proveedor"
                opciones={v.proveedores.map((p) => ({ valor: p.id, texto: p.nombre }))}
                value={proveedor}
                onChange={setProveedor}
              />
              <CampoTexto
                etiqueta="Nº de albarán"
                placeholder="ALB-2026/4471"
                value={albaran}
                onInput={(e) => setAlbaran(e.currentTarget.value)}
              />
            </div>
            <div class="entrada__codigo">
              <EntradaCodigo onCodigo={alCodigo} placeholder="Pasa el código de la caja que estás abriendo…" />
            </div>
            <p class="entrada__ayuda">
              Si el código no está en el catálogo se abre el alta del producto con el código ya puesto. Así el
              género nuevo entra la primera vez que pasa por el almacén.
            </p>
          </Panel>
          <Panel sinRelleno titulo={`Líneas del albarán · ${lineas.length}`}>
            {lineas.length === 0 ? (
              <EstadoVacio
                titulo="Aún no hay nada"
                texto="Pasa el primer código de barras o busca el producto por nombre."
              />
            ) : (
              <TablaLineas lineas={lineas} filas={v.filas} onTeclear={teclear} onPvp={ponerPvp} onQuitar={quitar} />
            )}
          </Panel>
        </div>
        <div class="entrada__columna">
          <Panel titulo="Resumen">
            <div class="entrada__total">
              <span class="entrada__total-rotulo">Total albarán con IVA</span>
              <span class="entrada__total-valor numeros">{v.total}</span>
            </div>
            <p class="entrada__resumen">{v.resumen}</p>
            {(ilegible || error) && (
              <p class="entrada__error" role="alert">
                {ilegible || error}
              </p>
            )}
            <Boton grande ancho class="entrada__registrar" disabled={lineas.length === 0} onClick={registrar}>
              <Icono nombre="camion" tamano={18} /> Registrar entrada
            </Boton>
            <p class="entrada__nota">
              Suma las existencias, guarda el coste nuevo y sube el PVP sólo donde lo hayas tocado.
            </p>
          </Panel>
          <Panel sinRelleno titulo="Últimas entradas">
            {v.ultimas.length === 0 ? (
              <EstadoVacio titulo="Sin entradas todavía" texto="Aquí queda el histórico de albaranes." />
            ) : (
              <ul class="entrada__ultimas">
                {v.ultimas.map((c) => (
                  <li key={c.id} class="entrada__ultima">
                    <div class="entrada__ultima-arriba">
                      <bdi>{c.proveedor}</bdi>
                      <span class="numeros">{c.total}</span>
                    </div>
                    <div class="entrada__ultima-abajo">
                      <Insignia color="gris">{c.numero}</Insignia>
                      <bdi>{c.detalle}</bdi>
                    </div>
                  </li>
                ))}
              </ul>
            )}
          </Panel>
        </div>
      </div>

      {escaner && (
        <Estante
          onCodigo={(codigo) => {
            alCodigo(codigo);
            setEscaner(false);
          }}
          onCerrar={() => setEscaner(false)}
        />
      )}
      {noCatalogado !== null && (
        <DialogoProducto
          codigoInicial={noCatalogado}
          onGuardado={(p) => {
            sonar('acierto');
            sumar(p.id);
          }}
          onCerrar={() => setNoCatalogado(null)}
        />
      )}
    </div>
  );
}

/** A line's height: fixed, so a long receipt draws only the lines in view. */
const ALTO_LINEA = 72;

/** The line's fields that are typed. */
type CampoLinea = 'cantidad' | 'coste' | 'pvp';
type Teclear = (productoId: string, campo: CampoLinea, etiqueta: string, texto: string) => boolean;

/** The receipt's lines, those in view drawn. */
function TablaLineas({
  lineas,
  filas,
  onTeclear,
  onPvp,
  onQuitar,
}: {
  lineas: LineaCompra[];
  filas: FilaRecepcion[];
  onTeclear: Teclear;
  onPvp: (productoId: string, pvp: number) => void;
  onQuitar: (productoId: string) => void;
}) {
  const cuerpo = useRef<HTMLTableSectionElement>(null);
  const { desde, cuantos } = useTramoVisible(cuerpo, lineas.length, ALTO_LINEA);
  return (
    <div class="entrada__desplazable">
      <table class="entrada__tabla" aria-rowcount={lineas.length + 1}>
        <thead>
          <tr aria-rowindex={1}>
            <th scope="col">Producto</th>
            <th scope="col">Cantidad</th>
            <th scope="col">Coste ud.</th>
            <th scope="col">PVP nuevo</th>
            <th scope="col">Importe</th>
            <th scope="col">
              <span class="oculto">Acciones</span>
            </th>
          </tr>
        </thead>
        <tbody ref={cuerpo}>
          <HuecoDeFilas filas={desde} alto={ALTO_LINEA} />
          {filas.slice(desde, desde + cuantos).map((fila, i) => (
            <LineaAlbaran
              key={fila.productoId}
              indice={desde + i + 2}
              productoId={fila.productoId}
              nombre={fila.nombre}
              detalle={fila.detalle}
              cantidad={fila.cantidad}
              coste={fila.coste}
              pvp={fila.pvp}
              pistaPvp={fila.pistaPvp}
              sugerido={fila.sugerido}
              textoSugerido={fila.textoSugerido}
              importe={fila.importe}
              onTeclear={onTeclear}
              onPvp={onPvp}
              onQuitar={onQuitar}
            />
          ))}
          <HuecoDeFilas filas={lineas.length - desde - cuantos} alto={ALTO_LINEA} />
        </tbody>
      </table>
    </div>
  );
}

/** One line of the receipt; redrawn only when something of its own changed. */
const LineaAlbaran = memo(function LineaAlbaran(props: {
  indice: number;
  productoId: string;
  nombre: string;
  detalle: string;
  /** The fields' texts, as the core writes them. */
  cantidad: string;
  coste: string;
  pvp: string;
  pistaPvp: string;
  sugerido: number;
  textoSugerido: string;
  importe: string;
  onTeclear: Teclear;
  onPvp: (productoId: string, pvp: number) => void;
  onQuitar: (productoId: string) => void;
}) {
  const { productoId, nombre, onTeclear } = props;
  return (
    <tr aria-rowindex={props.indice}>
      <td>
        <bdi class="entrada__nombre">{nombre}</bdi>
        <span class="entrada__detalle numeros">{props.detalle}</span>
      </td>
      <td>
        <CampoNumeroVivo
          class="entrada__numero"
          guardaLoIlegible
          etiqueta={`Cantidad de ${nombre}`}
          valor={props.cantidad}
          onTexto={(t) => onTeclear(productoId, 'cantidad', `Cantidad de «${nombre}»`, t)}
        />
      </td>
      <td>
        <CampoNumeroVivo
          class="entrada__numero"
          guardaLoIlegible
          etiqueta={`Coste por unidad de ${nombre}`}
          valor={props.coste}
          onTexto={(t) => onTeclear(productoId, 'coste', `Coste por unidad de «${nombre}»`, t)}
        />
      </td>
      <td>
        <CampoNumeroVivo
          class="entrada__numero"
          guardaLoIlegible
          etiqueta={`PVP nuevo de ${nombre}`}
          valor={props.pvp}
          placeholder={props.pistaPvp}
          onTexto={(t) => onTeclear(productoId, 'pvp', `PVP nuevo de «${nombre}»`, t)}
        />
        <button
          type="button"
          class="entrada__sugerido numeros"
          onClick={() => props.onPvp(productoId, props.sugerido)}
        >
          {props.textoSugerido}
        </button>
      </td>
      <td class="entrada__importe numeros">{props.importe}</td>
      <td>
        <button type="button" class="entrada__quitar" aria-label="Quitar línea" onClick={() => props.onQuitar(productoId)}>
          <Icono nombre="papelera" tamano={16} />
        </button>
      </td>
    </tr>
  );
});

/** The camera scanner, with the first products of the catalog on its shelf. */
function Estante({ onCodigo, onCerrar }: { onCodigo: (codigo: string) => void; onCerrar: () => void }) {
  const { filas } = useVista('catalogo', { busqueda: '', familia: 'todas', bajoMinimo: false, desde: 0, cuantos: 12 });
  return <EscanerCamara titulo="Escanear lo que llega" productos={filas} onCodigo={onCodigo} onCerrar={onCerrar} />;
}
