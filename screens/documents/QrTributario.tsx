// The tax QR block that heads the ticket and the first page of the invoice:
// "QR tributario:", the code, and "VERI*FACTU" under it, centred, in the
// document's own face and size (never smaller than the rest of its text).
// The code is the one the core made for the document's invoicing record: it
// holds the address of the agency's check service.
import type { QrDocumento } from '../../tienda/nucleo.generado';
import { CodigoQr } from '../../ui';
import './QrTributario.css';

export interface PropsQrTributario {
  /** The code as the core's document view gives it. */
  qr: QrDocumento;
}

/**
 * The square's side, quiet zone included: 36 mm keeps the symbol itself
 * at 30 mm or more for every address a record gives (41 modules and up),
 * and the whole inside 40 mm.
 */
const LADO_MM = 36;

export function QrTributario({ qr }: PropsQrTributario) {
  return (
    <div class="qr-tributario">
      <p>QR tributario:</p>
      <CodigoQr modulos={qr.modulos} trazo={qr.trazo} mm={LADO_MM} etiqueta="Código QR tributario" />
      <p class="qr-tributario__marca">VERI*FACTU</p>
    </div>
  );
}
