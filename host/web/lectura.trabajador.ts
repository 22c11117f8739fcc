/// <reference lib="webworker" />
// Reads the database for start-up off the page's thread (see lectura.ts):
// the browser turns every stored record back into a value on the thread
// that reads it, and then each piece becomes the JSON text the core takes.
// Doing both here lets the page hand the core one piece while this worker
// reads and writes out the next. A piece is sent only while the page has
// asked for one, so no more than a couple wait in the page's memory.
import { baseDeDatos, type DefinicionAlmacen } from './baseDeDatos';

interface Orden {
  almacenes?: DefinicionAlmacen[];
  cuantos?: number;
  /** Room for this many more pieces. */
  mas?: number;
}

let hueco = 0;
let alHaberHueco: (() => void) | null = null;

function esperarHueco(): Promise<void> {
  if (hueco > 0) return Promise.resolve();
  return new Promise((seguir) => (alHaberHueco = seguir));
}

async function leer(almacenes: DefinicionAlmacen[], cuantos: number) {
  const bd = baseDeDatos(almacenes);
  try {
    for await (const { almacen, registros } of bd.leerPorTrozos(cuantos)) {
      const texto = JSON.stringify(registros);
      // The records without the list's brackets, for the safety copy.
      const parte = registros.length > 0 ? new Blob([texto.slice(1, -1)]) : null;
      await esperarHueco();
      hueco--;
      self.postMessage({ almacen, texto, parte });
    }

    self.postMessage({ fin: true });
  } catch (error) {
    self.postMessage({ error: error instanceof Error ? `${error.name}: ${error.message}` : String(error) });
  } finally {
    bd.cerrar();
  }
}

self.onmessage = ({ data }: MessageEvent<Orden>) => {
  if (data.almacenes && data.cuantos) void leer(data.almacenes, data.cuantos);
  if (data.mas) {
    hueco += data.mas;
    const seguir = alHaberHueco;
    alHaberHueco = null;
    seguir?.();
  }
};
