// Panel: a framed section of a screen, with an optional title row.
import type { ComponentChildren } from 'preact';
import './Panel.css';

export interface PropsPanel {
  titulo?: string;
  /** A small control at the right of the title row. */
  accion?: ComponentChildren;
  /** No inner space: for lists that run to the frame. */
  sinRelleno?: boolean;
  class?: string;
  children?: ComponentChildren;
}

export function Panel({ titulo, accion, sinRelleno, class: clase, children }: PropsPanel) {
  return (
    <section class={clase ? `panel ${clase}` : 'panel'} aria-label={titulo}>
      {titulo && (
        <header class="panel__cabecera">
          <h2 class="panel__titulo">{titulo}</h2>
          {accion}
        </header>
      )}
      <div class={sinRelleno ? 'panel__contenido panel__contenido--sin-relleno' : 'panel__contenido'}>{children}</div>
    </section>
  );
}
