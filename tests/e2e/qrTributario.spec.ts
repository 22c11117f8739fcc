// The tax QR on paper and back at the counter, in the real build: the
// ticket (72 mm roll) and the invoice (A4) printed to PDF, the QR of each
// read back from the printed page by zbar and measured on it, and the
// ticket's QR scanned into the code entry, which shows that sale's print
// dialog again. The pages and the dialog are left as PNGs in artifacts/qr/.
import type { Browser, Page } from '@playwright/test';
import { mkdirSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { abrirDialogo, entrarEnElEjemplo, expect, test, vender, ver } from './ayuda';
import { chromiumConCamara, videoDeCamara } from './camaraFalsa';
import { artefactos, direccion, fechaDe, medidaValida, qrImpreso } from './papel';

const PAN = '8410000010039';

const dialogo = (page: Page) => page.getByRole('dialog');

test('el ticket y la factura salen con su QR tributario arriba, legible y de 30 a 40 mm', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const cobro = await vender(page, [[PAN, 2]], { entregado: 1.9, clienteId: 'c1', conFactura: true });
  const fecha = await fechaDe(page, cobro);
  await abrirDialogo(page, { dialogo: 'impresion', ventaId: cobro.venta.id });
  const d = dialogo(page);
  const documento = d.getByRole('article', { name: `Ticket ${cobro.venta.numero}` });
  // At the top, before the shop's name.
  await expect(documento).toContainText(/^QR tributario:VERI\*FACTU/);
  await expect(documento.getByRole('img', { name: 'Código QR tributario' })).toBeVisible();

  const ticket = await qrImpreso(page, 'ticket');
  expect(ticket.leidos).toEqual([direccion(cobro.venta.numero, fecha, '1.90')]);
  medidaValida(ticket);

  await d.getByRole('button', { name: 'Factura A4' }).click();
  await expect(d.getByRole('article', { name: `Factura ${cobro.factura!.numero}` })).toContainText(
    /^QR tributario:VERI\*FACTU/,
  );
  const factura = await qrImpreso(page, 'factura');
  expect(factura.leidos).toEqual([direccion(cobro.factura!.numero, fecha, '1.90')]);
  medidaValida(factura);
});

test('las ventas de la muestra no tienen registro y su ticket no lleva QR', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const [ejemplo] = await ver<{ id: string }[]>(page, 'ventasPorFacturar');
  await abrirDialogo(page, { dialogo: 'impresion', ventaId: ejemplo.id });
  await expect(dialogo(page).getByRole('article')).toContainText('ULTRAMARINOS LA ESQUINA');
  await expect(dialogo(page).getByText('QR tributario:')).toHaveCount(0);
});

