// The counter's "Devolución": the sale being brought back, found by what
// the shopkeeper has in hand or remembers — the ticket's number as printed
// ("T/2026/0006", or just "6" for this year's), the day ("17/12") or the
// amount paid ("8,35"). The core finds the sales and writes each row; a
// row, or Enter on a single match, opens that sale's return dialog.
// Scanning the ticket's QR at the code entry finds it too.
import { useState } from 'preact/hooks';
import { useVista } from '../../tienda/contexto';
import { Boton, CampoTexto, Dialogo } from '../../ui';
import './DialogoBuscarTicket.css';

export interface PropsDialogoBuscarTicket {
  onVenta: (ventaId: string) => void;
  onCerrar: () => void;
}

export function DialogoBuscarTicket({ onVenta, onCerrar }: PropsDialogoBuscarTicket) {
  const [texto, setTexto] = useState('');
  const [error, setError] = useState('');
  const v = useVista('buscarVentas', { texto });

  const buscar = (e: Event) => {
    e.preventDefault();
    if (v.filas.length === 1) onVenta(v.filas[0].id);
    else if (v.filas.length === 0) setError(v.nota);
  };

  return (
    <Dialogo
      titulo="Devolución"
      subtitulo="El número del ticket que traen, el día o el importe; o pasa su código QR por el lector."
      onCerrar={onCerrar}
      ancho={512}
    >
      <form class="buscar-ticket" onSubmit={buscar}>
        <CampoTexto
          etiqueta="Número del ticket"
          ayuda="También el día (17/12) o el importe (8,35)."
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
        <p class="buscar-ticket__nota">{v.nota}</p>
        {v.filas.length > 0 && (
          <ul class="buscar-ticket__lista" aria-label="Ventas encontradas">
            {v.filas.map((f) => (
              <li key={f.id}>
                <button type="button" class="buscar-ticket__fila" onClick={() => onVenta(f.id)}>
                  <span class="buscar-ticket__numero numeros">{f.numero}</span>
                  <span class="buscar-ticket__detalle">{f.detalle}</span>
                  <span class="buscar-ticket__total numeros">{f.total}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </form>
    </Dialogo>
  );
}
