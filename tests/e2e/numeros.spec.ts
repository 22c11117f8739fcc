// Numbers as a Spanish keyboard types them, through the real screens: a
// decimal comma, a comma after thousands points, and text that is no
// number, in each kind of field where a number is typed. Each case checks
// what the store keeps and what the screen shows.
import type { Locator, Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, test, ver } from './ayuda';

test.use({ bypassCSP: true });

const LECHE = '8410000010015';
const PAN = '8410000010039';
const PLATANO = '8410000010060';
const NO_ES = (campo: string) => `${campo}: «1,2,3» no es un número; escribe, por ejemplo, 1,5.`;

interface Producto {
  id: string;
  precio: number;
  coste: number;
  stock: number;
}
interface Venta {
  numero: string;
  pago: string;
  entregado: number;
  cambio: number;
}
const producto = (page: Page, codigo: string) => ver<Producto>(page, 'porCodigo', { codigo });
const lateral = (page: Page) => page.getByRole('complementary');

async function ir(page: Page, seccion: string | RegExp, titulo: string) {
  await lateral(page).getByRole('button', { name: seccion }).first().click();
  await expect(page.getByRole('heading', { name: titulo, level: 1 })).toBeVisible();
}

async function escanear(page: Page, codigo: string) {
  const campo = page.getByRole('textbox', { name: 'Lector' });
  await campo.fill(codigo);
  await campo.press('Enter');
}

/** Every number field is a text input asking for a decimal keyboard. */
async function esCampoDeTexto(campo: Locator) {
  await expect(campo).toHaveAttribute('type', 'text');
  await expect(campo).toHaveAttribute('inputmode', 'decimal');
}

test('la cantidad de una línea del ticket', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await escanear(page, PLATANO);
  const linea = page.getByRole('list', { name: 'Líneas del ticket' }).getByRole('listitem');
  const campo = linea.getByRole('textbox', { name: 'Cantidad de Plátano de Canarias' });
  await esCampoDeTexto(campo);
  const cantidad = async () =>
    (await ver<{ cantidad: number }[]>(page, 'carrito', { caja: 'mostrador' }))[0].cantidad;
  const casos: [string, number, string, string][] = [
    ['1,5', 1.5, '1,5', '1,5 kg × 1,95 € · IVA 4 %'],
    ['5,50', 5.5, '5,5', '5,5 kg × 1,95 €'],
    ['1.234,50', 1234.5, '1234,5', '1234,5 kg × 1,95 €'],
  ];
  for (const [texto, guardada, enElCampo, detalle] of casos) {
    await campo.fill(texto);
    await expect(linea, texto).toContainText(detalle);
    expect(await cantidad(), texto).toBe(guardada);
    await campo.blur();
    await expect(campo, texto).toHaveValue(enElCampo);
  }
  await campo.fill('1,2,3');
  await expect(page.getByRole('alert')).toHaveText(NO_ES('Cantidad de «Plátano de Canarias»'));
  await expect(campo).toHaveAttribute('aria-invalid', 'true');
  expect(await cantidad()).toBe(1234.5);
  await campo.blur();
  await expect(campo).toHaveValue('1234,5');
});

test('la entrega del cobro, hasta el ticket guardado', async ({ page }) => {
  await entrarEnElEjemplo(page);
  for (let i = 0; i < 4; i++) await escanear(page, PAN); // 3,80 €
  await page.getByRole('region', { name: /^Ticket en curso/ }).getByRole('button', { name: 'Cobrar' }).click();
  const cobro = page.getByRole('dialog', { name: 'Cobrar' });
  const entrega = cobro.getByLabel('Entrega');
  const cambio = cobro.locator('.visor').filter({ hasText: 'Cambio' });
  const confirmar = cobro.getByRole('button', { name: 'Cobrar e imprimir' });
  await esCampoDeTexto(entrega);
  await expect(entrega).toHaveValue('3,80'); // the total, as it is typed
  await cobro.getByRole('button', { name: '10 €' }).click();
  await expect(entrega).toHaveValue('10,00');

  const casos: [string, string, string | null][] = [
    ['1,5', '0,00 €', 'Lo entregado no llega al total.'],
    ['1.234,50', '1230,70 €', null],
    ['1,2,3', '0,00 €', NO_ES('Entrega')],
    ['5,50', '1,70 €', null],
  ];
  for (const [texto, elCambio, mensaje] of casos) {
    await entrega.fill(texto);
    await expect(cambio, texto).toContainText(elCambio);
    if (mensaje) {
      await confirmar.click();
      await expect(cobro.getByRole('alert'), texto).toHaveText(mensaje);
    }
  }
  await confirmar.click();
  const impresion = page.getByRole('dialog', { name: 'Cambio: 1,70 €' });
  await expect(impresion.getByRole('article')).toContainText('5,50 €');
  const numero = (await impresion.getByText(/Ticket T\/\d{4}\/\d{4}/).first().textContent())!.match(/T\/\d{4}\/\d{4}/)![0];
  const ventas = await page.evaluate(() => {
    const t = (window as unknown as { __quimbo: { copiaDeSeguridad(): { datos: Uint8Array } } }).__quimbo;
    return JSON.parse(new TextDecoder().decode(t.copiaDeSeguridad().datos)).contenido.ventas as Venta[];
  });
  expect(ventas.find((v) => v.numero === numero)).toMatchObject({ pago: 'efectivo', entregado: 5.5, cambio: 1.7 });
});

