// Text field: a label above, the input, and an optional help line. With
// type "number" it is the number field, drawn in the numbers face.
import type { PartialInputHTMLAttributes } from 'preact';
import { useId } from 'preact/hooks';
import './Campo.css';

export interface PropsCampoTexto extends Omit<PartialInputHTMLAttributes<HTMLInputElement>, 'class' | 'role' | 'type'> {
  /** Input type: text by default; "number" makes it a number field. */
  type?: string;
  etiqueta: string;
  ayuda?: string;
  class?: string;
}

export function CampoTexto({ etiqueta, ayuda, class: clase, id, type, ...resto }: PropsCampoTexto) {
  const propio = useId();
  const idEntrada = (id as string | undefined) ?? `campo-${propio}`;
  const idAyuda = ayuda ? `${idEntrada}-ayuda` : undefined;
  const numerico = type === 'number';
  return (
    <div class={clase ? `campo ${clase}` : 'campo'}>
      <label class="campo__etiqueta" for={idEntrada}>
        {etiqueta}
      </label>
      <input
        id={idEntrada}
        type={(type ?? 'text') as 'text'}
        class={numerico ? 'campo__entrada numeros' : 'campo__entrada'}
        aria-describedby={idAyuda}
        {...resto}
      />
      {ayuda && (
        <p class="campo__ayuda" id={idAyuda}>
          {ayuda}
        </p>
      )}
    </div>
  );
}
