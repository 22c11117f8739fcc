// The device's safety copy: a full copy of the shop taken at start-up and a
// journal of every operation's records since, kept in the origin's private
// file system, apart from IndexedDB. A browser that finds its database
// damaged may delete it whole; this copy survives that, so the till can
// offer to bring the shop back. The files are written by a worker of their
// own (copiaSegura.trabajador.ts), which can write and flush synchronously
// off the page's thread.
//
// Each journal line is framed here (lineaDiario.ts), so that damage to it
// on the disk shows when the copy is read back.
//
// The desktop window's web view has no such file system: there the host
// keeps the same files in its profile folder and the page reaches them
// through the window's message handler "copiaSegura"
// (host/gtk/copia_segura_gtk.hpp).
import { enmarcarLinea } from './lineaDiario';

/** One generation of the copy: a full copy and the journal kept since. */
export interface ContenidoCopiaSegura {
  /** The full copy: the text of a backup file. */
  instantanea: Uint8Array;
  /** One line per operation since (lineaDiario.ts); null when its file is not there. */
  diario: string | null;
  /** When the full copy was written, in milliseconds. */
  fecha: number;
  /** There is an older generation to read after this one. */
  hayAnterior: boolean;
}

/** A new full copy while it is written, a piece at a time. */
export interface InstantaneaEnCurso {
  /** The next bytes of its text; handed over, not copied. */
  escribir(bytes: Uint8Array<ArrayBuffer>): void;
  /** Makes it the copy, with an empty journal; the old one goes. */
  terminar(): Promise<void>;
  /** Drops it: the old copy stays. */
  dejar(): void;
}

export interface CopiaSegura {
  /**
   * The newest generation, or with `anterior` the one before it; null when
   * there is none. The keeper holds the last two: the older is read only
   * when the newer cannot be used, since a big shop's full copy is hundreds
   * of megabytes.
   */
  leer(anterior?: boolean): Promise<ContenidoCopiaSegura | null>;
  /** Starts a new copy from this full text, with an empty journal; the one before it stays, older ones go. */
  empezar(instantanea: string | Uint8Array): Promise<void>;
  /**
   * Starts a new full copy written a piece at a time, so that a big shop's
   * text is never whole in the page. Until it is finished or dropped the
   * old copy is the copy, and nothing but reading may be asked meanwhile.
   */
  empezarPorPartes(): InstantaneaEnCurso;
  /** Appends one operation's writes (their JSON list) to the journal, framed, and flushes it to the disk. */
  anotar(escrituras: string): Promise<void>;
}

/** The window's handler: postMessage's promise takes the host's answer, or rejects with why not. */
interface CanalDelAnfitrion {
  postMessage(mensaje: unknown): Promise<unknown>;
}

function canalDelAnfitrion(): CanalDelAnfitrion | null {
  const w = window as { webkit?: { messageHandlers?: { copiaSegura?: CanalDelAnfitrion } } };
  return w.webkit?.messageHandlers?.copiaSegura ?? null;
}

/** Characters of a full copy gathered before they go to the host as one part. */
const PARTE_AL_ANFITRION = 1 << 20;

