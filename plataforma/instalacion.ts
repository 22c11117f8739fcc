// Install signals of the browser: the install offer, the installed signal,
// the standalone display test and the facts that tell an iOS-kind device.
// Inside the till's own window the host says so before the interface runs
// (window.quimboVentana): there the till is the installed program.
import { signal, type ReadonlySignal } from '@preact/signals';

/** The browser's install offer (beforeinstallprompt), where there is one. */
export interface OfertaDeInstalacion extends Event {
  prompt(): Promise<unknown>;
  readonly userChoice: Promise<{ outcome: 'accepted' | 'dismissed' }>;
}

interface VentanaDelPrograma {
  readonly instalada?: boolean;
}

function esAplicacion(): boolean {
  const ventana = (window as Window & { quimboVentana?: VentanaDelPrograma }).quimboVentana;
  return (
    ventana?.instalada === true ||
    window.matchMedia('(display-mode: standalone)').matches ||
    (navigator as Navigator & { standalone?: boolean }).standalone === true
  );
}

const oferta = signal<OfertaDeInstalacion | null>(null);
const instalada = signal(esAplicacion());

// The offer comes once, early, whatever is on screen: it is kept from the
// start and kept from showing on its own.
window.addEventListener('beforeinstallprompt', (e) => {
  e.preventDefault();
  oferta.value = e as OfertaDeInstalacion;
});
window.addEventListener('appinstalled', () => {
  oferta.value = null;
  instalada.value = true;
});

export const ofertaDeInstalacion: ReadonlySignal<OfertaDeInstalacion | null> = oferta;
export const estaInstalada: ReadonlySignal<boolean> = instalada;

/** Shows the held offer, waits for the answer, then drops it. */
export async function instalar(): Promise<void> {
  const actual = oferta.value;
  if (!actual) return;
  try {
    await actual.prompt();
    await actual.userChoice;
  } finally {
    oferta.value = null;
  }
}

/** iPhone, iPad or iPod, also an iPad that calls itself a Mac. */
export function esAparatoIos(): boolean {
  const agente = navigator.userAgent;
  return (
    /iPad|iPhone|iPod/.test(agente) || (agente.includes('Macintosh') && navigator.maxTouchPoints > 1)
  );
}
