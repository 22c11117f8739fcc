// The footer of a record's form in a dialog: the main button, which sends
// the form, and "Cancelar" when the form's owner offers a way out. It stays
// in view at the foot of the dialog while the fields scroll under it.
import { Boton } from './Boton';
import './PieDeFormulario.css';

export interface PropsPieDeFormulario {
  /** The main button's text: "Crear producto", "Guardar cambios"… */
  etiqueta: string;
  /** Shows "Cancelar" when given. */
  onCancelar?: () => void;
}

export function PieDeFormulario({ etiqueta, onCancelar }: PropsPieDeFormulario) {
  return (
    <div class="pie-formulario pie-de-dialogo">
      <Boton type="submit" ancho>
        {etiqueta}
      </Boton>
      {onCancelar && (
        <Boton variante="fantasma" onClick={onCancelar}>
          Cancelar
        </Boton>
      )}
    </div>
  );
}
