// Texts as UTF-8 bytes for the core, the workers' messages and the safety
// copy. Chromium's TextEncoder.encode takes about 16 ms for a piece of a
// million characters; encodeInto, into room kept for it, about 1 ms, and
// copying out what it wrote takes less than that.
const codificador = new TextEncoder();
let sitio = new Uint8Array(0);
/** Room kept for pieces; a bigger text, as a whole file, is encoded on its own. */
const SITIO_MAXIMO = 16 * 1024 * 1024;

/** The UTF-8 bytes of `texto`, in a buffer of their own (which can be handed to a worker or the page). */
export function utf8(texto: string): Uint8Array<ArrayBuffer> {
  // A UTF-16 code unit never takes more than three bytes.
  const maximo = texto.length * 3;
  if (maximo > SITIO_MAXIMO) return codificador.encode(texto);
  if (sitio.length < maximo) sitio = new Uint8Array(maximo);
  const { written } = codificador.encodeInto(texto, sitio);
  return sitio.slice(0, written);
}
