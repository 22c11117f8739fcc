// The printed ticket and invoice, and the print dialog around them, in the
// real build: what the dialog says, what reaches the paper (Chromium prints
// to PDF, poppler reads it back) and that hostile names stay text inside
// the roll. Each PDF's pages are left as PNGs in artifacts/ to look at.
import type { Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { abrirDialogo, entrarEnElEjemplo, expect, test, vender, type Cobrado } from './ayuda';

const artefactos = resolve(import.meta.dirname, '../../artifacts');
const MM = 72 / 25.4; // PDF points per millimetre
const PAN = '8410000010039';
const VINO = '8410000010145';

interface Pdf {
  paginas: number;
  ancho: number; // mm
  alto: number; // mm
  texto: string;
  /** The left edge of the leftmost word on the first page, in mm. */
  izquierda: number;
}

/** Prints the page as the print dialog would, on the page its rules ask for, and reads the PDF back. */
async function imprimirEnPdf(page: Page, nombre: string): Promise<Pdf> {
  await page.evaluate(() => document.fonts.ready);
  mkdirSync(artefactos, { recursive: true });
  const fichero = resolve(artefactos, `${nombre}.pdf`);
  await page.pdf({ path: fichero, preferCSSPageSize: true });
  const info = execFileSync('pdfinfo', [fichero], { encoding: 'utf8' });
  const [, ancho, alto] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info)!;
  const bbox = execFileSync('pdftotext', ['-f', '1', '-l', '1', '-bbox', fichero, '-'], { encoding: 'utf8' });
  const izquierdas = [...bbox.matchAll(/<word xMin="([\d.]+)"/g)].map((m) => Number(m[1]));
  execFileSync('pdftoppm', ['-r', '96', '-png', fichero, resolve(artefactos, nombre)]);
  return {
    paginas: Number(/Pages:\s+(\d+)/.exec(info)![1]),
    ancho: Number(ancho) / MM,
    alto: Number(alto) / MM,
    texto: execFileSync('pdftotext', ['-layout', fichero, '-'], { encoding: 'utf8' }),
    izquierda: Math.min(...izquierdas) / MM,
  };
}

/** The paper the shown frame asks for, once it has been measured with the faces in. */
async function papelPuesto(page: Page) {
  await page.evaluate(() => document.fonts.ready);
  await expect(page.locator('style[data-papel]')).toHaveCount(1);
}

async function abrirImpresion(page: Page, cobro: Cobrado) {
  await abrirDialogo(page, { dialogo: 'impresion', ventaId: cobro.venta.id });
  await papelPuesto(page);
}

const dialogo = (page: Page) => page.getByRole('dialog');

test.describe('el diálogo de impresión', () => {
  test.beforeEach(async ({ page }) => entrarEnElEjemplo(page));

  test('un cobro en efectivo justo: el cambio, el ticket y nada que elegir', async ({ page }) => {
    const cobro = await vender(page, [[PAN, 2]], { entregado: 1.9 });
    await abrirImpresion(page, cobro);
    const d = dialogo(page);
    await expect(d.getByRole('heading')).toHaveText('Cambio: 0,00 €');
    await expect(d).toContainText(`Ticket ${cobro.venta.numero}`);
    await expect(d).not.toContainText('· Factura');
    await expect(d.getByRole('button', { name: 'Factura A4' })).toHaveCount(0);
    await expect(d.getByRole('article', { name: `Ticket ${cobro.venta.numero}` })).toContainText('PAN DE BARRA');
    await expect(d.getByText('Stock actualizado')).toBeVisible();
    expect(Math.round((await d.boundingBox())!.width)).toBe(448);
    await d.getByRole('button', { name: 'Nueva venta' }).click();
    await expect(d).toHaveCount(0);
  });

  test('una venta con factura se elige entre ticket y factura, y la factura ensancha', async ({ page }) => {
    const cobro = await vender(page, [[VINO, 1]], { pago: 'tarjeta', entregado: 6.5, clienteId: 'c1', conFactura: true });
    await abrirImpresion(page, cobro);
    const d = dialogo(page);
    await expect(d.getByRole('heading')).toHaveText('Cobrado con tarjeta');
    await expect(d).toContainText(`Ticket ${cobro.venta.numero} · Factura ${cobro.factura!.numero}`);
    const ticket = d.getByRole('button', { name: 'Ticket 80 mm' });
    const factura = d.getByRole('button', { name: 'Factura A4' });
    await expect(ticket).toHaveAttribute('aria-pressed', 'true');
    await expect(d.getByRole('article', { name: `Ticket ${cobro.venta.numero}` })).toContainText('Tarjeta');
    expect(Math.round((await d.boundingBox())!.width)).toBe(448);

    await factura.click();
    await expect(factura).toHaveAttribute('aria-pressed', 'true');
    const documento = d.getByRole('article', { name: `Factura ${cobro.factura!.numero}` });
    await expect(documento).toContainText('Reformas Vega SL');
    await expect(documento).toContainText(`Ticket: ${cobro.venta.numero}`);
    await expect(documento).toContainText('Forma de pago: tarjeta en el momento de la entrega');
    await expect.poll(async () => Math.round((await d.boundingBox())!.width)).toBe(768);
  });

  test('«Imprimir» manda la ventana a imprimir', async ({ page }) => {
    await page.evaluate(() => {
      const w = window as unknown as { impresiones: number };
      w.impresiones = 0;
      window.print = () => void w.impresiones++;
    });
    const cobro = await vender(page, [[PAN, 1]], { entregado: 1 });
    await abrirImpresion(page, cobro);
    await dialogo(page).getByRole('button', { name: 'Imprimir' }).click();
    expect(await page.evaluate(() => (window as unknown as { impresiones: number }).impresiones)).toBe(1);
  });
});

