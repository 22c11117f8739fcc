// Select field: labelled like the Text field, its box drawn like the
// Text field's input, with no drop-down arrow.
import type { PartialSelectHTMLAttributes } from 'preact';
import { useId } from 'preact/hooks';
import './Campo.css';

export interface OpcionSeleccion {
  valor: string;
  texto: string;
}

export interface PropsCampoSeleccion
  extends Omit<PartialSelectHTMLAttributes<HTMLSelectElement>, 'class' | 'value' | 'onChange' | 'role' | 'size'> {
  etiqueta: string;
  opciones: OpcionSeleccion[];
  value: string;
  onChange: (valor: string) => void;
  class?: string;
}

export function CampoSeleccion({ etiqueta, opciones, value, onChange, class: clase, id, ...resto }: PropsCampoSeleccion) {
  const propio = useId();
  const idCaja = (id as string | undefined) ?? `campo-${propio}`;
  return (
    <div class={clase ? `campo ${clase}` : 'campo'}>
      <label class="campo__etiqueta" for={idCaja}>
        {etiqueta}
      </label>
      <select
        id={idCaja}
        class="campo__entrada campo__seleccion"
        value={value}
        onChange={(e) => onChange(e.currentTarget.value)}
        {...resto}
      >
        {opciones.map((o) => (
          <option key={o.valor} value={o.valor}>
            {o.texto}
          </option>
        ))}
      </select>
    </div>
  );
}
