// The success and failure tones: a short square wave, played through an
// audio output of its own that is closed when the tone has ended, so none
// is held between tones. Two tones asked for together sound together.
//
// Opening an audio output holds the page for several milliseconds, so a
// tone starts once the frame that shows what it confirms is on its way:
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

function tocar(tono: Tono): void {
  const ventana = window as unknown as { AudioContext?: ConstructorAudio; webkitAudioContext?: ConstructorAudio };
  const Audio = ventana.AudioContext ?? ventana.webkitAudioContext;
  if (!Audio) return;
  let salida: AudioContext | undefined;
  const cerrar = () => {
    try {
      salida?.close().catch(() => {});
    } catch {
      // Already closed, or never opened.
    }
  };
  try {
    salida = new Audio();
    const { frecuencia, segundos } = TONOS[tono];
    const oscilador = salida.createOscillator();
    oscilador.type = 'square';
    oscilador.frequency.value = frecuencia;
    const volumen = salida.createGain();
    volumen.gain.value = VOLUMEN;
    oscilador.connect(volumen).connect(salida.destination);
    oscilador.onended = cerrar;
    const ahora = salida.currentTime;
    oscilador.start(ahora);
    oscilador.stop(ahora + segundos);
  } catch {
    // A tone never interrupts the work that asked for it.
    cerrar();
  }
}
