/// <reference lib="webworker" />
// The worker that owns the safety copy's files (see copiaSegura.ts), in the
// folder "copia-segura" of the origin private file system:
//
//   instantanea-<n>.json       the full copy of generation n, whole
//   instantanea-<n>.json.tmp   the same while it is written
//   diario-<n>.jsonl           its journal, one framed line per operation
//
// A full copy is written under the temporary name, flushed, and only then
// moved to its own name, so that name always holds a whole copy: a
// generation is there when its full copy is. Its journal is made right
// after; a journal missing later was lost, and the copy says so when read.
// The newest generation and the one before it are kept; older ones, and
// anything half written, go once a new one is whole. Journal lines are
// flushed one by one.
//
// What the page hands over is checked where it is cheap, so that a page
// gone wrong cannot replace a good copy with a bad one: a full copy must
// look like a JSON object, and a journal line must carry its frame and fit
// the size a line may have (lineaDiario.ts).
import { faltaDeLaLinea } from './lineaDiario';

interface Peticion {
  id: number;
  tipo: 'leer' | 'empezar' | 'anotar' | 'abrir' | 'parte' | 'cerrar' | 'dejar';
  instantanea?: string | Uint8Array;
  /** The next bytes of a full copy written a piece at a time. */
  bytes?: Uint8Array;
  linea?: string;
  /** For 'leer': the generation before the newest. */
  anterior?: boolean;
}

/** The rename the private file system offers (not yet in TypeScript's own types). */
interface Movible {
  move?(nombre: string): Promise<void>;
}

const CARPETA = 'copia-segura';
const codificador = new TextEncoder();
let carpeta: FileSystemDirectoryHandle | null = null;
let diario: FileSystemSyncAccessHandle | null = null;
/**
 * Why no line is appended until a new full copy is made; null while lines
 * are. The page sends each operation's line without waiting for the one
 * before: once one did not get in, the next would leave a hole in the
 * journal, and replaying it would bring back a shop that never was.
 */
let sinAnotar: string | null = null;
const SIN_EMPEZAR = 'la copia segura no se ha podido empezar; no se puede anotar en ella';
const SIN_LINEA = 'una anotación anterior no ha llegado a la copia segura; no se puede anotar en ella hasta empezar otra';

async function laCarpeta(): Promise<FileSystemDirectoryHandle> {
  carpeta ??= await (await navigator.storage.getDirectory()).getDirectoryHandle(CARPETA, { create: true });
  return carpeta;
}

const nombreInstantanea = (n: number) => `instantanea-${n}.json`;
const nombreTemporal = (n: number) => `instantanea-${n}.json.tmp`;
const nombreDiario = (n: number) => `diario-${n}.jsonl`;

interface Generacion {
  /** Its full copy is whole, under its own name. */
  entera: boolean;
  diario: boolean;
  /** Every file of it, a half-written one too. */
  ficheros: string[];
}

/** The generations present, by number. */
async function generaciones(): Promise<Map<number, Generacion>> {
  const g = new Map<number, Generacion>();
  for await (const nombre of (await laCarpeta()).keys()) {
    const m = /^(instantanea|diario)-(\d+)\.(json|json\.tmp|jsonl)$/.exec(nombre);
    if (!m || (m[1] === 'diario') !== (m[3] === 'jsonl')) continue;
    const n = Number(m[2]);
    if (!g.has(n)) g.set(n, { entera: false, diario: false, ficheros: [] });
    const generacion = g.get(n)!;
    generacion.ficheros.push(nombre);
    if (m[3] === 'json') generacion.entera = true;
    if (m[3] === 'jsonl') generacion.diario = true;
  }
  return g;
}

/** The numbers of the generations with a whole full copy, newest first. */
function enteras(g: Map<number, Generacion>): number[] {
  return [...g].filter(([, x]) => x.entera).map(([n]) => n).sort((a, b) => b - a);
}

async function abrirSincrono(nombre: string, crear = true): Promise<FileSystemSyncAccessHandle> {
  const fichero = await (await laCarpeta()).getFileHandle(nombre, { create: crear });
  return fichero.createSyncAccessHandle();
}

async function leer(anterior: boolean) {
  const numeros = enteras(await generaciones());
  const cual = anterior ? 1 : 0;
  if (numeros.length <= cual) return null;
  const n = numeros[cual];
  const c = await laCarpeta();
  const fichero = await (await c.getFileHandle(nombreInstantanea(n))).getFile();
  const instantanea = new Uint8Array(await fichero.arrayBuffer());
  const diarioTexto = await c
    .getFileHandle(nombreDiario(n))
    .then(async (h) => (await h.getFile()).text())
    .catch((error: unknown) => {
      if (error instanceof DOMException && error.name === 'NotFoundError') return null;
      throw error;
    });
  return { instantanea, diario: diarioTexto, fecha: fichero.lastModified, hayAnterior: numeros.length > cual + 1 };
}

/** A new generation's full copy while it is written, a piece at a time. */
let enCurso: {
  n: number;
  h: FileSystemSyncAccessHandle;
  en: number;
  /** The first and the last byte other than white space written so far. */
  primero: number;
  ultimo: number;
  /** A piece could not be written: the copy is never finished. */
  rota: boolean;
} | null = null;

/**
 * Starts generation n+1's full copy, under its temporary name: until it is
 * moved to its own name it is not a copy, and reading finds the ones before.
 */
async function abrir() {
  await dejar();
  const n = Math.max(0, ...(await generaciones()).keys()) + 1;
  const h = await abrirSincrono(nombreTemporal(n));
  h.truncate(0);
  enCurso = { n, h, en: 0, primero: -1, ultimo: -1, rota: false };
}

