// The counter's "Devolución": the number of the ticket being brought back,
// typed as the shopkeeper reads it off the paper ("T/2026/0006", or just
// "6" for this year's). The core finds the sale; its return dialog follows.
// Scanning the ticket's QR at the code entry finds it too.
import { useState } from 'preact/hooks';
import { useTienda } from '../../tienda/contexto';
import { Boton, CampoTexto, Dialogo } from '../../ui';
import './DialogoBuscarTicket.css';

export interface PropsDialogoBuscarTicket {
  onVenta: (ventaId: string) => void;
  onCerrar: () => void;
}

export function DialogoBuscarTicket({ onVenta, onCerrar }: PropsDialogoBuscarTicket) {
  const tienda = useTienda();
  const [texto, setTexto] = useState('');
  const [error, setError] = useState('');

  const buscar = (e: Event) => {
    e.preventDefault();
    const r = tienda.ver('buscarVenta', { texto });
    if (r.ventaId !== null) onVenta(r.ventaId);
    else setError(r.error ?? '');
  };

  return (
    <Dialogo
      titulo="Devolución"
      subtitulo="El número del ticket que traen, o pasa su código QR por el lector."
      onCerrar={onCerrar}
      ancho={448}
    >
      <form class="buscar-ticket" onSubmit={buscar}>
        <CampoTexto
          etiqueta="Número del ticket"
          autoComplete="off"
          spellcheck={false}
          placeholder="T/2026/0006 o 6"
          value={texto}
          data-foco-inicial
          onInput={(e) => {
            setTexto(e.currentTarget.value);
            setError('');
          }}
        />
        {error && (
          <p class="buscar-ticket__error" role="alert">
            {error}
          </p>
        )}
        <Boton grande type="submit">
          Buscar el ticket
        </Boton>
      </form>
    </Dialogo>
  );
}
