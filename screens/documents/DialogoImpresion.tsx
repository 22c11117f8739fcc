// Print dialog: shown after every sale (counter and phone) and for a
// reprint from the cash closing. Tells the change to give back, previews
// the ticket — or the invoice, when the sale has one — and prints it.
//
//   <DialogoImpresion ventaId={r.valor.venta.id} onCerrar={() => setImpresion(null)} />
//
// The invoice is the sale's own (its `facturaId`), so the sale alone says
// what to show: after `cobrar`, pass the sale it returned. Draws nothing
// while the shop has no record or the sale is not found.
import { useState } from 'preact/hooks';
import { imprimir } from '../../plataforma/impresion';
import { useVista } from '../../tienda/contexto';
import { Boton, Dialogo, Icono, Insignia } from '../../ui';
import { DocumentoFactura } from './DocumentoFactura';
import { DocumentoTicket } from './DocumentoTicket';
import { MarcoImpresion } from './MarcoImpresion';
import { VistaPrevia } from './VistaPrevia';
import './DialogoImpresion.css';

export interface PropsDialogoImpresion {
  /** The id of the sale to print. */
  ventaId: string;
  /** "Nueva venta", the close control, Escape and a click outside call it. */
  onCerrar: () => void;
}

type Vista = 'ticket' | 'factura';

export function DialogoImpresion({ ventaId, onCerrar }: PropsDialogoImpresion) {
  const dialogo = useVista('dialogoImpresion', { ventaId });
  const [vista, setVista] = useState<Vista>('ticket');
  if (!dialogo) return null;
  const facturaId = dialogo.facturaId;
  const enFactura = facturaId !== null && vista === 'factura';

  return (
    <Dialogo titulo={dialogo.titulo} subtitulo={dialogo.subtitulo} onCerrar={onCerrar} ancho={enFactura ? 768 : 448}>
      {facturaId !== null && (
        <div class="impresion__eleccion" role="group" aria-label="Qué imprimir">
          <Eleccion activa={!enFactura} onElegir={() => setVista('ticket')} icono="impresora">
            Ticket 80 mm
          </Eleccion>
          <Eleccion activa={enFactura} onElegir={() => setVista('factura')} icono="documento">
            Factura A4
          </Eleccion>
        </div>
      )}
      <VistaPrevia>
        {enFactura ? <FacturaDeLaVenta facturaId={facturaId} ventaId={ventaId} /> : <TicketDeLaVenta ventaId={ventaId} />}
      </VistaPrevia>
      <div class="impresion__acciones pie-de-dialogo">
        <Boton grande onClick={imprimir}>
          <Icono nombre="impresora" />
          Imprimir
        </Boton>
        <Boton grande variante="secundario" onClick={onCerrar}>
          Nueva venta
        </Boton>
        <Insignia color="verde">
          <Icono nombre="marca" tamano={14} />
          Stock actualizado
        </Insignia>
      </div>
      <p class="impresion__nota">
        Al imprimir se manda a la impresora del sistema con el papel ya puesto a 72 mm: la térmica del mostrador lo saca
        sin ajustar nada. En A4 sale la factura.
      </p>
    </Dialogo>
  );
}

function TicketDeLaVenta({ ventaId }: { ventaId: string }) {
  const ticket = useVista('documentoTicket', { ventaId });
  return <MarcoImpresion formato="ticket">{ticket && <DocumentoTicket ticket={ticket} />}</MarcoImpresion>;
}

function FacturaDeLaVenta({ facturaId, ventaId }: { facturaId: string; ventaId: string }) {
  const factura = useVista('documentoFactura', { facturaId, ventaId });
  return <MarcoImpresion formato="a4">{factura && <DocumentoFactura factura={factura} />}</MarcoImpresion>;
}

interface PropsEleccion {
  activa: boolean;
  onElegir: () => void;
  icono: 'impresora' | 'documento';
  children: string;
}

function Eleccion({ activa, onElegir, icono, children }: PropsEleccion) {
  return (
    <button
      type="button"
      class={activa ? 'impresion__opcion impresion__opcion--activa' : 'impresion__opcion'}
      aria-pressed={activa}
      onClick={onElegir}
    >
      <Icono nombre={icono} tamano={16} />
      {children}
    </button>
  );
}
