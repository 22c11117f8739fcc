// Search field (provisional: replaced by the shared one of the code entry work).
import { Icono } from '../../ui';

export interface PropsCampoBusqueda {
  valor: string;
  onCambio: (texto: string) => void;
  placeholder?: string;
}

export function CampoBusqueda({ valor, onCambio, placeholder = 'Buscar por nombre…' }: PropsCampoBusqueda) {
  return (
    <label class="busqueda">
      <Icono nombre="lupa" tamano={16} />
      <input
        type="search"
        value={valor}
        placeholder={placeholder}
        aria-label={placeholder}
        onInput={(e) => onCambio((e.currentTarget as HTMLInputElement).value)}
      />
    </label>
  );
}
