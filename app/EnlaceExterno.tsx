// External link: opens an address outside the till in a new browsing
// context with no referrer. Paths beginning with "/" are on the maker's site.
import type { ComponentChildren } from 'preact';
import { direccionExterna } from '../plataforma/enlace';

export interface PropsEnlaceExterno {
  direccion: string;
  class?: string;
  children?: ComponentChildren;
}

export function EnlaceExterno({ direccion, class: clase, children }: PropsEnlaceExterno) {
  return (
    <a class={clase} href={direccionExterna(direccion)} target="_blank" rel="noreferrer noopener">
      {children}
    </a>
  );
}
