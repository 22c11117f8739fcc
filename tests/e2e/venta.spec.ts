// Selling at the counter on the real build: codes from the scanner, a tile,
// a code created on the spot, cash and card, an invoice, the print dialog,
// and everything still there after a reload. Then the checkout's rules,
// quantities typed into a line, and one sale per confirmation.
import type { Locator, Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, hacer, oirTonos, test, vender, ver } from './ayuda';
import { revisarAccesibilidad } from './axe';

test.use({ bypassCSP: true });

const PAN = '8410000010039';
const LECHE = '8410000010015';
const PLATANO = '8410000010060';
const DETERGENTE = '8410000010169';
const AÑO = new Date().getFullYear();

/** The scanner: a code typed into the code entry field and Enter. */
async function escanear(page: Page, codigo: string) {
  const campo = page.getByRole('textbox', { name: 'Lector' });
  await campo.fill(codigo);
  await campo.press('Enter');
}

const ticket = (page: Page) => page.getByRole('region', { name: /^Ticket en curso/ });
const lineas = (page: Page) => page.getByRole('list', { name: 'Líneas del ticket' }).getByRole('listitem');
const linea = (page: Page, nombre: string) => lineas(page).filter({ hasText: nombre });
const avisoCodigo = (page: Page) => page.getByRole('status').filter({ hasText: 'no está en el catálogo' });

async function existencias(page: Page, codigo: string): Promise<number> {
  return (await ver<{ stock: number }>(page, 'porCodigo', { codigo })).stock;
}

async function abrirCobro(page: Page): Promise<Locator> {
  await ticket(page).getByRole('button', { name: 'Cobrar' }).click();
  const d = page.getByRole('dialog', { name: 'Cobrar' });
  await expect(d).toBeVisible();
  return d;
}

