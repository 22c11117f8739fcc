// External links: the only way the interface points outside itself.

declare const __SITIO_WEB__: string;

/** The maker's web site, a setting of the build (QUIMBO_SITIO_WEB). */
export const SITIO_WEB: string = __SITIO_WEB__.replace(/\/+$/, '');

/** Paths that begin with "/" are taken on the maker's web site. */
export function direccionExterna(direccion: string): string {
  return direccion.startsWith('/') ? SITIO_WEB + direccion : direccion;
}
