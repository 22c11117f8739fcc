// Invoice from a ticket: choose one of the 20 most recent sales without an
// invoice and a customer, then "Emitir factura". One press issues one
// invoice; a refusal of the core (the sale got its invoice meanwhile) is
// told in the notice.
import { useRef } from 'preact/hooks';
import { textoDelFallo } from '../../tienda/errores';
import { useTienda, useVista } from '../../tienda/contexto';
import { Boton, Dialogo } from '../../ui';
import { SelectorCliente } from './SelectorCliente';
import './DialogoFacturarTicket.css';

export interface EleccionFactura {
  ventaId: string | null;
  clienteId: string | null;
}

export interface PropsDialogoFacturarTicket {
  eleccion: EleccionFactura;
  onElegir: (eleccion: EleccionFactura) => void;
  onCerrar: () => void;
  /** The new invoice's id, once issued. */
  onEmitida: (facturaId: string) => void;
}

export function DialogoFacturarTicket({ eleccion, onElegir, onCerrar, onEmitida }: PropsDialogoFacturarTicket) {
  const tienda = useTienda();
  const ventas = useVista('ventasPorFacturar');
  const emitiendo = useRef(false);
  const { ventaId, clienteId } = eleccion;

  const emitir = () => {
    if (!ventaId || !clienteId || emitiendo.current) return;
    emitiendo.current = true;
    const r = tienda.hacer('facturarVenta', { ventaId, clienteId });
    if (!r.ok) {
      emitiendo.current = false;
      tienda.hacer('avisar', { texto: textoDelFallo(r), peligro: true });
      return;
    }
    onEmitida(r.valor.id);
  };

  return (
    <Dialogo
      titulo="Factura a partir de un ticket"
      subtitulo="Elige la venta y a nombre de quién se emite."
      onCerrar={onCerrar}
    >
      <h3 class="facturar__rotulo">Ticket</h3>
      {ventas.length === 0 ? (
        <p class="facturar__nada">Todas las ventas de hoy tienen ya su factura.</p>
      ) : (
        <ul class="facturar__ventas" aria-label="Ventas sin factura">
          {ventas.map((v) => (
            <li key={v.id}>
              <button
                type="button"
                class={v.id === ventaId ? 'facturar__venta facturar__venta--elegida' : 'facturar__venta'}
                aria-pressed={v.id === ventaId}
                onClick={() => onElegir({ ventaId: v.id, clienteId })}
              >
                <span class="facturar__izquierda">
                  <span class="facturar__numero numeros">{v.numero}</span>
                  <span class="facturar__detalle">{v.detalle}</span>
                </span>
                <span class="facturar__total">{v.total}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <h3 class="facturar__rotulo facturar__rotulo--cliente">Cliente</h3>
      <SelectorCliente seleccionado={clienteId} onElegir={(id) => onElegir({ ventaId, clienteId: id })} />
      <Boton grande ancho class="facturar__emitir" disabled={!ventaId || !clienteId} onClick={emitir}>
        Emitir factura
      </Boton>
    </Dialogo>
  );
}
