// Shown while another window of this device holds the till: only one may
// write, or two would hand out the same ticket and invoice numbers.
import { Tarjeta } from '../ui';

export function OtraVentana() {
  return (
    <Tarjeta titulo="La caja ya está abierta en otra ventana de este aparato." role="alert">
      <p>
        Sigue trabajando en aquella: dos cajas abiertas a la vez repetirían los números de los tickets y las facturas.
        Cuando la cierres, esta ventana abrirá la caja.
      </p>
    </Tarjeta>
  );
}
