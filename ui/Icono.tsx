// The till's 24 line icons, drawn from path data on a 24 × 24 grid: no fill,
// strokes in the current text colour, 1.6 wide with round ends and joins.
import type { CSSProperties } from 'preact';

const trazos = {
  bolsa: ['M5.5 8h13l-1 12.5h-11z', 'M9 10.5V7a3 3 0 0 1 6 0v3.5'],
  codigoBarras: ['M4 5v14', 'M6.5 5v10', 'M9 5v14', 'M11.5 5v10', 'M14 5v14', 'M16.5 5v10', 'M19 5v14'],
  camion: [
    'M2.5 6.5h11v10h-11z',
    'M13.5 9.5h4l3 3.2v3.8h-7',
    'M7.8 18.2a1.8 1.8 0 1 1-3.6 0a1.8 1.8 0 1 1 3.6 0z',
    'M18.8 18.2a1.8 1.8 0 1 1-3.6 0a1.8 1.8 0 1 1 3.6 0z',
  ],
  paquete: ['M12 3l8 4.5v9L12 21l-8-4.5v-9z', 'M4 7.5l8 4.5l8-4.5', 'M12 12v9'],
  personas: [
    'M12 8a3 3 0 1 1-6 0a3 3 0 1 1 6 0z',
    'M3 20c0-3.3 2.7-6 6-6s6 2.7 6 6',
    'M15.5 5.3a2.7 2.7 0 0 1 0 5.4',
    'M17 14.3c2.4.6 4 2.9 4 5.7',
  ],
  documento: ['M6 3h8.5L19 7.5V21H6z', 'M14 3v5h5', 'M9 12.5h7', 'M9 16.5h7'],
  portapapeles: ['M8.5 5H5.5v16h13V5h-3', 'M8.5 3h7v4h-7z', 'M8.5 12.5l2 2l4-4', 'M8.5 17.5h7'],
  impresora: ['M7 9V3.5h10V9', 'M7 17H3.5V9h17v8H17', 'M7 13.5h10V21H7z'],
  movil: ['M8.5 2.5h7a1.5 1.5 0 0 1 1.5 1.5v16a1.5 1.5 0 0 1-1.5 1.5h-7A1.5 1.5 0 0 1 7 20V4a1.5 1.5 0 0 1 1.5-1.5z', 'M11 18.5h2'],
  monitor: ['M3 4.5h18v11.5H3z', 'M12 16v4', 'M8 20h8'],
  camara: [
    'M3.5 8h3.5l2-3h6l2 3h3.5v12h-17z',
    'M15.5 13.5a3.5 3.5 0 1 1-7 0a3.5 3.5 0 1 1 7 0z',
  ],
  tarjeta: ['M3 5.5h18v13H3z', 'M3 10h18', 'M6.5 15h4'],
  billete: ['M2.5 6.5h19v11h-19z', 'M14.8 12a2.8 2.8 0 1 1-5.6 0a2.8 2.8 0 1 1 5.6 0z', 'M5.5 9.5v5', 'M18.5 9.5v5'],
  lupa: ['M16.5 10.5a6 6 0 1 1-12 0a6 6 0 1 1 12 0z', 'M15 15l5.5 5.5'],
  mas: ['M12 5v14', 'M5 12h14'],
  menos: ['M5 12h14'],
  cruz: ['M6 6l12 12', 'M18 6L6 18'],
  papelera: ['M4 7h16', 'M9 7V4h6v3', 'M6 7l1 13.5h10L18 7', 'M10 11v6', 'M14 11v6'],
  atras: ['M15 5l-7 7l7 7'],
  candado: ['M5 10.5h14V21H5z', 'M8 10.5V7.5a4 4 0 0 1 8 0v3', 'M12 14.5v3'],
  marca: ['M5 12.5l4.5 4.5L19 7.5'],
  advertencia: ['M12 3.5L2.5 20h19z', 'M12 10v4.5', 'M12 17.3v.4'],
  ajustes: [
    'M15.2 12a3.2 3.2 0 1 1-6.4 0a3.2 3.2 0 1 1 6.4 0z',
    'M12 2.5v3',
    'M12 18.5v3',
    'M2.5 12h3',
    'M18.5 12h3',
    'M5.3 5.3l2.1 2.1',
    'M16.6 16.6l2.1 2.1',
    'M5.3 18.7l2.1-2.1',
    'M16.6 7.4l2.1-2.1',
  ],
  grafico: ['M4 4v16h16', 'M8.5 16.5v-4', 'M12.5 16.5V8', 'M16.5 16.5v-6'],
} as const;

export type NombreIcono = keyof typeof trazos;
export const nombresDeIconos = Object.keys(trazos) as NombreIcono[];

export interface PropsIcono {
  nombre: NombreIcono;
  /** Side in px: 14, 16, 18, 20 (default) or 24. */
  tamano?: number;
  class?: string;
  style?: CSSProperties;
}

/** An icon is decoration: the control that holds it carries the name. */
export function Icono({ nombre, tamano = 20, class: clase, style }: PropsIcono) {
  return (
    <svg
      class={clase}
      style={style}
      width={tamano}
      height={tamano}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      stroke-width="1.6"
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {trazos[nombre].map((d) => (
        <path key={d} d={d} />
      ))}
    </svg>
  );
}
