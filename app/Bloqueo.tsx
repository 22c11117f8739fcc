// The lock overlay "Fuera de esta versión": tells what a feature outside
// this version would do and points to the maker. Covers everything, scans
// included (`data-capa`: none of the screen's code entries is inside).
import { useId, useRef } from 'preact/hooks';
import { descripcionDe } from '../screens/settings/hojaDeRuta';
import { Icono, useFocoAtrapado, usePulsacionFuera } from '../ui';
import { useTienda } from '../tienda/contexto';
import { EnlaceExterno } from './EnlaceExterno';
import './Bloqueo.css';

export function Bloqueo({ titulo }: { titulo: string }) {
  const tienda = useTienda();
  const tarjeta = useRef<HTMLDivElement>(null);
  const idTitulo = `bloqueo-${useId()}`;
  const cerrar = () => tienda.hacer('bloquear', { titulo: null });
  useFocoAtrapado(tarjeta, cerrar);
  const fuera = usePulsacionFuera(cerrar);
  return (
    <div class="bloqueo" data-capa {...fuera}>
      <div ref={tarjeta} class="bloqueo__tarjeta" role="dialog" aria-modal="true" aria-labelledby={idTitulo}>
        <div class="bloqueo__candado">
          <Icono nombre="candado" tamano={28} />
        </div>
        <p class="bloqueo__rotulo">Fuera de esta versión</p>
        <h2 class="bloqueo__titulo" id={idTitulo}>
          {titulo}
        </h2>
        <p class="bloqueo__descripcion">{descripcionDe(titulo)}</p>
        <EnlaceExterno direccion="/#contacto" class="bloqueo__enlace">
          Hablar con Tarvisa
        </EnlaceExterno>
        <button type="button" class="bloqueo__seguir" onClick={cerrar}>
          Seguir viendo la demostración
        </button>
      </div>
    </div>
  );
}
