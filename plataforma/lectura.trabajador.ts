/// <reference lib="webworker" />
// Reads the database for start-up off the page's thread (see lectura.ts):
// the browser turns every stored record back into a value on the thread
// that reads it, and then each piece becomes the JSON text the core takes.
// Doing both here lets the page hand the core one piece while this worker
// reads and writes out the next. A piece is sent only while the page has
// asked for one, so no more than a couple wait in the page's memory.
import { baseDeDatos, type Continuacion, type DefinicionAlmacen } from './baseDeDatos';
import { hueco } from './hueco';
import type { Cubo } from './ubicacion';
import { escribirTrozo } from './trozoLeido';

interface Orden {
  almacenes?: DefinicionAlmacen[];
  /** The storage bucket the database is in. */
  cubo?: Cubo;
  cuantos?: number;
  /** The stores to read, each after the key the page read it up to. */
  desde?: Continuacion[];
  /** Room for this many more pieces. */
  mas?: number;
}

const sitio = hueco();

async function leer(almacenes: DefinicionAlmacen[], cubo: Cubo, cuantos: number, desde: Continuacion[]) {
  const bd = baseDeDatos(almacenes, cubo);
  try {
    for await (const trozo of bd.leerPorTrozos(cuantos, desde)) {
      const leido = escribirTrozo(trozo);
      await sitio.tomar();
      self.postMessage(leido, [leido.bytes.buffer]);
    }

    self.postMessage({ fin: true });
  } catch (error) {
    self.postMessage({ error: error instanceof Error ? `${error.name}: ${error.message}` : String(error) });
  } finally {
    bd.cerrar();
  }
}

self.onmessage = ({ data }: MessageEvent<Orden>) => {
  if (data.almacenes && data.cuantos && data.desde) void leer(data.almacenes, data.cubo ?? null, data.cuantos, data.desde);
  if (data.mas) sitio.dar(data.mas);
};
