// Key cap: the key that does what the control beside it does, drawn after
// the control's label. It is drawn from its attribute, so the control's
// text and accessible name stay its own; the control names the key to
// assistive technology with `aria-keyshortcuts`.
//
//   <Boton aria-keyshortcuts="+">Cobrar <Tecla tecla="+" /></Boton>
import './Tecla.css';

export function Tecla({ tecla }: { tecla: string }) {
  return <span class="tecla" data-tecla={tecla} aria-hidden="true" />;
}
