// The shop store as the screens see it: a facade over the core with one
// `revision` signal. Views are read with `ver`, changes made with `hacer`;
// after each change the facade stores the records the core handed back (one
// durable transaction per operation, in the order of the operations, never
// awaited by the screen) and bumps the revision, so every screen that read
// it draws again.
//
// What a change stored is told by `guardado`: it resolves true once the
// records are on the disk, in the database and in the device's safety copy
// (copiaSegura.ts), from which the shop can be brought back if the browser
// ever loses the database whole. A notice that confirms a change ("Entrada
// … registrada") waits for the same moment.
import { signal, type ReadonlySignal } from '@preact/signals';
import type { PuenteNucleo } from '@nucleo/nucleo.mjs';
import { baseDeDatos, hayBaseDeDatos, pedirQueSeConserve } from '../host/web/baseDeDatos';
import { tomarLaCaja } from '../host/web/cerrojo';
import { faltaParaVender } from '../host/web/requisitos';
import { abrirCopiaSegura, type CopiaSegura, type InstantaneaEnCurso } from '../host/web/copiaSegura';
import { leerParaArrancar } from '../host/web/lectura';
import { baseNueva, cuboActual, type Cubo } from '../host/web/ubicacion';
import { utf8 } from '../host/web/utf8';
import { comprobarAparte, type ComprobacionAparte, type ParteDeCopia } from './comprobacion';
import { ErrorDeLaCaja, TEXTO_ALMACENAMIENTO } from './errores';
import { ALMACENES, CLAVES, type ResumenCopia, type VistaEstado } from './nucleo.generado';
import {
  Puente,
  type ArgumentosDe,
  type Escritura,
  type Fallido,
  type NombreOperacion,
  type NombreVista,
  type Respuesta,
  type Valor,
} from './puente';

export type Resultado<T> = { ok: true; valor: T } | Fallido;
/** An operation's result, and whether its records reached the disk. */
export type Hecho<T> = Resultado<T> & { guardado: Promise<boolean> };
/** A long step during which no operation may run. */
export type Ocupacion = 'restaurando' | 'borrando' | 'copiando';
/** A backup file ready to hand over, and the name to offer it under. */
export interface Copia {
  fichero: Blob;
  nombreFichero: string;
}

export interface Tienda {
  /** Changes after every operation; reading it subscribes a component. */
  readonly revision: ReadonlySignal<number>;
  /** True while another window of this device holds the till. */
  readonly enOtraVentana: ReadonlySignal<boolean>;
  /** Why this page may not keep the till (an insecure address…); the shop is then never loaded. */
  readonly sinSeguridad: ReadonlySignal<string | null>;
  /** A restore or an erase under way: operations wait for its end. */
  readonly ocupada: ReadonlySignal<Ocupacion | null>;
  /** The device's safety copy, offered at start-up when the database has lost the shop. */
  readonly recuperable: ReadonlySignal<ResumenCopia | null>;
  /**
   * Why the device's database could not be opened at start-up (the
   * platform's words), or null. Until a restore, the safety copy or a fresh
   * start replaces it with a new one, nothing is written.
   */
  readonly baseRota: ReadonlySignal<string | null>;
  /**
   * Instead, when the database has lost the shop and the safety copy cannot
   * be read: what was tried, to tell the shopkeeper. Cleared once a shop is
   * restored or the till starts from nothing.
   */
  readonly copiaIlegible: ReadonlySignal<string | null>;
  /** The root view's inputs; `cargando` until the core has the shop. */
  estado(): VistaEstado;
  /** Runs a view of the core and returns what it draws. */
  ver<N extends NombreVista>(nombre: N, ...argumentos: ArgumentosDe<N>): Valor<N>;
  /** Runs an operation of the core: stores its records, redraws the screens. */
  hacer<N extends NombreOperacion>(nombre: N, ...argumentos: ArgumentosDe<N>): Hecho<Valor<N>>;
  /** Erases the shop: the database first (a failure is ignored), then memory. */
  borrarTodo(): Promise<void>;
  /** The backup file of the shop now and the file name to offer. */
  copiaDeSeguridad(): { datos: Uint8Array; nombreFichero: string };
  /**
   * The same backup made a piece at a time, letting the page draw between
   * the pieces; `alAvanzar` hears the share done so far ("40 %"). No
   * operation runs until it is made, so the file is the shop of one moment.
   */
  hacerCopia(alAvanzar?: (avance: string) => void): Promise<Resultado<Copia>>;
  /**
   * Restores a backup file (its bytes, or its text); on failure, what to
   * tell. `alAvanzar` hears the share stored so far ("40 %").
   */
  restaurarCopia(fichero: Blob | Uint8Array | string, alAvanzar?: (avance: string) => void): Promise<Resultado<ResumenCopia>>;
  /** Brings back the shop from the safety copy on offer. */
  recuperarCopiaSegura(alAvanzar?: (avance: string) => void): Promise<Resultado<ResumenCopia>>;
  /**
   * Opens the shop start-up could read, leaving the damaged records aside
   * (kept in the database, listed in the settings, their numbers never
   * given again), and starts the safety copy anew from it.
   */
  abrirLoLegible(): Promise<Resultado<null>>;
  /** Turns the offer down: the safety copy goes, and the till starts without it. */
  descartarCopiaSegura(): Promise<void>;
}

