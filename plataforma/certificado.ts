// The shop's electronic certificate, kept by the desktop window (its message
// handler "certificado", host/gtk/certificado_gtk.hpp): chosen in a file
// dialog, opened with its password, kept in the desktop's secret store (or
// in memory only, when there is none) and forgotten. A browser has no such
// handler: every call answers null there.

/** The certificate open now, and where it is kept. */
export interface CertificadoAbierto {
  titular: string;
  nif: string;
  /** When it stops being valid, ISO 8601 in UTC. */
  caduca: string;
  /** "llavero": in the desktop's secret store; "memoria": until the window closes. */
  guardado: 'llavero' | 'memoria';
}

/** A certificate whose file is known but whose password must be asked again. */
export interface CertificadoSinClave {
  archivo: string;
  falta: 'clave';
}

export type EstadoCertificado = CertificadoAbierto | CertificadoSinClave | null;

interface CanalCertificado {
  postMessage(mensaje: { accion: string; archivo?: string; clave?: string }): Promise<unknown>;
}

function canal(): CanalCertificado | null {
  const w = window as { webkit?: { messageHandlers?: { certificado?: CanalCertificado } } };
  return w.webkit?.messageHandlers?.certificado ?? null;
}

/** Whether this window can keep a certificate (the desktop window, not a browser). */
export function hayCertificados(): boolean {
  return canal() !== null;
}

/** The certificate's state; waits, at start-up, until the secret store has been asked. */
export async function estadoCertificado(): Promise<EstadoCertificado> {
  const c = canal();
  return c ? ((await c.postMessage({ accion: 'estado' })) as EstadoCertificado) : null;
}

/** Shows the window's file dialog; the file chosen, or null when closed. */
export async function elegirCertificado(): Promise<string | null> {
  const c = canal();
  if (!c) return null;
  const r = (await c.postMessage({ accion: 'elegir' })) as { archivo: string } | null;
  return r ? r.archivo : null;
}

/**
 * Opens the certificate at `archivo` with `clave` and keeps it. Rejects with
 * why not, in Spanish ("La contraseña no abre ese certificado.").
 */
export async function abrirCertificado(archivo: string, clave: string): Promise<EstadoCertificado> {
  const c = canal();
  return c ? ((await c.postMessage({ accion: 'abrir', archivo, clave })) as EstadoCertificado) : null;
}

/** Forgets the certificate everywhere the window kept it. */
export async function olvidarCertificado(): Promise<null> {
  await canal()?.postMessage({ accion: 'olvidar' });
  return null;
}
