// Scanner first, on the real build: wherever the focus has been left, a
// scan reaches the screen's code entry and nothing else — no button pressed
// again, no field that keeps its digits — while a person typing at a human
// pace still types where they are. The focus comes back to the code entry
// after the screen's own actions, and a sale is taken by keyboard alone.
import type { Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, oirTonos, test, ver } from './ayuda';
import { escanear, Pulsaciones, teclear } from './teclado';

test.use({ bypassCSP: true });

const LECHE = '8410000010015';
const HUEVOS = '8410000010022';
const PAN = '8410000010039';
const ACEITE = '8410000010046';
const QUESO = '8410000010053';
const CAFE = '8410000010084';
const ARROZ = '8410000010091';
const ATUN = '8410000010107';
const YOGUR = '8410000010114';

const lector = (page: Page) => page.getByRole('textbox', { name: 'Lector' });
const lineas = (page: Page) => page.getByRole('list', { name: 'Líneas del ticket' }).getByRole('listitem');
const linea = (page: Page, nombre: string) => lineas(page).filter({ hasText: nombre });
const ticket = (page: Page) => page.getByRole('region', { name: /^Ticket en curso/ });

/** The counter's cart as "name quantity" lines. */
async function carrito(page: Page, caja = 'mostrador'): Promise<string[]> {
  const v = await ver<{ lineas: { nombre: string; cantidad: number }[] }>(page, 'ticketVenta', { caja });
  return v.lineas.map((l) => `${l.nombre} ${l.cantidad}`);
}

/** Counts the calls to the print action from now on. */
async function contarImpresiones(page: Page) {
  await page.evaluate(() => {
    const w = window as unknown as { impresiones: number };
    w.impresiones = 0;
    window.print = () => void w.impresiones++;
  });
  return () => page.evaluate(() => (window as unknown as { impresiones: number }).impresiones);
}