const esEspacio = (b: number) => b === 0x20 || b === 0x0a || b === 0x0d || b === 0x09;

function parte(bytes: Uint8Array) {
  if (!enCurso) throw new Error('sin copia a medias');
  try {
    const escritos = enCurso.h.write(bytes, { at: enCurso.en });
    if (escritos !== bytes.length) throw new Error('disco lleno');
    enCurso.en += escritos;
  } catch (error) {
    enCurso.rota = true;
    throw error;
  }
  for (let i = 0; enCurso.primero < 0 && i < bytes.length; i++) {
    if (!esEspacio(bytes[i])) enCurso.primero = bytes[i];
  }
  for (let i = bytes.length - 1; i >= 0; i--) {
    if (!esEspacio(bytes[i])) {
      enCurso.ultimo = bytes[i];
      break;
    }
  }
}

/**
 * Makes the copy written whole the newest generation, with an empty
 * journal; the one before it stays, older ones go.
 */
async function cerrar() {
  if (!enCurso || enCurso.rota) {
    await dejar();
    throw new Error('copia a medias');
  }
  // A backup's text is one JSON object (a UTF-8 mark may come first).
  if (!((enCurso.primero === 0x7b || enCurso.primero === 0xef) && enCurso.ultimo === 0x7d)) {
    await dejar();
    throw new Error('la copia segura no admite eso como copia de la tienda: no es un objeto JSON');
  }
  const { n, h } = enCurso;
  enCurso = null;
  h.flush();
  h.close();
  const c = await laCarpeta();
  const temporal = (await c.getFileHandle(nombreTemporal(n))) as FileSystemFileHandle & Movible;
  if (!temporal.move) {
    await c.removeEntry(nombreTemporal(n)).catch(() => {});
    throw new Error('este navegador no sabe cambiar el nombre de un fichero de la copia segura');
  }
  await temporal.move(nombreInstantanea(n));
  diario?.close();
  diario = null;
  const nuevo = await abrirSincrono(nombreDiario(n));
  nuevo.truncate(0);
  nuevo.flush();
  diario = nuevo;
  sinAnotar = null;
  // Generation n is whole: keep the whole one before it, and nothing else.
  const todas = await generaciones();
  const anterior = enteras(todas).find((m) => m < n);
  for (const [m, g] of todas) {
    if (m === n || m === anterior) continue;
    for (const f of g.ficheros) await c.removeEntry(f).catch(() => {});
  }
}

/** Drops a copy half written; the whole ones stay. */
async function dejar() {
  if (!enCurso) return;
  const { n, h } = enCurso;
  enCurso = null;
  h.close();
  await (await laCarpeta()).removeEntry(nombreTemporal(n)).catch(() => {});
}

async function empezar(instantanea: string | Uint8Array) {
  await abrir();
  parte(typeof instantanea === 'string' ? codificador.encode(instantanea) : instantanea);
  await cerrar();
}

async function anotar(linea: string) {
  const bytes = codificador.encode(linea);
  const falta = faltaDeLaLinea(bytes);
  if (falta) throw new Error(falta);
  if (sinAnotar) throw new Error(sinAnotar);
  if (!diario) {
    // No copy started in this run: carry on the newest one, if its journal
    // is there (lines after a lost one would not follow their full copy).
    const todas = await generaciones();
    const n = enteras(todas)[0];
    if (n === undefined) throw new Error('sin copia');
    if (!todas.get(n)!.diario) throw new Error('la copia segura ha perdido su diario');
    diario = await abrirSincrono(nombreDiario(n), false);
    // A last line cut short (the device stopped while writing it) was never
    // acknowledged: it goes, or the next line would merge with it.
    const leidos = new Uint8Array(diario.getSize());
    diario.read(leidos, { at: 0 });
    const hasta = leidos.lastIndexOf(10) + 1;
    if (hasta < leidos.length) {
      diario.truncate(hasta);
      diario.flush();
    }
  }
  const conSalto = new Uint8Array(bytes.length + 1);
  conSalto.set(bytes);
  conSalto[bytes.length] = 10;
  diario.write(conSalto, { at: diario.getSize() });
  diario.flush();
}

// One request at a time, in the order they came.
let cola: Promise<unknown> = Promise.resolve();
self.onmessage = ({ data }: MessageEvent<Peticion>) => {
  cola = cola.then(async () => {
    try {
      let valor: unknown;
      if (data.tipo === 'leer') valor = await leer(data.anterior ?? false);
      else if (data.tipo === 'empezar') await empezar(data.instantanea ?? '');
      else if (data.tipo === 'abrir') await abrir();
      else if (data.tipo === 'parte') parte(data.bytes ?? new Uint8Array());
      else if (data.tipo === 'cerrar') await cerrar();
      else if (data.tipo === 'dejar') await dejar();
      else await anotar(data.linea ?? '');
      const transferir = valor && typeof valor === 'object' ? [(valor as { instantanea: Uint8Array }).instantanea.buffer] : [];
      self.postMessage({ id: data.id, ok: true, valor }, { transfer: transferir });
    } catch (error) {
      if (data.tipo === 'empezar' || data.tipo === 'cerrar') sinAnotar = SIN_EMPEZAR;
      else if (data.tipo === 'anotar') sinAnotar ??= SIN_LINEA;
      self.postMessage({ id: data.id, ok: false, error: error instanceof Error ? `${error.name}: ${error.message}` : String(error) });
    }
  });
};
