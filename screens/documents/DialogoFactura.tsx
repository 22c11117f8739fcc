// PROVISIONAL stand-in until the documents branch lands.
import { Dialogo } from '../../ui';
export function DialogoFactura({ facturaId, onCerrar }: { facturaId: string; onCerrar: () => void }) {
  return <Dialogo titulo={`Factura ${facturaId}`} onCerrar={onCerrar} ancho={768}><p>…</p></Dialogo>;
}
