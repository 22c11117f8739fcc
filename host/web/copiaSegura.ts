// The device's safety copy: a full copy of the shop taken at start-up and a
// journal of every operation's records since, kept in the origin's private
// file system, apart from IndexedDB. A browser that finds its database
// damaged may delete it whole; this copy survives that, so the till can
// offer to bring the shop back. The files are written by a worker of their
// own (copiaSegura.trabajador.ts), which can write and flush synchronously
// off the page's thread.

export interface ContenidoCopiaSegura {
  /** The full copy: the text of a backup file. */
  instantanea: Uint8Array;
  /** One line per operation since: the JSON list of its writes. */
  diario: string;
}

export interface CopiaSegura {
  /** The latest complete copy, or null when there is none. */
  leer(): Promise<ContenidoCopiaSegura | null>;
  /** Starts a new copy from this full text, with an empty journal; the old one goes. */
  empezar(instantanea: string | Uint8Array): Promise<void>;
  /** Appends one line to the journal and flushes it to the disk. */
  anotar(linea: string): Promise<void>;
}

type Respuesta = { id: number; ok: true; valor?: ContenidoCopiaSegura | null } | { id: number; ok: false; error: string };

/** The safety copy, or null where the platform has no private file system for it. */
export function abrirCopiaSegura(): CopiaSegura | null {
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
    leer: () => pedir<ContenidoCopiaSegura | null>({ tipo: 'leer' }),
    empezar: (instantanea) => pedir<void>({ tipo: 'empezar', instantanea }),
    anotar: (linea) => pedir<void>({ tipo: 'anotar', linea }),
  };
}