test.describe('en la venta del mostrador', () => {
  test.beforeEach(async ({ page }) => {
    await entrarEnElEjemplo(page);
    await expect(lector(page)).toBeFocused();
  });

  test('tras tocar una tesela o «Uno más», el foco vuelve al lector y el escaneo no repite el botón', async ({
    page,
  }) => {
    const tonos = await oirTonos(page);
    const tesela = page.getByRole('button', { name: /^Leche entera 1 L/ });
    await tesela.click();
    await expect(lector(page)).toBeFocused();
    // A person types a code and Enter into the field the tap left focused.
    await teclear(page, `${PAN}\n`);
    await expect.poll(() => carrito(page)).toEqual(['Leche entera 1 L 1', 'Pan de barra 1']);

    await linea(page, 'Pan de barra').getByRole('button', { name: 'Uno más' }).click();
    await expect(lector(page)).toBeFocused();
    await expect.poll(() => carrito(page)).toEqual(['Leche entera 1 L 1', 'Pan de barra 2']);

    // With the focus put back on either button, a scan is still a scan.
    for (const [boton, codigo, esperado] of [
      [tesela, HUEVOS, ['Leche entera 1 L 1', 'Pan de barra 2', 'Docena de huevos M 1']],
      [linea(page, 'Pan de barra').getByRole('button', { name: 'Uno más' }), CAFE, ['Leche entera 1 L 1', 'Pan de barra 2', 'Docena de huevos M 1', 'Café molido natural 250 g 1']],
    ] as const) {
      await boton.focus();
      await escanear(page, codigo);
      await expect.poll(() => carrito(page)).toEqual(esperado);
      await expect(lector(page)).toBeFocused();
    }
    // One tone per product: the tap, the typed code, the two scans.
    await expect.poll(tonos).toEqual([1180, 1180, 1180, 1180]);
  });

  test('con la cantidad de una línea en el foco, la persona teclea la cantidad y el escaneo va al ticket', async ({
    page,
  }) => {
    await escanear(page, PAN);
    const cantidad = linea(page, 'Pan de barra').getByLabel(/^Cantidad/);
    await cantidad.click();
    await cantidad.selectText();
    await teclear(page, '3');
    await expect(cantidad).toHaveValue('3');
    await expect.poll(() => carrito(page)).toEqual(['Pan de barra 3']);

    await escanear(page, LECHE);
    await expect.poll(() => carrito(page)).toEqual(['Pan de barra 3', 'Leche entera 1 L 1']);
    await expect(cantidad).toHaveValue('3');
    await expect(ticket(page)).toContainText('Ticket en curso · 4 art.');
    await expect(ticket(page).getByRole('button', { name: 'Cobrar' })).toBeEnabled();

    // A scan whose keys reach the page late, each after the wait for a
    // person's next key has run out: what was typed into the field as a
    // person's is taken back once the burst shows it was a scan.
    await cantidad.click();
    await escanear(page, HUEVOS, { llegadaMs: 100 });
    await expect.poll(() => carrito(page)).toEqual(['Pan de barra 3', 'Leche entera 1 L 1', 'Docena de huevos M 1']);
    await expect(cantidad).toHaveValue('3');

    // The search field as well: a scan leaves no digits in it.
    const buscar = page.getByRole('searchbox', { name: 'Buscar producto por nombre…' });
    await buscar.click();
    await teclear(page, 'pan');
    await expect(buscar).toHaveValue('pan');
    await escanear(page, PAN);
    await expect(buscar).toHaveValue('pan');
    await expect.poll(() => carrito(page)).toEqual(['Pan de barra 4', 'Leche entera 1 L 1', 'Docena de huevos M 1']);
  });

  test('con el diálogo de impresión abierto, un escaneo lo cierra y empieza la venta siguiente', async ({ page }) => {
    const impresiones = await contarImpresiones(page);
    await escanear(page, PAN);
    await page.keyboard.press('+');
    await page.keyboard.press('Enter');
    const impresion = page.getByRole('dialog', { name: /^Cambio:/ });
    await expect(impresion).toBeVisible();
    // Digits typed by a person over it change nothing.
    await teclear(page, '12');
    await expect(impresion).toBeVisible();

    await escanear(page, LECHE);
    await expect(impresion).toBeHidden();
    await expect.poll(() => carrito(page)).toEqual(['Leche entera 1 L 1']);
    await expect(lector(page)).toBeFocused();
    expect(await impresiones()).toBe(0);

    // Once more, with "Imprimir" itself focused: its own Enter still prints.
    await page.keyboard.press('+');
    await page.keyboard.press('Enter');
    const imprimir = impresion.getByRole('button', { name: 'Imprimir' });
    await expect(imprimir).toBeFocused();
    await escanear(page, PAN);
    await expect(impresion).toBeHidden();
    expect(await impresiones()).toBe(0);
    await page.keyboard.press('+');
    await page.keyboard.press('Enter');
    await expect(imprimir).toBeFocused();
    await page.keyboard.press('Enter');
    await expect.poll(impresiones).toBe(1);
  });

  test('al cerrar el cobro, con «Nueva venta» o con Escape, el foco vuelve al lector', async ({ page }) => {
    await escanear(page, PAN);
    const cobro = page.getByRole('dialog', { name: 'Cobrar' });
    for (const cerrar of [() => page.keyboard.press('Escape'), () => cobro.getByRole('button', { name: 'Cerrar' }).click()]) {
      await page.keyboard.press('+');
      await expect(cobro).toBeVisible();
      await cerrar();
      await expect(cobro).toBeHidden();
      await expect(lector(page)).toBeFocused();
      // The scan's Enter does not open it again.
      await escanear(page, LECHE);
      await expect(cobro).toBeHidden();
    }
    await expect.poll(() => carrito(page)).toEqual(['Pan de barra 1', 'Leche entera 1 L 2']);

    await ticket(page).getByRole('button', { name: 'Cobrar' }).click();
    await cobro.getByRole('button', { name: 'Cobrar e imprimir' }).click();
    await page.getByRole('button', { name: 'Nueva venta' }).click();
    await expect(lector(page)).toBeFocused();

    // Escape with nothing open, from anywhere on the screen.
    await page.getByRole('heading', { name: /^Ticket en curso/ }).click();
    await expect(lector(page)).not.toBeFocused();
    await page.keyboard.press('Escape');
    await expect(lector(page)).toBeFocused();
    // A scan with the focus nowhere (the page itself) is not lost either.
    await page.evaluate(() => (document.activeElement as HTMLElement).blur());
    const tonos = await oirTonos(page);
    await escanear(page, QUESO);
    await expect.poll(() => carrito(page)).toEqual(['Queso curado en cuña 250 g 1']);
    await expect.poll(tonos).toEqual([1180]);
  });

  test('la entrada «Vender» del lateral, pulsada estando en la venta, devuelve el foco al lector', async ({ page }) => {
    const vender = page.getByRole('navigation', { name: 'Secciones' }).first().getByRole('button', { name: 'Vender' });
    await vender.click();
    await expect(lector(page)).toBeFocused();
    await vender.focus();
    await escanear(page, PAN);
    await expect.poll(() => carrito(page)).toEqual(['Pan de barra 1']);
    await expect(page.getByRole('heading', { name: /^Ticket en curso/ })).toBeVisible();
  });

  test('cerrar la cámara, el cliente o el alta de un producto devuelve el foco al lector', async ({ page }) => {
    await page.getByRole('button', { name: 'Cámara' }).click();
    await page.getByRole('dialog', { name: 'Escanear producto' }).getByRole('button', { name: 'Cerrar' }).click();
    await expect(lector(page)).toBeFocused();

    await page.getByRole('button', { name: 'Sin cliente (ticket normal)' }).click();
    await page.keyboard.press('Escape');
    await expect(lector(page)).toBeFocused();

    await escanear(page, '2000000000017');
    await page.getByRole('button', { name: 'Darlo de alta' }).click();
    const alta = page.getByRole('dialog', { name: 'Producto nuevo' });
    // The code is already there: the name is what is left to type.
    await expect(alta.getByLabel('Nombre')).toBeFocused();
    await alta.getByRole('button', { name: 'Cancelar' }).click();
    await expect(lector(page)).toBeFocused();
  });

  test('con la cámara abierta, un escaneo es lo que lee: entra en el ticket y la cierra', async ({ page }) => {
    await page.getByRole('button', { name: 'Cámara' }).click();
    const camara = page.getByRole('dialog', { name: 'Escanear producto' });
    await expect(camara).toBeVisible();
    await escanear(page, ATUN);
    await expect(camara).toBeHidden();
    await expect.poll(() => carrito(page)).toEqual(['Atún claro en aceite pack 3 1']);
    await expect(lector(page)).toBeFocused();
  });

  test('diez artículos y un cobro en efectivo con cambio, en menos de 20 pulsaciones', async ({ page }) => {
    const boton = ticket(page).getByRole('button', { name: 'Cobrar' });
    await expect(boton).toHaveAttribute('aria-keyshortcuts', '+');
    const teclado = new Pulsaciones(page);
    for (const codigo of [LECHE, HUEVOS, PAN, PAN, ACEITE, QUESO, CAFE, ARROZ, ATUN, YOGUR]) {
      await teclado.escanear(codigo);
    }
    await expect(ticket(page)).toContainText('Ticket en curso · 10 art.');
    await teclado.pulsar('NumpadAdd');
    const cobro = page.getByRole('dialog', { name: 'Cobrar' });
    await expect(cobro).toContainText('29,70 €');
    // "Justo" and the quick amounts wear their number keys.
    const rapidos = cobro.getByRole('group', { name: 'Importes rápidos' }).getByRole('button');
    await expect(rapidos).toHaveText(['Justo', '40 €', '50 €']);
    for (const [i, tecla] of ['1', '2', '3'].entries()) {
      await expect(rapidos.nth(i)).toHaveAttribute('aria-keyshortcuts', tecla);
      expect(await rapidos.nth(i).locator('.tecla').evaluate((e) => getComputedStyle(e, '::after').content)).toBe(`"${tecla}"`);
    }
    await teclado.pulsar('3');
    await expect(cobro.getByLabel('Entrega')).toHaveValue('50,00');
    await expect(cobro.locator('.visor').filter({ hasText: 'Cambio' })).toContainText('20,30 €');
    await teclado.pulsar('Enter');
    const impresion = page.getByRole('dialog', { name: 'Cambio: 20,30 €' });
    await expect(impresion).toBeVisible();
    await teclado.pulsar('Escape');
    await expect(impresion).toBeHidden();
    await expect(lector(page)).toBeFocused();

    // Ten scans, "+", "3", Enter, and Escape for the next customer.
    expect(teclado.cuenta).toBe(14);
    expect(teclado.cuenta).toBeLessThan(20);
    expect(await carrito(page)).toEqual([]);
  });

  test('el cobro por teclado: Intro no cobra lo que no llega, Escape cancela, y «+» sólo con el lector en blanco', async ({
    page,
  }) => {
    await escanear(page, ACEITE); // 8,90 €
    // "+" after some typed text is part of what is typed.
    await teclear(page, '12');
    await page.keyboard.press('+');
    await expect(lector(page)).toHaveValue('12+');
    await lector(page).fill('');
    await page.keyboard.press('+');
    const cobro = page.getByRole('dialog', { name: 'Cobrar' });
    await expect(cobro).toBeVisible();
    await expect(cobro.getByRole('button', { name: 'Cobrar e imprimir' })).toBeFocused();

    const entrega = cobro.getByLabel('Entrega');
    await entrega.fill('5');
    await entrega.press('Enter');
    await expect(cobro.getByRole('alert')).toHaveText('Lo entregado no llega al total.');
    await expect(cobro).toBeVisible();
    // Number keys typed into "Entrega" are the amount, not a quick amount.
    await entrega.selectText();
    await teclear(page, '20');
    await expect(entrega).toHaveValue('20');
    await page.keyboard.press('Escape');
    await expect(cobro).toBeHidden();
    await expect.poll(() => carrito(page)).toEqual(['Aceite de oliva virgen extra 1 L 1']);

    await page.keyboard.press('+');
    await cobro.getByLabel('Entrega').fill('10');
    await cobro.getByLabel('Entrega').press('Enter');
    await expect(page.getByRole('dialog', { name: 'Cambio: 1,10 €' })).toBeVisible();
  });

  test('«Vaciar» pregunta con más de una línea; con una, vacía sin preguntar', async ({ page }) => {
    await escanear(page, PAN);
    await escanear(page, LECHE);
    const vaciar = ticket(page).getByRole('button', { name: 'Vaciar' });
    await vaciar.click();
    const pregunta = page.getByRole('dialog', { name: '¿Vaciar el ticket?' });
    await expect(pregunta).toContainText('Se quitan todas sus líneas. No se cobra ni se guarda nada.');
    // The focus starts on "Cancelar": an Enter out of habit keeps the ticket.
    await expect(pregunta.getByRole('button', { name: 'Cancelar' })).toBeFocused();
    await page.keyboard.press('Enter');
    await expect(pregunta).toBeHidden();
    await expect(lector(page)).toBeFocused();
    await expect(lineas(page)).toHaveCount(2);

    // A scan over the question: the cashier has moved on.
    await vaciar.click();
    await escanear(page, PAN);
    await expect(pregunta).toBeHidden();
    await expect.poll(() => carrito(page)).toEqual(['Pan de barra 2', 'Leche entera 1 L 1']);

    await vaciar.click();
    await pregunta.getByRole('button', { name: 'Vaciar el ticket' }).click();
    await expect(lineas(page)).toHaveCount(0);
    await expect(lector(page)).toBeFocused();

    await escanear(page, PAN);
    await vaciar.click();
    await expect(pregunta).toHaveCount(0);
    await expect(lineas(page)).toHaveCount(0);
  });
});

