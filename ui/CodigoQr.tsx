// QR code: draws a text as a QR symbol (error correction M) in SVG, so it
// prints crisp at any resolution. The square is `mm` millimetres wide and
// holds the symbol and its quiet zone of four white modules on every side.
// The text is encoded as its UTF-8 bytes.
import qrcode from 'qrcode-generator';
import { useMemo } from 'preact/hooks';

export interface PropsCodigoQr {
  /** What the symbol holds. */
  texto: string;
  /** The side of the square, quiet zone included, in millimetres. */
  mm: number;
  /** What it is, for those who cannot see it. */
  etiqueta?: string;
}

/** White modules around the symbol, the least a reader asks for. */
const ZONA_TRANQUILA = 4;

/** The symbol's side in modules and its dark modules as one path, row by row in runs. */
function dibujo(texto: string): { modulos: number; trazo: string } {
  const qr = qrcode(0, 'M');
  // The library takes one byte per character.
  qr.addData(String.fromCharCode(...new TextEncoder().encode(texto)), 'Byte');
  qr.make();
  const n = qr.getModuleCount();
  let trazo = '';
  for (let fila = 0; fila < n; fila++) {
    for (let col = 0; col < n; ) {
      if (!qr.isDark(fila, col)) {
        col++;
        continue;
      }
      const inicio = col;
      while (col < n && qr.isDark(fila, col)) col++;
      trazo += `M${inicio + ZONA_TRANQUILA} ${fila + ZONA_TRANQUILA}h${col - inicio}v1h-${col - inicio}z`;
    }
  }
  return { modulos: n, trazo };
}

export function CodigoQr({ texto, mm, etiqueta = 'Código QR' }: PropsCodigoQr) {
  const { modulos, trazo } = useMemo(() => dibujo(texto), [texto]);
  const lado = modulos + 2 * ZONA_TRANQUILA;
  return (
    <svg
      class="codigo-qr"
      role="img"
      aria-label={etiqueta}
      viewBox={`0 0 ${lado} ${lado}`}
      width={`${mm}mm`}
      height={`${mm}mm`}
      shape-rendering="crispEdges"
    >
      <rect width={lado} height={lado} fill="#ffffff" />
      <path d={trazo} fill="#000000" />
    </svg>
  );
}
