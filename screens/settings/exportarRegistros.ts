// The invoicing records of a period handed to the shopkeeper as files: the
// core writes the agency's XML, one file per message; each is offered as a
// download, and the core's words say how many went or why none did.
import { descargar } from '../../plataforma/descarga';
import type { Tienda } from '../../tienda/tienda';

/** Exports the records issued from `desde` to `hasta` ("2026-12-16"; empty: open). */
export function exportarRegistros(tienda: Tienda, desde: string, hasta: string): void {
  const e = tienda.ver('exportarRegistros', { desde, hasta });
  for (const f of e.ficheros) descargar(new Blob([f.texto], { type: 'application/xml' }), f.nombre);
  tienda.hacer('avisar', { texto: e.aviso, peligro: e.ficheros.length === 0 });
}
