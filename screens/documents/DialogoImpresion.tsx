// Print dialog: shown after every sale (counter and phone) and for a
// reprint from the cash closing. Tells the change to give back, previews
// the ticket — or the invoice, when the sale has one — and prints it.
// "Devolver…" takes lines of the sale back; the credit note then shows here
// the same way.
//
//   <DialogoImpresion ventaId={r.valor.venta.id} onCerrar={() => setImpresion(null)} />
//
// The invoice is the sale's own (its `facturaId`), so the sale alone says
// what to show: after `cobrar`, pass the sale it returned. Draws nothing
// while the shop has no record or the sale is not found.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { imprimir } from '../../plataforma/impresion';
import { useVista } from '../../tienda/contexto';
import type { VistaImpresion } from '../../tienda/nucleo.generado';
import { Boton, Dialogo, Icono, Insignia } from '../../ui';
import { DialogoDevolucion } from './DialogoDevolucion';
import { DocumentoFactura } from './DocumentoFactura';
import { DocumentoTicket } from './DocumentoTicket';
import { MarcoImpresion } from './MarcoImpresion';
import { VistaPrevia } from './VistaPrevia';
import './DialogoImpresion.css';

export interface PropsDialogoImpresion {
  /** The id of the sale to print. */
  ventaId: string;
  /** A return of that sale: its credit note is printed instead. */
  abonoId?: string;
  /** Opens on the sale's return dialog (the counter's "Devolución"). */
  devolver?: boolean;
  /** "Nueva venta", the close control, Escape and a click outside call it. */
  onCerrar: () => void;
}

type Paso = { que: 'venta' } | { que: 'devolucion' } | { que: 'abono'; abonoId: string };

/**
 * The sale's print dialog, its return dialog ("Devolver…") and, once a
 * return is stored, its credit note's print dialog, one after the other.
 */
export function DialogoImpresion({ ventaId, abonoId, devolver, onCerrar }: PropsDialogoImpresion) {
  const [paso, setPaso] = useState<Paso>(
    abonoId ? { que: 'abono', abonoId } : devolver ? { que: 'devolucion' } : { que: 'venta' },
  );
  if (paso.que === 'devolucion') {
    return (
      <DialogoDevolucion
        ventaId={ventaId}
        onHecho={(id) => setPaso({ que: 'abono', abonoId: id })}
        // Back to the sale when it was shown first; else the dialog goes.
        onCerrar={devolver ? onCerrar : () => setPaso({ que: 'venta' })}
      />
    );
  }
  if (paso.que === 'abono') return <ImpresionDelAbono key={paso.abonoId} abonoId={paso.abonoId} ventaId={ventaId} onCerrar={onCerrar} />;
  return <ImpresionDeLaVenta ventaId={ventaId} onCerrar={onCerrar} onDevolver={() => setPaso({ que: 'devolucion' })} />;
}

function ImpresionDeLaVenta({ ventaId, onCerrar, onDevolver }: { ventaId: string; onCerrar: () => void; onDevolver: () => void }) {
  const dialogo = useVista('dialogoImpresion', { ventaId });
  if (!dialogo) return null;
  return (
    <Impresion
      dialogo={dialogo}
      ticket={<TicketDeLaVenta ventaId={ventaId} />}
      ventaId={ventaId}
      onCerrar={onCerrar}
      onDevolver={dialogo.devolver ? onDevolver : undefined}
    />
  );
}

function ImpresionDelAbono({ abonoId, ventaId, onCerrar }: { abonoId: string; ventaId: string; onCerrar: () => void }) {
  const dialogo = useVista('dialogoAbono', { abonoId });
  if (!dialogo) return null;
  return <Impresion dialogo={dialogo} ticket={<TicketDelAbono abonoId={abonoId} />} ventaId={ventaId} onCerrar={onCerrar} />;
}

interface PropsImpresion {
  dialogo: VistaImpresion;
  /** The roll's document, in its print frame. */
  ticket: JSX.Element;
  /** The sale, for the invoice's customer. */
  ventaId: string;
  onCerrar: () => void;
  /** Offers "Devolver…" when given. */
  onDevolver?: () => void;
}

type Vista = 'ticket' | 'factura';

function Impresion({ dialogo, ticket, ventaId, onCerrar, onDevolver }: PropsImpresion) {
  const [vista, setVista] = useState<Vista>('ticket');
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
      <VistaPrevia>{enFactura ? <FacturaDeLaVenta facturaId={facturaId} ventaId={ventaId} /> : ticket}</VistaPrevia>
      <div class="impresion__acciones pie-de-dialogo">
        <Boton grande onClick={imprimir}>
          <Icono nombre="impresora" />
          Imprimir
        </Boton>
        <Boton grande variante="secundario" onClick={onCerrar}>
          Nueva venta
        </Boton>
        {onDevolver && (
          <Boton grande variante="fantasma" onClick={onDevolver}>
            Devolver…
          </Boton>
        )}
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

function TicketDelAbono({ abonoId }: { abonoId: string }) {
  const ticket = useVista('documentoAbono', { abonoId });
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