test.describe('el QR de un ticket leído en el mostrador', () => {
  test.use({ bypassCSP: true });

  /** The scanner: the QR's text typed into the code entry field and Enter. */
  async function escanear(page: Page, texto: string) {
    const campo = page.getByRole('textbox', { name: 'Lector' });
    await campo.fill(texto);
    await campo.press('Enter');
  }
  const rechazo = (page: Page) => page.getByRole('alert').filter({ hasText: 'código QR' });
  const sinCatalogo = (page: Page) => page.getByText('no está en el catálogo');
  const ticketVacio = (page: Page) => page.getByText('Ticket vacío');

  test('abre el diálogo de impresión de su venta; el de otra tienda o cualquier otra dirección, un aviso', async ({
    page,
  }) => {
    await entrarEnElEjemplo(page);
    const conFactura = await vender(page, [[PAN, 2]], { entregado: 1.9, clienteId: 'c1', conFactura: true });
    const sinFactura = await vender(page, [[PAN, 1]], { entregado: 1 });
    const fecha = await fechaDe(page, sinFactura);

    const propios = [
      { qr: direccion(sinFactura.venta.numero, fecha, '0.95'), subtitulo: `Ticket ${sinFactura.venta.numero}` },
      {
        qr: direccion(conFactura.factura!.numero, fecha, '1.90'),
        subtitulo: `Ticket ${conFactura.venta.numero} · Factura ${conFactura.factura!.numero}`,
      },
    ];
    for (const { qr, subtitulo } of propios) {
      await escanear(page, qr);
      const d = dialogo(page);
      await expect(d).toContainText(subtitulo);
      await expect(d.getByRole('img', { name: 'Código QR tributario' })).toBeVisible();
      await d.getByRole('button', { name: 'Nueva venta' }).click();
      await expect(d).toHaveCount(0);
      await expect(ticketVacio(page)).toBeVisible();
      await expect(rechazo(page)).toHaveCount(0);
    }

    const ajenos = [
      {
        qr: direccion(sinFactura.venta.numero, fecha, '0.95', 'B12345674'),
        aviso: 'Este código QR es de un ticket de otra tienda.',
      },
      { qr: direccion('T/2020/0001', fecha, '0.95'), aviso: 'Este código QR no es de un ticket de esta caja.' },
      { qr: 'https://www.example.com/oferta?id=7', aviso: 'Este código QR no es de un ticket de esta caja.' },
    ];
    for (const { qr, aviso } of ajenos) {
      await escanear(page, qr);
      await expect(rechazo(page)).toHaveText(aviso);
      await expect(dialogo(page)).toHaveCount(0);
      await expect(sinCatalogo(page)).toHaveCount(0);
      await expect(ticketVacio(page)).toBeVisible();
    }
  });

  test('el diálogo que abre, en escritorio y en el móvil', async ({ page }) => {
    await entrarEnElEjemplo(page);
    const cobro = await vender(page, [[PAN, 1]], { entregado: 1 });
    const qr = direccion(cobro.venta.numero, await fechaDe(page, cobro), '0.95');
    await escanear(page, qr);
    await expect(dialogo(page)).toContainText(`Ticket ${cobro.venta.numero}`);
    mkdirSync(artefactos, { recursive: true });
    await page.screenshot({ path: resolve(artefactos, 'dialogo-escritorio.png') });

    await dialogo(page).getByRole('button', { name: 'Nueva venta' }).click();
    await page.setViewportSize({ width: 390, height: 844 });
    const pestanas = page.getByRole('navigation', { name: 'Secciones del móvil' });
    await pestanas.getByRole('button', { name: 'Vender' }).click();
    await escanear(page, qr);
    await expect(dialogo(page)).toContainText(`Ticket ${cobro.venta.numero}`);
    await expect(dialogo(page).getByRole('img', { name: 'Código QR tributario' })).toBeInViewport({ ratio: 1 });
    await page.screenshot({ path: resolve(artefactos, 'dialogo-movil.png') });
  });
});

test.describe('con la cámara', () => {
  let navegador: Browser | undefined;
  let video: string | undefined;
  test.afterEach(async () => {
    await navegador?.close();
    if (video) rmSync(video, { force: true });
    navegador = video = undefined;
  });

  test('el QR de un ticket leído por la cámara abre el diálogo de impresión de su venta', async ({
    baseURL,
    erroresDePagina,
  }) => {
    // The camera plays a file read when it starts: made once the sale
    // exists, so that the picture holds that sale's QR.
    const nombre = `qr-ticket-${process.pid}-${test.info().workerIndex}`;
    video = resolve(import.meta.dirname, '../../build/camaras', `${nombre}.y4m`);
    navegador = await chromiumConCamara(video);
    const page = await navegador.newPage({ baseURL, locale: 'es-ES', timezoneId: 'Europe/Madrid' });
    page.on('pageerror', (e) => erroresDePagina.push(e.message));
    await entrarEnElEjemplo(page);
    const cobro = await vender(page, [[PAN, 1]], { entregado: 1 });
    videoDeCamara(nombre, [{ tipo: 'qr', datos: direccion(cobro.venta.numero, await fechaDe(page, cobro), '0.95') }]);

    await page.getByRole('button', { name: 'Cámara' }).click();
    const d = page.getByRole('dialog', { name: /^Cambio/ });
    await expect(d).toContainText(`Ticket ${cobro.venta.numero}`, { timeout: 15_000 });
    await expect(page.getByRole('dialog', { name: 'Escanear producto' })).toHaveCount(0);
    await expect(page.getByText('Ticket vacío')).toBeVisible();
  });
});
