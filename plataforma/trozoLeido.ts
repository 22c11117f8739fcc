// A piece of a store as start-up hands it on (lectura.ts): the JSON list of
// its records as UTF-8, which the core reads and the safety copy keeps. As
// bytes it crosses from the reading worker without a copy, and the core
// takes it as it is.
import type { TrozoConFin } from './baseDeDatos';
import { utf8 } from './utf8';

export interface TrozoLeido {
  almacen: string;
  /** How many records the piece has. */
  registros: number;
  /** Whether it is its store's last. */
  ultimo: boolean;
  /** The JSON list of the piece's records, as UTF-8. */
  bytes: Uint8Array<ArrayBuffer>;
}

/** A piece as the core and the safety copy take it. */
export function escribirTrozo({ almacen, registros, ultimo }: TrozoConFin): TrozoLeido {
  return { almacen, registros: registros.length, ultimo, bytes: utf8(JSON.stringify(registros)) };
}
