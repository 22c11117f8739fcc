// Figure display: a dark tile with a glowing amber figure, for the amounts
// that matter on a screen.
import './Visor.css';

export interface PropsVisor {
  rotulo: string;
  /** The figure, already written as text by the core. */
  valor: string;
  pie?: string;
  /** "grande" (default) draws the figure at 38 px, anything else at 24 px. */
  tamano?: string;
}

export function Visor({ rotulo, valor, pie, tamano = 'grande' }: PropsVisor) {
  return (
    <div class={tamano === 'grande' ? 'visor visor--grande' : 'visor'}>
      <p class="visor__rotulo">{rotulo}</p>
      <p class="visor__valor numeros">{valor}</p>
      {pie && <p class="visor__pie">{pie}</p>}
    </div>
  );
}
