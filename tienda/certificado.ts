// The shop's electronic certificate as the page knows it: who it belongs
// to, its NIF and expiry, never its file's bytes nor its password (the
// window keeps those: plataforma/certificado.ts). Sending waits for it.
import { signal } from '@preact/signals';
import {
  abrirCertificado as abrirEnLaVentana,
  estadoCertificado,
  olvidarCertificado as olvidarEnLaVentana,
  type EstadoCertificado,
} from '../plataforma/certificado';
import type { Tienda } from './tienda';

export type { EstadoCertificado };
export { elegirCertificado, hayCertificados } from '../plataforma/certificado';

/** The certificate as last read; undefined until the window has answered. */
export const certificado = signal<EstadoCertificado | undefined>(undefined);

/** Whether records can go: the window holds an open certificate. */
export function certificadoListo(): boolean {
  const c = certificado.value;
  return !!c && 'titular' in c;
}

/** Asks the window what it holds. */
export async function leerCertificado(): Promise<EstadoCertificado> {
  const e = await estadoCertificado();
  certificado.value = e;
  return e;
}

/** Opens `archivo` with `clave` in the window; rejects with why not, in Spanish. */
export async function abrirCertificado(archivo: string, clave: string): Promise<EstadoCertificado> {
  const e = await abrirEnLaVentana(archivo, clave);
  certificado.value = e;
  return e;
}

/** Forgets it in the window and its secret store. */
export async function olvidarCertificado(): Promise<void> {
  await olvidarEnLaVentana();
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
