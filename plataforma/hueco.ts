// The room a worker has to send pieces to the page: the page grants it
// ({mas: n}) as it takes pieces, and the worker sends one only while there
// is room, so no more than a couple wait in the page's memory.
export interface Hueco {
  /** Room for `n` more pieces. */
  dar(n: number): void;
  /** Resolves once there is room for one piece, and uses it up. */
  tomar(): Promise<void>;
}

export function hueco(): Hueco {
  let libre = 0;
  let alHaberlo: (() => void) | null = null;
  return {
    dar(n) {
      libre += n;
      const seguir = alHaberlo;
      alHaberlo = null;
      seguir?.();
    },
    async tomar() {
      while (libre === 0) await new Promise<void>((seguir) => (alHaberlo = seguir));
      libre--;
    },
  };
}
