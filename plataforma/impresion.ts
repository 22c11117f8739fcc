// Printing: the one call that opens the system print dialog for the whole
// window, and the page the shown print frame asks for.
//
// A browser takes the page from the stylesheet's @page rule. The desktop
// window's WebKitGTK takes no page size or margin from it: there the page
// is also told to the host through its message handler "papel"
// (host/gtk/impresion_gtk.hpp), which hands it to the print dialog.

/** A page in millimetres, with one margin on every side. */
export interface Papel {
  ancho: number;
  alto: number;
  margen: number;
}

/** Opens the system print dialog for the window as it is; nothing comes back. */
export function imprimir(): void {
  window.print();
}

interface CanalPapel {
  postMessage(mensaje: Papel | null): Promise<unknown>;
}

function canalDelAnfitrion(): CanalPapel | null {
  const w = window as { webkit?: { messageHandlers?: { papel?: CanalPapel } } };
  return w.webkit?.messageHandlers?.papel ?? null;
}

let hoja: HTMLStyleElement | null = null;
let actual = '';

/**
 * Sets the page printing uses from now on, or gives it back to the printer's
 * own with null. Unchanged pages are not set again.
 */
export function ponerPapel(papel: Papel | null): void {
  const clave = papel ? `${papel.ancho} ${papel.alto} ${papel.margen}` : '';
  if (clave === actual) return;
  actual = clave;
  if (papel) {
    if (!hoja) {
      hoja = document.createElement('style');
      hoja.dataset.papel = '';
      document.head.append(hoja);
    }
    hoja.textContent = `@page { size: ${papel.ancho}mm ${papel.alto}mm; margin: ${papel.margen}mm; }`;
  } else {
    hoja?.remove();
    hoja = null;
  }
  canalDelAnfitrion()
    ?.postMessage(papel && { ...papel })
    .catch((error: unknown) => console.error('El papel no ha llegado a la ventana', error));
}
