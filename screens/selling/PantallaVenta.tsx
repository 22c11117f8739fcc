// The counter sale screen ("Vender"): codes from the scanner, the keyboard
// or the camera, the product grid, the open ticket, and the checkout and
// print dialogs after it. The cart lives in the store, so it outlasts the
// screen; what the screen holds (search, category, notice, customer) starts
// afresh each time it is shown. The core writes every figure and filters
// the grid; only the tiles in view are drawn.
import { memo } from 'preact/compat';
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { ContextoDeFondo, useTienda, useVista } from '../../tienda/contexto';
import { textoDelFallo } from '../../tienda/errores';
import { Boton, Dialogo, EstadoVacio, Icono, Insignia, Panel, Tecla, Visor, useTramoVisible } from '../../ui';
import { DialogoProducto } from '../catalog/DialogoProducto';
import { DialogoImpresion } from '../documents/DialogoImpresion';
import { SelectorCliente } from '../documents/SelectorCliente';
import { CampoBusqueda } from './CampoBusqueda';
import { DialogoBuscarTicket } from './DialogoBuscarTicket';
import { DialogoCobro, type Caja } from './DialogoCobro';
import { DialogoVaciar } from './DialogoVaciar';
import { EntradaCodigo } from './EntradaCodigo';
import { EscanerCamara } from './EscanerCamara';
import { MandosDeLinea } from './MandosDeLinea';
import { useVueltaAlLector, volverAlLector } from './lector';
import { sonar } from './tonos';
import './PantallaVenta.css';

type Abierto =
  | null
  | { que: 'camara' }
  | { que: 'producto'; codigo: string }
  | { que: 'cliente' }
  | { que: 'cobro' }
  | { que: 'vaciar' }
  | { que: 'impresion'; ventaId: string; devolver?: boolean }
  | { que: 'buscarTicket' };