test('lo contado a mano al cerrar la caja', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await ir(page, 'Caja del día', 'Caja de hoy');
  const contado = page.getByRole('textbox', { name: 'Contado a mano' });
  const descuadre = page.getByRole('group', { name: 'Descuadre' });
  await esCampoDeTexto(contado);
  // 20,25 € of cash sold today.
  const casos: [string, string][] = [
    ['1,5', '-18,75 €'],
    ['1.234,50', '+1214,25 €'],
    ['5,50', '-14,75 €'],
  ];
  for (const [texto, diferencia] of casos) {
    await contado.fill(texto);
    await expect(descuadre, texto).toHaveText(`Descuadre${diferencia}`);
  }
  await contado.fill('1,2,3');
  await expect(descuadre).toHaveCount(0);
  await page.getByRole('button', { name: 'Cerrar caja' }).click();
  await expect(page.getByRole('alert').filter({ hasText: 'Contado a mano' })).toHaveText(NO_ES('Contado a mano'));
  await contado.fill('5,50');
  await page.getByRole('button', { name: 'Cerrar caja' }).click();
  await expect(page.getByRole('status').filter({ hasText: /\S/ })).toHaveText(
    'Caja cerrada con un descuadre de -14,75 €.',
  );
  await expect(page.getByRole('list', { name: 'Últimos cierres' })).toContainText('contado 5,50 €');
});

test('el precio y las existencias de un producto', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await ir(page, /^Productos( |$)/, 'Productos');
  const editar = async () => {
    await page.getByRole('button', { name: 'Editar Leche entera 1 L' }).click();
    return page.getByRole('dialog', { name: 'Editar producto' });
  };
  let dialogo = await editar();
  for (const etiqueta of ['Coste sin IVA', 'PVP con IVA', 'Existencias', 'Avisar por debajo de']) {
    await esCampoDeTexto(dialogo.getByLabel(etiqueta, { exact: true }));
  }
  const casos: [string, string, number, number][] = [
    ['1,5', '5,50', 1.5, 5.5],
    ['1.234,50', '1,5', 1234.5, 1.5],
  ];
  for (const [precio, existencias, guardado, stock] of casos) {
    await dialogo.getByLabel('PVP con IVA', { exact: true }).fill(precio);
    await dialogo.getByLabel('Existencias', { exact: true }).fill(existencias);
    await dialogo.getByRole('button', { name: 'Guardar cambios' }).click();
    await expect(dialogo).toBeHidden();
    expect(await producto(page, LECHE), precio).toMatchObject({ precio: guardado, stock });
    dialogo = await editar();
    await expect(dialogo.getByLabel('PVP con IVA', { exact: true })).toHaveValue(
      guardado === 1.5 ? '1,50' : '1234,50',
    );
  }
  const fila = page.locator('tbody tr').filter({ hasText: 'Leche entera 1 L' });
  await expect(fila).toContainText('1234,50 €');
  await expect(fila).toContainText('1,5 ud');
  await expect(dialogo.getByLabel('Existencias', { exact: true })).toHaveValue('1,5');

  for (const etiqueta of ['PVP con IVA', 'Existencias']) {
    const campo = dialogo.getByLabel(etiqueta, { exact: true });
    const antes = await campo.inputValue();
    await campo.fill('1,2,3');
    await dialogo.getByRole('button', { name: 'Guardar cambios' }).click();
    await expect(dialogo.getByRole('alert'), etiqueta).toHaveText(NO_ES(etiqueta));
    await campo.fill(antes);
  }
  expect(await producto(page, LECHE)).toMatchObject({ precio: 1234.5, stock: 1.5 });
});

