// Goods receiving on the real build: a delivery of three products (one
// created on the spot, one by weight in thousandths), new prices typed and
// suggested, the notice, one receipt per press, stock and costs after a
// reload, numbers that cannot be read, and the phone's "Género" tab.
import type { Locator, Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, test, ver } from './ayuda';
import { revisarAccesibilidad } from './axe';

test.use({ bypassCSP: true });

const LECHE = '8410000010015';
const PLATANO = '8410000010060';
const AÑO = new Date().getFullYear();

async function escanear(page: Page, codigo: string) {
  const campo = page.getByRole('textbox', { name: 'Lector' });
  await campo.fill(codigo);
  await campo.press('Enter');
}

const filas = (page: Page) => page.locator('.entrada__tabla tbody tr');
const fila = (page: Page, nombre: string) => filas(page).filter({ hasText: nombre });
const aviso = (page: Page) => page.getByRole('status').filter({ hasText: 'Entrada ' });

interface Producto {
  stock: number;
  coste: number;
  precio: number;
}

async function irAEntrada(page: Page) {
  await page.getByRole('button', { name: 'Entrada de género', exact: true }).first().click();
  await expect(page.getByRole('heading', { name: 'Entrada de género', level: 1 })).toBeVisible();
}

test('un albarán de tres productos, uno nuevo y otro a peso, con precios nuevos; sigue tras recargar', async ({
  page,
}) => {
  await entrarEnElEjemplo(page);
  await irAEntrada(page);
  await expect(page.getByRole('textbox', { name: 'Lector' })).toBeFocused();
  await expect(page.getByLabel('Proveedor')).toHaveValue('p1');
  await expect(page.getByText('Aún no hay nada')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Registrar entrada' })).toBeDisabled();

  for (const codigo of [LECHE, LECHE, PLATANO, LECHE]) await escanear(page, codigo);
  await expect(filas(page)).toHaveCount(2); // one line per product
  await expect(page.getByRole('region', { name: 'Líneas del albarán · 2' })).toBeVisible();
  await expect(fila(page, 'Leche').getByLabel(/^Cantidad/)).toHaveValue('3');
  await fila(page, 'Plátano').getByLabel(/^Cantidad/).fill('1.255');
  await expect(fila(page, 'Leche')).toContainText(`${LECHE} · IVA 4 %`);
  await expect(fila(page, 'Leche').getByLabel(/^PVP nuevo/)).toHaveAttribute('placeholder', '1,15');

  // Not in the catalog: the product dialog, then the line with the form's cost.
  await escanear(page, '2000000000017');
  const alta = page.getByRole('dialog', { name: 'Producto nuevo' });
  await expect(alta.getByLabel('Código de barras')).toHaveValue('2000000000017');
  await alta.getByLabel('Nombre').fill('Pilas AA pack 4');
  await alta.getByLabel('Coste sin IVA').fill('2');
  await alta.getByLabel('PVP con IVA').fill('3.5');
  await alta.getByRole('button', { name: 'Crear producto' }).click();
  await expect(alta).toBeHidden();
  await expect(fila(page, 'Pilas')).toBeVisible();
  await expect(fila(page, 'Pilas').getByLabel(/^Cantidad/)).toHaveValue('1');
  await expect(fila(page, 'Pilas').getByLabel(/^Coste/)).toHaveValue('2,00');

  // The suggestion follows the cost typed; "sug." puts it in.
  await fila(page, 'Leche').getByLabel(/^Coste/).fill('0.8');
  const sugerido = fila(page, 'Leche').getByRole('button', { name: /^sug\./ });
  await expect(sugerido).toHaveText('sug. 1,10 €'); // cost 0,80, VAT 4 %, the shop's margin
  await sugerido.click();
  await expect(fila(page, 'Leche').getByLabel(/^PVP nuevo/)).toHaveValue('1,10');
  await fila(page, 'Plátano').getByLabel(/^PVP nuevo/).fill('2.5');
  await expect(page.getByText('3 referencias · 5,255 unidades')).toBeVisible();
  await revisarAccesibilidad(page, 'entrada');

  const total = (await page.locator('.entrada__total-valor').textContent())!;
  await page.getByRole('button', { name: 'Registrar entrada' }).dblclick();
  await expect(aviso(page)).toHaveText(
    `Entrada E/${AÑO}/0001 registrada: 3 referencias, ${total}. Stock actualizado.`,
  );
  await expect(filas(page)).toHaveCount(0);
  const historia = page.getByRole('region', { name: 'Últimas entradas' }).getByRole('listitem');
  await expect(historia).toHaveCount(1); // the second press stored nothing
  await expect(historia).toContainText(`E/${AÑO}/0001`);
  await expect(historia).toContainText('albarán sin número');
  await expect(historia).toContainText('Distribuciones Guadiana SL');
  await expect(page.getByRole('alert')).toHaveCount(0);

  await page.reload();
  await expect(page.getByRole('textbox', { name: 'Lector' })).toBeVisible();
  const leche = await ver<Producto>(page, 'porCodigo', { codigo: LECHE });
  expect(leche).toMatchObject({ stock: 51, coste: 0.8, precio: 1.1 });
  const platano = await ver<Producto>(page, 'porCodigo', { codigo: PLATANO });
  expect(platano).toMatchObject({ stock: 23.26, coste: 1.2, precio: 2.5 });
  const pilas = await ver<Producto>(page, 'porCodigo', { codigo: '2000000000017' });
  expect(pilas).toMatchObject({ stock: 1, coste: 2, precio: 3.5 });
});

test('lo que no se puede leer no llega al albarán guardado, y lo vaciado cuenta como 0', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await irAEntrada(page);
  await escanear(page, LECHE);
  const cantidad = fila(page, 'Leche').getByLabel(/^Cantidad/);
  const coste = fila(page, 'Leche').getByLabel(/^Coste/);
  const pvp = fila(page, 'Leche').getByLabel(/^PVP nuevo/);
  const registrar = page.getByRole('button', { name: 'Registrar entrada' });
  await page.getByLabel('Nº de albarán').fill('  ALB-7  ');
  // Beyond what the till stores, or no number: said at once, and
  // registering waits until it is put right.
  const casos: [Locator, string, string][] = [
    [cantidad, '2.000.000.000', 'Cantidad de «Leche entera 1 L»: ese número no cabe en la caja; como mucho 1.000.000.000.'],
    [coste, '-', 'Coste por unidad de «Leche entera 1 L»: «-» no es un número; escribe, por ejemplo, 1,5.'],
    [pvp, '1e999', 'PVP nuevo de «Leche entera 1 L»: «1e999» no es un número; escribe, por ejemplo, 1,5.'],
  ];
  for (const [campo, texto, mensaje] of casos) {
    await campo.fill('');
    await campo.pressSequentially(texto);
    await expect(page.getByRole('alert'), texto).toHaveText(mensaje);
    await registrar.click();
    await expect(page.getByRole('alert'), texto).toHaveText(mensaje);
    await campo.fill('');
  }
  expect(await ver<Producto>(page, 'porCodigo', { codigo: LECHE })).toMatchObject({ stock: 48 });
  await expect(page.getByRole('region', { name: 'Últimas entradas' }).getByRole('listitem')).toHaveCount(0);
  await expect(page.getByText('1 referencias · 0 unidades')).toBeVisible();
  await registrar.click();
  await expect(aviso(page)).toContainText('registrada: 1 referencias, 0,00 €');
  const leche = await ver<Producto>(page, 'porCodigo', { codigo: LECHE });
  expect(leche).toMatchObject({ stock: 48, coste: 0, precio: 1.15 });
  const historia = page.getByRole('region', { name: 'Últimas entradas' });
  await expect(historia).toContainText('albarán ALB-7 ·');
});

test('en el móvil, «Género» es la misma pantalla y se usa a 390 px', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await entrarEnElEjemplo(page);
  await page.getByRole('navigation', { name: 'Secciones del móvil' }).getByRole('button', { name: 'Género' }).click();
  await expect(page.getByRole('heading', { name: 'Entrada de género', level: 1 })).toBeVisible();
  await escanear(page, LECHE);
  await expect(filas(page)).toHaveCount(1);
  // The lines scroll sideways in their panel; the page does not.
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
  await fila(page, 'Leche').getByLabel(/^Cantidad/).fill('12');
  await page.getByRole('button', { name: 'Registrar entrada' }).click();
  await expect(aviso(page)).toContainText(`Entrada E/${AÑO}/0001 registrada: 1 referencias`);
  await revisarAccesibilidad(page, 'entrada-390');
});
