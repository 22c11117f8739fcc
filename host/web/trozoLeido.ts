// A piece of a store as start-up hands it on: the JSON text the core reads,
// and the same records as a file for the safety copy (lectura.ts).
import type { Trozo } from './baseDeDatos';

export interface TrozoLeido {
  almacen: string;
  /** How many records the piece has. */
  registros: number;
  /** The JSON list of the piece's records. */
  texto: string;
  /** The same records without the list's brackets, kept as a file; null when there are none. */
  parte: Blob | null;
}

/** A piece as the core and the safety copy take it. */
export function escribirTrozo({ almacen, registros }: Trozo): TrozoLeido {
  const texto = JSON.stringify(registros);
  return {
    almacen,
    registros: registros.length,
    texto,
    parte: registros.length > 0 ? new Blob([texto.slice(1, -1)]) : null,
  };
}