test('una línea de la entrada de género', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await ir(page, 'Entrada de género', 'Entrada de género');
  await escanear(page, LECHE);
  const fila = page.locator('.entrada__tabla tbody tr').filter({ hasText: 'Leche' });
  const cantidad = fila.getByLabel(/^Cantidad/);
  const coste = fila.getByLabel(/^Coste/);
  const pvp = fila.getByLabel(/^PVP nuevo/);
  for (const campo of [cantidad, coste, pvp]) await esCampoDeTexto(campo);
  await expect(pvp).toHaveAttribute('placeholder', '1,15');

  await cantidad.fill('1,5');
  await coste.fill('5,50');
  await pvp.fill('1.234,50');
  await expect(page.getByText('1 referencias · 1,5 unidades')).toBeVisible();
  await expect(fila.locator('.entrada__importe')).toHaveText('8,58 €'); // 1,5 × 5,50 with 4 %
  await coste.blur();
  await expect(coste).toHaveValue('5,50');

  await cantidad.fill('1,2,3');
  await expect(page.getByRole('alert')).toHaveText(NO_ES('Cantidad de «Leche entera 1 L»'));
  await page.getByRole('button', { name: 'Registrar entrada' }).click();
  await expect(page.getByRole('alert')).toHaveText(NO_ES('Cantidad de «Leche entera 1 L»'));
  expect((await producto(page, LECHE)).stock).toBe(48);
  // What could not be read stays in view, marked, while the line keeps 1,5.
  await expect(cantidad).toHaveValue('1,2,3');
  await expect(cantidad).toHaveAttribute('aria-invalid', 'true');
  await expect(page.getByText('1 referencias · 1,5 unidades')).toBeVisible();

  await cantidad.fill('1,5');
  await page.getByRole('button', { name: 'Registrar entrada' }).click();
  await expect(page.getByRole('status').filter({ hasText: 'Entrada ' })).toContainText('registrada: 1 referencias');
  expect(await producto(page, LECHE)).toMatchObject({ stock: 49.5, coste: 5.5, precio: 1234.5 });
});

test.describe('en el móvil', () => {
  test.use({ viewport: { width: 390, height: 844 } });

  test('lo contado en el recuento', async ({ page }) => {
    await entrarEnElEjemplo(page);
    await page.getByRole('navigation', { name: 'Secciones del móvil' }).getByRole('button', { name: 'Recuento' }).click();
    await escanear(page, LECHE);
    const fila = page.getByRole('list', { name: 'Productos' }).getByRole('listitem').filter({ hasText: 'Leche' });
    const contado = page.getByRole('textbox', { name: 'Contado de Leche entera 1 L' });
    await esCampoDeTexto(contado);
    const casos: [string, string][] = [
      ['1,5', '-46,5'],
      ['1.234,50', '+1186,5'],
      ['5,50', '-42,5'],
    ];
    for (const [texto, diferencia] of casos) {
      await contado.fill(texto);
      await expect(fila.locator('.insignia'), texto).toHaveText(diferencia);
    }
    await contado.fill('1,2,3');
    await expect(fila.locator('.insignia')).toHaveCount(0);
    await fila.getByRole('button', { name: 'Ajustar' }).click();
    await expect(page.getByRole('alert')).toHaveText(NO_ES('Contado de «Leche entera 1 L»'));
    expect((await producto(page, LECHE)).stock).toBe(48);

    await contado.fill('5,50');
    await fila.getByRole('button', { name: 'Ajustar' }).click();
    await expect(page.getByRole('status').filter({ hasText: /\S/ })).toHaveText(
      'Leche entera 1 L: existencias ajustadas a 5,5.',
    );
    expect((await producto(page, LECHE)).stock).toBe(5.5);
  });
});

test('el margen de los ajustes', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await lateral(page).getByRole('button', { name: 'Ajustes' }).click();
  const margen = page.getByLabel('Margen habitual (%)');
  await esCampoDeTexto(margen);
  const guardar = page.getByRole('button', { name: 'Guardar', exact: true });
  const guardado = async () => (await ver<{ tienda: { margen: number } }>(page, 'estado')).tienda.margen;
  for (const [texto, numero] of [
    ['1,5', 1.5],
    ['5,50', 5.5],
    ['1.234,50', 1234.5],
  ] as const) {
    await margen.fill(texto);
    await guardar.click();
    await expect.poll(guardado, texto).toBe(numero);
  }
  await margen.fill('1,2,3');
  await guardar.click();
  await expect(page.getByRole('alert')).toHaveText(NO_ES('Margen habitual'));
  expect(await guardado()).toBe(1234.5);

  await page.reload();
  await lateral(page).getByRole('button', { name: 'Ajustes' }).click();
  await expect(page.getByLabel('Margen habitual (%)')).toHaveValue('1234,5');
});
