// What the shopkeeper reads when something fails. A refused input or a
// damaged file says so in its own words; a device that would not store and
// a fault of the till itself get fixed Spanish words (the engine's own text
// is English in most browsers and means nothing at the counter), and the
// raw error goes to the console for whoever looks after the till.
import type { TipoFallo } from './nucleo.generado';
import type { Fallido } from './puente';

export const TEXTO_ALMACENAMIENTO =
  'Este aparato no ha dejado guardar los datos. No se ha cambiado nada: vuelve a probar y, si sigue pasando, haz una copia de seguridad desde Ajustes.';
export const TEXTO_INTERNO =
  'Algo ha fallado dentro de la caja. No se ha cambiado nada: vuelve a probar y, si sigue pasando, vuelve a cargar la página.';

/** Returns the words to show for a failure, logging what the shopkeeper is not shown. */
export function textoDelFallo(f: Pick<Fallido, 'tipo' | 'error'>): string {
  if (f.tipo === 'entrada' || f.tipo === 'fichero') return f.error;
  console.error(`Fallo de la caja (${f.tipo}):`, f.error);
  return f.tipo === 'almacenamiento' ? TEXTO_ALMACENAMIENTO : TEXTO_INTERNO;
}

/** A view that could not be drawn: thrown by ver(), caught by the screen's barrier. */
export class ErrorDeLaCaja extends Error {
  constructor(
    readonly tipo: TipoFallo,
    mensaje: string,
  ) {
    super(mensaje);
    this.name = 'ErrorDeLaCaja';
  }
}
