// Invoice view dialog: shows one invoice on its A4 page and prints it. The
// invoices screen opens it from a row's "Ver" and after issuing an invoice.
//
//   <DialogoFactura facturaId={factura.id} onCerrar={() => setVista(null)} />
//
// The customer and the sale are those the invoice names; with its customer
// not found the page stays empty. Draws nothing while the shop has no
// record or the invoice is not found.
import { imprimir } from '../../plataforma/impresion';
import { useVista } from '../../tienda/contexto';
import { Boton, Dialogo, Icono } from '../../ui';
import { DocumentoFactura } from './DocumentoFactura';
import { MarcoImpresion } from './MarcoImpresion';
import { VistaPrevia } from './VistaPrevia';
import './DialogoImpresion.css';

export interface PropsDialogoFactura {
  /** The id of the invoice to show. */
  facturaId: string;
  /** The close control, Escape and a click outside call it. */
  onCerrar: () => void;
}

export function DialogoFactura({ facturaId, onCerrar }: PropsDialogoFactura) {
  const factura = useVista('documentoFactura', { facturaId });
  if (!factura) return null;
  return (
    <Dialogo
      titulo={`Factura ${factura.numero}`}
      subtitulo={factura.devoluciones ?? undefined}
      onCerrar={onCerrar}
      ancho={768}
    >
      <VistaPrevia>
        <MarcoImpresion formato="a4">
          <DocumentoFactura factura={factura} />
        </MarcoImpresion>
      </VistaPrevia>
      <div class="impresion__acciones">
        <Boton grande onClick={imprimir}>
          <Icono nombre="impresora" />
          Imprimir en A4
        </Boton>
      </div>
    </Dialogo>
  );
}