export function PantallaVenta({ caja = 'mostrador' }: { caja?: Caja }) {
  const tienda = useTienda();
  const [busqueda, setBusqueda] = useState('');
  const [categoria, setCategoria] = useState('todas');
  const [noEncontrado, setNoEncontrado] = useState<string | null>(null);
  const [rechazado, setRechazado] = useState('');
  const [cliente, setCliente] = useState<string | null>(null);
  const [abierto, setAbierto] = useState<Abierto>(null);
  // Whatever dialog closes, the next scan or "+" starts from the code entry.
  useVueltaAlLector(abierto !== null);

  const alCodigo = (codigo: string) => {
    // A scan over the print dialog is the next sale's first code; over the
    // question before emptying, the cashier has moved on.
    if (abierto?.que === 'impresion' || abierto?.que === 'vaciar') setAbierto(null);
    const r = tienda.hacer('leerCodigo', { caja, codigo });
    // A code the till could not take (a backup under way, a QR that is not
    // of one of this till's tickets) is not a code missing from the
    // catalog: the till says why instead.
    setRechazado(r.ok ? '' : textoDelFallo(r));
    if (!r.ok) {
      sonar('fallo');
      setNoEncontrado(null);
    } else if (r.valor.ventaId !== null) {
      // The QR of one of the shop's tickets: its print dialog again.
      sonar('acierto');
      setNoEncontrado(null);
      setAbierto({ que: 'impresion', ventaId: r.valor.ventaId });
    } else if (r.valor.producto !== null) {
      sonar('acierto');
      setNoEncontrado(null);
    } else {
      sonar('fallo');
      setNoEncontrado(codigo);
    }
  };

  const cerrar = () => setAbierto(null);
  // Kept from one draw to the next, so the grid and the ticket behind a
  // dialog are not drawn again with it.
  const cobrar = useCallback(() => {
    if (tienda.ver('ticketVenta', { caja }).lineas.length > 0) setAbierto({ que: 'cobro' });
  }, [tienda, caja]);
  const abrirCobro = useCallback(() => setAbierto({ que: 'cobro' }), []);
  const elegirCliente = useCallback(() => setAbierto({ que: 'cliente' }), []);
  const preguntarVaciar = useCallback(() => setAbierto({ que: 'vaciar' }), []);

  return (
    <div class="venta">
      <ContextoDeFondo.Provider value={abierto !== null}>
        <div class="venta__vender">
          <div class="venta__codigo">
            <EntradaCodigo onCodigo={alCodigo} onCobrar={cobrar} />
            <Boton variante="secundario" onClick={() => setAbierto({ que: 'camara' })}>
              <Icono nombre="camara" tamano={18} /> Cámara
            </Boton>
            <Boton variante="secundario" onClick={() => setAbierto({ que: 'buscarTicket' })}>
              Devolución
            </Boton>
          </div>
          {rechazado && (
            <div class="venta__aviso" role="alert">
              <p class="venta__aviso-texto">{rechazado}</p>
            </div>
          )}
          {noEncontrado !== null && (
            <div class="venta__aviso" role="status">
              <p class="venta__aviso-texto">
                El código <bdi class="venta__aviso-codigo numeros">{noEncontrado}</bdi> no está en el catálogo.
              </p>
              <div class="venta__aviso-botones">
                <Boton variante="secundario" onClick={() => setAbierto({ que: 'producto', codigo: noEncontrado })}>
                  Darlo de alta
                </Boton>
                <Boton variante="fantasma" onClick={() => setNoEncontrado(null)}>
                  Ignorar
                </Boton>
              </div>
            </div>
          )}
          <div class="venta__busqueda">
            <CampoBusqueda valor={busqueda} onCambio={setBusqueda} placeholder="Buscar producto por nombre…" />
          </div>
          <Rejilla caja={caja} busqueda={busqueda} categoria={categoria} onCategoria={setCategoria} />
        </div>

        <TicketEnCurso
          caja={caja}
          cliente={cliente}
          onCliente={elegirCliente}
          onCobrar={cobrar}
          onVaciar={preguntarVaciar}
        />
        <BarraDelTicket caja={caja} cliente={cliente} onCobrar={abrirCobro} />
      </ContextoDeFondo.Provider>

      {abierto?.que === 'camara' && (
        <Camara
          onCodigo={(codigo) => {
            // Closed first: the code may open the print dialog.
            cerrar();
            alCodigo(codigo);
          }}
          onCerrar={cerrar}
        />
      )}
      {abierto?.que === 'producto' && (
        <DialogoProducto
          codigoInicial={abierto.codigo}
          onGuardado={(p) => {
            tienda.hacer('añadir', { caja, productoId: p.id, cantidad: 1 });
          }}
          onCerrar={() => {
            // A code scanned meanwhile keeps its own notice.
            setNoEncontrado((n) => (n === abierto.codigo ? null : n));
            cerrar();
          }}
        />
      )}
      {abierto?.que === 'cliente' && (
        <Dialogo titulo="Cliente de la venta" subtitulo="Sólo hace falta si va a pedir factura." onCerrar={cerrar}>
          <SelectorCliente
            seleccionado={cliente}
            onElegir={(id) => {
              setCliente(id);
              cerrar();
            }}
          />
        </Dialogo>
      )}
      {abierto?.que === 'cobro' && (
        <DialogoCobro
          caja={caja}
          clienteInicial={cliente}
          onHecho={(venta) => {
            setCliente(null);
            setAbierto({ que: 'impresion', ventaId: venta.id });
          }}
          onCerrar={cerrar}
        />
      )}
      {abierto?.que === 'vaciar' && (
        <DialogoVaciar
          onVaciar={() => {
            tienda.hacer('vaciarCarrito', { caja });
            cerrar();
          }}
          onCerrar={cerrar}
        />
      )}
      {abierto?.que === 'impresion' && (
        <DialogoImpresion
          key={abierto.ventaId}
          ventaId={abierto.ventaId}
          devolver={abierto.devolver}
          onCerrar={cerrar}
        />
      )}
      {abierto?.que === 'buscarTicket' && (
        <DialogoBuscarTicket
          onVenta={(ventaId) => setAbierto({ que: 'impresion', ventaId, devolver: true })}
          onCerrar={cerrar}
        />
      )}
    </div>
  );
}

/** The camera scanner, with the first products of the catalog on its shelf. */
function Camara({ onCodigo, onCerrar }: { onCodigo: (codigo: string) => void; onCerrar: () => void }) {
  const { filas } = useVista('catalogo', { busqueda: '', familia: 'todas', bajoMinimo: false, desde: 0, cuantos: 12 });
  return <EscanerCamara productos={filas} onCodigo={onCodigo} onCerrar={onCerrar} />;
}

/** One tile's height and the 10 px below it (PantallaVenta.css). */
const PASO_TESELA = 128;

