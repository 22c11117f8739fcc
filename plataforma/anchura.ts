// The width condition of the layouts: phone width is 767 px and less.
import { signal, type ReadonlySignal } from '@preact/signals';

export const CONDICION_MOVIL = '(max-width: 767px)';

const consulta = window.matchMedia(CONDICION_MOVIL);
const movil = signal(consulta.matches);
consulta.addEventListener('change', (e) => {
  movil.value = e.matches;
});

/** True while the page is at phone width; follows the window live. */
export const anchoDeMovil: ReadonlySignal<boolean> = movil;
