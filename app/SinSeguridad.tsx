// Shown instead of the till where the page cannot keep it safely (an
// insecure address, a browser without the one-writer lock or the safety
// copy): why, and how to open it so that it can.
import { Tarjeta } from '../ui';

export function SinSeguridad({ motivo }: { motivo: string }) {
  return (
    <Tarjeta titulo="Desde aquí no se puede vender." role="alert">
      <p>{motivo}</p>
      <p>
        Abre la caja en la ventana de Quimbo instalada en el ordenador, en este mismo ordenador con una dirección que
        empiece por «http://localhost», o con una dirección que empiece por «https://».
      </p>
    </Tarjeta>
  );
}
