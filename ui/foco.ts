// Keeps keyboard focus inside an open layer (Dialog, lock overlay, phone
// preview) and gives it back where it was when the layer goes away.
import type { RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

const ENFOCABLES =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

function enfocables(contenedor: HTMLElement): HTMLElement[] {
  return Array.from(contenedor.querySelectorAll<HTMLElement>(ENFOCABLES)).filter(
    (el) => el.getClientRects().length > 0,
  );
}

// The control a closed layer gives focus back to, once the commit that
// closed it is over: unless that commit put the focus somewhere itself (the
// sale screen puts it in its code entry), or opened another layer, which
// takes it over and gives it back in its turn (the checkout giving way to
// the print dialog). No focus lands on the page while it is half redrawn,
// which would lay it out once more before its frame.
let aDevolver: HTMLElement | null = null;
let devolucionEnCola = false;

function devolverFoco(a: HTMLElement | null) {
  aDevolver = a;
  if (devolucionEnCola) return;
  devolucionEnCola = true;
  queueMicrotask(() => {
    devolucionEnCola = false;
    const el = aDevolver;
    aDevolver = null;
    const perdido = !document.activeElement || document.activeElement === document.body;
    if (perdido && el?.isConnected) el.focus({ preventScroll: true });
  });
}

/**
 * While the component is shown, Tab and Shift+Tab cycle inside `ref`, and
 * Escape calls `alEscapar` when given. On show, focus goes to the control
 * marked `data-foco-inicial`, else to the first control inside `inicial`
 * (or `ref`); on hide, back to what had it before.
 * An inner layer handles its keys first and marks them handled, so layers
 * can nest.
 */
export function useFocoAtrapado(
  ref: RefObject<HTMLElement | null>,
  alEscapar?: () => void,
  inicial?: RefObject<HTMLElement | null>,
) {
  const escapar = useRef(alEscapar);
  escapar.current = alEscapar;

  // A layout effect: focus moves in the same commit that shows the layer,
  // so a key pressed right after it opens already lands inside.
  useLayoutEffect(() => {
    const contenedor = ref.current;
    if (!contenedor) return;
    const previo = aDevolver ?? (document.activeElement instanceof HTMLElement ? document.activeElement : null);
    aDevolver = null;
    // The marked control, else the first that takes focus (one not drawn
    // takes none): trying them asks for no layout before the frame.
    const candidatos = [
      ...contenedor.querySelectorAll<HTMLElement>('[data-foco-inicial]'),
      ...(inicial?.current ? inicial.current.querySelectorAll<HTMLElement>(ENFOCABLES) : []),
      ...contenedor.querySelectorAll<HTMLElement>(ENFOCABLES),
      contenedor,
    ];
    for (const c of candidatos) {
      c.focus({ preventScroll: true });
      if (document.activeElement === c) break;
    }

    function tecla(e: KeyboardEvent) {
      if (e.defaultPrevented || !contenedor) return;
      if (e.key === 'Escape') {
        if (escapar.current) {
          e.preventDefault();
          escapar.current();
        }
        return;
      }
      if (e.key !== 'Tab') return;
      const lista = enfocables(contenedor);
      e.preventDefault();
      if (lista.length === 0) return contenedor.focus();
      const actual = lista.indexOf(document.activeElement as HTMLElement);
      const siguiente = e.shiftKey
        ? actual <= 0
          ? lista.length - 1
          : actual - 1
        : actual === -1 || actual === lista.length - 1
          ? 0
          : actual + 1;
      lista[siguiente].focus();
    }

    contenedor.addEventListener('keydown', tecla);
    return () => {
      contenedor.removeEventListener('keydown', tecla);
      devolverFoco(previo);
    };
  }, []);
}

/**
 * Click handlers for a full-window layer: `alPulsarFuera` runs only when
 * a press both starts and ends on the layer itself, not on its card.
 */
export function usePulsacionFuera(alPulsarFuera: () => void) {
  const empezoFuera = useRef(false);
  return {
    onPointerDown: (e: PointerEvent) => {
      empezoFuera.current = e.target === e.currentTarget;
    },
    onClick: (e: MouseEvent) => {
      if (empezoFuera.current && e.target === e.currentTarget) alPulsarFuera();
      empezoFuera.current = false;
    },
  };
}
