// Long lists draw only the rows in view. A list of rows of one fixed height
// asks this hook which rows are on screen, and draws those plus a few either
// side, with empty space standing for the rest.
import type { RefObject } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';

export interface Tramo {
  /** First row to draw. */
  desde: number;
  /** How many rows to draw from there (never past the end). */
  cuantos: number;
}

/** Rows drawn beyond each edge of the view, so a quick scroll shows no gap. */
const MARGEN = 4;

function calcular(el: HTMLElement, total: number, alto: number, propio: boolean): Tramo {
  let arriba: number;
  let visible: number;
  if (propio) {
    // The list scrolls inside its own box.
    arriba = el.scrollTop;
    visible = el.clientHeight;
  } else {
    // The list scrolls with the page or a box around it: what lies inside
    // the window is in view (a little more under a sticky header, harmless).
    const caja = el.getBoundingClientRect();
    arriba = Math.max(0, -caja.top);
    visible = Math.max(0, Math.min(window.innerHeight, caja.bottom) - Math.max(0, caja.top));
  }
  const desde = Math.max(0, Math.floor(arriba / alto) - MARGEN);
  const hasta = Math.min(total, Math.ceil((arriba + visible) / alto) + MARGEN);
  return { desde: Math.min(desde, total), cuantos: Math.max(0, hasta - desde) };
}

/**
 * The rows of `total` rows of `alto` px in view in `ref`. With `propio`, the
 * element is itself the scrolling box; otherwise it scrolls with whatever
 * scrolls around it.
 */
export function useTramoVisible(
  ref: RefObject<HTMLElement | null>,
  total: number,
  alto: number,
  propio = false,
): Tramo {
  // Before the first measure, the rows a window's height holds from the top:
  // usually what the measure finds, so the list is drawn once.
  const [tramo, setTramo] = useState<Tramo>(() => ({
    desde: 0,
    cuantos: Math.min(total, Math.ceil(window.innerHeight / alto) + MARGEN),
  }));
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    let pedido = 0;
    const medir = () => {
      pedido = 0;
      const nuevo = calcular(el, total, alto, propio);
      setTramo((t) => (t.desde === nuevo.desde && t.cuantos === nuevo.cuantos ? t : nuevo));
    };
    const pedir = () => {
      if (!pedido) pedido = requestAnimationFrame(medir);
    };
    medir();
    // Any scroll on the page, in any box, may move the list.
    document.addEventListener('scroll', pedir, { capture: true, passive: true });
    window.addEventListener('resize', pedir);
    const observador = new ResizeObserver(pedir);
    observador.observe(el);
    return () => {
      if (pedido) cancelAnimationFrame(pedido);
      document.removeEventListener('scroll', pedir, { capture: true });
      window.removeEventListener('resize', pedir);
      observador.disconnect();
    };
  }, [ref, total, alto, propio]);
  // A shorter list (a search) may end before the last measure's window.
  if (tramo.desde + tramo.cuantos > total) {
    const desde = Math.min(tramo.desde, total);
    return { desde, cuantos: total - desde };
  }
  return tramo;
}

/**
 * The empty space that stands for `filas` rows of `alto` px not drawn in a
 * table's body (nothing when there are none).
 */
export function HuecoDeFilas({ filas, alto }: { filas: number; alto: number }) {
  if (filas <= 0) return null;
  return <tr class="hueco-filas" style={{ height: `${filas * alto}px` }} aria-hidden="true" />;
}