test('de la pistola al ticket impreso, con factura, y todo sigue tras recargar', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await expect(page.getByRole('textbox', { name: 'Lector' })).toBeFocused();
  // A product with no stock left still sells from its tile.
  const detergente = await ver<object>(page, 'porCodigo', { codigo: DETERGENTE });
  await hacer(page, 'guardarProducto', { producto: { ...detergente, stock: 0 } });
  const stockPan = await existencias(page, PAN);

  await escanear(page, PAN);
  await escanear(page, LECHE);
  await escanear(page, PAN);
  await escanear(page, PLATANO);
  await expect(lineas(page)).toHaveCount(3);
  await expect(linea(page, 'Pan de barra')).toContainText('2 ud × 0,95 € · IVA 4 %');
  await linea(page, 'Plátano').getByLabel(/^Cantidad/).fill('1.125');
  await linea(page, 'Plátano').getByLabel(/^Cantidad/).blur();
  await expect(linea(page, 'Plátano')).toContainText('1,13 kg × 1,95 € · IVA 4 %');
  await expect(linea(page, 'Plátano').getByLabel(/^Cantidad/)).toHaveValue('1,13');

  const tesela = page.getByRole('button', { name: /Detergente líquido/ });
  await expect(tesela).toContainText('sin existencias');
  await tesela.click();
  await expect(linea(page, 'Detergente')).toContainText('1 ud × 7,45 €');
  // The tap hands the focus back to the code entry, for the next scan.
  await expect(page.getByRole('textbox', { name: 'Lector' })).toBeFocused();

  // An unknown code, created on the spot.
  await escanear(page, '2000000000017');
  await expect(avisoCodigo(page)).toContainText('El código 2000000000017 no está en el catálogo.');
  await page.getByRole('button', { name: 'Darlo de alta' }).click();
  const alta = page.getByRole('dialog', { name: 'Producto nuevo' });
  await expect(alta).toContainText('Ese código no estaba en el catálogo: 2000000000017');
  await expect(alta.getByLabel('Código de barras')).toHaveValue('2000000000017');
  await alta.getByLabel('Nombre').fill('Pilas AA pack 4');
  await alta.getByLabel('PVP con IVA').fill('3.5');
  await alta.getByRole('button', { name: 'Crear producto' }).click();
  await expect(alta).toBeHidden();
  await expect(avisoCodigo(page)).toHaveCount(0);
  await expect(linea(page, 'Pilas AA pack 4')).toContainText('1 ud × 3,50 €');

  const t = ticket(page);
  await expect(t.getByRole('heading')).toHaveText('Ticket en curso · 6,13 art.');
  await expect(t).toContainText('IVA incluido 1,81\u00a0€ · 6,13 artículos');
  await revisarAccesibilidad(page, 'venta');

  // Cash with change.
  let d = await abrirCobro(page);
  await expect(d).toContainText('A pagar');
  await revisarAccesibilidad(page, 'cobro');
  await d.getByLabel('Entrega').fill('50');
  await expect(d.locator('.visor').filter({ hasText: 'Cambio' })).toContainText('33,80 €');
  await d.getByRole('button', { name: 'Cobrar e imprimir' }).click();
  const impresion = page.getByRole('dialog', { name: 'Cambio: 33,80 €' });
  await expect(impresion).toContainText(`Ticket T/${AÑO}/0006`);
  await expect(impresion.getByRole('article')).toContainText('PILAS AA PACK 4');
  await expect(impresion.getByRole('article')).toContainText('16,20 €');
  await impresion.getByRole('button', { name: 'Nueva venta' }).click();
  await expect(lineas(page)).toHaveCount(0);
  await expect(t).toContainText('Ticket vacío');
  await expect(t.getByRole('button', { name: 'Cobrar' })).toBeDisabled();
  expect(await existencias(page, PAN)).toBe(stockPan - 2);
  expect(await existencias(page, DETERGENTE)).toBe(-1);

  // Card, with an invoice for the customer chosen on the screen.
  await escanear(page, LECHE);
  await t.getByRole('button', { name: 'Sin cliente (ticket normal)' }).click();
  const elegir = page.getByRole('dialog', { name: 'Cliente de la venta' });
  await elegir.getByRole('button', { name: /Reformas Vega SL/ }).click();
  await expect(elegir).toBeHidden();
  await expect(t.getByRole('button', { name: /Reformas Vega SL · B\w+ Factura/ })).toBeVisible();
  d = await abrirCobro(page);
  await expect(d).toContainText('A nombre de Reformas Vega SL');
  await d.getByRole('button', { name: 'Tarjeta' }).click();
  await expect(d).toContainText('Teclea 1,15 € en el datáfono');
  await expect(d.getByLabel('Entrega')).toHaveCount(0);
  await d.getByRole('checkbox', { name: /Quiere factura con NIF/ }).click();
  await d.getByRole('button', { name: 'Cobrar e imprimir' }).click();
  const conFactura = page.getByRole('dialog', { name: 'Cobrado con tarjeta' });
  await expect(conFactura).toContainText(`Ticket T/${AÑO}/0007 · Factura A/${AÑO}/`);
  const numeroFactura = (await conFactura.textContent())!.match(/Factura (A\/\d+\/\d+)/)![1];
  await conFactura.getByRole('button', { name: 'Nueva venta' }).click();
  // The customer was for that sale only.
  await expect(t.getByRole('button', { name: 'Sin cliente (ticket normal)' })).toBeVisible();

  // From the disk, after a reload.
  await page.reload();
  await expect(page.getByRole('textbox', { name: 'Lector' })).toBeVisible();
  const facturas = await ver<{ filas: { numero: string; cliente: string }[] }>(page, 'listaFacturas', {
    desde: 0,
    cuantos: 5,
  });
  expect(facturas.filas[0].numero).toBe(numeroFactura);
  const pilas = await ver<{ id: string; stock: number } | null>(page, 'porCodigo', { codigo: '2000000000017' });
  expect(pilas?.stock).toBe(-1);
  await escanear(page, PAN);
  await (await abrirCobro(page)).getByRole('button', { name: 'Cobrar e imprimir' }).click();
  await expect(page.getByRole('dialog', { name: /^Cambio:/ })).toContainText(`Ticket T/${AÑO}/0008`);
});

