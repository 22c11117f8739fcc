// Start-up's read of the database: every store a piece at a time, each piece
// as the JSON text of its records, for the core to take while the next one
// is read. A worker of its own (lectura.trabajador.ts) does the reading and
// the writing out, so the page's thread only hands pieces to the core; where
// no worker can start or read, the page does it all itself.
import type { BaseDeDatos, DefinicionAlmacen } from './baseDeDatos';

export interface TrozoLeido {
  almacen: string;
  /** The JSON list of the piece's records. */
  texto: string;
  /** The same records without the list's brackets, kept as a file; null when there are none. */
  parte: Blob | null;
}

type Mensaje = TrozoLeido | { fin: true } | { error: string };

/** Pieces read and written out but not yet taken, at most. */
const POR_DELANTE = 2;

async function* desdeTrabajador(
  trabajador: Worker,
  almacenes: readonly DefinicionAlmacen[],
  cuantos: number,
): AsyncGenerator<TrozoLeido, void, undefined> {
  const cola: Mensaje[] = [];
  let avisar: (() => void) | null = null;
  const llega = (m: Mensaje) => {
    cola.push(m);
    avisar?.();
  };
  trabajador.onmessage = ({ data }: MessageEvent<Mensaje>) => llega(data);
  trabajador.onerror = (e) => {
    e.preventDefault();
    llega({ error: e.message || 'El lector de la base de datos no ha arrancado.' });
  };
  try {
    trabajador.postMessage({ almacenes, cuantos, mas: POR_DELANTE });
    for (;;) {
      while (cola.length === 0) await new Promise<void>((seguir) => (avisar = seguir));
      avisar = null;
      const m = cola.shift()!;
      if ('error' in m) throw new Error(m.error);
      if ('fin' in m) return;
      trabajador.postMessage({ mas: 1 });
      yield m;
    }
  } finally {
    trabajador.terminate();
  }
}

async function* enLaPagina(bd: BaseDeDatos, cuantos: number): AsyncGenerator<TrozoLeido, void, undefined> {
  for await (const { almacen, registros } of bd.leerPorTrozos(cuantos)) {
    const texto = JSON.stringify(registros);
    yield { almacen, texto, parte: registros.length > 0 ? new Blob([texto.slice(1, -1)]) : null };
  }
}

/**
 * Every store's records in pieces of at most `cuantos`, store after store in
 * their order (see BaseDeDatos.leerPorTrozos). Fails as soon as a read fails.
 */
export async function* leerParaArrancar(
  bd: BaseDeDatos,
  almacenes: readonly DefinicionAlmacen[],
  cuantos: number,
): AsyncGenerator<TrozoLeido, void, undefined> {
  let trabajador: Worker | null = null;
  try {
    if (typeof Worker !== 'undefined') {
      trabajador = new Worker(new URL('./lectura.trabajador.ts', import.meta.url), { type: 'module' });
    }
  } catch {
    trabajador = null;
  }
  if (trabajador) {
    const trozos = desdeTrabajador(trabajador, almacenes, cuantos);
    let primero: IteratorResult<TrozoLeido, void> | null = null;
    try {
      primero = await trozos.next();
    } catch (error) {
      // Nothing was taken yet: the page reads by itself.
      console.warn('La base de datos se lee sin ayuda:', error);
    }
    if (primero) {
      if (!primero.done) {
        yield primero.value;
        yield* trozos;
      }
      return;
    }
  }
  yield* enLaPagina(bd, cuantos);
}
