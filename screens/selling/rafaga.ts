// Tells a barcode scanner from a person at the keyboard by the pace of the
// keys alone. A scanner types the whole code in one burst, its keys some
// 5–20 ms apart, and ends it with Enter; a person leaves 100 ms or more
// between keys, and even a fast typist does not keep under 40 ms for six
// keys and the Enter after them. This file holds only that decision, on
// the keys' own times; lector.ts holds the keys back while it is pending.

/** Longest pause between two keys of one scan, the Enter included (ms). */
export const HUECO_MAXIMO_MS = 40;

/** Fewest characters of a scan: UPC-E, the shortest code the till reads, has 6. */
export const LARGO_MINIMO = 6;

/** How a burst ended: a scan's code (trimmed), or a person's typing as it was. */
export type FinRafaga = { escaneo: string } | { persona: string };

/**
 * The characters of one burst in the making, with the time of the last.
 * Times are the key events' own (`timeStamp`, ms), so keys handled late by
 * a busy page, or delivered late by a busy machine, keep their verdict.
 */
export class Rafaga {
  private caracteres = '';
  private ultima = 0;

  /** Whether nothing is held. */
  get vacia(): boolean {
    return this.caracteres === '';
  }

  /** The characters of the burst so far. */
  get texto(): string {
    return this.caracteres;
  }

  /** Whether a key at `t` joins the burst; when not, the burst was a person's. */
  sigue(t: number): boolean {
    return this.caracteres !== '' && t - this.ultima <= HUECO_MAXIMO_MS;
  }

  /** Adds a character typed at `t`: to the burst when it `sigue`, else as the start of a new one. */
  caracter(c: string, t: number): void {
    if (!this.sigue(t)) this.caracteres = '';
    this.caracteres += c;
    this.ultima = t;
  }

  /** Enter at `t` ends the burst: a scan when it is long and quick enough, else a person's. */
  intro(t: number): FinRafaga {
    const rapida = this.sigue(t);
    const texto = this.vaciar();
    const codigo = texto.trim();
    return rapida && codigo.length >= LARGO_MINIMO ? { escaneo: codigo } : { persona: texto };
  }

  /** Ends the burst without Enter: what was held, a person's. */
  vaciar(): string {
    const texto = this.caracteres;
    this.caracteres = '';
    return texto;
  }
}
