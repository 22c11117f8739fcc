// A number field whose every edit counts at once, for the quantities and
// prices of a list's rows. While it is typed the field keeps the text as it
// stands ("1." on the way to 1.5); on leaving it shows the value held, as
// the core rounded or refused it.
import { useState } from 'preact/hooks';

export interface PropsCampoNumeroVivo {
  /** The accessible name: the rows' fields have no label of their own. */
  etiqueta: string;
  /** The value held; nothing shown when undefined. */
  valor: number | undefined;
  paso: number;
  placeholder?: string;
  class: string;
  /** Each edit's text; false puts the field back to the value held. */
  onTexto: (texto: string, campo: HTMLInputElement) => boolean | void;
}

export function CampoNumeroVivo({ etiqueta, valor, paso, placeholder, class: clase, onTexto }: PropsCampoNumeroVivo) {
  const [texto, setTexto] = useState<string | null>(null);
  const guardado = valor === undefined ? '' : String(valor);
  return (
    <input
      type="number"
      class={`${clase} numeros`}
      aria-label={etiqueta}
      inputMode="decimal"
      step={paso}
      placeholder={placeholder}
      value={texto ?? guardado}
      onInput={(e) => {
        const campo = e.currentTarget;
        if (onTexto(campo.value, campo) === false) {
          setTexto(null);
          campo.value = guardado;
        } else {
          setTexto(campo.value);
        }
      }}
      onBlur={() => setTexto(null)}
    />
  );
}
