// Shown while another window of this device holds the till: only one may
// write, or two would hand out the same ticket and invoice numbers.
import { Logo } from '../ui';
import './OtraVentana.css';

export function OtraVentana() {
  return (
    <main class="otra-ventana">
      <div class="otra-ventana__tarjeta" role="alert">
        <Logo tono="oscuro" />
        <h1 class="otra-ventana__titulo">La caja ya está abierta en otra ventana de este aparato.</h1>
        <p class="otra-ventana__texto">
          Sigue trabajando en aquella: dos cajas abiertas a la vez repetirían los números de los tickets y las
          facturas. Cuando la cierres, esta ventana abrirá la caja.
        </p>
      </div>
    </main>
  );
}
