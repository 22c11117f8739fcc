// The typed call into the core's WebAssembly module. Every view and
// operation is keyed on its name in the map the core's list of calls
// generates (nucleo.generado.ts): the name decides the argument and answer
// types, so a screen cannot pass what the core does not take.
import type { PuenteNucleo, TrozoPendiente } from '@nucleo/nucleo.mjs';
import type { Almacen, GeneracionCopia, LecturaCopiaSegura, Operaciones, ResumenCopia, TipoFallo, Vistas } from './nucleo.generado';

type Llamadas = Vistas & Operaciones;
export type NombreVista = keyof Vistas;
export type NombreOperacion = keyof Operaciones;
export type Argumentos<N extends keyof Llamadas> = Llamadas[N]['argumentos'];
export type Valor<N extends keyof Llamadas> = Llamadas[N]['valor'];
/** The arguments as a rest parameter: optional for the calls that take none. */
export type ArgumentosDe<N extends keyof Llamadas> =
  Record<string, never> extends Argumentos<N> ? [argumentos?: Argumentos<N>] : [argumentos: Argumentos<N>];

/** The records one operation asks to store in one store, and the keys of those it takes out of it. */
export interface Escritura {
  almacen: Almacen;
  registros: unknown[];
  borrados?: string[];
}

/** A call that failed: its kind and its message. */
export interface Fallido {
  ok: false;
  tipo: TipoFallo;
  error: string;
}

/**
 * The core's answer. `aviso`: what an operation tells of what it stored, to
 * be shown only once its records are on the disk.
 */
export type Respuesta<T> = { ok: true; valor: T; escrituras: Escritura[]; aviso?: string } | Fallido;

/** Reads the core's answer; a trap of the module is an internal failure. */
function leer<T>(llamada: () => string): Respuesta<T> {
  try {
    return JSON.parse(llamada()) as Respuesta<T>;
  } catch (error) {
    return { ok: false, tipo: 'interno', error: error instanceof Error ? `${error.name}: ${error.message}` : String(error) };
  }
}

/** Puts bytes where the module's next call takes them, in one copy (a file past the biggest the check takes, cut). */
export function entregar(modulo: PuenteNucleo, bytes: Uint8Array): void {
  const sitio = modulo.espacio(bytes.length);
  sitio.set(bytes.subarray(0, sitio.length));
}

export class Puente {
  constructor(private readonly modulo: PuenteNucleo) {}

  llamar<N extends keyof Llamadas>(nombre: N, argumentos?: Argumentos<N>): Respuesta<Valor<N>> {
    return leer(() => this.modulo.llamar(nombre, JSON.stringify(argumentos ?? {})));
  }

  /** Start-up: the text of what the database held. */
  cargar(texto: string): Respuesta<null> {
    return leer(() => this.modulo.cargar(texto));
  }

  /** Start-up a piece at a time: the JSON list of the next records of a store, as UTF-8, before `cargar`. */
  cargarTrozo(almacen: string, registros: Uint8Array): Respuesta<null> {
    return leer(() => {
      entregar(this.modulo, registros);
      return this.modulo.cargarTrozo(almacen);
    });
  }

  /** The restore check on a file's bytes; the content then waits in the core. */
  comprobarCopia(bytes: Uint8Array): Respuesta<ResumenCopia> {
    return leer(() => {
      entregar(this.modulo, bytes);
      return this.modulo.comprobarCopia();
    });
  }

  /**
   * The same for a generation of the device's safety copy: its full copy,
   * its journal and what its keeper says of it. With a shop to offer, the
   * content then waits in the core as a checked file's does.
   */
  comprobarCopiaSegura(instantanea: Uint8Array, diario: string, generacion: GeneracionCopia): Respuesta<LecturaCopiaSegura> {
    return leer(() => {
      entregar(this.modulo, instantanea);
      return this.modulo.comprobarCopiaSegura(diario, JSON.stringify(generacion));
    });
  }

  /** What the database must hold after the checked restore, from its first store on… */
  empezarPendiente(): void {
    this.modulo.empezarPendiente();
  }

  /** …a store's piece of at most `cuantos` records at a time; a trap of the module ends it as an internal failure. */
  trozoPendiente(cuantos: number): TrozoPendiente {
    try {
      return this.modulo.trozoPendiente(cuantos);
    } catch (error) {
      const texto = error instanceof Error ? `${error.name}: ${error.message}` : String(error);
      return { almacen: '', registros: '[]', terminado: false, avance: '', error: texto };
    }
  }

  /**
   * A restore checked by a worker's core: the pieces it handed over (through
   * cargarTrozo) become the checked content, and the answer says which of
   * this device's records the database must take after them…
   */
  prepararCopiaDeTrozos(): Respuesta<{ registrosFacturacion: unknown[] }> {
    return leer(() => this.modulo.prepararCopiaDeTrozos());
  }

  /** …or are dropped, when the restore stops half way. */
  dejarTrozos(): void {
    this.modulo.dejarTrozos();
  }

  /** The backup file of the shop now, as bytes. */
  copiaDeSeguridad(): Uint8Array {
    return this.modulo.copiaDeSeguridad();
  }

  /** Starts the backup taken a piece at a time: its file name, or why not. */
  empezarCopia(): Respuesta<string> {
    return leer(() => this.modulo.empezarCopia());
  }

  /** The backup's next piece; a trap of the module ends it as an internal failure. */
  trozoCopia(bytes: number): { parte: Uint8Array<ArrayBuffer>; terminada: boolean; avance: string; error: string | null } {
    try {
      return this.modulo.trozoCopia(bytes);
    } catch (error) {
      const texto = error instanceof Error ? `${error.name}: ${error.message}` : String(error);
      return { parte: new Uint8Array(), terminada: false, avance: '', error: texto };
    }
  }
}
