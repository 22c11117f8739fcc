// Badge: a small inline mark. The colour names are what screens pass; they
// are drawn in the till's palette ("verde" is the accent yellow).
import type { ComponentChildren } from 'preact';
import './Insignia.css';

export type ColorInsignia = 'gris' | 'verde' | 'ambar' | 'rojo' | 'azul';

export interface PropsInsignia {
  color?: ColorInsignia;
  class?: string;
  children?: ComponentChildren;
}

export function Insignia({ color = 'gris', class: clase, children }: PropsInsignia) {
  return <span class={`insignia insignia--${color}${clase ? ` ${clase}` : ''}`}>{children}</span>;
}
