// The notice: one line over everything but the lock overlay. It goes away
// 4200 ms after its text was shown; a different text restarts the time, the
// same text set again does not. A notice of a failure or a danger (the core
// says which) has the warning look, is announced as an alert and stays until
// the shopkeeper closes it or another notice takes its place.
import { useLayoutEffect } from 'preact/hooks';
import { Icono } from '../ui';
import { useTienda } from '../tienda/contexto';
import './Aviso.css';

export const DURACION_AVISO = 4200;

export function Aviso({ texto, peligro }: { texto: string | null; peligro: boolean }) {
  const tienda = useTienda();
  const visible = texto ?? '';

  // A layout effect: the time counts from the render that shows the text,
  // not from the next frame.
  useLayoutEffect(() => {
    if (!visible || peligro) return;
    const temporizador = setTimeout(() => tienda.hacer('avisar', { texto: '' }), DURACION_AVISO);
    return () => clearTimeout(temporizador);
  }, [visible, peligro]);

  const caja = visible && (
    <div class={peligro ? 'aviso__caja aviso__caja--peligro' : 'aviso__caja'}>
      <Icono nombre={peligro ? 'advertencia' : 'marca'} tamano={16} class="aviso__marca" />
      <p class="aviso__texto">{visible}</p>
      <button
        type="button"
        class="aviso__cerrar"
        aria-label="Cerrar aviso"
        onClick={() => tienda.hacer('avisar', { texto: '' })}
      >
        <Icono nombre="cruz" tamano={16} />
      </button>
    </div>
  );

  // The polite region is always there, so that a new text is read out; an
  // alert is read out as it appears.
  return (
    <div class="aviso">
      <div class="aviso__region" role="status" aria-live="polite">
        {!peligro && caja}
      </div>
      {peligro && caja && (
        <div class="aviso__region" role="alert">
          {caja}
        </div>
      )}
    </div>
  );
}
