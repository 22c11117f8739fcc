// The phone preview: the complete phone layout in a phone frame over the
// desktop, on the same store, so each shows what the other does. Only its
// close button ends it. A global layer (`data-capa`): scans typed in it
// reach only the code entries inside it.
import { useRef } from 'preact/hooks';
import { Icono, useFocoAtrapado } from '../ui';
import { Movil } from './Movil';
import './VistaMovil.css';

export function VistaMovil({ onCerrar }: { onCerrar: () => void }) {
  const capa = useRef<HTMLDivElement>(null);
  useFocoAtrapado(capa);
  return (
    <div ref={capa} class="vista-movil" role="dialog" aria-modal="true" aria-label="El móvil de la tienda" data-capa>
      <div class="vista-movil__columna">
        <div class="vista-movil__fila">
          <p class="vista-movil__texto">El móvil de la tienda · mismo negocio, misma caja</p>
          <button type="button" class="vista-movil__cerrar" aria-label="Cerrar el móvil" onClick={onCerrar}>
            <Icono nombre="cruz" tamano={16} />
          </button>
        </div>
        <div class="vista-movil__marco">
          <Movil />
        </div>
      </div>
    </div>
  );
}