const CARGANDO: VistaEstado = {
  cargando: true,
  guardaEnElAparato: true,
  tienda: null,
  aviso: null,
  avisoDePeligro: false,
  bloqueada: null,
  datosDañados: null,
};

const ESPERA: Record<Ocupacion, string> = {
  restaurando: 'Espera un momento: la caja está restaurando una copia.',
  borrando: 'Espera un momento: la caja está borrando la tienda.',
  copiando: 'Espera un momento: la caja está haciendo una copia de seguridad.',
};

/** A backup is taken in pieces of this size… */
const TROZO_COPIA = 256 * 1024;
/** …for this long before the page may draw again. */
const TRAMO_COPIA_MS = 40;

/**
 * Lets the page handle input and draw before the work goes on. A message
 * to itself: unlike a timer it is not slowed down while the page is hidden,
 * and unlike scheduler.yield() it does not jump ahead of drawing.
 */
function ceder(): Promise<void> {
  return new Promise((seguir) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      canal.port1.close();
      seguir();
    };
    canal.port2.postMessage(null);
  });
}

/** The stores of a shop that has nothing yet. */
const CONTENIDO_VACIO = '{"ajustes":[]}';

// A text with a lone surrogate cannot become UTF-8 without changing it.
const SUSTITUTO_SUELTO = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

/** The start of a backup file's text, up to its stores. */
function cabeceraDeInstantanea(disponible = true): string {
  return `{"programa":"Quimbo","version":1,"fecha":${JSON.stringify(new Date().toISOString())},"disponible":${disponible},"contenido":`;
}

/** The full copy of the safety copy: a backup file of the stores in `contenido`. */
function textoDeInstantanea(contenido: string, disponible = true): string {
  return `${cabeceraDeInstantanea(disponible)}${contenido}}`;
}

/** Start-up reads the records in pieces of this many… */
const REGISTROS_POR_TROZO = 2000;
/**
 * …and a restore writes them in pieces of this many: the page hands each
 * piece to its core in one task and to the database in another, and both
 * stay short enough for the progress to move smoothly.
 */
const REGISTROS_POR_PARTE = 500;

/**
 * A backup file's text written into a new safety copy as the records'
 * pieces go by, store after store, so that the page never holds the whole
 * text of a big shop.
 */
class Instantanea {
  private almacen = '';
  private conRegistros = false;

  constructor(private readonly destino: InstantaneaEnCurso) {
    this.texto(`${cabeceraDeInstantanea()}{`);
  }

  private texto(texto: string) {
    this.destino.escribir(utf8(texto));
  }

