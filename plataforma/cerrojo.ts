// One writer per device. Two windows of the till would each hold the shop in
// memory and hand out the same ticket and invoice numbers, so only the window
// that holds this Web Lock may load and change the shop.

const NOMBRE = 'quimbo-caja';

/**
 * Resolves once this window holds the till, and keeps it until the window
 * closes. When another window holds it, calls `enEspera` first and then
 * waits: the lock passes here when that window goes away. Start-up never
 * gets here without Web Locks (requisitos.ts); should it, there is nothing
 * to agree with and it resolves at once.
 */
export function tomarLaCaja(enEspera: () => void): Promise<void> {
  const cerrojos = navigator.locks;
  if (!cerrojos) return Promise.resolve();
  const sinFin = () => new Promise<never>(() => {});
  return new Promise<void>((resolver, rechazar) => {
    cerrojos
      .request(NOMBRE, { ifAvailable: true }, (cerrojo) => {
        if (cerrojo) {
          resolver();
          return sinFin();
        }
        enEspera();
        cerrojos
          .request(NOMBRE, () => {
            resolver();
            return sinFin();
          })
          .catch(rechazar);
        return undefined;
      })
      .catch(rechazar);
  });
}