test.describe('en papel', () => {
  test.beforeEach(async ({ page }) => entrarEnElEjemplo(page));

  test('un ticket largo sale entero en una sola página de 72 mm, aunque el diálogo esté desplazado', async ({
    page,
  }) => {
    // Forty products, one line each.
    await page.evaluate(() => {
      const q = (window as unknown as { __quimbo: { hacer(n: string, a: object): unknown } }).__quimbo;
      for (let i = 1; i <= 40; i++) {
        const n = String(i).padStart(2, '0');
        q.hacer('guardarProducto', { producto: { id: '', codigo: `L${n}`, nombre: `Artículo ${n}`, precio: 1.25, iva: 21 } });
      }
    });
    const lineas = Array.from({ length: 40 }, (_, i) => [`L${String(i + 1).padStart(2, '0')}`, 1] as [string, number]);
    const cobro = await vender(page, lineas, { entregado: 50 });
    await abrirImpresion(page, cobro);
    // Scrolled to its foot, as a cashier would to reach the buttons.
    await dialogo(page).getByRole('button', { name: 'Nueva venta' }).scrollIntoViewIfNeeded();

    const pdf = await imprimirEnPdf(page, 'ticket-largo');
    expect(pdf.paginas).toBe(1);
    expect(Math.abs(pdf.ancho - 72)).toBeLessThan(0.5);
    expect(pdf.alto).toBeGreaterThan(200);
    for (const texto of ['ULTRAMARINOS LA ESQUINA', 'ARTÍCULO 01', 'ARTÍCULO 40', 'TOTAL', '50,00 €', 'Cambio', 'Gracias por su compra']) {
      expect(pdf.texto).toContain(texto);
    }
    // The sale's number closes the ticket, under the bars.
    expect(pdf.texto.trim().split('\n').at(-1)!.trim()).toBe(cobro.venta.numero);
    // Only the document: nothing of the dialog or of the window behind it.
    for (const fuera of ['Cambio: ', 'Nueva venta', 'Stock actualizado', 'Al imprimir', 'CAJA DE HOY', 'Vender']) {
      expect(pdf.texto).not.toContain(fuera);
    }
  });

  test('la factura sale en A4 con 14 mm de margen', async ({ page }) => {
    const cobro = await vender(page, [[PAN, 3], [VINO, 1]], { entregado: 10, clienteId: 'c2', conFactura: true });
    await abrirDialogo(page, { dialogo: 'factura', facturaId: cobro.factura!.id });
    await papelPuesto(page);
    await expect(dialogo(page).getByRole('heading', { name: `Factura ${cobro.factura!.numero}` })).toBeVisible();

    const pdf = await imprimirEnPdf(page, 'factura-a4');
    expect(pdf.paginas).toBe(1);
    expect(Math.abs(pdf.ancho - 210)).toBeLessThan(0.5);
    expect(Math.abs(pdf.alto - 297)).toBeLessThan(0.5);
    // The margin, then the document's own 32 px.
    expect(pdf.izquierda).toBeCloseTo(14 + (32 * 25.4) / 96, 0);
    for (const texto of ['Irene Valdés Ortuño', 'DATOS DEL CLIENTE', 'Base imponible', 'IVA 4 % sobre', 'IVA 21 % sobre', 'Total factura', 'serie A, numeración correlativa']) {
      expect(pdf.texto).toContain(texto);
    }
    for (const fuera of ['Imprimir en A4', 'CAJA DE HOY']) expect(pdf.texto).not.toContain(fuera);
  });

  test('con el diálogo cerrado se imprime la ventana tal cual', async ({ page }) => {
    const cobro = await vender(page, [[PAN, 1]], { entregado: 1 });
    await abrirImpresion(page, cobro);
    await dialogo(page).getByRole('button', { name: 'Cerrar' }).click();
    await expect(page.locator('style[data-papel]')).toHaveCount(0);
    await expect(page.locator('html')).not.toHaveAttribute('data-impresion');
    const pdf = await imprimirEnPdf(page, 'ventana');
    expect(pdf.texto).toContain('CAJA DE HOY');
    expect(pdf.texto).not.toContain(cobro.venta.numero);
  });
});

