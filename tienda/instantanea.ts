// The safety copy's full copy (copiaSegura.ts) as the store writes it: the
// text of a backup file, either whole from a short text or a piece at a
// time from the records start-up reads and a restore stores, so that the
// page never holds the whole text of a big shop.
import type { InstantaneaEnCurso } from '../plataforma/copiaSegura';
import { utf8 } from '../plataforma/utf8';

/** The stores of a shop that has nothing yet. */
export const CONTENIDO_VACIO = '{"ajustes":[]}';

/** The start of a backup file's text, up to its stores. */
function cabeceraDeInstantanea(disponible = true): string {
  return `{"programa":"Quimbo","version":1,"fecha":${JSON.stringify(new Date().toISOString())},"disponible":${disponible},"contenido":`;
}

/** The full copy of the safety copy: a backup file of the stores in `contenido`. */
export function textoDeInstantanea(contenido: string, disponible = true): string {
  return `${cabeceraDeInstantanea(disponible)}${contenido}}`;
}

/**
 * A backup file's text written into a new safety copy as the records'
 * pieces go by, store after store.
 */
export class Instantanea {
  private almacen = '';
  private conRegistros = false;

  constructor(private readonly destino: InstantaneaEnCurso) {
    this.texto(`${cabeceraDeInstantanea()}{`);
  }

  private texto(texto: string) {
    this.destino.escribir(utf8(texto));
  }

  /**
   * The next piece of `almacen`: its records' JSON without the list's
   * brackets, or null for none. The bytes are handed over, not copied.
   */
  anadir(almacen: string, registros: Uint8Array<ArrayBuffer> | null) {
    if (almacen !== this.almacen) {
      this.texto(`${this.almacen ? '],' : ''}${JSON.stringify(almacen)}:[`);
      this.almacen = almacen;
      this.conRegistros = false;
    }
    if (!registros) return;
    if (this.conRegistros) this.texto(',');
    this.destino.escribir(registros);
    this.conRegistros = true;
  }

  terminar(): Promise<void> {
    this.texto(this.almacen ? ']}}' : '}}');
    return this.destino.terminar();
  }

  dejar() {
    this.destino.dejar();
  }
}
