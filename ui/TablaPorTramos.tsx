// Table by slices: the table of a list that may hold thousands of rows, of
// which only those in view are drawn. It measures which rows are on screen,
// asks its owner for that slice (a view of the core), and leaves empty space
// for the rest, so the scrollbar still tells the whole length. The screen
// brings the header's cells and each row's; every row has the one height
// given here, which is what makes the slice arithmetic hold.
import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { HuecoDeFilas, useTramoVisible } from './tramo';
import './TablaPorTramos.css';

export interface PropsTablaPorTramos<F> {
  /** The table's own class beside `tabla`: its columns' widths. */
  clase: string;
  /** Rows in the whole list. */
  total: number;
  /** Height of every row, in px. */
  altoFila: number;
  /** The header row's cells (`<th scope="col">`). */
  cabecera: ComponentChildren;
  /** The rows from `desde`, at most `cuantos` of them, as the core gives them. */
  tramo: (desde: number, cuantos: number) => readonly F[];
  /** A row's key: its record's id. */
  clave: (fila: F) => string;
  /** A row's cells (`<td>`). */
  celdas: (fila: F) => ComponentChildren;
}

export function TablaPorTramos<F>({ clase, total, altoFila, cabecera, tramo, clave, celdas }: PropsTablaPorTramos<F>) {
  const cuerpo = useRef<HTMLTableSectionElement>(null);
  const { desde, cuantos } = useTramoVisible(cuerpo, total, altoFila);
  const filas = tramo(desde, cuantos);
  const alto = { height: `${altoFila}px` };
  return (
    <div class="tabla-desplazable">
      <table class={`tabla ${clase}`} aria-rowcount={total + 1}>
        <thead>
          <tr aria-rowindex={1}>{cabecera}</tr>
        </thead>
        <tbody ref={cuerpo}>
          <HuecoDeFilas filas={desde} alto={altoFila} />
          {filas.map((f, i) => (
            <tr key={clave(f)} aria-rowindex={desde + i + 2} style={alto}>
              {celdas(f)}
            </tr>
          ))}
          <HuecoDeFilas filas={total - desde - filas.length} alto={altoFila} />
        </tbody>
      </table>
    </div>
  );
}
