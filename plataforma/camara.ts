// The camera and the vibration, as the camera scanner takes them from the
// web view.

/** False where the web view offers no camera access at all. */
export function hayAccesoACamara(): boolean {
  return typeof navigator.mediaDevices?.getUserMedia === 'function';
}

/**
 * Asks for a video stream without sound, preferring the camera that faces
 * away from the user and taking any other. Rejects when the user refuses or
 * there is no camera.
 */
export function pedirCamara(): Promise<MediaStream> {
  return navigator.mediaDevices.getUserMedia({ video: { facingMode: { ideal: 'environment' } }, audio: false });
}

/** Stops every track of `flujo`: the camera is free (its light goes out). */
export function soltarCamara(flujo: MediaStream): void {
  for (const pista of flujo.getTracks()) pista.stop();
}

/** A pulse of `ms` where the device can vibrate; elsewhere nothing. */
export function vibrar(ms: number): void {
  try {
    navigator.vibrate?.(ms);
  } catch {
    // A device that cannot vibrate simply does not.
  }
}
