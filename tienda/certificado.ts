// The shop's electronic certificate, as the desktop window holds it: the
// window keeps the file and its password (in the desktop's secret store, or
// in memory until it closes) and answers through its handler "certificado";
// the page only ever sees who it belongs to, its NIF and its expiry. A
// browser has no such handler: it cannot send the records.
import { signal } from '@preact/signals';
import type { Tienda } from './tienda';

/** What the window holds. */
export type EstadoCertificado =
  /** None chosen. */
  | null
  /** Open and usable: kept in the secret store ("llavero") or only until the window closes. */
  | { titular: string; nif: string; caduca: string; guardado: 'llavero' | 'memoria' }
  /** Chosen, but with no secret store its password is asked once per start. */
  | { archivo: string; falta: 'clave' };

interface Canal {
  postMessage(mensaje: object): Promise<unknown>;
}

/** The window's handler, or null in a browser. */
export function canalCertificado(): Canal | null {
  const w = window as { webkit?: { messageHandlers?: { certificado?: Canal } } };
  return w.webkit?.messageHandlers?.certificado ?? null;
}

/** The certificate as last read; undefined until the window has answered. */
export const certificado = signal<EstadoCertificado | undefined>(undefined);

/** Whether records can go: the window holds an open certificate. */
export function certificadoListo(): boolean {
  const c = certificado.value;
  return !!c && 'titular' in c;
}

async function pedir(mensaje: object): Promise<unknown> {
  const canal = canalCertificado();
  if (!canal) throw new Error('El certificado solo se guarda en la caja instalada en el ordenador.');
  try {
    return await canal.postMessage(mensaje);
  } catch (error) {
    // The window rejects with the reason, already in Spanish.
    throw new Error(error instanceof Error ? error.message : String(error));
  }
}

/** Asks the window what it holds. */
export async function leerCertificado(): Promise<EstadoCertificado> {
  const e = (await pedir({ accion: 'estado' })) as EstadoCertificado;
  certificado.value = e;
  return e;
}

/** The window's file chooser: the path chosen, or null. */
export async function elegirCertificado(): Promise<string | null> {
  const r = (await pedir({ accion: 'elegir' })) as { archivo: string } | null;
  return r?.archivo ?? null;
}

/** Opens `archivo` with `clave` in the window; rejects with why not. */
export async function abrirCertificado(archivo: string, clave: string): Promise<EstadoCertificado> {
  const e = (await pedir({ accion: 'abrir', archivo, clave })) as EstadoCertificado;
  certificado.value = e;
  return e;
}

/** Forgets it in the window and its secret store. */
export async function olvidarCertificado(): Promise<void> {
  await pedir({ accion: 'olvidar' });
  certificado.value = null;
}

/** At start-up, a warning notice when the certificate needs the shopkeeper: expiring, expired, another NIF, or its password. */
export function avisarDelCertificado(tienda: Tienda, c: EstadoCertificado): void {
  let texto: string | undefined;
  if (c && 'falta' in c) {
    texto = 'Escribe la contraseña del certificado electrónico en Ajustes para que los registros lleguen a Hacienda.';
  } else if (c) {
    texto = tienda.ver('vistaCertificado', { titular: c.titular, nif: c.nif, caduca: c.caduca }).avisos[0];
  }
  if (texto) tienda.hacer('avisar', { texto, peligro: true });
}
