// Returns at the counter, in the real build: a sale found by its number
// typed in "Devolución" and by its ticket's QR through the fake camera, one
// line taken back, the credit note printed on the 72 mm roll with its own
// QR, the stock back, the day's till net of the refund, and all of it still
// there after a reload.
import type { Browser, Page } from '@playwright/test';
import { rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { entrarEnElEjemplo, expect, test, vender, ver } from './ayuda';
import { chromiumConCamara, videoDeCamara } from './camaraFalsa';
import { direccion, fechaDe, medidaValida, qrImpreso } from './papel';

const LECHE = '8410000010015';
const PAN = '8410000010039';

const existencias = async (page: Page, codigo: string) => (await ver<{ stock: number }>(page, 'porCodigo', { codigo })).stock;

/** In the return dialog: one unit of its first line back, in cash. */
async function devolverUnaLeche(page: Page, numero: string) {
  const d = page.getByRole('dialog', { name: `Devolución del ticket ${numero}` });
  await expect(d).toBeVisible();
  await expect(d.getByText('2 ud × 1,15 €')).toBeVisible();
  // The focus waits in the first line's field.
  await expect(d.getByRole('textbox', { name: 'A devolver (ud)' }).first()).toBeFocused();
  await page.keyboard.type('1');
  await expect(d.getByText('-1,15 €').first()).toBeVisible();
  await d.getByRole('button', { name: 'Efectivo' }).click();
  await d.getByRole('button', { name: 'Devolver e imprimir el abono' }).click();
  const impresion = page.getByRole('dialog', { name: 'Devolver 1,15 € en efectivo' });
  await expect(impresion).toBeVisible();
  return impresion;
}

test('devolver una línea tecleando el número del ticket: el abono, el stock y la caja de hoy, también tras recargar', async ({
  page,
}) => {
  await entrarEnElEjemplo(page);
  const cobro = await vender(page, [[LECHE, 2], [PAN, 1]], { entregado: 5 });
  const leche = await existencias(page, LECHE);
  const esperado = async () => (await ver<{ esperado: number }>(page, 'vistaCaja', { contado: '' })).esperado;
  const antes = await esperado();

  await page.getByRole('button', { name: 'Devolución' }).click();
  const buscar = page.getByRole('dialog', { name: 'Devolución' });
  // A number that is not there says so; the short form finds this year's ticket.
  await buscar.getByRole('textbox', { name: 'Número del ticket' }).fill('9999');
  await buscar.getByRole('button', { name: 'Buscar el ticket' }).click();
  await expect(buscar.getByRole('alert')).toContainText('No hay ningún ticket');
  await buscar.getByRole('textbox', { name: 'Número del ticket' }).fill(String(Number(cobro.venta.numero.split('/')[2])));
  await buscar.getByRole('button', { name: 'Buscar el ticket' }).click();

  const impresion = await devolverUnaLeche(page, cobro.venta.numero);
  const abono = impresion.getByRole('article', { name: /^Abono / });
  await expect(abono).toContainText('Factura rectificativa simplificada');
  await expect(abono).toContainText(`Rectifica el ticket ${cobro.venta.numero}`);
  await expect(abono).toContainText('Devuelto en efectivo');
  expect(await existencias(page, LECHE)).toBe(leche + 1);
  expect(Math.round((antes - (await esperado())) * 100)).toBe(115);
  await impresion.getByRole('button', { name: 'Nueva venta' }).click();

  // The same ticket again: only what is left can go back.
  await page.getByRole('button', { name: 'Devolución' }).click();
  await page.getByRole('textbox', { name: 'Número del ticket' }).fill(cobro.venta.numero);
  await page.getByRole('button', { name: 'Buscar el ticket' }).click();
  const otra = page.getByRole('dialog', { name: `Devolución del ticket ${cobro.venta.numero}` });
  await expect(otra.getByText('1 ud devuelta antes')).toBeVisible();
  await otra.getByRole('textbox', { name: 'A devolver (ud)' }).first().fill('2');
  await expect(otra.getByText('De «Leche entera 1 L» quedan por devolver 1 ud.').first()).toBeVisible();
  await otra.getByRole('button', { name: 'Cerrar' }).click();

  for (const fase of ['antes', 'después de recargar']) {
    if (fase !== 'antes') await page.reload();
    await page.getByRole('button', { name: 'Caja de hoy' }).first().click();
    const lista = page.getByRole('list', { name: 'Devoluciones de hoy' });
    await expect(lista, fase).toContainText(`del ticket ${cobro.venta.numero}`);
    await expect(lista, fase).toContainText('-1,15 €');
    expect(await existencias(page, LECHE), fase).toBe(leche + 1);
  }
  // Its reprint from the day's till.
  await page.getByRole('button', { name: 'Reimprimir el abono' }).click();
  await expect(page.getByRole('dialog', { name: 'Devolver 1,15 € en efectivo' })).toBeVisible();
});

test('«Devolución» encuentra la venta también por el día o por el importe', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const cobro = await vender(page, [[LECHE, 2]], { entregado: 5 });
  await page.getByRole('button', { name: 'Devolución' }).click();
  const buscar = page.getByRole('dialog', { name: 'Devolución' });
  const campo = buscar.getByRole('textbox', { name: 'Número del ticket' });
  const lista = buscar.getByRole('list', { name: 'Ventas encontradas' });
  // Today's date as the page writes it, day and month.
  const hoy = await page.evaluate(() => {
    const d = new Date();
    return `${d.getDate()}/${d.getMonth() + 1}`;
  });
  await campo.fill(hoy);
  await expect(lista).toContainText(cobro.venta.numero);
  await expect(lista.getByRole('button')).toHaveCount(6);  // the five samples and this one
  await campo.fill('2,30 €');
  await expect(lista.getByRole('button')).toHaveCount(1);
  await lista.getByRole('button', { name: new RegExp(cobro.venta.numero) }).click();
  await expect(page.getByRole('dialog', { name: `Devolución del ticket ${cobro.venta.numero}` })).toBeVisible();
});

