// A restore: a backup file, or the device's safety copy, replaces the
// whole shop. The core checks the content first (the page's own core, or a
// worker's with the page's taking its pieces as they come, comprobacion.ts);
// the database is then cleared and written in ONE transaction, and only
// once that is done does the core take the content. A file that fails
// anywhere leaves both the database and memory as they were. The pieces
// stored also become the new safety copy.
import { ESPERA, type EstadoTienda, type Resultado } from './estado';
import { comprobarAparte, type ComprobacionAparte, type ParteDeCopia } from './comprobacion';
import { ErrorDeLaCaja, TEXTO_ALMACENAMIENTO } from './errores';
import type { ResumenCopia } from './nucleo.generado';
import type { Persistencia } from './persistencia';
import type { Respuesta } from './puente';
import { utf8 } from '../plataforma/utf8';

/**
 * A restore writes the records in pieces of this many: the page hands each
 * piece to its core in one task and to the database in another, and both
 * stay short enough for the progress to move smoothly.
 */
const REGISTROS_POR_PARTE = 500;

// A text with a lone surrogate cannot become UTF-8 without changing it.
const SUSTITUTO_SUELTO = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

/**
 * A restore from a check already made: the database, then memory. The
 * pieces come from the page's own core after its check, or from a worker
 * that checked the file (comprobacion.ts) and whose pieces the page's core
 * takes as they come.
 */
interface Comprobada {
  resumen: Respuesta<ResumenCopia>;
  /** The next piece, or null after the last; the worker's are already in the page's core. */
  siguiente(): ParteDeCopia | null | Promise<ParteDeCopia | null>;
  /** The page's core has the content only once every piece is taken. */
  enPiezas: boolean;
  dejar(): void;
}

export interface Restauracion {
  /** Restores a backup file (its bytes, or its text); on failure, what to tell. */
  restaurarCopia(fichero: Blob | Uint8Array | string, alAvanzar?: (avance: string) => void): Promise<Resultado<ResumenCopia>>;
  /** Restores the content the core has already checked, summed up in `resumen` (the safety copy's). */
  restaurarComprobada(resumen: ResumenCopia, alAvanzar?: (avance: string) => void): Promise<Resultado<ResumenCopia>>;
}