test('los nombres hostiles salen como texto y no se salen del ticket', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const marcado = '<img src=x onerror=alert(1)><b>negrita</b>';
  const largo = 'W'.repeat(10_000);
  const alReves = '\u202Eodnum aloh';
  await page.evaluate(
    ([marcado, largo, alReves]) => {
      const q = (window as unknown as { __quimbo: { hacer(n: string, a: object): unknown } }).__quimbo;
      q.hacer('guardarProducto', { producto: { id: '', codigo: 'H1', nombre: marcado, precio: 1, iva: 21 } });
      q.hacer('guardarProducto', { producto: { id: '', codigo: 'H2', nombre: largo, precio: 1, iva: 21 } });
      q.hacer('guardarProducto', { producto: { id: '', codigo: 'H3', nombre: alReves, precio: 1, iva: 21 } });
      q.hacer('guardarCliente', { cliente: { id: 'hostil', nombre: largo + alReves, nif: marcado } });
    },
    [marcado, largo, alReves],
  );
  const cobro = await vender(page, [['H1', 1], ['H2', 1], ['H3', 1]], { entregado: 3, clienteId: 'hostil', conFactura: true });
  await abrirImpresion(page, cobro);
  const d = dialogo(page);
  await expect(d.getByText('<IMG SRC=X ONERROR=ALERT(1)><B>NEGRITA</B>')).toBeVisible();
  await expect(d.locator('#zona-impresion img, #zona-impresion b')).toHaveCount(0);
  // The mark turns its own name around, not the "TOTAL" row after it.
  await expect(d.getByText('TOTAL', { exact: true })).toBeVisible();

  // As it prints: 72 mm, and nothing inside sticks out of it.
  await page.emulateMedia({ media: 'print' });
  const zona = await page.locator('#zona-impresion').evaluate((z) => ({
    ancho: z.getBoundingClientRect().width,
    sobra: z.scrollWidth - z.clientWidth,
  }));
  expect(zona.ancho).toBeCloseTo((72 * 96) / 25.4, 0);
  expect(zona.sobra).toBe(0);
  await page.emulateMedia({ media: null });
  const pdf = await imprimirEnPdf(page, 'ticket-hostil');
  expect(Math.abs(pdf.ancho - 72)).toBeLessThan(0.5);
  expect(pdf.paginas).toBe(1);
  expect(pdf.texto).toContain('<IMG SRC=X ONERROR=ALERT(1)>');

  // On the invoice the long name wraps inside the page.
  await d.getByRole('button', { name: 'Factura A4' }).click();
  await expect(d.getByRole('article', { name: `Factura ${cobro.factura!.numero}` })).toContainText('<b>negrita</b>');
  await page.emulateMedia({ media: 'print' });
  expect(await page.locator('#zona-impresion').evaluate((z) => z.scrollWidth - z.clientWidth)).toBe(0);
});
