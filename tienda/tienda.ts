// The shop store as the screens see it: a facade over the core with one
// `revision` signal. Views are read with `ver`, changes made with `hacer`;
// after each change the facade stores the records the core handed back (one
// durable transaction per operation, each once the one before is on the
// disk, never awaited by the screen) and bumps the revision, so every screen
// that read it draws again. After a failed write nothing more is stored.
//
// What a change stored is told by `guardado`: it resolves true once the
// records are on the disk, in the database and in the device's safety copy
// (copiaSegura.ts), from which the shop can be brought back if the browser
// ever loses the database whole. A notice that confirms a change ("Entrada
// … registrada") waits for the same moment.
//
// Its parts: persistencia.ts stores what the core hands back, arranque.ts
// loads the shop, restauracion.ts replaces it from a backup or the safety
// copy; estado.ts holds what they share.
import { signal, type ReadonlySignal } from '@preact/signals';
import type { PuenteNucleo } from '@nucleo/nucleo.mjs';
import { ceder } from '../plataforma/ceder';
import { arrancar } from './arranque';
import { crearEstado, ESPERA, TROZO_COPIA, type Ocupacion, type Resultado } from './estado';
import { ErrorDeLaCaja, TEXTO_ALMACENAMIENTO } from './errores';
import { CONTENIDO_VACIO, textoDeInstantanea } from './instantanea';
import type { ResumenCopia, VistaEstado } from './nucleo.generado';
import { crearPersistencia } from './persistencia';
import type { ArgumentosDe, Escritura, NombreOperacion, NombreVista, Valor } from './puente';
import { crearRestauracion } from './restauracion';

export type { Ocupacion, Resultado };
/** An operation's result, and whether its records reached the disk. */
export type Hecho<T> = Resultado<T> & { guardado: Promise<boolean> };
/** A backup file ready to hand over, and the name to offer it under. */
export interface Copia {
  fichero: Blob;
  nombreFichero: string;
}

export interface Tienda {
  /** Changes after every operation; reading it subscribes a component. */
  readonly revision: ReadonlySignal<number>;
  /**
   * The same, once the frame after the change is drawn: what stands behind
   * a dialog follows this one, so the dialog's answer to a press is drawn
   * first, on its own.
   */
  readonly revisionDeFondo: ReadonlySignal<number>;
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

/** A backup is taken for this long before the page may draw again. */
const TRAMO_COPIA_MS = 40;

/**
 * A signal that takes `fuente`'s value after the next frame is drawn (or
 * a moment later on a hidden page, which draws none).
 */
function seguirTrasElFotograma(fuente: ReadonlySignal<number>): ReadonlySignal<number> {
  const tras = signal(fuente.peek());
  let pendiente = false;
  const alDia = () => {
    if (!pendiente) return;
    pendiente = false;
    tras.value = fuente.peek();
  };
  fuente.subscribe(() => {
    if (pendiente || tras.peek() === fuente.peek()) return;
    pendiente = true;
    requestAnimationFrame(() => setTimeout(alDia));
    setTimeout(alDia, 100);
  });
  return tras;
}

export function crearTienda(): Tienda & { arrancar(modulo: Promise<PuenteNucleo>): Promise<void> } {
  const estado = crearEstado();
  const { revision, ocupada, recuperable, copiaIlegible } = estado;
  const persistencia = crearPersistencia(estado);
  const restauracion = crearRestauracion(estado, persistencia);
  const elPuente = () => estado.elPuente();
  const revisionDeFondo = seguirTrasElFotograma(revision);

  /**
   * Stores one operation's records at once: true once they are on the disk.
   * An operation that stores nothing has nothing on its way.
   */
  function guardar(escrituras: Escritura[]): Promise<boolean> {
    if (escrituras.length === 0) return Promise.resolve(!persistencia.fallida && tienda.estado().guardaEnElAparato);
    return persistencia.guardar(escrituras);
  }

  const tienda = {
    revision,
    revisionDeFondo,
    enOtraVentana: estado.enOtraVentana,
    sinSeguridad: estado.sinSeguridad,
    ocupada,
    recuperable,
    baseRota: estado.baseRota,
    copiaIlegible,

    estado(): VistaEstado {
      void revision.value;
      if (!estado.puente) return CARGANDO;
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
          if (!bien || !estado.puente) return;
          estado.puente.llamar('avisar', { texto: aviso });
          revision.value++;
        });
      }
      revision.value++;
      return { ok: true, valor: r.valor, guardado };
    },

    async borrarTodo(): Promise<void> {
      if (ocupada.value) return;
      ocupada.value = 'borrando';
      try {
        // The writes of operations made before go first: none may land
        // after the erase, and one that fails leaves the database alone.
        await persistencia.pendientes();
        const guarda = tienda.estado().guardaEnElAparato;
        const sinBase = await persistencia.reemplazarBaseRota();
        if (sinBase) {
          elPuente().llamar('avisar', { texto: sinBase.error, peligro: true });
          return;
        }
        if (guarda) {
          await persistencia.bd.borrarTodo().catch((error) => console.error('No se ha podido vaciar el aparato', error));
          await persistencia.empezarCopia(textoDeInstantanea(CONTENIDO_VACIO));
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

    restaurarCopia(fichero: Blob | Uint8Array | string, alAvanzar?: (avance: string) => void): Promise<Resultado<ResumenCopia>> {
      return restauracion.restaurarCopia(fichero, alAvanzar);
    },

    async recuperarCopiaSegura(alAvanzar?: (avance: string) => void): Promise<Resultado<ResumenCopia>> {
      const resumen = recuperable.value;
      if (!resumen) return { ok: false, tipo: 'interno', error: 'No hay ninguna copia segura que recuperar.' };
      const r = await restauracion.restaurarComprobada(resumen, alAvanzar);
      if (r.ok) {
        recuperable.value = null;
        tienda.hacer('avisar', {
          texto: `Se ha recuperado «${resumen.nombre}» de la copia segura del aparato.${persistencia.dondeQuedaLaDañada()}`,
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
      await persistencia.rehacerCopiaSegura();
      return { ok: true, valor: null };
    },

    async descartarCopiaSegura(): Promise<void> {
      if (!recuperable.value || ocupada.value) return;
      // A database that could not be opened gives way to a new one first:
      // declining the copy must not leave the till where it was.
      ocupada.value = 'borrando';
      const sinBase = await persistencia.reemplazarBaseRota().finally(() => (ocupada.value = null));
      if (sinBase) {
        elPuente().llamar('avisar', { texto: sinBase.error, peligro: true });
        revision.value++;
        return;
      }
      elPuente().llamar('descartarCopia');
      recuperable.value = null;
      if (tienda.estado().guardaEnElAparato && !tienda.estado().datosDañados) {
        await persistencia.empezarCopia(textoDeInstantanea(CONTENIDO_VACIO));
      }
      revision.value++;
    },

    /** Start-up (arranque.ts). */
    arrancar(modulo: Promise<PuenteNucleo>): Promise<void> {
      return arrancar(estado, persistencia, modulo);
    },
  };
  return tienda;
}