/** Whether a media query holds, following it as the window changes. */
function useConsulta(consulta: string): boolean {
  const [cumple, setCumple] = useState(() => matchMedia(consulta).matches);
  useEffect(() => {
    const m = matchMedia(consulta);
    const cambiar = () => setCumple(m.matches);
    m.addEventListener('change', cambiar);
    cambiar();
    return () => m.removeEventListener('change', cambiar);
  }, [consulta]);
  return cumple;
}

const Rejilla = memo(function Rejilla({
  caja,
  busqueda,
  categoria,
  onCategoria,
}: {
  caja: Caja;
  busqueda: string;
  categoria: string;
  onCategoria: (c: string) => void;
}) {
  const tienda = useTienda();
  const rejilla = useRef<HTMLDivElement>(null);
  // Columns: 2, 3 from 640 px, 4 from 1536 px (PantallaVenta.css).
  const cuatro = useConsulta('(min-width: 1536px)');
  const tres = useConsulta('(min-width: 640px)');
  const columnas = cuatro ? 4 : tres ? 3 : 2;
  // With the ticket under the grid, the grid scrolls in its own box, so a
  // catalog of thousands never pushes the ticket out of reach.
  const enSuCaja = !useConsulta('(min-width: 1280px)');
  const { total, categorias } = useVista('rejillaVenta', { busqueda, categoria, desde: 0, cuantos: 0 });
  const filas = Math.ceil(total / columnas);
  const tramo = useTramoVisible(rejilla, filas, PASO_TESELA, enSuCaja);
  const { teselas } = useVista('rejillaVenta', {
    busqueda,
    categoria,
    desde: tramo.desde * columnas,
    cuantos: tramo.cuantos * columnas,
  });
  const antes = tramo.desde;
  const despues = Math.max(0, filas - tramo.desde - tramo.cuantos);

  return (
    <>
      <div class="venta__categorias" role="group" aria-label="Categorías">
        {categorias.map((c) => (
          <button
            key={c.valor}
            type="button"
            class="venta__categoria"
            aria-pressed={c.valor === categoria}
            onClick={() => onCategoria(c.valor)}
          >
            {c.texto}
          </button>
        ))}
      </div>
      {total === 0 ? (
        <Panel>
          <EstadoVacio
            titulo="Sin productos"
            texto="El catálogo está vacío o el filtro no deja pasar nada. Crea el producto desde Productos."
          />
        </Panel>
      ) : (
        <div
          ref={rejilla}
          class="venta__rejilla"
          role="list"
          aria-label="Productos"
          // The tiles not drawn stand as padding; 3 px more keep the focus
          // ring of the first and last rows inside a scrolling box.
          style={{ paddingTop: `${antes * PASO_TESELA + 3}px`, paddingBottom: `${despues * PASO_TESELA + 3}px` }}
        >
          {teselas.map((t) => (
            <div key={t.id} role="listitem" class="venta__celda">
              <button
                type="button"
                class="venta__tesela"
                onClick={() => {
                  sonar('acierto');
                  tienda.hacer('añadir', { caja, productoId: t.id, cantidad: 1 });
                  volverAlLector();
                }}
              >
                <span class="venta__tesela-cabeza">
                  <bdi class="venta__tesela-nombre">{t.nombre}</bdi>
                </span>
                <span class="venta__tesela-precio numeros">{t.precio}</span>
                <span class={`venta__tesela-stock venta__tesela-stock--${t.estado}`}>{t.existencias}</span>
              </button>
            </div>
          ))}
        </div>
      )}
    </>
  );
});

/**
 * Below 1280 px the ticket stands under the grid: while it has lines, its
 * title, total and "Cobrar" stay in view at the bottom of the window
 * (PantallaVenta.css shows the bar only there).
 */
const BarraDelTicket = memo(function BarraDelTicket({
  caja,
  cliente,
  onCobrar,
}: {
  caja: Caja;
  cliente: string | null;
  onCobrar: () => void;
}) {
  const v = useVista('ticketVenta', { caja, clienteId: cliente ?? undefined });
  if (v.lineas.length === 0) return null;
  return (
    <div class="venta__barra" role="region" aria-label="Barra del ticket">
      <span class="venta__barra-titulo">{v.titulo}</span>
      <span class="venta__barra-total numeros">{v.total}</span>
      <Boton onClick={onCobrar} aria-keyshortcuts="+">
        <Icono nombre="bolsa" tamano={18} /> Cobrar <Tecla tecla="+" />
      </Boton>
    </div>
  );
});

