// Empty state: what a list shows when it has nothing to show.
import './EstadoVacio.css';

export interface PropsEstadoVacio {
  titulo: string;
  texto?: string;
}

export function EstadoVacio({ titulo, texto }: PropsEstadoVacio) {
  return (
    <div class="vacio">
      <p class="vacio__titulo">{titulo}</p>
      {texto && <p class="vacio__texto">{texto}</p>}
    </div>
  );
}
