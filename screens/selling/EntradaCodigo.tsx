// Code entry field: where a barcode scanner types each code and ends it with
// Enter, or the cashier types one. Hands each code over trimmed and keeps
// the focus for the next scan; it looks nothing up and says nothing itself.
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { Boton, Icono } from '../../ui';
import './EntradaCodigo.css';

export interface PropsEntradaCodigo {
  /** Called with each code entered: trimmed, never empty. */
  onCodigo: (codigo: string) => void;
  placeholder?: string;
  /** Whether the field takes the keyboard focus when it is shown. */
  autoFoco?: boolean;
}

export function EntradaCodigo({
  onCodigo,
  placeholder = 'Pasa el código de barras o teclea el código…',
  autoFoco = true,
}: PropsEntradaCodigo) {
  const [texto, setTexto] = useState('');
  const entrada = useRef<HTMLInputElement>(null);
  // The field is named by the mark's word, which is named even where it is
  // not shown.
  const idPalabra = `entrada-codigo-${useId()}`;

  useEffect(() => {
    if (autoFoco) entrada.current?.focus();
  }, []);

  function enviar() {
    const codigo = texto.trim();
    if (!codigo) return;
    setTexto('');
    entrada.current?.focus();
    onCodigo(codigo);
  }

  return (
    <form
      class="entrada-codigo"
      onSubmit={(e) => {
        e.preventDefault();
        enviar();
      }}
    >
      <span class="entrada-codigo__marca">
        <Icono nombre="codigoBarras" tamano={20} />
        <span class="entrada-codigo__palabra" id={idPalabra}>
          Lector
        </span>
      </span>
      <input
        ref={entrada}
        class="entrada-codigo__texto numeros"
        type="text"
        inputMode="numeric"
        autoComplete="off"
        autoCorrect="off"
        spellcheck={false}
        enterKeyHint="enter"
        aria-labelledby={idPalabra}
        placeholder={placeholder}
        value={texto}
        onInput={(e) => setTexto(e.currentTarget.value)}
      />
      {texto !== '' && (
        <Boton type="submit" class="entrada-codigo__añadir">
          Añadir
        </Boton>
      )}
    </form>
  );
}
