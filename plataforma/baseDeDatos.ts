// The till's local database: IndexedDB "quimbo", with the stores and the
// version the core's table of stores gives (nucleo.generado.ts), each store
// keyed by a field of its records. The store facade is
// its only user: it reads everything once at start-up, a piece at a time
// (the bigger stores through a worker of its own, lectura.ts), and
// afterwards only writes, one transaction per operation.
//
// Every write asks for strict durability: the transaction completes only
// once the records are on the disk, so a till that says "saved" has saved,
// even if the computer loses power a moment later.
import { ALMACENES, CLAVES, VERSION_BASE_DE_DATOS } from '../tienda/nucleo.generado';
import { fabricaDe, type Cubo } from './ubicacion';

/** A store: its name and the field of its records that keys them. */
export interface DefinicionAlmacen {
  nombre: string;
  clave: string;
}

/** The records one operation stores in one store, and the keys of the records it deletes from it after them. */
export interface Escritura {
  almacen: string;
  registros: readonly unknown[];
  borrados?: readonly string[];
}

const NOMBRE = 'quimbo';
const VERSION = VERSION_BASE_DE_DATOS;
/** The core's stores, in the order they are always processed. */
export const ALMACENES_DE_LA_CAJA: readonly DefinicionAlmacen[] = ALMACENES.map((nombre) => ({ nombre, clave: CLAVES[nombre] }));
const DURADERA: IDBTransactionOptions = { durability: 'strict' };
/**
 * Start-up's reads asked for at once. One at a time, the database waited
 * while the reader handled each piece; a few keep it busy.
 */
const LECTURAS_A_LA_VEZ = 4;

/** Whether the platform offers IndexedDB at all. */
export function hayBaseDeDatos(): boolean {
  try {
    return typeof indexedDB !== 'undefined' && indexedDB !== null;
  } catch {
    // Some browsers throw on touching indexedDB when storage is blocked.
    return false;
  }
}

/** Some records of one store, in key order after those of its last piece. */
export interface Trozo {
  almacen: string;
  registros: unknown[];
}

/** A piece as start-up reads it, which knows whether its store has more. */
export interface TrozoConFin extends Trozo {
  ultimo: boolean;
}

/** Where reading a store goes on: after the record keyed `desde`. */
export interface Continuacion {
  almacen: string;
  desde: IDBValidKey;
}

export interface BaseDeDatos {
  /**
   * The first piece of at most `cuantos` records of every store, in their
   * order, and where to go on reading the stores that have more.
   */
  primerosTrozos(cuantos: number): Promise<{ trozos: TrozoConFin[]; desde: Continuacion[] }>;
  /**
   * The records of the stores in `desde`, after the key given for each, in
   * pieces of `cuantos`, store after store, every record once; a store's
   * last piece says so (it is empty when the one before was full to its
   * end). A few pieces ahead are already being read while the caller
   * handles this one. Fails as soon as one read fails.
   */
  leerPorTrozos(cuantos: number, desde: readonly Continuacion[]): AsyncGenerator<TrozoConFin, void, undefined>;
  /** The writes of one operation, all or nothing, in one transaction. */
  escribir(escrituras: readonly Escritura[]): Promise<void>;
  /** Empties every store in one transaction. */
  borrarTodo(): Promise<void>;
  /**
   * Replaces the whole database in ONE transaction with the pieces that
   * `siguiente` gives until it gives null: every store cleared and refilled,
   * or, when a put fails or `siguiente` throws, nothing changes (and the
   * promise rejects with that error). Two pieces are in the database's hands
   * at a time, and the page draws between pieces. A piece still on its way
   * (a promise) is waited for with the transaction kept open.
   */
  escribirTodo(siguiente: () => Trozo | null | Promise<Trozo | null>): Promise<void>;
  /** Closes the connection, if one was opened. */
  cerrar(): void;
}

/**
 * The database with these stores, in the storage bucket `cubo` (null: the
 * origin's own store; see ubicacion.ts), opened once on first use.
 */
