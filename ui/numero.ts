// The number in a field, as the till takes it: an emptied field and text
// that is no number yet ("-", "1e") or too big to be one ("1e999") count as
// 0. Any other number goes to the core as typed, however big: the core
// alone knows what the till can keep, and the screen shows what it says.

/** Whether the field's text is a number at all. */
export function esNumeroDeCampo(texto: string): boolean {
  return texto.trim() !== '' && Number.isFinite(Number(texto));
}

/** The field's text as a number; 0 when it is none. */
export function numeroDelCampo(texto: string): number {
  return esNumeroDeCampo(texto) ? Number(texto) : 0;
}
