// Saving a file: the page hands a file to the user as a download, offered
// under the name given. In a browser it goes where the browser saves
// downloads; in the desktop window the host saves it in the downloads
// folder, never over another file (host/gtk/descargas_gtk.cpp).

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
