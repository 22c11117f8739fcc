// Code entry field: where a barcode scanner types each code and ends it with
// Enter, or the cashier types one. Hands each code over trimmed and keeps
// the focus for the next scan; it looks nothing up and says nothing itself.
// While shown it also takes the scans typed anywhere else on its screen
// (lector.ts), and "+" typed into it while it is blank asks for the
// checkout.
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { Boton, Icono } from '../../ui';
import { useReceptor, volverAlLector } from './lector';
import './EntradaCodigo.css';

export interface PropsEntradaCodigo {
  /** Called with each code entered: trimmed, never empty. */
  onCodigo: (codigo: string) => void;
  placeholder?: string;
  /**
   * Whether the field takes the keyboard focus when it is shown, and back
   * after a scan typed elsewhere or the screen's own actions.
   */
  autoFoco?: boolean;
  /** "+" typed into the blank field (the keypad's, or the other) calls it. */
  onCobrar?: () => void;
}

export function EntradaCodigo({
  onCodigo,
  placeholder = 'Pasa el código de barras o teclea el código…',
  autoFoco = true,
  onCobrar,
}: PropsEntradaCodigo) {
  const [texto, setTexto] = useState('');
  const entrada = useRef<HTMLInputElement>(null);
  // The field is named by the mark's word, which is named even where it is
  // not shown.
  const idPalabra = `entrada-codigo-${useId()}`;

  useEffect(() => {
    if (autoFoco) entrada.current?.focus();
  }, []);

  useReceptor(
    entrada,
    (codigo) => {
      onCodigo(codigo);
      volverAlLector();
    },
    autoFoco,
  );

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
        data-lector="campo"
        placeholder={placeholder}
        value={texto}
        onInput={(e) => setTexto(e.currentTarget.value)}
        onKeyDown={(e) => {
          if (e.key !== '+' || !onCobrar || e.ctrlKey || e.metaKey || e.altKey || texto.trim() !== '') return;
          e.preventDefault();
          onCobrar();
        }}
      />
      {texto !== '' && (
        <Boton type="submit" class="entrada-codigo__añadir">
          Añadir
        </Boton>
      )}
    </form>
  );
}
