// The phone's till ("Vender" on the phone): in "Mi ticket" the phone sells
// with its own cart and takes the payment; in "Al mostrador" it is a code
// reader for the counter, and every code it reads goes to the counter's
// cart. Whole units only, no search and no new products here. Both carts
// live in the store; the mode starts again at "Mi ticket" each time the
// screen is shown. The core writes every line, total and text.
import { useState } from 'preact/hooks';
import { useTienda, useVista } from '../../tienda/contexto';
import { textoDelFallo } from '../../tienda/errores';
import { Boton, EstadoVacio, Icono, Insignia, Panel } from '../../ui';
import { DialogoImpresion } from '../documents/DialogoImpresion';
import { DialogoCobro, type Caja } from './DialogoCobro';
import { DialogoVaciar } from './DialogoVaciar';
import { EntradaCodigo } from './EntradaCodigo';
import { EscanerCamara } from './EscanerCamara';
import { MandosDeLinea } from './MandosDeLinea';
import { sonar } from './tonos';
import './PantallaVentaMovil.css';

type Abierto = null | { que: 'camara' } | { que: 'cobro' } | { que: 'vaciar' } | { que: 'impresion'; ventaId: string };

const EXPLICACION: Record<Caja, string> = {
  movil: 'Vendes y cobras desde el móvil, con su propio ticket.',
  mostrador: 'El móvil hace de lector: lo que escanees se añade al ticket abierto en el ordenador.',
};