test('el abono sale en el rollo de 72 mm con su propio QR tributario', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const cobro = await vender(page, [[LECHE, 2]], { entregado: 5 });
  const campo = page.getByRole('textbox', { name: 'Lector' });
  // The ticket's number typed in full at the code entry shows the sale.
  await campo.fill(cobro.venta.numero);
  await campo.press('Enter');
  const venta = page.getByRole('dialog', { name: /^Cambio/ });
  await venta.getByRole('button', { name: 'Devolver…' }).click();
  const impresion = await devolverUnaLeche(page, cobro.venta.numero);
  const numero = (await impresion.getByRole('article').getAttribute('aria-label'))!.replace('Abono ', '');
  expect(numero).toMatch(/^R\/\d{4}\/0001$/);
  const qr = await qrImpreso(page, 'abono');
  expect(qr.leidos).toEqual([direccion(numero, await fechaDe(page, cobro), '-1.15')]);
  medidaValida(qr);
});

test.describe('con la cámara', () => {
  let navegador: Browser | undefined;
  let video: string | undefined;
  test.afterEach(async () => {
    await navegador?.close();
    if (video) rmSync(video, { force: true });
    navegador = video = undefined;
  });

  test('el QR del ticket leído por la cámara lleva a su venta, y de ahí a la devolución', async ({
    baseURL,
    erroresDePagina,
  }) => {
    const nombre = `qr-devolucion-${process.pid}-${test.info().workerIndex}`;
    video = resolve(import.meta.dirname, '../../build/camaras', `${nombre}.y4m`);
    navegador = await chromiumConCamara(video);
    const page = await navegador.newPage({ baseURL, locale: 'es-ES', timezoneId: 'Europe/Madrid' });
    page.on('pageerror', (e) => erroresDePagina.push(e.message));
    await entrarEnElEjemplo(page);
    const cobro = await vender(page, [[LECHE, 2]], { entregado: 5 });
    videoDeCamara(nombre, [{ tipo: 'qr', datos: direccion(cobro.venta.numero, await fechaDe(page, cobro), '2.30') }]);
    const leche = await existencias(page, LECHE);

    await page.getByRole('button', { name: 'Cámara' }).click();
    const venta = page.getByRole('dialog', { name: /^Cambio/ });
    await expect(venta).toContainText(`Ticket ${cobro.venta.numero}`, { timeout: 15_000 });
    await venta.getByRole('button', { name: 'Devolver…' }).click();
    await devolverUnaLeche(page, cobro.venta.numero);
    expect(await existencias(page, LECHE)).toBe(leche + 1);
  });
});