test('en la entrada de género, con el alta de un código nuevo abierta, el escaneo siguiente no se pega al código', async ({
  page,
}) => {
  await entrarEnElEjemplo(page);
  await page.getByRole('button', { name: 'Entrada de género', exact: true }).first().click();
  await expect(lector(page)).toBeFocused();
  const tonos = await oirTonos(page);
  await escanear(page, '7770000000001');
  const alta = page.getByRole('dialog', { name: 'Producto nuevo' });
  await expect(alta).toContainText('Ese código no estaba en el catálogo: 7770000000001');
  const codigo = alta.getByLabel('Código de barras');
  const nombre = alta.getByLabel('Nombre');
  await expect(nombre).toBeFocused();

  await teclear(page, 'Tornillos');
  await expect(nombre).toHaveValue('Tornillos');
  // The next box, known: it joins the receipt behind the dialog.
  await escanear(page, LECHE);
  await expect(page.locator('.entrada__tabla tbody tr').filter({ hasText: 'Leche entera' })).toHaveCount(1);
  // The next box, unknown too: only the miss tone; the form in hand stays.
  await escanear(page, '7770000000002');
  await expect(codigo).toHaveValue('7770000000001');
  await expect(nombre).toHaveValue('Tornillos');
  await expect(alta).toContainText('Ese código no estaba en el catálogo: 7770000000001');
  await expect.poll(tonos).toEqual([380, 1180, 380]);

  // Scanned into the code field itself, a code takes the place of the one there.
  await codigo.click();
  await escanear(page, '7770000000003');
  await expect(codigo).toHaveValue('7770000000003');

  await alta.getByLabel('PVP con IVA').fill('4.5');
  await alta.getByRole('button', { name: 'Crear producto' }).click();
  await expect(alta).toBeHidden();
  await expect(lector(page)).toBeFocused();
  await expect(page.locator('.entrada__tabla tbody tr').filter({ hasText: 'Tornillos' })).toHaveCount(1);
  expect((await ver<{ codigo: string } | null>(page, 'porCodigo', { codigo: '7770000000003' }))?.codigo).toBe('7770000000003');
});

