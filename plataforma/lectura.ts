// Start-up's read of the database: every store a piece at a time, each piece
// as the JSON text of its records, for the core to take while the next one
// is read. The page reads the first piece of every store itself, which for
// most shops is all there is. A store with more goes on in a worker of its
// own (lectura.trabajador.ts) that reads and writes out the pieces, so the
// page's thread only hands them to the core; where no worker can start or
// read, the page reads on by itself.
import type { BaseDeDatos, Continuacion, DefinicionAlmacen } from './baseDeDatos';
import { escribirTrozo, type TrozoLeido } from './trozoLeido';
import type { Cubo } from './ubicacion';

export type { TrozoLeido };

type Mensaje = TrozoLeido | { fin: true } | { error: string };

/** Pieces read and written out but not yet taken, at most. */
const POR_DELANTE = 2;

async function* desdeTrabajador(
  trabajador: Worker,
  almacenes: readonly DefinicionAlmacen[],
  cubo: Cubo,
  cuantos: number,
  desde: readonly Continuacion[],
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
    trabajador.postMessage({ almacenes, cubo, cuantos, desde, mas: POR_DELANTE });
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

async function* enLaPagina(
  bd: BaseDeDatos,
  cuantos: number,
  desde: readonly Continuacion[],
): AsyncGenerator<TrozoLeido, void, undefined> {
  for await (const trozo of bd.leerPorTrozos(cuantos, desde)) yield escribirTrozo(trozo);
}

/** The rest of the stores in `desde`: from the worker, or from the page when the worker cannot. */
async function* elResto(
  bd: BaseDeDatos,
  almacenes: readonly DefinicionAlmacen[],
  cubo: Cubo,
  cuantos: number,
  desde: readonly Continuacion[],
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
    const trozos = desdeTrabajador(trabajador, almacenes, cubo, cuantos, desde);
    let primero: IteratorResult<TrozoLeido, void> | null = null;
    try {
      primero = await trozos.next();
    } catch (error) {
      // Nothing was taken from it yet: the page reads on by itself.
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
  // Noted for the tests of the web views that might not start the worker.
  performance.mark('quimbo:lectura-sin-ayuda');
  yield* enLaPagina(bd, cuantos, desde);
}

/**
 * Every store's records (of `bd`, in the bucket `cubo`) in pieces of at most `cuantos`, store after store in
 * their order; a store's last piece says so (and is empty when the one
 * before was full to its end). Fails as soon as a read fails.
 */
export async function* leerParaArrancar(
  bd: BaseDeDatos,
  almacenes: readonly DefinicionAlmacen[],
  cubo: Cubo,
  cuantos: number,
): AsyncGenerator<TrozoLeido, void, undefined> {
  const { trozos: primeros, desde } = await bd.primerosTrozos(cuantos);
  // The rest is asked for before the first pieces go to the core.
  const resto = desde.length > 0 ? elResto(bd, almacenes, cubo, cuantos, desde) : null;
  let siguiente = resto?.next();
  siguiente?.catch(() => {});
  try {
    for (const primero of primeros) {
      yield escribirTrozo(primero);
      if (primero.ultimo) continue;
      for (;;) {
        const r = await siguiente!;
        if (r.done) throw new Error(`La lectura de «${primero.almacen}» se ha cortado.`);
        siguiente = resto!.next();
        siguiente.catch(() => {});
        yield r.value;
        if (r.value.ultimo) break;
      }
    }
  } finally {
    void resto?.return();
  }
}
