// The tests' door to the camera scanner (only the tests' build has it, as
// window.__quimboLector): until a screen carries the scanner, the window's
// tests open it over the page here, and read a still picture through the
// same detector it uses.
import { render } from 'preact';
import { obtenerDetector } from '../plataforma/lectorCodigos';
import { EscanerCamara, type PropsEscanerCamara } from '../screens/selling/EscanerCamara';

/** The codes the scanner has delivered, in order. */
export const codigos: string[] = [];
let capa: HTMLElement | null = null;

export function abrir(productos: PropsEscanerCamara['productos'] = []): void {
  cerrar();
  capa = document.body.appendChild(document.createElement('div'));
  render(<EscanerCamara productos={productos} onCodigo={(c) => codigos.push(c)} onCerrar={cerrar} />, capa);
}

export function cerrar(): void {
  if (!capa) return;
  render(null, capa);
  capa.remove();
  capa = null;
}

/** The texts a new detector reads in `imagen`. */
export async function leer(imagen: ImageBitmap | HTMLCanvasElement): Promise<string[]> {
  const detector = await obtenerDetector();
  return (await detector.detect(imagen)).map((r) => r.rawValue);
}
