// The till's local database: IndexedDB "quimbo", version 1, eight stores
// keyed by a field of their records. The shop store facade is its only user.
// It reads everything once at start-up and afterwards only writes.

export const ALMACENES = [
  'ajustes',
  'productos',
  'clientes',
  'proveedores',
  'ventas',
  'compras',
  'facturas',
  'arqueos',
] as const;

export type Almacen = (typeof ALMACENES)[number];
export type Contenido = Record<Almacen, unknown[]>;

const NOMBRE = 'quimbo';
const VERSION = 1;

/** Whether the platform offers IndexedDB at all. */
export function hayBaseDeDatos(): boolean {
  try {
    return typeof indexedDB !== 'undefined' && indexedDB !== null;
  } catch {
    // Some browsers throw on touching indexedDB when storage is blocked.
    return false;
  }
}

let apertura: Promise<IDBDatabase> | null = null;

/** Opens the database once per run; every later call gets the same outcome. */
export function abrir(): Promise<IDBDatabase> {
  apertura ??= new Promise<IDBDatabase>((resolver, rechazar) => {
    const peticion = indexedDB.open(NOMBRE, VERSION);
    peticion.onupgradeneeded = () => {
      const bd = peticion.result;
      for (const almacen of ALMACENES) {
        if (!bd.objectStoreNames.contains(almacen)) {
          bd.createObjectStore(almacen, { keyPath: almacen === 'ajustes' ? 'clave' : 'id' });
        }
      }
    };
    peticion.onsuccess = () => resolver(peticion.result);
    peticion.onerror = () => rechazar(peticion.error ?? new Error('No se ha podido abrir la base de datos.'));
    peticion.onblocked = () => rechazar(new Error('La base de datos está bloqueada por otra ventana.'));
  });
  return apertura;
}

/** Runs `obra` on a new transaction; settles when the transaction does. */
async function transaccion(
  almacenes: Almacen | readonly Almacen[],
  modo: IDBTransactionMode,
  obra: (t: IDBTransaction) => void,
): Promise<void> {
  const bd = await abrir();
  return new Promise<void>((resolver, rechazar) => {
    // transaction() and put() throw at once on bad input (a record without
    // its key, a value that cannot be cloned): that too is a failed write.
    // An aborted transaction undoes everything it did, clears included.
    let t: IDBTransaction | null = null;
    try {
      t = bd.transaction(almacenes as string | string[], modo);
      const fallo = () => rechazar(t?.error ?? new Error('No se ha podido guardar en el aparato.'));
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

/** All records of one store, in key order, from one read-only transaction. */
export async function leerAlmacen(almacen: Almacen): Promise<unknown[]> {
  const bd = await abrir();
  return new Promise((resolver, rechazar) => {
    const peticion = bd.transaction(almacen, 'readonly').objectStore(almacen).getAll();
    peticion.onsuccess = () => resolver(peticion.result);
    peticion.onerror = () => rechazar(peticion.error);
  });
}

/** The eight stores read at the same time; fails as soon as one read fails. */
export async function leerTodo(): Promise<Contenido> {
  const listas = await Promise.all(ALMACENES.map(leerAlmacen));
  return Object.fromEntries(ALMACENES.map((a, i) => [a, listas[i]])) as Contenido;
}

/** Puts every record, in list order, in one read-write transaction. */
export function escribirVarios(almacen: Almacen, registros: readonly unknown[]): Promise<void> {
  if (registros.length === 0) return Promise.resolve();
  return transaccion(almacen, 'readwrite', (t) => {
    const destino = t.objectStore(almacen);
    for (const registro of registros) destino.put(registro);
  });
}

/** Empties all eight stores in one read-write transaction. */
export function borrarTodo(): Promise<void> {
  return transaccion(ALMACENES, 'readwrite', (t) => {
    for (const almacen of ALMACENES) t.objectStore(almacen).clear();
  });
}

/**
 * Replaces the whole database with `contenido` in ONE read-write
 * transaction: all eight stores are cleared and refilled, or, when any put
 * fails, nothing changes. Members that are not lists are skipped.
 */
export function escribirTodo(contenido: Partial<Record<string, unknown>>): Promise<void> {
  return transaccion(ALMACENES, 'readwrite', (t) => {
    for (const almacen of ALMACENES) t.objectStore(almacen).clear();
    for (const almacen of ALMACENES) {
      const lista = contenido[almacen];
      if (!Array.isArray(lista)) continue;
      const destino = t.objectStore(almacen);
      for (const registro of lista) destino.put(registro);
    }
  });
}

/** Asks the browser to keep the till's data under storage pressure. */
export function pedirQueSeConserve(): void {
  navigator.storage?.persist?.().catch(() => {});
}
