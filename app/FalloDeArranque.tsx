// Shown when the till could not start (its module would not load, the
// browser refused something it needs): what happened and what to do, in
// place of an endless loading screen.
import { Boton, Tarjeta } from '../ui';

export function FalloDeArranque() {
  return (
    <Tarjeta
      titulo="No se ha podido abrir la caja."
      role="alert"
      acciones={<Boton onClick={() => location.reload()}>Volver a cargar</Boton>}
    >
      <p>Vuelve a cargar la página. Los datos de la tienda siguen guardados en este aparato: no se ha perdido nada.</p>
      <p>Si vuelve a pasar, cierra las demás ventanas de la caja y prueba otra vez.</p>
    </Tarjeta>
  );
}
