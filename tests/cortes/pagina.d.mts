import type { RegistroLeido } from './cadena.mjs';
/** Runs in the page: what the till's database holds. */
export declare function leerBase(): Promise<{
  ventas: string[];
  compras: string[];
  stock: Record<string, number>;
  arqueos: string[];
  registros: RegistroLeido[];
  /** The messages to the agency: their state and each record's outcome. */
  remisiones: { id: string; estado: string; lineas: string[] }[];
} | null>;
