// TEMPORARY: the set-up checks of the welcome screen, until the core offers
// them as the view `altaDeTienda` (app/NUCLEO_PENDIENTE.md). Same contract:
// the form in, one answer out.
import type { RegistroTienda, TipoDeTienda } from './tipos';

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

export type RespuestaAlta =
  | { mensaje: string }
  | { paso: number; formulario: FormularioAlta }
  | { tienda: RegistroTienda };

/** The main button of step `paso` (0, 1 or 2): a message, the next step, or the shop to open. */
export function altaDeTienda(paso: number, f: FormularioAlta, tipos: readonly TipoDeTienda[]): RespuestaAlta {
  const nombre = f.nombre.trim();
  if (paso === 0) {
    if (!nombre) return { mensaje: 'Pon el nombre de la tienda, el del rótulo.' };
    if (!f.email.includes('@')) return { mensaje: 'Hace falta un correo válido para la cuenta.' };
    return { paso: 1, formulario: f.fiscal ? f : { ...f, fiscal: `${nombre} SL` } };
  }
  const tipo = tipos.find((t) => t.id === f.tipo);
  if (paso === 1) {
    if (!tipo) return { mensaje: 'Elige qué vende la tienda: de ahí sale el catálogo y el IVA.' };
    return { paso: 2, formulario: f };
  }
  if (!f.nif.trim()) return { mensaje: 'El NIF es obligatorio para poder emitir facturas.' };
  return {
    tienda: {
      nombre,
      tipo: tipo?.id ?? 'otro',
      fiscal: f.fiscal.trim() || nombre,
      nif: f.nif.trim().toLocaleUpperCase('es-ES'),
      direccion: f.direccion.trim(),
      cp: f.cp.trim(),
      poblacion: f.poblacion.trim(),
      telefono: f.telefono.trim(),
      email: f.email.trim(),
      iva: tipo?.iva ?? 21,
      margen: tipo?.margen ?? 50,
      serieTicket: f.serieTicket.trim().toLocaleUpperCase('es-ES') || 'T',
      serieFactura: f.serieFactura.trim().toLocaleUpperCase('es-ES') || 'A',
      pieTicket: f.pieTicket,
    },
  };
}
