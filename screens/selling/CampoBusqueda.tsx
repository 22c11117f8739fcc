// Search field: a magnifier and the text the screen filters its list by.
// It holds no text of its own and filters nothing. Its hint names it.
import { Icono } from '../../ui';
import './CampoBusqueda.css';

export interface PropsCampoBusqueda {
  /** The text shown. */
  valor: string;
  /** Called with the new text on every edit, untrimmed. */
  onCambio: (texto: string) => void;
  placeholder?: string;
}

export function CampoBusqueda({ valor, onCambio, placeholder = 'Buscar por nombre…' }: PropsCampoBusqueda) {
  return (
    <div class="campo-busqueda">
      <Icono nombre="lupa" tamano={18} class="campo-busqueda__lupa" />
      <input
        class="campo-busqueda__texto"
        type="search"
        autoComplete="off"
        spellcheck={false}
        placeholder={placeholder}
        value={valor}
        onInput={(e) => onCambio(e.currentTarget.value)}
      />
    </div>
  );
}
