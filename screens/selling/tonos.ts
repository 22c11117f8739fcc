// The success and failure tones: a short square wave through one audio
// output that the page opens on the first tone and keeps for the next ones
// (opening one holds the page for several milliseconds, too long to pay on
// every scan of a burst). A few seconds after the last tone the output is
// suspended, so the device is not held while the shop is quiet. Two tones
// asked for together sound together.
//
// A tone starts once the frame that shows what it confirms is on its way:
// the line of a scanned code is drawn first, the beep follows within a
// frame.

export type Tono = 'acierto' | 'fallo';

const TONOS: Record<Tono, { frecuencia: number; segundos: number }> = {
  acierto: { frecuencia: 1180, segundos: 0.07 },
  fallo: { frecuencia: 380, segundos: 0.22 },
};
const VOLUMEN = 0.05;

type ConstructorAudio = new () => AudioContext;

/** Plays a tone and returns at once. Never fails: without audio, silence. */
export function sonar(tono: Tono = 'acierto'): void {
  // A hidden page draws no frames: there the tone goes on its own.
  if (document.visibilityState === 'hidden') setTimeout(() => tocar(tono));
  else requestAnimationFrame(() => setTimeout(() => tocar(tono)));
}

/** How long the output stays ready after a tone. */
const REPOSO_MS = 5000;
let salida: AudioContext | null = null;
let reposo: ReturnType<typeof setTimeout> | undefined;

function tocar(tono: Tono): void {
  const ventana = window as unknown as { AudioContext?: ConstructorAudio; webkitAudioContext?: ConstructorAudio };
  const Audio = ventana.AudioContext ?? ventana.webkitAudioContext;
  if (!Audio) return;
  try {
    if (!salida || salida.state === 'closed') salida = new Audio();
    const audio = salida;
    // A suspended output keeps its clock still: the tone waits and then
    // sounds whole once the output runs again.
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const { frecuencia, segundos } = TONOS[tono];
    const oscilador = audio.createOscillator();
    oscilador.type = 'square';
    oscilador.frequency.value = frecuencia;
    const volumen = audio.createGain();
    volumen.gain.value = VOLUMEN;
    oscilador.connect(volumen).connect(audio.destination);
    oscilador.onended = () => oscilador.disconnect();
    const ahora = audio.currentTime;
    oscilador.start(ahora);
    oscilador.stop(ahora + segundos);
    clearTimeout(reposo);
    reposo = setTimeout(() => {
      if (audio.state === 'running') audio.suspend().catch(() => {});
    }, REPOSO_MS);
  } catch {
    // A tone never interrupts the work that asked for it; the next one
    // opens the output anew.
    try {
      salida?.close().catch(() => {});
    } catch {
      // Already closed.
    }
    salida = null;
  }
}
