// A number field whose every edit counts at once, for the quantities and
// prices of a list's rows. A text input asking for a decimal keyboard: the
// core reads what is typed ("1,5"), never the browser. While it is typed
// the field keeps the text as it stands ("1," on the way to 1,5); on
// leaving it shows the value held, as the core rounded or kept it, unless
// it was told to keep in view what the core could not read.
import { useState } from 'preact/hooks';
import './Campo.css';

export interface PropsCampoNumeroVivo {
  /** The accessible name: the rows' fields have no label of their own. */
  etiqueta: string;
  /** The value held, as the core writes it for a field ("1,5"); "" for none. */
  valor: string;
  placeholder?: string;
  class: string;
  /**
   * Each edit's text. False when it was not taken (the core could not read
   * it, or refused the number): the field keeps the text, marked invalid,
   * while the screen says why.
   */
  onTexto: (texto: string) => boolean | void;
  /** Marked invalid while what it holds is what the core could not read. */
  invalido?: boolean;
  /**
   * On leaving, text the core could not read stays in view, marked, for a
   * screen that waits for it to be put right; otherwise the value held
   * comes back.
   */
  guardaLoIlegible?: boolean;
}

export function CampoNumeroVivo({ etiqueta, valor, placeholder, class: clase, onTexto, invalido, guardaLoIlegible }: PropsCampoNumeroVivo) {
  const [texto, setTexto] = useState<string | null>(null);
  const [rechazado, setRechazado] = useState(false);
  return (
    <input
      type="text"
      class={`${clase} numeros`}
      aria-label={etiqueta}
      aria-invalid={rechazado || invalido || undefined}
      inputMode="decimal"
      autoComplete="off"
      spellcheck={false}
      placeholder={placeholder}
      value={texto ?? valor}
      onInput={(e) => {
        const t = e.currentTarget.value;
        setTexto(t);
        setRechazado(onTexto(t) === false);
      }}
      onBlur={() => {
        if (guardaLoIlegible && rechazado) return;
        setTexto(null);
        setRechazado(false);
      }}
    />
  );
}
