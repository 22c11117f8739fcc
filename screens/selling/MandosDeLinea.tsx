// The controls under a cart line: one less, the quantity, one more, and out.
// The counter's quantity is a field the core reads as it is typed (weights
// too, "1,255"); the phone sells whole units and only shows it. The screen
// says what each press does: the core gives the quantities one less and one
// more, and the screen sends them.
import { CampoNumeroVivo, Icono } from '../../ui';
import './MandosDeLinea.css';

export interface PropsMandosDeLinea {
  /** The product's name: the quantity field is called after it. */
  nombre: string;
  /** The quantity as the core writes it ("2", "1,255"). */
  cantidad: string;
  /** The buttons' quantities, as the core gives them. */
  menos: number;
  mas: number;
  /** A button pressed: the quantity it asks for. */
  onCantidad: (cantidad: number) => void;
  /**
   * Each edit of the quantity field; false when it was not taken. Without
   * it the quantity is shown, not typed.
   */
  onTexto?: (texto: string) => boolean;
  onQuitar: () => void;
  /** The counter's compact row, or the phone's larger buttons for a finger. */
  variante: 'mostrador' | 'movil';
}

export function MandosDeLinea({
  nombre,
  cantidad,
  menos,
  mas,
  onCantidad,
  onTexto,
  onQuitar,
  variante,
}: PropsMandosDeLinea) {
  return (
    <div class={`mandos-linea mandos-linea--${variante}`}>
      <button type="button" class="mandos-linea__paso" aria-label="Uno menos" onClick={() => onCantidad(menos)}>
        <Icono nombre="menos" tamano={14} />
      </button>
      {onTexto ? (
        <CampoNumeroVivo
          class="mandos-linea__campo"
          etiqueta={`Cantidad de ${nombre}`}
          valor={cantidad}
          onTexto={onTexto}
        />
      ) : (
        <span class="mandos-linea__cantidad numeros">{cantidad}</span>
      )}
      <button type="button" class="mandos-linea__paso" aria-label="Uno más" onClick={() => onCantidad(mas)}>
        <Icono nombre="mas" tamano={14} />
      </button>
      <button type="button" class="mandos-linea__quitar" aria-label="Quitar" onClick={onQuitar}>
        <Icono nombre="papelera" tamano={18} />
      </button>
    </div>
  );
}
