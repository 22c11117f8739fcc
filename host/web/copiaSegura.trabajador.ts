/// <reference lib="webworker" />
// The worker that owns the safety copy's files (see copiaSegura.ts), in the
// folder "copia-segura" of the origin private file system:
//
//   instantanea-<n>.json   the full copy of generation n
//   diario-<n>.jsonl       its journal, one line per operation
//
// A new generation is written whole and flushed before the old one is
// deleted, so a copy is always complete: the latest generation with both
// files is the copy. Journal lines are flushed one by one.

interface Peticion {
  id: number;
  tipo: 'leer' | 'empezar' | 'anotar' | 'abrir' | 'parte' | 'cerrar' | 'dejar';
  instantanea?: string | Uint8Array;
  /** The next bytes of a full copy written a piece at a time. */
  bytes?: Uint8Array;
  linea?: string;
}

const CARPETA = 'copia-segura';
const codificador = new TextEncoder();
let carpeta: FileSystemDirectoryHandle | null = null;
let diario: FileSystemSyncAccessHandle | null = null;

async function laCarpeta(): Promise<FileSystemDirectoryHandle> {
  carpeta ??= await (await navigator.storage.getDirectory()).getDirectoryHandle(CARPETA, { create: true });
  return carpeta;
}

/** The generations present, each with the files it has. */
async function generaciones(): Promise<Map<number, Set<string>>> {
  const g = new Map<number, Set<string>>();
  for await (const nombre of (await laCarpeta()).keys()) {
    const m = /^(instantanea|diario)-(\d+)\.jsonl?$/.exec(nombre);
    if (!m) continue;
    const n = Number(m[2]);
    if (!g.has(n)) g.set(n, new Set());
    g.get(n)!.add(m[1]);
  }
  return g;
}

async function ultimaCompleta(): Promise<number | null> {
  const completas = [...(await generaciones())].filter(([, f]) => f.size === 2).map(([n]) => n);
  return completas.length ? Math.max(...completas) : null;
}

async function abrirSincrono(nombre: string): Promise<FileSystemSyncAccessHandle> {
  const fichero = await (await laCarpeta()).getFileHandle(nombre, { create: true });
  return fichero.createSyncAccessHandle();
}

async function leer() {
  const n = await ultimaCompleta();
  if (n === null) return null;
  const c = await laCarpeta();
  const instantanea = new Uint8Array(await (await (await c.getFileHandle(`instantanea-${n}.json`)).getFile()).arrayBuffer());
  const diarioTexto = await (await (await c.getFileHandle(`diario-${n}.jsonl`)).getFile()).text();
  return { instantanea, diario: diarioTexto };
}

/** A new generation's full copy while it is written, a piece at a time. */
let enCurso: {
  n: number;
  h: FileSystemSyncAccessHandle;
  en: number;
  antes: Map<number, Set<string>>;
  /** A piece could not be written: the copy is never finished. */
  rota: boolean;
} | null = null;

/**
 * Starts generation n+1's full copy. Until its journal exists it is not a
 * copy: reading still finds the latest complete one.
 */
async function abrir() {
  dejar();
  const antes = await generaciones();
  const n = Math.max(0, ...antes.keys()) + 1;
  const h = await abrirSincrono(`instantanea-${n}.json`);
  h.truncate(0);
  enCurso = { n, h, en: 0, antes, rota: false };
}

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
}

/** Makes the copy written whole the copy, with an empty journal; the older ones go. */
async function cerrar() {
  if (!enCurso || enCurso.rota) {
    dejar();
    throw new Error('copia a medias');
  }
  const { n, h, antes } = enCurso;
  enCurso = null;
  h.flush();
  h.close();
  diario?.close();
  diario = await abrirSincrono(`diario-${n}.jsonl`);
  diario.truncate(0);
  diario.flush();
  // Only now is generation n complete: the older ones can go.
  const c = await laCarpeta();
  for (const [viejo, ficheros] of antes) {
    for (const f of ficheros) await c.removeEntry(`${f}-${viejo}.json${f === 'diario' ? 'l' : ''}`).catch(() => {});
  }
}

/** Drops a copy half written; the complete one stays. */
function dejar() {
  if (!enCurso) return;
  const { n, h } = enCurso;
  enCurso = null;
  h.close();
  void laCarpeta().then((c) => c.removeEntry(`instantanea-${n}.json`).catch(() => {}));
}

async function empezar(instantanea: string | Uint8Array) {
  await abrir();
  parte(typeof instantanea === 'string' ? codificador.encode(instantanea) : instantanea);
  await cerrar();
}

async function anotar(linea: string) {
  if (!diario) {
    // No copy started in this run: carry on the latest one.
    const n = await ultimaCompleta();
    if (n === null) throw new Error('sin copia');
    diario = await abrirSincrono(`diario-${n}.jsonl`);
    // A last line cut short (the device stopped while writing it) was never
    // acknowledged: it goes, or the next line would merge with it.
    const bytes = new Uint8Array(diario.getSize());
    diario.read(bytes, { at: 0 });
    const hasta = bytes.lastIndexOf(10) + 1;
    if (hasta < bytes.length) {
      diario.truncate(hasta);
      diario.flush();
    }
  }
  diario.write(codificador.encode(linea + '\n'), { at: diario.getSize() });
  diario.flush();
}

// One request at a time, in the order they came.
let cola: Promise<unknown> = Promise.resolve();
self.onmessage = ({ data }: MessageEvent<Peticion>) => {
  cola = cola.then(async () => {
    try {
      let valor: unknown;
      if (data.tipo === 'leer') valor = await leer();
      else if (data.tipo === 'empezar') await empezar(data.instantanea ?? '');
      else if (data.tipo === 'abrir') await abrir();
      else if (data.tipo === 'parte') parte(data.bytes ?? new Uint8Array());
      else if (data.tipo === 'cerrar') await cerrar();
      else if (data.tipo === 'dejar') dejar();
      else await anotar(data.linea ?? '');
      const transferir = valor && typeof valor === 'object' ? [(valor as { instantanea: Uint8Array }).instantanea.buffer] : [];
      self.postMessage({ id: data.id, ok: true, valor }, { transfer: transferir });
    } catch (error) {
      self.postMessage({ id: data.id, ok: false, error: error instanceof Error ? `${error.name}: ${error.message}` : String(error) });
    }
  });
};
