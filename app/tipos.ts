// What the core hands to the interface, by the names it uses.

/** The shop record (tienda). */
export interface RegistroTienda {
  nombre: string;
  tipo: string;
  fiscal: string;
  nif: string;
  direccion: string;
  cp: string;
  poblacion: string;
  telefono: string;
  email: string;
  iva: number;
  margen: number;
  serieTicket: string;
  serieFactura: string;
  pieTicket: string;
  [otro: string]: unknown;
}

/** View `estado`: what the root view chooses by. */
export interface Estado {
  cargando: boolean;
  guardaEnElAparato: boolean;
  tienda: RegistroTienda | null;
  aviso: string | null;
  bloqueada: string | null;
}

/** View `cabecera`: the figures over the layouts, already written out. */
export interface Cabecera {
  nombre: string;
  fechaLarga: string;
  cajaDeHoy: string;
  reponer: number;
}

/** One entry of `tiposDeTienda`. */
export interface TipoDeTienda {
  id: string;
  titulo: string;
  ejemplos: string;
  iva: number;
  margen: number;
}

/** A background write the core asks for: `write many` on one store. */
export interface Escritura {
  almacen: string;
  registros: unknown[];
}

export type Resultado<T> = { ok: true; valor: T } | { ok: false; error: string };

/** What the set-up form holds. The password is not part of it: it is never passed on. */
export interface FormularioAlta {
  nombre: string;
  email: string;
  telefono: string;
  tipo: string | null;
  fiscal: string;
  nif: string;
  direccion: string;
  cp: string;
  poblacion: string;
  serieTicket: string;
  serieFactura: string;
  pieTicket: string;
}

/** View `altaDeTienda`: a message, the next step, or the shop to open. */
export type RespuestaAlta =
  | { mensaje: string }
  | { paso: number; formulario: FormularioAlta }
  | { tienda: RegistroTienda };