test.describe('en la pantalla de venta', () => {
  test.beforeEach(async ({ page }) => entrarEnElEjemplo(page));

  test('códigos desconocidos, «Ignorar», la búsqueda y las categorías', async ({ page }) => {
    await escanear(page, '111');
    await escanear(page, '222');
    const aviso = avisoCodigo(page);
    await expect(aviso).toContainText('El código 222 no está en el catálogo.');
    await page.getByRole('button', { name: 'Ignorar' }).click();
    await expect(aviso).toHaveCount(0);
    await escanear(page, '333');
    await escanear(page, ` ${PAN} `);
    await expect(aviso).toHaveCount(0);
    await expect(lineas(page)).toHaveCount(1);

    // Cancelling the new product adds nothing and clears the notice.
    await escanear(page, '444');
    await page.getByRole('button', { name: 'Darlo de alta' }).click();
    await page.getByRole('dialog', { name: 'Producto nuevo' }).getByRole('button', { name: 'Cancelar' }).click();
    await expect(aviso).toHaveCount(0);
    await expect(lineas(page)).toHaveCount(1);

    const teselas = page.getByRole('list', { name: 'Productos' }).getByRole('listitem');
    const buscar = page.getByPlaceholder('Buscar producto por nombre…');
    const casos: [string, string, number][] = [
      ['Todo', '8410000010015', 1], // by code
      ['Todo', 'PACK', 2],
      ['Lácteos', 'pack', 1],
      ['Lácteos', 'pan', 0],
      ['Todo', '10114', 1],
      ['Todo', '10114 ', 0], // not trimmed: nothing follows the code
    ];
    for (const [categoria, texto, cuantos] of casos) {
      await page.getByRole('group', { name: 'Categorías' }).getByRole('button', { name: categoria, exact: true }).click();
      await buscar.fill(texto);
      if (cuantos === 0) await expect(page.getByText('Sin productos')).toBeVisible();
      await expect(teselas, `${categoria} «${texto}»`).toHaveCount(cuantos);
    }

    // Leaving and coming back keeps the cart, and nothing else.
    await escanear(page, '555');
    await page.getByRole('button', { name: 'Clientes', exact: true }).first().click();
    await page.getByRole('button', { name: 'Vender', exact: true }).first().click();
    await expect(lineas(page)).toHaveCount(1);
    await expect(buscar).toHaveValue('');
    await expect(aviso).toHaveCount(0);
    await expect(page.getByRole('group', { name: 'Categorías' }).getByRole('button', { name: 'Todo' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
  });

  test('la cámara: lo leído se busca como un código, con sus tonos, y el escáner se cierra', async ({ page }) => {
    // No camera here: the scanner offers typing the code and the shelf.
    await page.evaluate(() => {
      navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('no', 'NotAllowedError'));
    });
    const oidos = await oirTonos(page);
    const tonos = async () => (await oidos()).toSorted((a, b) => a - b);
    const escaner = page.getByRole('dialog', { name: 'Escanear producto' });

    await page.getByRole('button', { name: 'Cámara' }).click();
    await escaner.getByRole('textbox', { name: 'Código a mano' }).fill('2000000000017');
    await escaner.getByRole('button', { name: 'Buscar' }).click();
    await expect(escaner).toBeHidden();
    await expect(avisoCodigo(page)).toContainText('El código 2000000000017 no está en el catálogo.');
    // The scanner's own success tone and the screen's failure tone, together.
    await expect.poll(tonos).toEqual([380, 1180]);

    await page.getByRole('button', { name: 'Cámara' }).click();
    await escaner.getByRole('button', { name: /^Leche entera 1 L/ }).click();
    await expect(escaner).toBeHidden();
    await expect(avisoCodigo(page)).toHaveCount(0);
    await expect(linea(page, 'Leche entera 1 L')).toContainText('1 ud × 1,15 €');
    await expect.poll(tonos).toEqual([380, 1180, 1180, 1180]);
  });

  test('lo que se teclea en la cantidad de una línea deja el ticket sano', async ({ page }) => {
    await escanear(page, PAN);
    await escanear(page, PLATANO);
    const pan = linea(page, 'Pan de barra');
    const campo = pan.getByLabel(/^Cantidad/);
    const casos: [string, string][] = [
      ['3', '3 ud × 0,95 €'],
      ['1e12', '3 ud × 0,95 €'], // refused: the line stays as it was
      ['100001', '3 ud × 0,95 €'],
      ['100000', '100.000 ud × 0,95 €'],
      ['2.5', '2,5 ud × 0,95 €'],
    ];
    for (const [texto, detalle] of casos) {
      await campo.fill(texto);
      await expect(pan, texto).toContainText(detalle);
    }
    // Refused: said why, the text kept to be put right, the line as it was.
    await campo.fill('100000.5');
    await expect(page.getByRole('alert')).toHaveText('Esa cantidad no cabe en una línea: como mucho 100.000.');
    await expect(campo).toHaveValue('100000.5');
    await expect(campo).toHaveAttribute('aria-invalid', 'true');
    await campo.blur();
    await expect(campo).toHaveValue('2,5');
    await campo.fill('-');
    await expect(page.getByRole('alert')).toHaveText(
      'Cantidad de «Pan de barra»: «-» no es un número; escribe, por ejemplo, 1,5.',
    );
    await expect(pan).toContainText('2,5 ud');

    const platano = linea(page, 'Plátano');
    await platano.getByRole('button', { name: 'Uno más' }).click();
    await expect(platano).toContainText('1,1 kg');
    await platano.getByRole('button', { name: 'Uno menos' }).click();
    await platano.getByRole('button', { name: 'Uno menos' }).click();
    await expect(platano).toContainText('0,9 kg');

    await campo.fill(''); // emptied: the line goes at once
    await expect(lineas(page)).toHaveCount(1);
    // A cart holds no negative quantity; a 0 typed takes the line out.
    await platano.getByLabel(/^Cantidad/).fill('-4');
    await expect(page.getByRole('alert')).toHaveText('Cantidad de «Plátano de Canarias»: aquí no vale un número negativo.');
    await expect(platano).toContainText('0,9 kg');
    await platano.getByLabel(/^Cantidad/).fill('0');
    await expect(lineas(page)).toHaveCount(0);
    await expect(ticket(page)).toContainText('0,00 €');

    await escanear(page, PAN);
    await linea(page, 'Pan de barra').getByRole('button', { name: 'Uno menos' }).click();
    await expect(lineas(page)).toHaveCount(0);
    await escanear(page, PAN);
    await escanear(page, LECHE);
    await ticket(page).getByRole('button', { name: 'Vaciar' }).click();
    await page.getByRole('dialog', { name: '¿Vaciar el ticket?' }).getByRole('button', { name: 'Vaciar el ticket' }).click();
    await expect(lineas(page)).toHaveCount(0);
  });

  test('el cobro: lo que se entrega, la factura sin cliente y un solo cobro por confirmación', async ({ page }) => {
    await escanear(page, '8410000010084'); // café, 3,35 €
    await escanear(page, '8410000010046'); // aceite, 8,90 € → 12,25 €
    let d = await abrirCobro(page);
    const entrega = d.getByLabel('Entrega');
    const cambio = d.locator('.visor').filter({ hasText: 'Cambio' });
    const confirmar = d.getByRole('button', { name: 'Cobrar e imprimir' });
    const mensaje = d.getByRole('alert');
    await expect(entrega).toHaveValue('12,25');
    await expect(cambio).toContainText('0,00 €');
    await expect(d.getByRole('group', { name: 'Importes rápidos' }).getByRole('button')).toHaveText([
      'Justo',
      '20 €',
      '30 €',
      '50 €',
    ]);
    await expect(d).toContainText('IVA 4 %: 0,34 €  ·  IVA 10 %: 0,30 €');

    await entrega.fill('12.24');
    await confirmar.click();
    await expect(mensaje).toHaveText('Lo entregado no llega al total.');
    await d.getByRole('button', { name: '20 €' }).click();
    await expect(mensaje).toBeVisible(); // a quick amount leaves it
    await expect(cambio).toContainText('7,75 €');
    await entrega.fill('');
    await expect(mensaje).toHaveCount(0); // an edit clears it
    await expect(cambio).toContainText('0,00 €');
    await entrega.fill('5.000.000.000'); // beyond what the till keeps: no change, and confirming says why
    await expect(cambio).toContainText('0,00 €');
    await confirmar.click();
    await expect(mensaje).toHaveText('Entrega: ese número no cabe en la caja; como mucho 1.000.000.000.');
    await d.getByRole('button', { name: 'Tarjeta' }).click();
    await d.getByRole('button', { name: 'Efectivo' }).click();
    await expect(entrega).toHaveValue('12,25');

    // An invoice without a customer: the picker, and again at confirming.
    await d.getByRole('checkbox', { name: /Quiere factura con NIF/ }).click();
    const quien = page.getByRole('dialog', { name: '¿A nombre de quién?' });
    await expect(quien).toContainText('El cliente al que se emite la factura.');
    await quien.getByRole('button', { name: 'Cerrar' }).click();
    d = page.getByRole('dialog', { name: 'Cobrar' });
    await expect(d.getByRole('checkbox', { name: /Quiere factura/ })).toHaveAttribute('aria-checked', 'true');
    await d.getByRole('button', { name: 'Cobrar e imprimir' }).click();
    await expect(quien).toBeVisible();
    await quien.getByRole('button', { name: /Reformas Vega SL/ }).click();
    await expect(d.getByRole('alert')).toHaveCount(0);
    await expect(d).toContainText('A nombre de Reformas Vega SL');
    // Closing without charging leaves everything as it was.
    await d.getByRole('button', { name: 'Cerrar' }).click();
    await expect(lineas(page)).toHaveCount(2);

    // A double click, then Enter held on the button: one sale.
    d = await abrirCobro(page);
    await d.getByRole('button', { name: 'Cobrar e imprimir' }).dblclick();
    await expect(page.getByRole('dialog', { name: /^Cambio:/ })).toContainText(`Ticket T/${AÑO}/0006`);
    await page.getByRole('button', { name: 'Nueva venta' }).click();
    await escanear(page, PAN);
    d = await abrirCobro(page);
    await d.getByRole('button', { name: 'Cobrar e imprimir' }).focus();
    for (let i = 0; i < 5; i++) await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    await expect(page.getByRole('dialog', { name: /^Cambio:/ })).toContainText(`Ticket T/${AÑO}/0007`);
    // The store itself refuses an empty cart and numbers nothing: the next
    // sale follows on without a gap.
    const vacio = (await hacer(page, 'cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 0 })) as { error: string };
    expect(vacio.error).toBe('No hay nada que cobrar: el carrito está vacío.');
    expect((await vender(page, [[PAN, 1]])).venta.numero).toBe(`T/${AÑO}/0008`);
  });

  test('en la ventana más estrecha del escritorio: tres columnas, y el ticket debajo', async ({ page }) => {
    await page.setViewportSize({ width: 768, height: 900 });
    await escanear(page, PAN);
    const teselas = page.getByRole('list', { name: 'Productos' }).getByRole('listitem');
    const [a, c, d] = await Promise.all([0, 2, 3].map(async (i) => (await teselas.nth(i).boundingBox())!));
    expect(c.y).toBe(a.y);
    expect(d.y).toBeGreaterThan(a.y);
    const rejilla = (await page.getByRole('list', { name: 'Productos' }).boundingBox())!;
    expect((await ticket(page).boundingBox())!.y).toBeGreaterThan(rejilla.y + rejilla.height - 1);
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(768);
  });
});
