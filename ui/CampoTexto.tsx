// Text field: a label above, the input, and an optional help line. With
// `numero` it is the number field: a text input that asks for a decimal
// keyboard and draws in the numbers face. It holds the text as typed; the
// core reads it ("1,5", "1.234,50"), never the browser, so Chromium and the
// window's WebKitGTK take the same text alike.
import type { PartialInputHTMLAttributes } from 'preact';
import { useId } from 'preact/hooks';
import './Campo.css';

export interface PropsCampoTexto extends Omit<PartialInputHTMLAttributes<HTMLInputElement>, 'class' | 'role' | 'type'> {
  /** Input type: text by default ("email", "tel"…). */
  type?: string;
  /** The number field: a decimal keyboard and the numbers face. */
  numero?: boolean;
  etiqueta: string;
  ayuda?: string;
  class?: string;
}

export function CampoTexto({ etiqueta, ayuda, class: clase, id, type, numero, ...resto }: PropsCampoTexto) {
  const propio = useId();
  const idEntrada = (id as string | undefined) ?? `campo-${propio}`;
  const idAyuda = ayuda ? `${idEntrada}-ayuda` : undefined;
  const deNumero = numero ? { inputMode: 'decimal' as const, autoComplete: 'off', spellcheck: false } : {};
  return (
    <div class={clase ? `campo ${clase}` : 'campo'}>
      <label class="campo__etiqueta" for={idEntrada}>
        {etiqueta}
      </label>
      <input
        id={idEntrada}
        type={(numero ? 'text' : (type ?? 'text')) as 'text'}
        class={numero ? 'campo__entrada numeros' : 'campo__entrada'}
        aria-describedby={idAyuda}
        {...deNumero}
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
