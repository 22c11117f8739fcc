// The tax QR on printed paper, as the specs read it back: the page printed
// to PDF as the print dialog would, its first page read by zbar, the symbol
// measured between "QR tributario:" and "VERI*FACTU"; and the check
// address a document of the sample shop carries. Files go to artifacts/qr/.
import type { Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { expect, type Cobrado } from './ayuda';

export const artefactos = resolve(import.meta.dirname, '../../artifacts/qr');
const COTEJO = 'https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR';
/** The sample shop's NIF. */
const NIF = 'B06987654';
/** The dots per inch the printed pages are read at. */
const PPP = 300;

/** The check address a document of the sample shop carries, as the agency reads it. */
export function direccion(numero: string, fecha: string, importe: string, nif = NIF) {
  return `${COTEJO}?nif=${nif}&numserie=${encodeURIComponent(numero)}&fecha=${fecha}&importe=${importe}`;
}

/** A sale's issue date as the agency writes it: the page's local date, DD-MM-AAAA. */
export function fechaDe(page: Page, cobro: Cobrado | { venta: { fecha: string } }): Promise<string> {
  const iso = (cobro.venta as unknown as { fecha: string }).fecha;
  return page.evaluate((iso) => {
    const d = new Date(iso);
    const dos = (n: number) => String(n).padStart(2, '0');
    return `${dos(d.getDate())}-${dos(d.getMonth() + 1)}-${d.getFullYear()}`;
  }, iso);
}

export interface QrEnPapel {
  /** What zbar reads on the page: one text per QR found. */
  leidos: string[];
  /** The printed symbol's width and height, in mm: its dark modules, edge to edge. */
  ancho: number;
  alto: number;
}

/**
 * Prints the page as the print dialog would, reads its first page at PPP
 * dots per inch, and reads and measures the QR between the words "QR
 * tributario:" and "VERI*FACTU".
 */
export async function qrImpreso(page: Page, nombre: string): Promise<QrEnPapel> {
  await page.evaluate(() => document.fonts.ready);
  await expect(page.locator('style[data-papel]')).toHaveCount(1);
  mkdirSync(artefactos, { recursive: true });
  const pdf = resolve(artefactos, `${nombre}.pdf`);
  await page.pdf({ path: pdf, preferCSSPageSize: true });
  const base = resolve(artefactos, nombre);
  execFileSync('pdftoppm', ['-r', String(PPP), '-gray', '-f', '1', '-l', '1', '-singlefile', pdf, base]);
  execFileSync('pdftoppm', ['-r', '150', '-png', '-f', '1', '-l', '1', '-singlefile', pdf, base]);
  const leidos = execFileSync('zbarimg', ['-q', '--raw', '--nodbus', '-Sdisable', '-Sqrcode.enable', `${base}.pgm`], {
    encoding: 'utf8',
  })
    .split('\n')
    .filter(Boolean);

  // Where the two words are on the page, in points.
  const cajas = execFileSync('pdftotext', ['-f', '1', '-l', '1', '-bbox', pdf, '-'], { encoding: 'utf8' });
  /** Where the word `patron` (a regular expression) is, top and bottom. */
  const palabra = (patron: string) => {
    const m = new RegExp(`yMin="([\\d.]+)" xMax="[\\d.]+" yMax="([\\d.]+)">${patron}<`).exec(cajas);
    if (!m) throw new Error(`sin «${patron}» en ${nombre}.pdf`);
    return { arriba: Number(m[1]), abajo: Number(m[2]) };
  };
  const desde = Math.ceil((palabra('tributario:').abajo * PPP) / 72);
  const hasta = Math.floor((palabra('VERI\\*FACTU').arriba * PPP) / 72);

  // The dark pixels between them: the symbol, and nothing else.
  const pgm = readFileSync(`${base}.pgm`);
  const [cabecera, ancho] = /^P5\s+(\d+)\s+\d+\s+255\s/.exec(pgm.toString('latin1', 0, 64))!;
  const columnas = Number(ancho);
  let [izq, der, sup, inf] = [Infinity, -1, Infinity, -1];
  for (let y = desde; y < hasta; y++) {
    for (let x = 0; x < columnas; x++) {
      if (pgm[cabecera.length + y * columnas + x] < 128) {
        izq = Math.min(izq, x);
        der = Math.max(der, x);
        sup = Math.min(sup, y);
        inf = Math.max(inf, y);
      }
    }
  }
  const mm = (px: number) => (px * 25.4) / PPP;
  return { leidos, ancho: mm(der - izq + 1), alto: mm(inf - sup + 1) };
}

/** The QR's side on paper: 30 to 40 mm, square. */
export function medidaValida(qr: QrEnPapel) {
  expect(qr.ancho).toBeGreaterThanOrEqual(30);
  expect(qr.ancho).toBeLessThanOrEqual(40);
  expect(Math.abs(qr.ancho - qr.alto)).toBeLessThan(0.5);
}

