// Saving a file: the page hands a file to the user as a download, offered
// under the name given. In a browser it goes where the browser saves
// downloads; in the desktop window the host saves it in the downloads
// folder, never over another file (host/gtk/descargas_gtk.cpp). A backup
// goes through guardarCopia, which in the window asks where instead.

/** Offers `fichero` as a download named `nombre`; its temporary address is let go at once. */
export function descargar(fichero: Blob, nombre: string): void {
  const direccion = URL.createObjectURL(fichero);
  try {
    const enlace = document.createElement('a');
    enlace.href = direccion;
    enlace.download = nombre;
    enlace.hidden = true;
    document.body.append(enlace);
    enlace.click();
    enlace.remove();
  } finally {
    // The download took its own hold of the file when it started.
    URL.revokeObjectURL(direccion);
  }
}

/** Where a backup went: the browser's downloads, a file the window wrote, or nowhere (the save dialog closed). */
export type CopiaGuardada = { como: 'descarga' } | { como: 'fichero'; ruta: string } | { como: 'nada' };

interface CanalGuardarCopia {
  postMessage(mensaje: { nombre: string; texto: string }): Promise<{ ruta: string } | null>;
}

/**
 * Saves a backup. The desktop window asks the shopkeeper where, writes the
 * file and says where it went (its message handler "guardarCopia",
 * host/gtk/guardar_copia_gtk.hpp); a browser gets it as a download. Rejects,
 * with the window's own Spanish words, when the file could not be written.
 */
export async function guardarCopia(fichero: Blob, nombre: string): Promise<CopiaGuardada> {
  const w = window as { webkit?: { messageHandlers?: { guardarCopia?: CanalGuardarCopia } } };
  const canal = w.webkit?.messageHandlers?.guardarCopia;
  if (!canal) {
    descargar(fichero, nombre);
    return { como: 'descarga' };
  }
  const guardada = await canal.postMessage({ nombre, texto: await fichero.text() });
  return guardada ? { como: 'fichero', ruta: guardada.ruta } : { como: 'nada' };
}
