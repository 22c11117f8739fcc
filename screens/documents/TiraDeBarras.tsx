// Bar strip: the bars under the ticket's footer, as the core works them
// out from a text. Decoration only: nothing reads them back.
import type { Barra } from '../../tienda/nucleo.generado';

export interface PropsTiraDeBarras {
  /** The bars, first to last: width in px and full or 82 % height. */
  barras: Barra[];
}

export function TiraDeBarras({ barras }: PropsTiraDeBarras) {
  return (
    <div class="tira-barras" aria-hidden="true">
      {barras.map((b, i) => (
        <span
          key={i}
          class={b.completa ? 'tira-barras__barra' : 'tira-barras__barra tira-barras__barra--corta'}
          style={{ borderLeftWidth: `${b.ancho}px` }}
        />
      ))}
    </div>
  );
}