export function PantallaVentaMovil() {
  const tienda = useTienda();
  const [modo, setModo] = useState<Caja>('movil');
  const [abierto, setAbierto] = useState<Abierto>(null);
  const [fallo, setFallo] = useState('');
  const [rechazado, setRechazado] = useState('');
  const v = useVista('ventaMovil');
  const cerrar = () => setAbierto(null);

  // The camera has sounded its own tone for what it read.
  const alCodigo = (codigo: string, desdeCamara = false) => {
    // A scan over the print dialog is the next sale's first code; over the
    // question before emptying, the seller has moved on.
    if (abierto?.que === 'impresion' || abierto?.que === 'vaciar') cerrar();
    const r = tienda.hacer('leerCodigo', { caja: modo, codigo });
    // A code the till could not take (a backup under way, a QR that is not
    // of one of this till's tickets) is not a code missing from the
    // catalog: the till says why instead.
    setRechazado(r.ok ? '' : textoDelFallo(r));
    if (!r.ok) {
      sonar('fallo');
      return;
    }
    if (r.valor.ventaId !== null) {
      // The QR of one of the shop's tickets: its print dialog again.
      if (!desdeCamara) sonar('acierto');
      setAbierto({ que: 'impresion', ventaId: r.valor.ventaId });
      return;
    }
    const producto = r.valor.producto;
    if (!producto) {
      sonar('fallo');
      tienda.hacer('avisar', { texto: `El código ${codigo} no está en el catálogo.` });
      return;
    }
    if (!desdeCamara) sonar('acierto');
    if (modo === 'mostrador') tienda.hacer('avisar', { texto: `${producto.nombre} enviado al ticket del mostrador.` });
  };

  const cambiar = (productoId: string, cantidad: number) => {
    const r = tienda.hacer('cambiarCantidad', { caja: 'movil', productoId, cantidad });
    setFallo(r.ok ? '' : textoDelFallo(r));
  };

  return (
    <div class="venta-movil">
      <div class="venta-movil__modos" role="group" aria-label="Modo de la caja">
        <button
          type="button"
          class="venta-movil__modo"
          aria-pressed={modo === 'movil'}
          onClick={() => setModo('movil')}
        >
          <Icono nombre="bolsa" tamano={16} /> Mi ticket
        </button>
        <button
          type="button"
          class="venta-movil__modo"
          aria-pressed={modo === 'mostrador'}
          onClick={() => setModo('mostrador')}
        >
          <Icono nombre="monitor" tamano={16} /> Al mostrador
        </button>
      </div>
      <p class="venta-movil__explicacion">{EXPLICACION[modo]}</p>
      <button type="button" class="venta-movil__escanear" onClick={() => setAbierto({ que: 'camara' })}>
        <Icono nombre="camara" tamano={24} /> Escanear con la cámara
      </button>
      <EntradaCodigo onCodigo={(c) => alCodigo(c)} placeholder="O teclea el código…" autoFoco={false} />
      {rechazado && (
        <p class="venta-movil__fallo venta-movil__rechazo" role="alert">
          {rechazado}
        </p>
      )}

      {modo === 'movil' ? (
        <>
          <Panel
            sinRelleno
            titulo={v.titulo}
            accion={
              v.lineas.length > 0 && (
                <button
                  type="button"
                  class="venta-movil__vaciar"
                  onClick={() => {
                    setFallo('');
                    if (v.lineas.length > 1) return setAbierto({ que: 'vaciar' });
                    tienda.hacer('vaciarCarrito', { caja: 'movil' });
                  }}
                >
                  Vaciar
                </button>
              )
            }
          >
            {v.lineas.length === 0 ? (
              <EstadoVacio titulo="Nada todavía" texto="Escanea el primer producto o tócalo abajo." />
            ) : (
              <>
                <ul class="venta-movil__lineas" aria-label="Líneas del ticket">
                  {v.lineas.map((l) => (
                    <li key={l.productoId} class="venta-movil__linea">
                      <div class="venta-movil__linea-arriba">
                        <bdi class="venta-movil__nombre">{l.nombre}</bdi>
                        <span class="venta-movil__importe numeros">{l.importe}</span>
                      </div>
                      <MandosDeLinea
                        variante="movil"
                        nombre={l.nombre}
                        cantidad={l.cantidad}
                        menos={l.menos}
                        mas={l.mas}
                        onCantidad={(cantidad) => cambiar(l.productoId, cantidad)}
                        onQuitar={() => {
                          setFallo('');
                          tienda.hacer('quitar', { caja: 'movil', productoId: l.productoId });
                        }}
                      />
                    </li>
                  ))}
                </ul>
                {fallo && (
                  <p class="venta-movil__fallo" role="alert">
                    {fallo}
                  </p>
                )}
                <div class="venta-movil__pie">
                  <div class="venta-movil__totales">
                    <span class="venta-movil__iva numeros">{v.iva}</span>
                    <span class="venta-movil__total numeros">{v.total}</span>
                  </div>
                  <Boton grande ancho onClick={() => setAbierto({ que: 'cobro' })}>
                    Cobrar
                  </Boton>
                </div>
              </>
            )}
          </Panel>
          <Panel sinRelleno titulo="Más vendidos">
            <ul class="venta-movil__rapidos" aria-label="Más vendidos">
              {v.rapidos.map((p) => (
                <li key={p.id}>
                  <button type="button" class="venta-movil__rapido" onClick={() => alCodigo(p.codigo)}>
                    <bdi class="venta-movil__rapido-nombre">{p.nombre}</bdi>
                    <span class="venta-movil__rapido-precio numeros">{p.precio}</span>
                  </button>
                </li>
              ))}
            </ul>
          </Panel>
        </>
      ) : (
        <div class="venta-movil__lector">
          <span class="venta-movil__lector-icono">
            <Icono nombre="codigoBarras" tamano={22} />
          </span>
          <p class="venta-movil__lector-titulo">Modo lector</p>
          <p class="venta-movil__lector-texto">{v.mostrador}</p>
          <Insignia color="verde">conectado a la caja</Insignia>
        </div>
      )}

      {abierto?.que === 'camara' && (
        <Camara
          titulo={modo === 'movil' ? 'Escanear para mi ticket' : 'Escanear para el mostrador'}
          onCodigo={(codigo) => {
            // Closed first: the code may open the print dialog.
            cerrar();
            alCodigo(codigo, true);
          }}
          onCerrar={cerrar}
        />
      )}
      {abierto?.que === 'cobro' && (
        <DialogoCobro
          caja="movil"
          clienteInicial={null}
          onHecho={(venta) => setAbierto({ que: 'impresion', ventaId: venta.id })}
          onCerrar={cerrar}
        />
      )}
      {abierto?.que === 'vaciar' && (
        <DialogoVaciar
          onVaciar={() => {
            tienda.hacer('vaciarCarrito', { caja: 'movil' });
            cerrar();
          }}
          onCerrar={cerrar}
        />
      )}
      {abierto?.que === 'impresion' && (
        <DialogoImpresion key={abierto.ventaId} ventaId={abierto.ventaId} onCerrar={cerrar} />
      )}
    </div>
  );
}

/** The camera scanner, with the first products of the catalog on its shelf. */
function Camara({
  titulo,
  onCodigo,
  onCerrar,
}: {
  titulo: string;
  onCodigo: (codigo: string) => void;
  onCerrar: () => void;
}) {
  const { filas } = useVista('catalogo', { busqueda: '', familia: 'todas', bajoMinimo: false, desde: 0, cuantos: 12 });
  return <EscanerCamara titulo={titulo} productos={filas} onCodigo={onCodigo} onCerrar={onCerrar} />;
}