/** The copy the host keeps. Texts cross as strings, the fast way across its bridge. */
function copiaDelAnfitrion(canal: CanalDelAnfitrion): CopiaSegura {
  return {
    async leer(anterior = false) {
      const r = (await canal.postMessage({ tipo: 'leer', anterior })) as
        | { instantanea: string; diario: string | null; fecha: number; hayAnterior: boolean }
        | null;
      return r && { ...r, instantanea: new TextEncoder().encode(r.instantanea) };
    },
    async empezar(instantanea) {
      const texto =
        typeof instantanea === 'string' ? instantanea : new TextDecoder('utf-8', { fatal: true }).decode(instantanea);
      await canal.postMessage({ tipo: 'empezar', instantanea: texto });
    },
    // A big shop's text goes to the host a part at a time while start-up
    // reads on: sent whole at the end, it held the page for seconds before
    // the desktop could show. A small one still goes in one message.
    empezarPorPartes() {
      const decodificador = new TextDecoder('utf-8', { fatal: true });
      let partes: string[] = [];
      let largo = 0;
      let enviadas: Promise<unknown>[] = [];
      const juntas = () => {
        const texto = partes.join('');
        partes = [];
        largo = 0;
        return texto;
      };
      const enviar = (tipo: string, parte: string) => {
        const envio = canal.postMessage({ tipo, parte });
        // Told when the copy is finished, not as an unhandled rejection.
        envio.catch(() => {});
        enviadas.push(envio);
      };
      return {
        escribir: (bytes) => {
          const texto = decodificador.decode(bytes, { stream: true });
          partes.push(texto);
          largo += texto.length;
          if (largo >= PARTE_AL_ANFITRION) enviar(enviadas.length === 0 ? 'comenzar' : 'seguir', juntas());
        },
        terminar: async () => {
          const resto = juntas() + decodificador.decode();
          if (enviadas.length === 0) {
            await canal.postMessage({ tipo: 'empezar', instantanea: resto });
            return;
          }
          enviar('terminar', resto);
          const todas = enviadas;
          enviadas = [];
          await Promise.all(todas);
        },
        dejar: () => {
          juntas();
          if (enviadas.length > 0) void canal.postMessage({ tipo: 'dejar' }).catch(() => {});
          enviadas = [];
        },
      };
    },
    async anotar(escrituras) {
      await canal.postMessage({ tipo: 'anotar', linea: enmarcarLinea(escrituras) });
    },
  };
}

type Respuesta = { id: number; ok: true; valor?: ContenidoCopiaSegura | null } | { id: number; ok: false; error: string };

/**
 * The safety copy: the host's in the desktop window, else the private file
 * system's; null where the platform has neither.
 */
export function abrirCopiaSegura(): CopiaSegura | null {
  const canal = canalDelAnfitrion();
  if (canal) return copiaDelAnfitrion(canal);
  if (typeof Worker === 'undefined' || typeof navigator.storage?.getDirectory !== 'function') return null;
  let trabajador: Worker;
  try {
    trabajador = new Worker(new URL('./copiaSegura.trabajador.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
  let siguiente = 0;
  const pendientes = new Map<number, { resolver: (v: unknown) => void; rechazar: (e: Error) => void }>();
  trabajador.onmessage = ({ data }: MessageEvent<Respuesta>) => {
    const p = pendientes.get(data.id);
    pendientes.delete(data.id);
    if (data.ok) p?.resolver(data.valor);
    else p?.rechazar(new Error(data.error));
  };
  trabajador.onerror = (e) => {
    for (const p of pendientes.values()) p.rechazar(new Error(e.message || 'copia segura'));
    pendientes.clear();
  };
  function pedir<T>(mensaje: object, transferir: Transferable[] = []): Promise<T> {
    const id = siguiente++;
    return new Promise<T>((resolver, rechazar) => {
      pendientes.set(id, { resolver: resolver as (v: unknown) => void, rechazar });
      trabajador.postMessage({ id, ...mensaje }, transferir);
    });
  }
  return {
    leer: (anterior = false) => pedir<ContenidoCopiaSegura | null>({ tipo: 'leer', anterior }),
    empezar: (instantanea) => pedir<void>({ tipo: 'empezar', instantanea }),
    empezarPorPartes() {
      // The worker takes the requests in order: a failed piece fails the end.
      const pasos = [pedir<void>({ tipo: 'abrir' })];
      return {
        escribir: (bytes) => void pasos.push(pedir<void>({ tipo: 'parte', bytes }, [bytes.buffer])),
        terminar: async () => {
          const cierre = pedir<void>({ tipo: 'cerrar' });
          cierre.catch(() => {});
          await Promise.all(pasos);
          await cierre;
        },
        dejar: () => {
          for (const p of pasos) p.catch(() => {});
          void pedir<void>({ tipo: 'dejar' }).catch(() => {});
        },
      };
    },
    anotar: (escrituras) => pedir<void>({ tipo: 'anotar', linea: enmarcarLinea(escrituras) }),
  };
}
