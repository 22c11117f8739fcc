// Asks before emptying a ticket of more than one line: one stray press on
// "Vaciar" would lose every line scanned so far. The focus starts on
// "Cancelar", so an Enter pressed out of habit keeps the ticket.
import { Boton, Dialogo } from '../../ui';
import './DialogoVaciar.css';

export interface PropsDialogoVaciar {
  onVaciar: () => void;
  /** "Cancelar", the close control, Escape and a click outside call it. */
  onCerrar: () => void;
}

export function DialogoVaciar({ onVaciar, onCerrar }: PropsDialogoVaciar) {
  return (
    <Dialogo titulo="¿Vaciar el ticket?" subtitulo="Se quitan todas sus líneas. No se cobra ni se guarda nada." onCerrar={onCerrar} ancho={448}>
      <div class="vaciar">
        <Boton variante="peligro" grande onClick={onVaciar}>
          Vaciar el ticket
        </Boton>
        <Boton variante="secundario" grande onClick={onCerrar} data-foco-inicial>
          Cancelar
        </Boton>
      </div>
    </Dialogo>
  );
}