  /**
   * The next piece of `almacen`: its records' JSON without the list's
   * brackets, or null for none. The bytes are handed over, not copied.
   */
  anadir(almacen: string, registros: Uint8Array<ArrayBuffer> | null) {
    if (almacen !== this.almacen) {
      this.texto(`${this.almacen ? '],' : ''}${JSON.stringify(almacen)}:[`);
      this.almacen = almacen;
      this.conRegistros = false;
    }
    if (!registros) return;
    if (this.conRegistros) this.texto(',');
    this.destino.escribir(registros);
    this.conRegistros = true;
  }

  terminar(): Promise<void> {
    this.texto(this.almacen ? ']}}' : '}}');
    return this.destino.terminar();
  }

  dejar() {
    this.destino.dejar();
  }
}

export function crearTienda(): Tienda & { arrancar(modulo: Promise<PuenteNucleo>): Promise<void> } {
  const revision = signal(0);
  const enOtraVentana = signal(false);
  const sinSeguridad = signal<string | null>(null);
  const ocupada = signal<Ocupacion | null>(null);
  const recuperable = signal<ResumenCopia | null>(null);
  const baseRota = signal<string | null>(null);
  const copiaIlegible = signal<string | null>(null);
  const almacenes = ALMACENES.map((nombre) => ({ nombre, clave: CLAVES[nombre] }));
  // Where the database is, and the database: start-up finds them, and a new
  // one takes the place of one that could not be opened.
  let cubo: Cubo = null;
  let bd = baseDeDatos(almacenes);
  // Where the damaged database was kept aside, for the notice that follows.
  let apartada: string | null = null;
  let puente: Puente | null = null;
  let copia: CopiaSegura | null = null;
  let copiaRota = false;
  let escrituraFallida = false;

  function elPuente(): Puente {
    if (!puente) throw new ErrorDeLaCaja('interno', 'La caja todavía se está cargando.');
    return puente;
  }

  function fallaEscritura(error: unknown) {
    console.error('No se ha podido guardar en el aparato', error);
    if (escrituraFallida) return;
    escrituraFallida = true;
    elPuente().llamar('fallaEscritura');
    revision.value++;
  }

  /**
   * Stores one operation's records at once, in one durable transaction:
   * true once they are on the disk. Nothing waits for a frame first, so
   * whatever the screen shows of an operation (its number, its line in a
   * list) is on its way to the disk from the moment it is drawn.
   */
  function guardar(escrituras: Escritura[]): Promise<boolean> {
    if (escrituras.length === 0) return Promise.resolve(!escrituraFallida && tienda.estado().guardaEnElAparato);
    return guardarYa(escrituras);
  }

  function guardarYa(escrituras: Escritura[]): Promise<boolean> {
    const enBase = bd.escribir(escrituras).then(
      () => true,
      (error) => {
        fallaEscritura(error);
        return false;
      },
    );
    // A safety copy that cannot be written leaves the database alone to keep them.
    const enCopia = copia && !copiaRota ? copia.anotar(JSON.stringify(escrituras)).catch(romperCopia) : undefined;
    return Promise.all([enBase, enCopia]).then(([bien]) => bien);
  }

  /**
   * Before anything is written in place of a database that could not be
   * opened: a new, empty one takes its place, and the damaged one stays
   * aside for a technician (ubicacion.ts). Returns the failure to tell, if
   * there is no new one either.
   */
  async function reemplazarBaseRota(): Promise<Fallido | null> {
    if (baseRota.value === null) return null;
    try {
      const nueva = await baseNueva();
      bd.cerrar();
      cubo = nueva.cubo;
      bd = baseDeDatos(almacenes, cubo);
      apartada = nueva.apartada;
      baseRota.value = null;
      return null;
    } catch (error) {
      console.error('No se ha podido empezar una base de datos nueva', error);
      return {
        ok: false,
        tipo: 'almacenamiento',
        error: 'No se ha podido empezar una base de datos nueva en este aparato. Cierra las demás ventanas de la caja y vuelve a intentarlo.',
      };
    }
  }

  /** What the notice adds about the damaged database kept aside, once. */
  function dondeQuedaLaDañada(): string {
    const donde = apartada;
    apartada = null;
    if (donde === null) return '';
    return donde ? ` La base de datos dañada queda aparte, ${donde}.` : ' La base de datos dañada se ha borrado.';
  }

  function romperCopia(error: unknown) {
    if (!copiaRota) console.error('La copia segura del aparato no se puede escribir', error);
    copiaRota = true;
  }

  /**
   * Looks in the safety copy for the shop the database lost: its newest
   * generation, and the one before only when the newer cannot be read (a
   * big shop's full copy is hundreds of megabytes). What can be brought
   * back is offered; otherwise what was tried is kept to be told.
   */
  async function buscarEnLaCopia(p: Puente): Promise<void> {
    for (let anterior = false; copia; anterior = true) {
      const g = await copia.leer(anterior).catch((error: unknown) => {
        romperCopia(error);
        return null;
      });
      if (!g) return;
      const r = p.comprobarCopiaSegura(g.instantanea, g.diario ?? '', {
        fecha: Number.isFinite(g.fecha) ? new Date(g.fecha).toISOString() : '',
        anterior,
        conDiario: g.diario !== null,
        hayAnterior: g.hayAnterior,
      });
      if (!r.ok) {
        console.warn('La copia segura del aparato no se ha podido comprobar:', r.error);
        return;
      }
      const { resumen, probarAnterior, ilegible } = r.valor;
      recuperable.value = resumen;
      copiaIlegible.value = resumen ? null : ilegible || null;
      if (!probarAnterior || anterior) return;
    }
  }

  /**
   * Starts the safety copy anew from the core's shop, written a piece at a
   * time as a backup's text; no operation runs meanwhile, so the copy is the
   * shop of one moment.
   */
  async function rehacerCopiaSegura(): Promise<void> {
    if (ocupada.value) return;
    const instantanea = copia && !copiaRota ? copia.empezarPorPartes() : null;
    if (!instantanea) return;
    const p = elPuente();
    ocupada.value = 'copiando';
    try {
      if (!p.empezarCopia().ok) {
        instantanea.dejar();
        return;
      }
      for (;;) {
        const trozo = p.trozoCopia(TROZO_COPIA);
        if (trozo.error !== null) {
          instantanea.dejar();
          return;
        }
        if (trozo.parte.length > 0) instantanea.escribir(trozo.parte);
        if (trozo.terminada) break;
        await ceder();
      }
      await instantanea.terminar().catch(romperCopia);
    } finally {
      ocupada.value = null;
    }
  }

  /** Starts the safety copy anew from a backup file's text, without holding anyone up. */
  function empezarCopia(instantanea: string) {
    if (!copia || copiaRota) return Promise.resolve();
    return copia.empezar(instantanea).catch(romperCopia);
  }

  /** A new safety copy to write a piece at a time, or null when there is no copy to keep. */
  function nuevaInstantanea(): Instantanea | null {
    return copia && !copiaRota ? new Instantanea(copia.empezarPorPartes()) : null;
  }

  function terminarInstantanea(instantanea: Instantanea | null): Promise<void> {
    return instantanea ? instantanea.terminar().catch(romperCopia) : Promise.resolve();
  }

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

  function comprobadaEnLaPagina(resumen: Respuesta<ResumenCopia>): Comprobada {
    const p = elPuente();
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
    const r = elPuente().cargarTrozo(parte.almacen, parte.bytes);
    if (!r.ok) throw new ErrorDeLaCaja(r.tipo, r.error);
  }

  function comprobadaAparte(aparte: ComprobacionAparte): Comprobada {
    const p = elPuente();
    let preparada = false;
    const tomar = (parte: ParteDeCopia | null) => {
      if (!parte && !preparada) {
        // Before the database commits: a content the page's core cannot
        // take must not be stored either.
        const r = p.prepararCopiaDeTrozos();
        if (!r.ok) throw new ErrorDeLaCaja(r.tipo, r.error);
        preparada = true;
      }
      return parte;
    };
    let { resumen } = aparte;
    if (resumen.ok) {
      // Whether the database is written is the page's to say: its core knows.
      const estado = p.llamar('estado');
      const escribirBaseDeDatos = estado.ok ? estado.valor.guardaEnElAparato : true;
      resumen = { ...resumen, valor: { ...resumen.valor, escribirBaseDeDatos } };
    }
    return {
      resumen,
      siguiente() {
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
    const p = elPuente();
    let c: Comprobada | null = null;
    let aplicada = false;
    try {
      c = await comprobar();
      const r = c.resumen;
      if (!r.ok) return r;
      const sinBase = await reemplazarBaseRota();
      if (sinBase) return sinBase;
      const { escribirBaseDeDatos } = r.valor;
      // The database takes the pieces, and the safety copy is made of them.
      const instantanea = escribirBaseDeDatos ? nuevaInstantanea() : null;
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
          await bd.escribirTodo(siguiente);
        } else if (c.enPiezas) {
          for (let parte = await fuente.siguiente(); parte; parte = await fuente.siguiente()) alAvanzar?.(parte.avance);
        }
      } catch (error) {
        instantanea?.dejar();
        if (error instanceof ErrorDeLaCaja) return { ok: false, tipo: error.tipo, error: error.message };
        console.error('No se ha podido guardar la copia en el aparato', error);
        return { ok: false, tipo: 'almacenamiento', error: TEXTO_ALMACENAMIENTO };
      }
      await terminarInstantanea(instantanea);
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

  const tienda = {
    revision,
    enOtraVentana,
    sinSeguridad,
    ocupada,
    recuperable,
    baseRota,
    copiaIlegible,

    estado(): VistaEstado {
      void revision.value;
      if (!puente) return CARGANDO;
      return tienda.ver('estado');
    },

    ver<N extends NombreVista>(nombre: N, ...argumentos: ArgumentosDe<N>): Valor<N> {
      void revision.value;
      const r = elPuente().llamar(nombre, argumentos[0]);
      if (!r.ok) throw new ErrorDeLaCaja(r.tipo, `${nombre}: ${r.error}`);
      return r.valor;
    },

    hacer<N extends NombreOperacion>(nombre: N, ...argumentos: ArgumentosDe<N>): Hecho<Valor<N>> {
      if (ocupada.value) {
        return { ok: false, tipo: 'entrada', error: ESPERA[ocupada.value], guardado: Promise.resolve(false) };
      }
      const r = elPuente().llamar(nombre, argumentos[0]);
      if (!r.ok) return { ...r, guardado: Promise.resolve(false) };
      const guardado = guardar(r.escrituras);
      // "Registrada", "ajustadas": said only once it is true on the disk.
      // A failed write has its own notice.
      const aviso = r.aviso;
      if (aviso !== undefined) {
        void guardado.then((bien) => {
          if (!bien || !puente) return;
          puente.llamar('avisar', { texto: aviso });
          revision.value++;
        });
      }
      revision.value++;
      return { ok: true, valor: r.valor, guardado };
    },

    async borrarTodo(): Promise<void> {
      if (ocupada.value) return;
      const guarda = tienda.estado().guardaEnElAparato;
      ocupada.value = 'borrando';
      try {
        const sinBase = await reemplazarBaseRota();
        if (sinBase) {
          elPuente().llamar('avisar', { texto: sinBase.error, peligro: true });
          return;
        }
        if (guarda) {
          await bd.borrarTodo().catch((error) => console.error('No se ha podido vaciar el aparato', error));
          await empezarCopia(textoDeInstantanea(CONTENIDO_VACIO));
        }
        elPuente().llamar('borrarTodo');
        copiaIlegible.value = null;
      } finally {
        ocupada.value = null;
        revision.value++;
      }
    },

    copiaDeSeguridad() {
      const p = elPuente();
      const nombre = p.llamar('nombreCopia');
      if (!nombre.ok) throw new ErrorDeLaCaja(nombre.tipo, nombre.error);
      return { datos: p.copiaDeSeguridad(), nombreFichero: nombre.valor };
    },

    async hacerCopia(alAvanzar?: (avance: string) => void): Promise<Resultado<Copia>> {
      if (ocupada.value) return { ok: false, tipo: 'entrada', error: ESPERA[ocupada.value] };
      const p = elPuente();
      const inicio = p.empezarCopia();
      if (!inicio.ok) return inicio;
      ocupada.value = 'copiando';
      try {
        // Each stretch's pieces become a file of their own at once, so the
        // browser takes the bytes stretch by stretch; the whole is then
        // made of those files without copying them again.
        const tramos: Blob[] = [];
        for (;;) {
          const desde = performance.now();
          const piezas: Uint8Array<ArrayBuffer>[] = [];
          let trozo;
          do {
            trozo = p.trozoCopia(TROZO_COPIA);
            if (trozo.error !== null) return { ok: false, tipo: 'interno', error: trozo.error };
            if (trozo.parte.length > 0) piezas.push(trozo.parte);
          } while (!trozo.terminada && performance.now() - desde < TRAMO_COPIA_MS);
          tramos.push(new Blob(piezas));
          if (trozo.terminada) break;
          alAvanzar?.(trozo.avance);
          await ceder();
        }
        return { ok: true, valor: { fichero: new Blob(tramos, { type: 'application/json' }), nombreFichero: inicio.valor } };
      } finally {
        ocupada.value = null;
      }
    },

    // The core reads the file's bytes (one reader decides what the file
    // says); the database then gets exactly what the core will hold.
    async restaurarCopia(fichero: Blob | Uint8Array | string, alAvanzar?: (avance: string) => void): Promise<Resultado<ResumenCopia>> {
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
        return comprobadaEnLaPagina(elPuente().comprobarCopia(bytes));
      }, alAvanzar);
    },

    async recuperarCopiaSegura(alAvanzar?: (avance: string) => void): Promise<Resultado<ResumenCopia>> {
      const resumen = recuperable.value;
      if (!resumen) return { ok: false, tipo: 'interno', error: 'No hay ninguna copia segura que recuperar.' };
      const r = await restaurar(() => Promise.resolve(comprobadaEnLaPagina({ ok: true, valor: resumen, escrituras: [] })), alAvanzar);
      if (r.ok) {
        recuperable.value = null;
        tienda.hacer('avisar', {
          texto: `Se ha recuperado «${resumen.nombre}» de la copia segura del aparato.${dondeQuedaLaDañada()}`,
        });
      }
      return r;
    },

    async abrirLoLegible(): Promise<Resultado<null>> {
      const r = tienda.hacer('apartarDañados');
      if (!r.ok) return r;
      if (!(await r.guardado)) return { ok: false, tipo: 'almacenamiento', error: TEXTO_ALMACENAMIENTO };
      recuperable.value = null;
      copiaIlegible.value = null;
      // The journal held the damaged records too: the safety copy starts
      // again from the shop as it now stands.
      await rehacerCopiaSegura();
      return { ok: true, valor: null };
    },

    async descartarCopiaSegura(): Promise<void> {
      if (!recuperable.value || ocupada.value) return;
      // A database that could not be opened gives way to a new one first:
      // declining the copy must not leave the till where it was.
      ocupada.value = 'borrando';
      const sinBase = await reemplazarBaseRota().finally(() => (ocupada.value = null));
      if (sinBase) {
        elPuente().llamar('avisar', { texto: sinBase.error, peligro: true });
        revision.value++;
        return;
      }
      elPuente().llamar('descartarCopia');
      recuperable.value = null;
      if (tienda.estado().guardaEnElAparato && !tienda.estado().datosDañados) await empezarCopia(textoDeInstantanea(CONTENIDO_VACIO));
      revision.value++;
    },

    /**
     * Start-up: where the page cannot keep the till safely, says so and
     * stops. Otherwise takes the till for this window (waiting while another
     * window holds it), reads the stores while the core loads, and hands
     * them over. A database that is missing or cannot be read leaves the
     * shop in memory-only mode, with no notice. When the database has no
     * shop but the safety copy has one, that copy is offered, or what could
     * not be read of it is told.
     */
    async arrancar(modulo: Promise<PuenteNucleo>): Promise<void> {
      // Without the lock or the safety copy the database is never touched.
      sinSeguridad.value = faltaParaVender();
      if (sinSeguridad.value) return;
      await tomarLaCaja(() => {
        enOtraVentana.value = true;
      });
      enOtraVentana.value = false;
      // Moments of the start-up, for the window's launch benchmark (bench/ventana.mjs).
      performance.mark('quimbo:caja-tomada');
      const disponible = hayBaseDeDatos();
      if (disponible) {
        cubo = await cuboActual();
        bd = baseDeDatos(almacenes, cubo);
      }
      const trozos = disponible ? leerParaArrancar(bd, almacenes, cubo, REGISTROS_POR_TROZO) : null;
      // The first pieces are read while the core's module loads.
      let siguiente = trozos?.next();
      if (disponible) pedirQueSeConserve();
      const p = new Puente(await modulo);
      performance.mark('quimbo:nucleo-cargado');
      // Each piece goes to the core while the next one is read. Its records
      // are also written into what may become the new safety copy.
      copia = disponible ? abrirCopiaSegura() : null;
      const instantanea = nuevaInstantanea();
      let leida = siguiente !== undefined;
      let errorDeLectura: unknown = null;
      // The time spent waiting for pieces and in the core is measured for
      // the start-up benchmark (bench/arranque.mjs).
      try {
        for (let desde = performance.now(); siguiente; ) {
          let trozo;
          try {
            trozo = await siguiente;
          } catch (error) {
            console.error('No se ha podido leer el aparato', error);
            leida = false;
            errorDeLectura = error;
            break;
          }
          performance.measure('quimbo:leer', { start: desde });
          if (trozo.done) break;
          siguiente = trozos?.next();
          const { almacen, registros, bytes } = trozo.value;
          desde = performance.now();
          const r = p.cargarTrozo(almacen, bytes);
          if (!r.ok) throw new ErrorDeLaCaja(r.tipo, r.error);
          performance.measure('quimbo:nucleo', { start: desde });
          // The same bytes, without the list's brackets, go on to the copy.
          instantanea?.anadir(almacen, registros > 0 ? bytes.subarray(1, -1) : null);
          desde = performance.now();
        }
      } catch (error) {
        instantanea?.dejar();
        throw error;
      } finally {
        // A core that refused a piece stops the reading too.
        siguiente?.catch(() => {});
        void trozos?.return();
      }
      performance.mark('quimbo:datos-leidos');
      const desde = performance.now();
      // A database there that could not be read is damaged: the till starts
      // with nothing and says so, still able to write once a new one takes
      // its place; what pieces came before the failure are let go.
      if (disponible && !leida) {
        baseRota.value = errorDeLectura instanceof Error ? `${errorDeLectura.name}: ${errorDeLectura.message}` : String(errorDeLectura);
        p.dejarTrozos();
      }
      const r = p.cargar(textoDeInstantanea(leida || disponible ? '{}' : 'null', disponible));
      if (!r.ok) {
        instantanea?.dejar();
        throw new ErrorDeLaCaja(r.tipo, r.error);
      }
      performance.measure('quimbo:nucleo', { start: desde });
      performance.mark('quimbo:tienda-cargada');
      const estado = p.llamar('estado');
      if (!estado.ok) throw new ErrorDeLaCaja(estado.tipo, estado.error);
      leida &&= !estado.valor.datosDañados;
      // The database is whole when it has the shop: it becomes the new safety
      // copy. The worker takes that before any operation's journal line,
      // since no operation runs until the store is handed over below.
      if (estado.valor.tienda && leida) {
        void terminarInstantanea(instantanea);
      } else if (copia) {
        await buscarEnLaCopia(p);
        // The copy being written is not one until finished: reading found
        // the ones before. One that cannot be read is left as it is until
        // the shopkeeper chooses what to do.
        if (!recuperable.value && !copiaIlegible.value && leida) void terminarInstantanea(instantanea);
        else instantanea?.dejar();
      }
      puente = p;
      revision.value++;
    },
  };
  return tienda;
}
