// Goods receiving ("Entrada de género"): the supplier and the delivery note,
// a code per box as it is unpacked, the lines with quantity, cost and a new
// price, and one receipt stored with `recibirGenero`. The receipt being
// filled lives here until it is stored; the core writes every figure,
// suggestion and total of it, and refuses what cannot be stored.
import { useRef, useState } from 'preact/hooks';
import type { LineaCompra } from '../../tienda/nucleo.generado';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda, useVista } from '../../tienda/contexto';
import {
  Boton,
  CampoNumeroVivo,
  CampoSeleccion,
  CampoTexto,
  EstadoVacio,
  Icono,
  Insignia,
  Panel,
  Titular,
  numeroDelCampo,
} from '../../ui';
import { DialogoProducto } from '../catalog/DialogoProducto';
import { EntradaCodigo } from '../selling/EntradaCodigo';
import { EscanerCamara } from '../selling/EscanerCamara';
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
  const [noCatalogado, setNoCatalogado] = useState<string | null>(null);
  const [escaner, setEscaner] = useState(false);
  // One press stores one receipt, however fast the second one comes.
  const registrado = useRef(false);

  const sumar = (productoId: string) => {
    registrado.current = false;
    setLineas((ls) => tienda.ver('sumarRecepcion', { lineas: ls, productoId }));
  };

  const alCodigo = (codigo: string) => {
    const p = tienda.ver('porCodigo', { codigo });
    if (!p) {
      sonar('fallo');
      setNoCatalogado(codigo);
      return;
    }
    sonar('acierto');
    sumar(p.id);
  };

  const cambiarLinea = (productoId: string, cambio: Partial<LineaCompra>) =>
    setLineas((ls) => ls.map((l) => (l.productoId === productoId ? { ...l, ...cambio } : l)));

  const registrar = () => {
    if (registrado.current) return;
    const r = tienda.hacer('recibirGenero', { proveedorId: proveedor, albaran, lineas, pvps });
    if (!r.ok) {
      setError(textoDelFallo(r));
      return;
    }
    registrado.current = true;
    setLineas([]);
    setPvps({});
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
              <div class="entrada__desplazable">
                <table class="entrada__tabla">
                  <thead>
                    <tr>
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
                  <tbody>
                    {lineas.map((l, i) => {
                      const fila = v.filas[i];
                      return (
                        <tr key={l.productoId}>
                          <td>
                            <bdi class="entrada__nombre">{fila.nombre}</bdi>
                            <span class="entrada__detalle numeros">{fila.detalle}</span>
                          </td>
                          <td>
                            <CampoNumeroVivo
                              class="entrada__numero"
                              etiqueta={`Cantidad de ${l.nombre}`}
                              paso={0.001}
                              valor={l.cantidad}
                              onTexto={(t) => cambiarLinea(l.productoId, { cantidad: numeroDelCampo(t) })}
                            />
                          </td>
                          <td>
                            <CampoNumeroVivo
                              class="entrada__numero"
                              etiqueta={`Coste por unidad de ${l.nombre}`}
                              paso={0.01}
                              valor={l.coste}
                              onTexto={(t) => cambiarLinea(l.productoId, { coste: numeroDelCampo(t) })}
                            />
                          </td>
                          <td>
                            <CampoNumeroVivo
                              class="entrada__numero"
                              etiqueta={`PVP nuevo de ${l.nombre}`}
                              paso={0.01}
                              valor={pvps[l.productoId]}
                              placeholder={fila.pistaPvp}
                              onTexto={(t) => setPvps((m) => ({ ...m, [l.productoId]: numeroDelCampo(t) }))}
                            />
                            <button
                              type="button"
                              class="entrada__sugerido numeros"
                              onClick={() => setPvps((m) => ({ ...m, [l.productoId]: fila.sugerido }))}
                            >
                              {fila.textoSugerido}
                            </button>
                          </td>
                          <td class="entrada__importe numeros">{fila.importe}</td>
                          <td>
                            <button
                              type="button"
                              class="entrada__quitar"
                              aria-label="Quitar línea"
                              onClick={() => setLineas((ls) => ls.filter((x) => x.productoId !== l.productoId))}
                            >
                              <Icono nombre="papelera" tamano={16} />
                            </button>
                          </td>
                        </tr>
                      );
                    })}
                  </tbody>
                </table>
              </div>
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
            {error && (
              <p class="entrada__error" role="alert">
                {error}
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

/** The camera scanner, with the first products of the catalog on its shelf. */
function Estante({ onCodigo, onCerrar }: { onCodigo: (codigo: string) => void; onCerrar: () => void }) {
  const { filas } = useVista('catalogo', { busqueda: '', familia: 'todas', bajoMinimo: false, desde: 0, cuantos: 12 });
  return <EscanerCamara titulo="Escanear lo que llega" productos={filas} onCodigo={onCodigo} onCerrar={onCerrar} />;
}
