// The tax QR block that heads the ticket and the first page of the invoice:
// "QR tributario:", the code, and "VERI*FACTU" under it, centred, in the
// document's own face and size (never smaller than the rest of its text).
// The code holds the text the core gave: the address of the agency's check
// service for the document's invoicing record.
import { CodigoQr } from '../../ui';
import './QrTributario.css';

export interface PropsQrTributario {
  /** What the code holds, as the core's document view gives it. */
  texto: string;
}

/**
 * The square's side, quiet zone included: 36 mm keeps the symbol itself
 * at 30 mm or more for every address a record gives (41 modules and up),
 * and the whole inside 40 mm.
 */
const LADO_MM = 36;

export function QrTributario({ texto }: PropsQrTributario) {
  return (
    <div class="qr-tributario">
      <p>QR tributario:</p>
      <CodigoQr texto={texto} mm={LADO_MM} etiqueta="Código QR tributario" />
      <p class="qr-tributario__marca">VERI*FACTU</p>
    </div>
  );
}
