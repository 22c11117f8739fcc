// The loading state: the pulsing Logo on the desk while the shop is read.
import { Logo } from '../ui';
import './Cargando.css';

export function Cargando() {
  return (
    <main class="cargando" aria-busy="true" aria-label="Cargando la caja">
      <div class="cargando__logo">
        <Logo tono="oscuro" tamano="grande" />
      </div>
    </main>
  );
}
