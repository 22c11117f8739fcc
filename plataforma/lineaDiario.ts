// A journal line of the safety copy, framed as the core reads it
// (core/linea_diario.hpp holds the one description of the form):
//
//   #<bytes> <crc> <json>
//
// <bytes> the length of <json> in UTF-8 bytes, <crc> its CRC-32 in eight
// lower-case hexadecimal digits. The page frames each line before handing
// it to whoever keeps the copy; the browser's worker checks the frame
// before it stores the line, and the window's host checks it again.

/** The longest line the copy stores, frame included; kTamañoMaximoLinea in core/linea_diario.hpp. */
export const TAMAÑO_MAXIMO_LINEA = 4 * 1024 * 1024;

const TABLA = (() => {
  const t = new Uint32Array(256);
  for (let i = 0; i < 256; i++) {
    let c = i;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[i] = c >>> 0;
  }
  return t;
})();

/** CRC-32 as zlib's crc32(), the core's crc32.hpp. */
export function crc32(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = TABLA[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

const codificador = new TextEncoder();

/** The framed line of a JSON text, without its "\n". */
export function enmarcarLinea(json: string): string {
  const bytes = codificador.encode(json);
  return `#${bytes.length} ${crc32(bytes).toString(16).padStart(8, '0')} ${json}`;
}

const ALMOHADILLA = 0x23;
const ESPACIO = 0x20;

/** Why a framed line's bytes (without "\n") cannot be stored, or null when they can. */
export function faltaDeLaLinea(linea: Uint8Array): string | null {
  if (linea.length > TAMAÑO_MAXIMO_LINEA) {
    return `la anotación ocupa ${linea.length} bytes, más de los ${TAMAÑO_MAXIMO_LINEA} que admite la copia segura`;
  }
  const mal = 'la anotación no lleva bien su marco';
  if (linea[0] !== ALMOHADILLA) return mal;
  let i = 1;
  let bytes = 0;
  while (i < linea.length && linea[i] >= 0x30 && linea[i] <= 0x39 && i <= 10) bytes = bytes * 10 + linea[i++] - 0x30;
  if (i === 1 || i > 10 || (i > 2 && linea[1] === 0x30) || linea[i] !== ESPACIO) return mal;
  const crc = new TextDecoder().decode(linea.subarray(i + 1, i + 9));
  if (!/^[0-9a-f]{8}$/.test(crc) || linea[i + 9] !== ESPACIO) return mal;
  const json = linea.subarray(i + 10);
  if (json.length !== bytes || crc32(json) !== parseInt(crc, 16)) return mal;
  return null;
}
