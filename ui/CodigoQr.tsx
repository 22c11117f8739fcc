// QR code: draws a symbol the core has made, in SVG, so it prints crisp at
// any resolution. The square is `mm` millimetres wide and holds the symbol
// and its quiet zone of four white modules on every side.

export interface PropsCodigoQr {
  /** The symbol's side in modules. */
  modulos: number;
  /** Its dark modules as one SVG path, a unit per module from the symbol's corner. */
  trazo: string;
  /** The side of the square, quiet zone included, in millimetres. */
  mm: number;
  /** What it is, for those who cannot see it. */
  etiqueta?: string;
}

/** White modules around the symbol, the least a reader asks for. */
const ZONA_TRANQUILA = 4;

export function CodigoQr({ modulos, trazo, mm, etiqueta = 'Código QR' }: PropsCodigoQr) {
  const lado = modulos + 2 * ZONA_TRANQUILA;
  return (
    <svg
      class="codigo-qr"
      role="img"
      aria-label={etiqueta}
      viewBox={`${-ZONA_TRANQUILA} ${-ZONA_TRANQUILA} ${lado} ${lado}`}
      width={`${mm}mm`}
      height={`${mm}mm`}
      shape-rendering="crispEdges"
    >
      <rect x={-ZONA_TRANQUILA} y={-ZONA_TRANQUILA} width={lado} height={lado} fill="#ffffff" />
      <path d={trazo} fill="#000000" />
    </svg>
  );
}
