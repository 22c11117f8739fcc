// Posting a request to the tax agency. Only the desktop window can: it holds
// the shop's certificate and speaks to the agency through its message
// handler "hacienda" (host/gtk/hacienda_gtk.hpp), answering what the core's
// terminarEnvio takes. A browser has no such handler. The window posts only
// to an https address, and only with a certificate open (certificado.ts).
import type { RespuestaAgencia } from '../tienda/nucleo.generado';

/** What came of one request: the agency's answer, or why there is none. */
export type FinDeEnvio =
  | { respuesta: RespuestaAgencia }
  | { fallo: 'red' | 'servidor' | 'cliente'; textoFallo: string };

interface CanalHacienda {
  postMessage(mensaje: { sobre: string; direccion: string }): Promise<unknown>;
}

/** The window's handler, or null in a browser. */
export function canalHacienda(): CanalHacienda | null {
  const w = window as { webkit?: { messageHandlers?: { hacienda?: CanalHacienda } } };
  return w.webkit?.messageHandlers?.hacienda ?? null;
}

/** Posts `sobre` to the service at `direccion` through `canal`; a handler that fails is a request without answer. */
export async function enviarAHacienda(canal: CanalHacienda, sobre: string, direccion: string): Promise<FinDeEnvio> {
  try {
    const r = (await canal.postMessage({ sobre, direccion })) as FinDeEnvio | null;
    if (r && ('respuesta' in r || 'fallo' in r)) return r;
    return { fallo: 'red', textoFallo: 'La ventana no ha dado respuesta del envío.' };
  } catch (error) {
    return { fallo: 'red', textoFallo: error instanceof Error ? error.message : String(error) };
  }
}
