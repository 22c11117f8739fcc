// A restore's check in a worker of its own (comprobacion.trabajador.ts), so
// that the page goes on drawing while a big file is read. The worker's core
// checks the file, then hands over what the restore must store, a store's
// piece at a time, for the page to write to the database and give its own
// core. The page never holds the file's bytes or a second checked content.
// Where no worker can start or answer, the caller checks in the page.
import { ErrorDeLaCaja } from './errores';
import type { ResumenCopia } from './nucleo.generado';
import type { Respuesta } from './puente';

/** One piece of what a checked restore must store: the next records of one store. */
export interface ParteDeCopia {
  almacen: string;
  /** The records as a JSON list… */
  texto: string;
  /** …and the same text as UTF-8. */
  bytes: Uint8Array<ArrayBuffer>;
  /** The share handed over so far, "40 %". */
  avance: string;
}

type Final = { fin: true } | { error: string };
type Mensaje = { resumen: string } | ParteDeCopia | Final;

export interface ComprobacionAparte {
  /** The worker core's answer to the check. */
  resumen: Respuesta<ResumenCopia>;
  /** The next piece, or null after the last; throws (or rejects) once the worker has failed. */
  siguiente(): ParteDeCopia | null | Promise<ParteDeCopia | null>;
  /** Ends the worker, and with it the file and the checked content. */
  terminar(): void;
}

/** Pieces written out but not yet taken, at most. */
const POR_DELANTE = 2;

const esFinal = (m: Mensaje): m is Final => 'fin' in m || 'error' in m;

/**
 * Starts the check of `fichero` in a worker; null when no worker could give
 * its answer. Each piece goes to `alLlegar` as it arrives, in order, in a
 * task of its own: what it throws ends the pieces with that failure.
 */
export async function comprobarAparte(
  fichero: Blob | Uint8Array,
  cuantos: number,
  alLlegar: (parte: ParteDeCopia) => void,
): Promise<ComprobacionAparte | null> {
  let trabajador: Worker;
  try {
    if (typeof Worker === 'undefined') return null;
    trabajador = new Worker(new URL('./comprobacion.trabajador.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
  const cola: Mensaje[] = [];
  const esperan: ((m: Mensaje) => void)[] = [];
  // The end, or the failure: every take after the pieces before it gets it.
  let final: Final | null = null;
  const llega = (m: Mensaje) => {
    if (final) return;
    if (!esFinal(m) && !('resumen' in m)) {
      try {
        alLlegar(m);
      } catch (error) {
        m = { error: error instanceof Error ? error.message : String(error) };
      }
    }
    if (esFinal(m)) final = m;
    if (esperan.length === 0) {
      if (!esFinal(m)) cola.push(m);
    } else if (esFinal(m)) {
      for (const seguir of esperan.splice(0)) seguir(m);
    } else {
      esperan.shift()!(m);
    }
  };
  const tomar = (): Mensaje | Promise<Mensaje> => {
    if (cola.length > 0) return cola.shift()!;
    return final ?? new Promise((seguir) => esperan.push(seguir));
  };
  trabajador.onmessage = ({ data }: MessageEvent<Mensaje>) => llega(data);
  trabajador.onerror = (e) => {
    e.preventDefault();
    llega({ error: e.message || 'La comprobación de la copia se ha parado.' });
  };
  trabajador.postMessage({ fichero, cuantos, mas: POR_DELANTE });

  const primero = await tomar();
  if (!('resumen' in primero)) {
    trabajador.terminate();
    return null;
  }
  const parte = (m: Mensaje): ParteDeCopia | null => {
    if ('error' in m) throw new ErrorDeLaCaja('interno', m.error);
    if ('fin' in m) return null;
    if ('resumen' in m) throw new ErrorDeLaCaja('interno', 'La comprobación de la copia ha contestado dos veces.');
    trabajador.postMessage({ mas: 1 });
    return m;
  };
  return {
    resumen: JSON.parse(primero.resumen) as Respuesta<ResumenCopia>,
    siguiente() {
      const m = tomar();
      return m instanceof Promise ? m.then(parte) : parte(m);
    },
    terminar() {
      trabajador.terminate();
    },
  };
}
