// What the till needs of the page's platform before it may sell. Two tills
// writing one shop would hand out the same ticket and invoice numbers, and a
// till without its safety copy can lose the whole shop with the database:
// both guards exist only in a secure context (the desktop window, an https
// address, or localhost on the same computer). A page opened over plain http
// from another name, as `make serve` is reached from a phone on the shop's
// network, has neither, and must not sell.

/** Why this page cannot keep the till safely, in Spanish; null when it can. */
export function faltaParaVender(): string | null {
  const enLaVentana = (window as { webkit?: { messageHandlers?: { copiaSegura?: unknown } } }).webkit?.messageHandlers
    ?.copiaSegura;
  if (!window.isSecureContext) {
    return 'Esta dirección no es segura: el navegador no deja a la caja asegurarse de que es la única abierta ni guardar su copia segura, así que podrían salir dos tickets con el mismo número o perderse la tienda.';
  }
  if (!navigator.locks || typeof crypto.randomUUID !== 'function') {
    return 'Este navegador no deja a la caja asegurarse de que es la única abierta en el aparato, así que podrían salir dos tickets con el mismo número.';
  }
  if (!enLaVentana && (typeof Worker === 'undefined' || typeof navigator.storage?.getDirectory !== 'function')) {
    return 'Este navegador no deja a la caja guardar su copia segura en el aparato, así que un fallo de la base de datos podría perder la tienda.';
  }
  return null;
}