export function crearRestauracion(estado: EstadoTienda, persistencia: Persistencia): Restauracion {
  const { ocupada, revision, copiaIlegible } = estado;

  function comprobadaEnLaPagina(resumen: Respuesta<ResumenCopia>): Comprobada {
    const p = estado.elPuente();
    let empezada = false;
    return {
      resumen,
      siguiente() {
        if (!empezada) p.empezarPendiente();
        empezada = true;
        const t = p.trozoPendiente(REGISTROS_POR_PARTE);
        if (t.error !== null) throw new ErrorDeLaCaja('interno', t.error);
        if (t.terminado) return null;
        return { almacen: t.almacen, texto: t.registros, bytes: utf8(t.registros), avance: t.avance };
      },
      enPiezas: false,
      dejar() {},
    };
  }

  /** The page's core takes each of the worker's pieces as it arrives. */
  function alLlegarParte(parte: ParteDeCopia) {
    const r = estado.elPuente().cargarTrozo(parte.almacen, parte.bytes);
    if (!r.ok) throw new ErrorDeLaCaja(r.tipo, r.error);
  }

  function comprobadaAparte(aparte: ComprobacionAparte): Comprobada {
    const p = estado.elPuente();
    let preparada = false;
    // The database takes the file's own pieces, and must end up holding what
    // the page's core will: this device's settings entries that a restore
    // keeps go in place of the file's, and its invoicing records the file
    // did not have follow the file's.
    const seQuedan = p.llamar('entradasQueSeQuedan');
    if (!seQuedan.ok) throw new ErrorDeLaCaja(seQuedan.tipo, seQuedan.error);
    const quedan = seQuedan.valor as { clave: unknown }[];
    const clavesQueQuedan = new Set(quedan.map((e) => e.clave));
    let quedanPuestas = quedan.length === 0;
    // Its messages to the agency likewise, in their latest state.
    const remisiones = p.llamar('remisionesQueSeQuedan');
    if (!remisiones.ok) throw new ErrorDeLaCaja(remisiones.tipo, remisiones.error);
    const propias = remisiones.valor as { id: unknown }[];
    const idsPropios = new Set(propias.map((r) => r.id));
    const despues: ParteDeCopia[] = [];
    const comoParte = (almacen: string, registros: unknown[], avance: string): ParteDeCopia => {
      const texto = JSON.stringify(registros);
      return { almacen, texto, bytes: utf8(texto), avance };
    };
    const tomar = (parte: ParteDeCopia | null): ParteDeCopia | null => {
      if (!parte && !preparada) {
        // Before the database commits: a content the page's core cannot
        // take must not be stored either.
        const r = p.prepararCopiaDeTrozos();
        if (!r.ok) throw new ErrorDeLaCaja(r.tipo, r.error);
        preparada = true;
        const { registrosFacturacion } = r.valor;
        if (registrosFacturacion.length) despues.push(comoParte('registrosFacturacion', registrosFacturacion, '100 %'));
        if (propias.length) despues.push(comoParte('remisiones', propias, '100 %'));
        return despues.shift() ?? null;
      }
      if (parte?.almacen === 'remisiones' && propias.length) {
        const delFichero = (JSON.parse(parte.texto) as { id?: unknown }[]).filter((m) => !idsPropios.has(m.id));
        return comoParte(parte.almacen, delFichero, parte.avance);
      }
      if (parte?.almacen === 'ajustes' && quedan.length) {
        const entradas = (JSON.parse(parte.texto) as { clave?: unknown }[]).filter((e) => !clavesQueQuedan.has(e.clave));
        if (!quedanPuestas) entradas.push(...quedan);
        quedanPuestas = true;
        return comoParte(parte.almacen, entradas, parte.avance);
      }
      return parte;
    };
    let { resumen } = aparte;
    if (resumen.ok) {
      // Whether the database is written is the page's to say: its core knows.
      const estadoNucleo = p.llamar('estado');
      const escribirBaseDeDatos = estadoNucleo.ok ? estadoNucleo.valor.guardaEnElAparato : true;
      resumen = { ...resumen, valor: { ...resumen.valor, escribirBaseDeDatos } };
    }
    return {
      resumen,
      siguiente() {
        // After the last piece (and what follows it), nothing more is asked of the worker.
        if (preparada) return despues.shift() ?? null;
        const s = aparte.siguiente();
        return s instanceof Promise ? s.then(tomar) : tomar(s);
      },
      enPiezas: true,
      dejar() {
        aparte.terminar();
        p.dejarTrozos();
      },
    };
  }

  async function restaurar(
    comprobar: () => Promise<Comprobada>,
    alAvanzar?: (avance: string) => void,
  ): Promise<Resultado<ResumenCopia>> {
    if (ocupada.value) return { ok: false, tipo: 'entrada', error: ESPERA[ocupada.value] };
    ocupada.value = 'restaurando';
    const p = estado.elPuente();
    let c: Comprobada | null = null;
    let aplicada = false;
    try {
      // The writes of operations made before go first: none may land on the
      // restored shop, and one that fails leaves the database alone.
      await persistencia.pendientes();
      c = await comprobar();
      const r = c.resumen;
      if (!r.ok) return r;
      const sinBase = await persistencia.reemplazarBaseRota();
      if (sinBase) return sinBase;
      const { escribirBaseDeDatos } = r.valor;
      // The database takes the pieces, and the safety copy is made of them.
      const instantanea = escribirBaseDeDatos ? persistencia.nuevaInstantanea() : null;
      const guardar = (parte: ParteDeCopia | null) => {
        if (!parte) return null;
        alAvanzar?.(parte.avance);
        instantanea?.anadir(parte.almacen, parte.bytes.length > 2 ? parte.bytes.subarray(1, -1) : null);
        return { almacen: parte.almacen, registros: JSON.parse(parte.texto) as unknown[] };
      };
      const fuente = c;
      const siguiente = () => {
        const s = fuente.siguiente();
        return s instanceof Promise ? s.then(guardar) : guardar(s);
      };
      try {
        if (escribirBaseDeDatos) {
          await persistencia.bd.escribirTodo(siguiente);
        } else if (c.enPiezas) {
          for (let parte = await fuente.siguiente(); parte; parte = await fuente.siguiente()) alAvanzar?.(parte.avance);
        }
      } catch (error) {
        instantanea?.dejar();
        if (error instanceof ErrorDeLaCaja) return { ok: false, tipo: error.tipo, error: error.message };
        console.error('No se ha podido guardar la copia en el aparato', error);
        return { ok: false, tipo: 'almacenamiento', error: TEXTO_ALMACENAMIENTO };
      }
      await persistencia.terminarInstantanea(instantanea);
      const a = p.llamar('aplicarCopia');
      if (!a.ok) return a;
      aplicada = true;
      copiaIlegible.value = null;
      return { ok: true, valor: r.valor };
    } finally {
      c?.dejar();
      // A copy that did not reach the database never reaches memory.
      if (!aplicada) p.llamar('descartarCopia');
      ocupada.value = null;
      revision.value++;
    }
  }

  return {
    // The core reads the file's bytes (one reader decides what the file
    // says); the database then gets exactly what the core will hold.
    async restaurarCopia(fichero, alAvanzar) {
      if (typeof fichero === 'string' && SUSTITUTO_SUELTO.test(fichero)) {
        return { ok: false, tipo: 'fichero', error: 'Ese texto tiene caracteres dañados y no se puede leer.' };
      }
      const datos = typeof fichero === 'string' ? new TextEncoder().encode(fichero) : fichero;
      return restaurar(async () => {
        // A file goes to the worker as it is: the page never reads it.
        const aparte = await comprobarAparte(datos, REGISTROS_POR_PARTE, alLlegarParte);
        if (aparte) return comprobadaAparte(aparte);
        performance.mark('quimbo:comprobacion-sin-ayuda');
        const bytes = datos instanceof Uint8Array ? datos : new Uint8Array(await datos.arrayBuffer());
        return comprobadaEnLaPagina(estado.elPuente().comprobarCopia(bytes));
      }, alAvanzar);
    },

    restaurarComprobada(resumen, alAvanzar) {
      return restaurar(() => Promise.resolve(comprobadaEnLaPagina({ ok: true, valor: resumen, escrituras: [] })), alAvanzar);
    },
  };
}