test.describe('en el móvil', () => {
  test.use({ viewport: { width: 390, height: 844 } });

  test('en el recuento, con un «Contado» en el foco, la persona cuenta y el escaneo busca el producto', async ({ page }) => {
    await entrarEnElEjemplo(page);
    const recuento = page.getByRole('navigation', { name: 'Secciones del móvil' }).getByRole('button', { name: 'Recuento' });
    await recuento.click();
    await expect(lector(page)).toBeFocused();
    const contado = page.getByLabel('Contado de Pan de barra');
    await contado.click();
    await teclear(page, '28');
    await expect(contado).toHaveValue('28');

    await escanear(page, LECHE);
    await expect(page.getByRole('searchbox')).toHaveValue('Leche entera 1 L');
    await expect(page.getByRole('listitem').filter({ hasText: 'Leche entera 1 L' })).toHaveAttribute('aria-current', 'true');
    await expect(lector(page)).toBeFocused();
    // The count typed before is still there.
    await page.getByRole('searchbox').fill('Pan de barra');
    await expect(contado).toHaveValue('28');
    // The tab pressed while on it: back to the code entry.
    await recuento.click();
    await expect(lector(page)).toBeFocused();
  });

  test('en la caja del móvil, un escaneo con un «Más vendido» en el foco no lo pulsa', async ({ page }) => {
    await entrarEnElEjemplo(page);
    const rapido = page.getByRole('list', { name: 'Más vendidos' }).getByRole('button').first();
    await rapido.focus();
    await escanear(page, PAN);
    await expect.poll(() => carrito(page, 'movil')).toEqual(['Pan de barra 1']);
    // Its code entry does not take the focus on the phone.
    await expect(lector(page)).not.toBeFocused();

    await escanear(page, LECHE);
    await page.getByRole('button', { name: 'Vaciar' }).click();
    const pregunta = page.getByRole('dialog', { name: '¿Vaciar el ticket?' });
    await pregunta.getByRole('button', { name: 'Vaciar el ticket' }).click();
    await expect.poll(() => carrito(page, 'movil')).toEqual([]);

    await escanear(page, PAN);
    await page.getByRole('button', { name: 'Cobrar', exact: true }).click();
    await page.getByRole('dialog', { name: 'Cobrar' }).getByRole('button', { name: 'Cobrar e imprimir' }).click();
    const impresion = page.getByRole('dialog', { name: /^Cambio:/ });
    await expect(impresion).toBeVisible();
    await escanear(page, HUEVOS);
    await expect(impresion).toBeHidden();
    await expect.poll(() => carrito(page, 'movil')).toEqual(['Docena de huevos M 1']);
  });
});

test('detrás de la vista del móvil, el escaneo va a la caja del móvil, no al mostrador', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await page.getByRole('button', { name: 'Ver el móvil' }).first().click();
  const movil = page.getByRole('dialog', { name: 'El móvil de la tienda' });
  await movil.getByRole('button', { name: 'Mi ticket' }).focus();
  await escanear(page, PAN);
  await expect.poll(() => carrito(page, 'movil')).toEqual(['Pan de barra 1']);
  expect(await carrito(page)).toEqual([]);
  // On its "Caja" tab there is no code entry: the scan takes nothing.
  await movil.getByRole('button', { name: 'Caja' }).click();
  await escanear(page, LECHE);
  await expect(movil).toBeVisible();
  expect(await carrito(page)).toEqual([]);
});
