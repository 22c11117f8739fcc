// The preview box of the print dialog and the invoice view dialog: a quiet
// box around the one print frame.
import type { ComponentChildren } from 'preact';

export function VistaPrevia({ children }: { children: ComponentChildren }) {
  return <div class="impresion__vista-previa">{children}</div>;
}
