// The number in a field, as the till takes it: an emptied field, text that
// is no number yet ("-", "1e"), one too big to be a number ("1e999") and
// one beyond what the till stores (a thousand million either way) all count
// as 0, so nothing unreadable ever reaches the core.

/** The largest amount or quantity the core takes, either way. */
export const LIMITE_NUMERO = 1e9;

/** Whether the field's text is a number the core takes. */
export function esNumeroDeCampo(texto: string): boolean {
  const n = Number(texto);
  return texto.trim() !== '' && Number.isFinite(n) && Math.abs(n) <= LIMITE_NUMERO;
}

/** The field's text as a number; 0 when it is none the core takes. */
export function numeroDelCampo(texto: string): number {
  return esNumeroDeCampo(texto) ? Number(texto) : 0;
}
