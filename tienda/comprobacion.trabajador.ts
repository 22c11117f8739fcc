/// <reference lib="webworker" />
// A restore's check off the page's thread (see comprobacion.ts). A core of
// its own reads the file, which takes seconds for a big shop's, and then
// writes out what the database and the page's core must hold, a piece at a
// time. A piece is sent only while the page has room for it, so a couple at
// most wait in the page's memory; the file and the checked content stay
// here, and go when the page ends this worker.
import crearNucleo from '@nucleo/nucleo.mjs';
import urlWasm from '@nucleo/nucleo.wasm?url';
import { hueco } from '../plataforma/hueco';
import { utf8 } from '../plataforma/utf8';
import { entregar } from './puente';

interface Orden {
  fichero?: Blob | Uint8Array;
  cuantos?: number;
  /** Room for this many more pieces. */
  mas?: number;
}

const sitio = hueco();

/** A file is read into the core in slices of this many bytes. */
const LONCHA = 8 * 1024 * 1024;

async function comprobar(fichero: Blob | Uint8Array, cuantos: number) {
  try {
    const modulo = await crearNucleo({ locateFile: () => urlWasm });
    const nucleo = new modulo.Nucleo();
    if (fichero instanceof Blob) {
      // A slice at a time into the core's room, so the file is only whole
      // there. The room stays valid: nothing calls into the core meanwhile.
      const sala = nucleo.espacio(fichero.size);
      for (let desde = 0; desde < sala.length; desde += LONCHA) {
        const hasta = Math.min(desde + LONCHA, sala.length);
        sala.set(new Uint8Array(await fichero.slice(desde, hasta).arrayBuffer()), desde);
      }
    } else {
      entregar(nucleo, fichero);
    }
    const resumen = nucleo.comprobarCopia();
    self.postMessage({ resumen });
    if (!(JSON.parse(resumen) as { ok: boolean }).ok) return;
    nucleo.empezarPendiente();
    for (;;) {
      const t = nucleo.trozoPendiente(cuantos);
      if (t.error !== null) throw new Error(t.error);
      await sitio.tomar();
      if (t.terminado) break;
      const bytes = utf8(t.registros);
      self.postMessage({ almacen: t.almacen, texto: t.registros, bytes, avance: t.avance }, [bytes.buffer]);
    }
    self.postMessage({ fin: true });
  } catch (error) {
    self.postMessage({ error: error instanceof Error ? `${error.name}: ${error.message}` : String(error) });
  }
}

self.onmessage = ({ data }: MessageEvent<Orden>) => {
  if (data.fichero && data.cuantos) void comprobar(data.fichero, data.cuantos);
  if (data.mas) sitio.dar(data.mas);
};
