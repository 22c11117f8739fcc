// Where the shop's database lives, and how a new one is started when the
// old one can no longer be opened (its files damaged). The damaged database
// is never deleted without a copy: it stays for a technician.
//
//  - In Chromium every database of an origin shares one store on the disk:
//    once that store is damaged, no database of the origin opens and none
//    can even be deleted. A storage bucket has a store of its own, so the
//    new database goes into a bucket named with the moment
//    ("quimbo-20261216-140500"), and the damaged store stays as it was. At
//    start-up the newest such bucket is the shop's.
//  - In the desktop window (WebKitGTK) each database has files of its own,
//    and no buckets: the host copies the web view's database folder aside,
//    named with the moment (host/gtk/base_datos_gtk.hpp), then the page
//    deletes the damaged database and starts it again under its own name.
//  - Elsewhere the damaged database can only be deleted.

/** The storage bucket that holds the shop's database, or null for the origin's own store. */
export type Cubo = string | null;

interface Cubos {
  keys(): Promise<string[]>;
  open(nombre: string, opciones?: { persisted?: boolean; durability?: 'strict' | 'relaxed' }): Promise<{ indexedDB: IDBFactory }>;
}

const PREFIJO = 'quimbo-';
const NOMBRE_BASE = 'quimbo';

function cubos(): Cubos | null {
  return (navigator as { storageBuckets?: Cubos }).storageBuckets ?? null;
}

interface CanalDelAnfitrion {
  postMessage(mensaje: unknown): Promise<unknown>;
}

function canalDelAnfitrion(): CanalDelAnfitrion | null {
  const w = window as { webkit?: { messageHandlers?: { baseDeDatos?: CanalDelAnfitrion } } };
  return w.webkit?.messageHandlers?.baseDeDatos ?? null;
}

/** The IndexedDB of the bucket, or of the origin. */
export async function fabricaDe(cubo: Cubo): Promise<IDBFactory> {
  if (cubo === null) return indexedDB;
  const c = cubos();
  if (!c) throw new Error(`Este navegador no tiene el almacén «${cubo}».`);
  return (await c.open(cubo)).indexedDB;
}

/** The bucket the shop's database is in now: the newest "quimbo-…" one, or the origin's own store. */
export async function cuboActual(): Promise<Cubo> {
  const c = cubos();
  if (!c) return null;
  try {
    const nuestros = (await c.keys()).filter((n) => n.startsWith(PREFIJO)).sort();
    return nuestros.at(-1) ?? null;
  } catch {
    return null;
  }
}

function borrarBase(fabrica: IDBFactory): Promise<void> {
  return new Promise((hecho, fallo) => {
    const p = fabrica.deleteDatabase(NOMBRE_BASE);
    p.onsuccess = () => hecho();
    p.onerror = () => fallo(p.error ?? new Error('deleteDatabase'));
    p.onblocked = () => fallo(new Error('La base de datos dañada sigue abierta en otra ventana.'));
  });
}

/** "20261216-140500", the moment in UTC, for a bucket's name. */
function momento(): string {
  return new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
}

/** A new, empty place for the shop's database, and where the damaged one stays. */
export interface BaseNueva {
  cubo: Cubo;
  /** Where the damaged one stays, as the notice says it ("en «…»"); '' when it could only be deleted. */
  apartada: string;
}

/**
 * Starts a new, empty database for the shop in place of the damaged one,
 * keeping the damaged one aside where the platform allows.
 */
export async function baseNueva(): Promise<BaseNueva> {
  const anfitrion = canalDelAnfitrion();
  if (anfitrion) {
    const carpeta = String(await anfitrion.postMessage({ tipo: 'apartar' }));
    await borrarBase(indexedDB);
    return { cubo: null, apartada: `en «${carpeta}»` };
  }
  const c = cubos();
  if (c) {
    const cubo = PREFIJO + momento();
    await c.open(cubo, { persisted: true, durability: 'strict' });
    return { cubo, apartada: 'sin tocar, en el navegador' };
  }
  await borrarBase(indexedDB);
  return { cubo: null, apartada: '' };
}
