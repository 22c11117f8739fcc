// Button: the one pressable control of the till. Never submits a form unless
// the caller asks for type "submit".
import type { ButtonHTMLAttributes, ComponentChildren } from 'preact';
import './Boton.css';

export type VarianteBoton = 'primario' | 'secundario' | 'fantasma' | 'peligro';

export interface PropsBoton extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'class'> {
  variante?: VarianteBoton;
  /** Large: 24 × 14 px of inner space and 15 px text. */
  grande?: boolean;
  /** As wide as its container. */
  ancho?: boolean;
  class?: string;
  children?: ComponentChildren;
}

export function Boton({ variante = 'primario', grande, ancho, class: clase, type, children, ...resto }: PropsBoton) {
  const clases = ['boton', `boton--${variante}`];
  if (grande) clases.push('boton--grande');
  if (ancho) clases.push('boton--ancho');
  if (clase) clases.push(clase);
  return (
    <button type={type ?? 'button'} class={clases.join(' ')} {...resto}>
      {children}
    </button>
  );
}
