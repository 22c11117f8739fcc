// Card: one message in the middle of the desk, with the Logo, a heading,
// its explanation and the buttons that answer it. The till shows it when it
// cannot show the shop: another window holds it, start-up failed, a view
// failed, or the shop must be brought back.
import type { ComponentChildren } from 'preact';
import { Logo } from './Logo';
import './Tarjeta.css';

export interface PropsTarjeta {
  titulo: string;
  /** The explanation, under the heading. */
  children?: ComponentChildren;
  /** The buttons, at the foot. */
  acciones?: ComponentChildren;
  /** "alert" for what the shopkeeper must know at once. */
  role?: 'alert' | 'region';
  /** Fills the page (a whole page of its own) or its container. */
  pagina?: boolean;
}

export function Tarjeta({ titulo, children, acciones, role = 'region', pagina = true }: PropsTarjeta) {
  return (
    <main class={pagina ? 'tarjeta tarjeta--pagina' : 'tarjeta'}>
      <div class="tarjeta__caja" role={role} aria-label={role === 'region' ? titulo : undefined}>
        <Logo tono="oscuro" />
        <h1 class="tarjeta__titulo">{titulo}</h1>
        <div class="tarjeta__texto">{children}</div>
        {acciones && <div class="tarjeta__acciones">{acciones}</div>}
      </div>
    </main>
  );
}