export function baseDeDatos(almacenes: readonly DefinicionAlmacen[] = ALMACENES_DE_LA_CAJA, cubo: Cubo = null): BaseDeDatos {
  const nombres = almacenes.map((a) => a.nombre);
  let apertura: Promise<IDBDatabase> | null = null;

  // Every later call gets the outcome of the first open.
  function abrir(): Promise<IDBDatabase> {
    apertura ??= fabricaDe(cubo).then((fabrica) => new Promise<IDBDatabase>((resolver, rechazar) => {
      const peticion = fabrica.open(NOMBRE, VERSION);
      peticion.onupgradeneeded = () => {
        const bd = peticion.result;
        for (const { nombre, clave } of almacenes) {
          if (!bd.objectStoreNames.contains(nombre)) bd.createObjectStore(nombre, { keyPath: clave });
        }
      };
      peticion.onsuccess = () => resolver(peticion.result);
      peticion.onerror = () => rechazar(peticion.error ?? new Error('open'));
      peticion.onblocked = () => rechazar(new Error('blocked'));
    }));
    return apertura;
  }

  /** Runs `obra` on a new read-write transaction; settles when the transaction does. */
  async function transaccion(sobre: readonly string[], obra: (t: IDBTransaction) => void): Promise<void> {
    const bd = await abrir();
    return new Promise<void>((resolver, rechazar) => {
      // transaction() and put() throw at once on bad input (a record without
      // its key, a value that cannot be cloned): that too is a failed write.
      // An aborted transaction undoes everything it did, clears included.
      let t: IDBTransaction | null = null;
      try {
        t = bd.transaction(sobre as string[], 'readwrite', DURADERA);
        const fallo = () => rechazar(t?.error ?? new Error('abort'));
        t.oncomplete = () => resolver();
        t.onerror = fallo;
        t.onabort = fallo;
        obra(t);
      } catch (error) {
        try {
          t?.abort();
        } catch {
          // Already finished or aborted.
        }
        rechazar(error);
      }
    });
  }

  async function leerAlmacen(almacen: string, rango: IDBKeyRange | null, cuantos?: number): Promise<unknown[]> {
    const bd = await abrir();
    return new Promise((resolver, rechazar) => {
      const peticion = bd.transaction(almacen, 'readonly').objectStore(almacen).getAll(rango, cuantos);
      peticion.onsuccess = () => resolver(peticion.result);
      peticion.onerror = () => rechazar(peticion.error);
    });
  }

  /**
   * The key ranges of the pieces of `cuantos` records of a store after
   * `desde`, as a walk over its keys alone finds where each piece starts.
   * The walk runs on by itself (a cursor left waiting would end its
   * transaction), far ahead of the reads, which can then be asked for
   * several at a time instead of each waiting for the last key of the one
   * before. The ranges meet end to end, so every record is in one piece.
   */
  async function* tramos(almacen: string, desde: IDBValidKey, cuantos: number) {
    const bd = await abrir();
    const comienzos: IDBValidKey[] = [];
    let acabado = false;
    let fallo: unknown = null;
    let avisar: (() => void) | null = null;
    const peticion = bd
      .transaction(almacen, 'readonly')
      .objectStore(almacen)
      .openKeyCursor(IDBKeyRange.lowerBound(desde, true));
    let primero = true;
    peticion.onsuccess = () => {
      const cursor = peticion.result;
      if (cursor && !primero) comienzos.push(cursor.key);
      primero = false;
      if (cursor) cursor.advance(cuantos);
      else acabado = true;
      avisar?.();
    };
    peticion.onerror = () => {
      fallo = peticion.error ?? new Error('cursor');
      avisar?.();
    };
    for (let i = 0; ; i++) {
      while (i >= comienzos.length && !acabado && fallo === null) {
        await new Promise<void>((seguir) => (avisar = seguir));
        avisar = null;
      }
      if (fallo !== null) throw fallo;
      const [de, sinEl] = i === 0 ? [desde, true] : [comienzos[i - 1], false];
      if (i < comienzos.length) {
        yield { rango: IDBKeyRange.bound(de, comienzos[i], sinEl, true), ultimo: false };
      } else {
        yield { rango: IDBKeyRange.lowerBound(de, sinEl), ultimo: true };
        return;
      }
    }
  }

  const claves = new Map(almacenes.map(({ nombre, clave }) => [nombre, clave]));

  /** Where reading `almacen` goes on after this full piece of it. */
  function tras(almacen: string, registros: unknown[]): Continuacion {
    return { almacen, desde: (registros[registros.length - 1] as Record<string, IDBValidKey>)[claves.get(almacen)!] };
  }

  return {
    async primerosTrozos(cuantos) {
      const listas = await Promise.all(nombres.map((nombre) => leerAlmacen(nombre, null, cuantos)));
      const trozos = nombres.map((almacen, i) => ({ almacen, registros: listas[i], ultimo: listas[i].length < cuantos }));
      const desde = trozos.filter(({ ultimo }) => !ultimo).map(({ almacen, registros }) => tras(almacen, registros));
      return { trozos, desde };
    },

    async *leerPorTrozos(cuantos, desde) {
      // The ranges of every store, one after the other; up to LECTURAS_A_LA_VEZ
      // pieces are being read while the caller handles the one it has.
      async function* todos() {
        for (const { almacen, desde: tras } of desde) {
          for await (const tramo of tramos(almacen, tras, cuantos)) yield { almacen, ...tramo };
        }
      }
      const porLeer = todos();
      const enCamino: Promise<TrozoConFin>[] = [];
      let quedan = true;
      const pedirMas = async () => {
        while (quedan && enCamino.length < LECTURAS_A_LA_VEZ) {
          const t = await porLeer.next();
          if (t.done) {
            quedan = false;
          } else {
            const { almacen, rango, ultimo } = t.value;
            const lectura = leerAlmacen(almacen, rango).then((registros) => ({ almacen, registros, ultimo }));
            lectura.catch(() => {});
            enCamino.push(lectura);
          }
        }
      };
      try {
        await pedirMas();
        while (enCamino.length > 0) {
          const trozo = await enCamino.shift()!;
          await pedirMas();
          yield trozo;
        }
      } finally {
        void porLeer.return(undefined);
      }
    },

    escribir(escrituras) {
      const con = escrituras.filter((e) => e.registros.length > 0 || (e.borrados?.length ?? 0) > 0);
      if (con.length === 0) return Promise.resolve();
      const sobre = [...new Set(con.map((e) => e.almacen))];
      return transaccion(sobre, (t) => {
        for (const { almacen, registros, borrados } of con) {
          const destino = t.objectStore(almacen);
          for (const registro of registros) destino.put(registro);
          for (const clave of borrados ?? []) destino.delete(clave);
        }
      });
    },

    borrarTodo() {
      return transaccion(nombres, (t) => {
        for (const almacen of nombres) t.objectStore(almacen).clear();
      });
    },

    cerrar() {
      apertura?.then((bd) => bd.close()).catch(() => {});
    },

    async escribirTodo(siguiente) {
      let fallo: unknown = null;
      await transaccion(nombres, (t) => {
        for (const almacen of nombres) t.objectStore(almacen).clear();
        const abortar = (error: unknown) => {
          if (fallo !== null) return;
          fallo = error;
          t.abort();
        };
        const escribir = (trozo: Trozo | null) => {
          if (!trozo) return;
          const destino = t.objectStore(trozo.almacen);
          let ultima: IDBRequest | null = null;
          for (const registro of trozo.registros) ultima = destino.put(registro);
          if (ultima) ultima.onsuccess = poner;
          else poner();
        };
        // A transaction with no request left commits: while a piece is on
        // its way, a cheap count keeps this one open and looks again.
        const esperar = (promesa: Promise<Trozo | null>) => {
          let llegado: { trozo: Trozo | null } | { error: unknown } | null = null;
          promesa.then(
            (trozo) => (llegado = { trozo }),
            (error: unknown) => (llegado = { error }),
          );
          const mirar = () => {
            if (fallo !== null) return;
            try {
              if (!llegado) t.objectStore(nombres[0]).count().onsuccess = mirar;
              else if ('error' in llegado) abortar(llegado.error);
              else escribir(llegado.trozo);
            } catch (error) {
              abortar(error);
            }
          };
          mirar();
        };
        // Each piece, once the database has taken it, asks for one more.
        function poner() {
          if (fallo !== null) return;
          try {
            const trozo = siguiente();
            if (trozo instanceof Promise) esperar(trozo);
            else escribir(trozo);
          } catch (error) {
            abortar(error);
          }
        }
        poner();
        poner();
      }).catch((error: unknown) => {
        throw fallo ?? error;
      });
    },
  };
}

/** Asks the browser to keep the till's data under storage pressure. */
export function pedirQueSeConserve(): void {
  navigator.storage?.persist?.().catch(() => {});
}