const TicketEnCurso = memo(function TicketEnCurso({
  caja,
  cliente,
  onCliente,
  onCobrar,
  onVaciar,
}: {
  caja: Caja;
  cliente: string | null;
  onCliente: () => void;
  onCobrar: () => void;
  /** Asks before emptying a ticket of more than one line. */
  onVaciar: () => void;
}) {
  const tienda = useTienda();
  const v = useVista('ticketVenta', { caja, clienteId: cliente ?? undefined });
  const [fallo, setFallo] = useState('');
  const hay = v.lineas.length > 0;

  const cambiar = (productoId: string, cantidad: number): boolean => {
    const r = tienda.hacer('cambiarCantidad', { caja, productoId, cantidad });
    setFallo(r.ok ? '' : textoDelFallo(r));
    return r.ok;
  };
  // The line's buttons hand the focus back to the code entry: the next
  // scan's Enter must not press them again.
  const paso = (productoId: string, cantidad: number) => {
    cambiar(productoId, cantidad);
    volverAlLector();
  };
  // A quantity typed: the core reads it. An emptied field is 0, which takes
  // the line out; text it cannot read leaves the line as it was and says why.
  const teclear = (productoId: string, nombre: string, texto: string): boolean => {
    const leido = tienda.ver('leerNumero', { texto, etiqueta: `Cantidad de «${nombre}»`, siVacio: 0 });
    if (leido.numero === null) {
      setFallo(leido.error ?? '');
      return false;
    }
    return cambiar(productoId, leido.numero);
  };
  const quitar = (productoId: string) => {
    setFallo('');
    tienda.hacer('quitar', { caja, productoId });
    volverAlLector();
  };
  const vaciar = () => {
    setFallo('');
    if (v.lineas.length > 1) return onVaciar();
    tienda.hacer('vaciarCarrito', { caja });
    volverAlLector();
  };

  return (
    <div class="venta__ticket">
      <Panel
        sinRelleno
        titulo={v.titulo}
        accion={
          hay && (
            <button type="button" class="venta__vaciar" onClick={vaciar}>
              Vaciar
            </button>
          )
        }
      >
        <div class="venta__lineas">
          {hay ? (
            <ul class="venta__lista" aria-label="Líneas del ticket">
              {v.lineas.map((l) => (
                <li key={l.productoId} class="venta__linea">
                  <div class="venta__linea-arriba">
                    <div class="venta__linea-textos">
                      <bdi class="venta__linea-nombre">{l.nombre}</bdi>
                      <span class="venta__linea-detalle numeros">{l.detalle}</span>
                    </div>
                    <span class="venta__linea-importe numeros">{l.importe}</span>
                  </div>
                  <MandosDeLinea
                    variante="mostrador"
                    nombre={l.nombre}
                    cantidad={l.cantidad}
                    menos={l.menos}
                    mas={l.mas}
                    onCantidad={(cantidad) => paso(l.productoId, cantidad)}
                    onTexto={(texto) => teclear(l.productoId, l.nombre, texto)}
                    onQuitar={() => quitar(l.productoId)}
                  />
                </li>
              ))}
            </ul>
          ) : (
            <EstadoVacio titulo="Ticket vacío" texto="Pasa el código de barras o toca un producto de la rejilla." />
          )}
        </div>
        {fallo && (
          <p class="venta__fallo" role="alert">
            {fallo}
          </p>
        )}
        <div class="venta__pie">
          <button type="button" class="venta__cliente" onClick={onCliente}>
            <Icono nombre="personas" tamano={18} />
            <bdi class="venta__cliente-texto">{v.cliente ?? 'Sin cliente (ticket normal)'}</bdi>
            {v.cliente && <Insignia color="verde">Factura</Insignia>}
          </button>
          <Visor rotulo="Total a cobrar" valor={v.total} pie={v.pie} />
          <Boton grande ancho disabled={!hay} onClick={onCobrar} aria-keyshortcuts="+">
            <Icono nombre="bolsa" tamano={18} /> Cobrar <Tecla tecla="+" />
          </Boton>
        </div>
      </Panel>
    </div>
  );
});
