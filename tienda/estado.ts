// What the parts of the store facade share: the signals the screens read
// (tienda.ts), and the core once start-up (arranque.ts) has handed it the
// shop. Persistence (persistencia.ts) and restore (restauracion.ts) work
// on the same.
import { signal, type Signal } from '@preact/signals';
import { ErrorDeLaCaja } from './errores';
import type { ResumenCopia } from './nucleo.generado';
import type { Fallido, Puente } from './puente';

export type Resultado<T> = { ok: true; valor: T } | Fallido;
/** A long step during which no operation may run. */
export type Ocupacion = 'restaurando' | 'borrando' | 'copiando';

/** What an operation asked for during a long step is told. */
export const ESPERA: Record<Ocupacion, string> = {
  restaurando: 'Espera un momento: la caja está restaurando una copia.',
  borrando: 'Espera un momento: la caja está borrando la tienda.',
  copiando: 'Espera un momento: la caja está haciendo una copia de seguridad.',
};

/** A backup's text is taken from the core in pieces of this size. */
export const TROZO_COPIA = 256 * 1024;

export interface EstadoTienda {
  /** Bumped after every change; the screens draw again. */
  readonly revision: Signal<number>;
  readonly enOtraVentana: Signal<boolean>;
  readonly sinSeguridad: Signal<string | null>;
  readonly ocupada: Signal<Ocupacion | null>;
  readonly recuperable: Signal<ResumenCopia | null>;
  readonly baseRota: Signal<string | null>;
  readonly copiaIlegible: Signal<string | null>;
  /** The core, once it holds the shop; null while the till loads. */
  puente: Puente | null;
  /** The core; while the till loads, an internal failure is thrown. */
  elPuente(): Puente;
}

export function crearEstado(): EstadoTienda {
  const estado: EstadoTienda = {
    revision: signal(0),
    enOtraVentana: signal(false),
    sinSeguridad: signal<string | null>(null),
    ocupada: signal<Ocupacion | null>(null),
    recuperable: signal<ResumenCopia | null>(null),
    baseRota: signal<string | null>(null),
    copiaIlegible: signal<string | null>(null),
    puente: null,
    elPuente() {
      if (!estado.puente) throw new ErrorDeLaCaja('interno', 'La caja todavía se está cargando.');
      return estado.puente;
    },
  };
  return estado;
}
