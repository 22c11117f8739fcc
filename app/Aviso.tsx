// The notice: one line over everything but the lock overlay. It goes away
// 4200 ms after its text was shown; a different text restarts the time, the
// same text set again does not.
import { useLayoutEffect } from 'preact/hooks';
import { Icono } from '../ui';
import { useTienda } from '../tienda/contexto';
import './Aviso.css';

export const DURACION_AVISO = 4200;

export function Aviso({ texto }: { texto: string | null }) {
  const tienda = useTienda();
  const visible = texto ?? '';

  // A layout effect: the time counts from the render that shows the text,
  // not from the next frame.
  useLayoutEffect(() => {
    if (!visible) return;
    const temporizador = setTimeout(() => tienda.hacer('avisar', { texto: '' }), DURACION_AVISO);
    return () => clearTimeout(temporizador);
  }, [visible]);

  return (
    <div class="aviso" role="status" aria-live="polite">
      {visible && (
        <div class="aviso__caja">
          <Icono nombre="marca" tamano={16} class="aviso__marca" />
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
      )}
    </div>
  );
}
