// Screen heading: the title of a screen with its accent underline, an
// optional explanation and an optional action at the right.
import type { ComponentChildren } from 'preact';
import './Titular.css';

export interface PropsTitular {
  titulo: string;
  texto?: string;
  accion?: ComponentChildren;
}

export function Titular({ titulo, texto, accion }: PropsTitular) {
  return (
    <div class="titular">
      <div class="titular__textos">
        <h1 class="titular__titulo">{titulo}</h1>
        {texto && <p class="titular__texto">{texto}</p>}
      </div>
      {accion && <div class="titular__accion">{accion}</div>}
    </div>
  );
}
