// The catalog on the real build: the heading's figures, the three filters,
// the stock and margin colours, the product form's starting values, checks,
// generated code and margin hint, editing, what stays on the device, and a
// catalog of thousands drawn only where in view.
import type { Page } from '@playwright/test';
import { llenar } from '../../bench/llenar.mjs';
import { abrirBienvenida, entrarEnElEjemplo, expect, test, ver } from './ayuda';
import { revisarAccesibilidad } from './axe';

// Tall enough for the whole sample catalog: the accessibility check's
// full-page screenshot of a longer page shrinks the window for a moment,
// long enough for the phone layout to take over and the desktop to start
// again on "Vender".
test.use({ bypassCSP: true, viewport: { width: 1280, height: 1400 } });

const SIN_NOMBRE = 'Ponle nombre: es lo que sale en el ticket.';
const SIN_PRECIO = 'El precio de venta no puede ser cero.';
const CODIGO_GENERADO = /^SIN-\d{8}$/;

async function irAProductos(page: Page) {
  // The sidebar's button also carries the count of products to restock.
  await page.getByRole('button', { name: /^Productos( |$)/ }).click();
  await expect(page.getByRole('heading', { name: 'Productos', level: 1 })).toBeVisible();
}

function filas(page: Page) {
  return page.locator('.tabla--productos tbody tr:not(.hueco-filas)');
}

function nombres(page: Page) {
  return filas(page).locator('.tabla__principal');
}

/** Changes one product through the real store, as the form would. */
async function cambiarProducto(page: Page, codigo: string, cambio: object) {
  await page.evaluate(
    ([codigo, cambio]) => {
      const q = (window as unknown as { __quimbo: { ver(n: string, a: object): object; hacer(n: string, a: object): unknown } })
        .__quimbo;
      q.hacer('guardarProducto', { producto: { ...q.ver('porCodigo', { codigo }), ...cambio } });
    },
    [codigo, cambio] as const,
  );
}

/** Scrolls every scrolling box of the page to its end. */
async function alFinal(page: Page) {
  await page.evaluate(() => {
    for (const el of document.querySelectorAll<HTMLElement>('*')) {
      if (el.scrollHeight > el.clientHeight + 1 && getComputedStyle(el).overflowY !== 'visible') {
        el.scrollTop = el.scrollHeight;
      }
    }
    window.scrollTo(0, document.documentElement.scrollHeight);
  });
}

test('la lista: cifras de la cabecera, búsqueda, familias, bajo mínimo y colores', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await irAProductos(page);
  await expect(page.getByText('16 referencias · 659,33 € en almacén a precio de coste', { exact: true })).toBeVisible();

  // Cheese exactly at its minimum (12 → 6), wine sold out (14 → 0), bread at
  // no cost, eggs below cost. The heading follows: 659,33 − 18,60 − 57,40 − 12,60.
  await cambiarProducto(page, '8410000010053', { stock: 6 });
  await cambiarProducto(page, '8410000010145', { stock: 0 });
  await cambiarProducto(page, '8410000010039', { coste: 0 });
  await cambiarProducto(page, '8410000010022', { precio: 1.5 });
  await expect(page.getByText('16 referencias · 570,73 € en almacén a precio de coste', { exact: true })).toBeVisible();

  const busqueda = page.getByPlaceholder('Buscar por nombre o código…');
  const lacteos = ['Leche entera 1 L', 'Queso curado en cuña 250 g', 'Yogur natural pack 4'];
  const casos: [string, string[]][] = [
    ['lácteos', lacteos], // the family is searched too
    ['LÁCTEOS', lacteos],
    ['lacteos', []], // accents are not folded
    ['0010053', ['Queso curado en cuña 250 g']],
    ['VINO', ['Vino tinto crianza 75 cl']],
  ];
  for (const [texto, esperados] of casos) {
    await busqueda.fill(texto);
    if (esperados.length) await expect(nombres(page), texto).toHaveText(esperados);
    else await expect(page.getByText('Nada por aquí', { exact: true }), texto).toBeVisible();
  }
  await busqueda.fill('');
  await expect(filas(page).first()).toBeVisible();

  // Families in order of first appearance; the choice adds to the search.
  const familia = page.getByRole('combobox', { name: 'Familia' });
  await expect(familia.locator('option')).toHaveText([
    'Todas las familias',
    'Lácteos',
    'Frescos',
    'Panadería',
    'Despensa',
    'Fruta',
    'Conservas',
    'Bebidas',
    'Droguería',
  ]);
  await familia.selectOption('Bebidas');
  await expect(nombres(page)).toHaveText(['Agua mineral 1,5 L', 'Cerveza lata 33 cl', 'Vino tinto crianza 75 cl']);
  await busqueda.fill('lata');
  await expect(nombres(page)).toHaveText(['Cerveza lata 33 cl']);
  await busqueda.fill('');
  await familia.selectOption('todas');

  // Stock colours and margin badges, row by row.
  const colores: [string, string, RegExp, string, string][] = [
    ['Leche entera 1 L', '42 %', /insignia--verde/, '48 ud', 'rgb(23, 20, 15)'],
    ['Queso curado en cuña 250 g', '36 %', /insignia--verde/, '6 ud', 'rgb(143, 42, 34)'],
    ['Vino tinto crianza 75 cl', '31 %', /insignia--verde/, '0 ud', 'rgb(196, 52, 42)'],
    ['Pan de barra', '0 %', /insignia--ambar/, '30 ud', 'rgb(23, 20, 15)'],
    ['Docena de huevos M', '-24 %', /insignia--rojo/, '24 ud', 'rgb(23, 20, 15)'],
  ];
  for (const [nombre, margen, color, existencias, tinta] of colores) {
    const fila = filas(page).filter({ hasText: nombre });
    await expect(fila.locator('.insignia'), nombre).toHaveText(margen);
    await expect(fila.locator('.insignia'), nombre).toHaveClass(color);
    await expect(fila.locator('.tabla__existencias'), nombre).toHaveText(existencias);
    await expect(fila.locator('.tabla__existencias'), nombre).toHaveCSS('color', tinta);
  }

  // Below minimum counts the whole catalog, equal included, whatever the other filters.
  const bajo = page.getByRole('button', { name: 'Bajo mínimo (2)' });
  await expect(bajo).toHaveAttribute('aria-pressed', 'false');
  await bajo.click();
  await expect(bajo).toHaveAttribute('aria-pressed', 'true');
  await expect(nombres(page)).toHaveText(['Queso curado en cuña 250 g', 'Vino tinto crianza 75 cl']);
  await revisarAccesibilidad(page, 'productos');
  await busqueda.fill('leche');
  await expect(page.getByText('Nada por aquí', { exact: true })).toBeVisible();
  await expect(bajo).toBeVisible();
  await bajo.click();
  await expect(nombres(page)).toHaveText(['Leche entera 1 L']);
});

test('producto nuevo en una tienda sin productos: valores de partida, comprobaciones y código generado', async ({
  page,
}) => {
  await abrirBienvenida(page);
  await page.evaluate(() => {
    const q = (window as unknown as { __quimbo: { ver(n: string): object; hacer(n: string, a: object): unknown } })
      .__quimbo;
    q.hacer('abrirTienda', { tienda: { ...q.ver('tiendaDeEjemplo'), iva: 4 }, conEjemplos: false });
  });
  await irAProductos(page);
  await expect(page.getByText('0 referencias · 0,00 € en almacén a precio de coste', { exact: true })).toBeVisible();
  await expect(page.getByText('Nada por aquí', { exact: true })).toBeVisible();

  await page.getByRole('button', { name: 'Producto nuevo' }).click();
  const dialogo = page.getByRole('dialog', { name: 'Producto nuevo' });
  await expect(dialogo).toContainText('Código, nombre, precio y lo que hay en el almacén.');
  const campo = (etiqueta: string) => dialogo.getByLabel(etiqueta, { exact: true });
  // The shop's VAT; "General" with no family yet.
  const partida: [string, string][] = [
    ['Código de barras', ''],
    ['Nombre', ''],
    ['Familia', 'General'],
    ['Se vende por', 'ud'],
    ['Coste sin IVA', '0,00'],
    ['IVA', '4'],
    ['PVP con IVA', '0,00'],
    ['Existencias', '0'],
    ['Avisar por debajo de', '6'],
  ];
  for (const [etiqueta, valor] of partida) await expect(campo(etiqueta), etiqueta).toHaveValue(valor);
  await expect(dialogo.getByText(/Con el margen habitual/)).toHaveCount(0);

  // The name is checked first; an empty or negative price is no price.
  const crear = dialogo.getByRole('button', { name: 'Crear producto' });
  const comprobaciones: [string, string, string][] = [
    ['   ', '0', SIN_NOMBRE],
    ['Lejía 2 L', '0', SIN_PRECIO],
    ['Lejía 2 L', '', SIN_PRECIO],
    ['Lejía 2 L', '-1,5', SIN_PRECIO],
    ['Lejía 2 L', '2,3,5', 'PVP con IVA: «2,3,5» no es un número; escribe, por ejemplo, 1,5.'],
  ];
  for (const [nombre, precio, mensaje] of comprobaciones) {
    await campo('Nombre').fill(nombre);
    await campo('PVP con IVA').fill(precio);
    await crear.click();
    await expect(dialogo.getByRole('alert'), `${nombre}|${precio}`).toHaveText(mensaje);
  }
  // The message stays while the fields change.
  await campo('PVP con IVA').fill('2,35');
  await expect(dialogo.getByRole('alert')).toHaveText('PVP con IVA: «2,3,5» no es un número; escribe, por ejemplo, 1,5.');

  // The scanner's closing Enter in the code field sends nothing.
  await campo('Código de barras').fill('   ');
  await campo('Código de barras').press('Enter');
  await expect(dialogo).toBeVisible();
  await crear.dblclick();
  await expect(dialogo).toBeHidden();

  await expect(page.getByText('1 referencias · 0,00 € en almacén a precio de coste', { exact: true })).toBeVisible();
  const fila = filas(page).filter({ hasText: 'Lejía 2 L' });
  await expect(fila).toContainText('General');
  await expect(fila).toContainText('4 %');
  await expect(fila.locator('.tabla__existencias')).toHaveText('0 ud');
  const codigo = fila.locator('.tabla__codigo');
  await expect(codigo).toHaveText(CODIGO_GENERADO);
  const generado = await codigo.textContent();

  // It is on the device.
  await page.reload();
  await irAProductos(page);
  await expect(filas(page)).toHaveCount(1);
  await expect(filas(page).locator('.tabla__codigo')).toHaveText(generado!);
});

test('la pista del margen y la edición de un producto', async ({ page }) => {
  await entrarEnElEjemplo(page); // usual margin 35 %, VAT 10 %
  await irAProductos(page);

  await page.getByRole('button', { name: 'Producto nuevo' }).click();
  const dialogo = page.getByRole('dialog', { name: 'Producto nuevo' });
  const campo = (etiqueta: string) => dialogo.getByLabel(etiqueta, { exact: true });
  await expect(campo('Familia')).toHaveValue('Bebidas'); // the first in plain character order
  await expect(campo('IVA')).toHaveValue('10');
  const pista = dialogo.locator('.formulario-producto__pista');
  const margen = pista.locator('.insignia');
  await expect(pista).toHaveCount(0);

  await campo('Coste sin IVA').fill('1');
  await expect(pista).toContainText('Con el margen habitual de la tienda saldría a 1,50 €.');
  await dialogo.getByRole('button', { name: 'Usar ese precio' }).click();
  await expect(campo('PVP con IVA')).toHaveValue('1,50');
  await expect(margen).toHaveText('Margen 36 %');
  await expect(margen).toHaveClass(/insignia--verde/);
  await revisarAccesibilidad(page, 'producto-nuevo');

  // Both figures follow every change of price, VAT or cost.
  const casos: [string, string, string, string, string][] = [
    ['21', '1,1', 'Margen -9 %', 'rojo', '1,65 €'],
    ['4', '1.1', 'Margen 6 %', 'ambar', '1,40 €'],
  ];
  for (const [iva, precio, texto, color, sugerido] of casos) {
    await campo('IVA').selectOption(iva);
    await campo('PVP con IVA').fill(precio);
    await expect(margen, iva).toHaveText(texto);
    await expect(margen, iva).toHaveClass(new RegExp(`insignia--${color}`));
    await expect(pista, iva).toContainText(`saldría a ${sugerido}.`);
  }
  // Emptied, no number, or beyond what the till stores: no hint.
  for (const coste of ['', '1,2,3', '2.000.000.000']) {
    await campo('Coste sin IVA').fill(coste);
    await expect(pista, coste).toHaveCount(0);
  }
  await dialogo.getByRole('button', { name: 'Cancelar' }).click();
  await expect(dialogo).toBeHidden();
  await expect(page.getByText(/^16 referencias · /)).toBeVisible();

  // Editing keeps the product's id and the fields this till does not show;
  // clearing its code gives it a generated one.
  await cambiarProducto(page, '8410000010015', { origen: 'Cooperativa del valle' });
  const { id } = await ver<{ id: string }>(page, 'porCodigo', { codigo: '8410000010015' });
  await page.getByRole('button', { name: 'Editar Leche entera 1 L' }).click();
  const edicion = page.getByRole('dialog', { name: 'Editar producto' });
  await expect(edicion).toContainText('Código, nombre, precio y lo que hay en el almacén.');
  const deEdicion = (etiqueta: string) => edicion.getByLabel(etiqueta, { exact: true });
  const actuales: [string, string][] = [
    ['Código de barras', '8410000010015'],
    ['Nombre', 'Leche entera 1 L'],
    ['Familia', 'Lácteos'],
    ['IVA', '4'],
    ['Coste sin IVA', '0,78'],
    ['PVP con IVA', '1,15'],
    ['Existencias', '48'],
  ];
  for (const [etiqueta, valor] of actuales) await expect(deEdicion(etiqueta), etiqueta).toHaveValue(valor);
  await revisarAccesibilidad(page, 'editar-producto');
  await deEdicion('Código de barras').fill('');
  await deEdicion('Nombre').fill('  Leche semidesnatada 1 L ');
  await deEdicion('Familia').fill('Lácteos frescos');
  await deEdicion('PVP con IVA').fill('1,25');
  await deEdicion('Se vende por').selectOption('kg');
  await edicion.getByRole('button', { name: 'Guardar cambios' }).click();
  await expect(edicion).toBeHidden();

  await expect(page.getByText(/^16 referencias · /)).toBeVisible();
  const fila = filas(page).filter({ hasText: 'Leche semidesnatada 1 L' });
  await expect(fila.locator('.tabla__codigo')).toHaveText(CODIGO_GENERADO);
  await expect(fila).toContainText('1,25 €');
  await expect(fila).toContainText('Lácteos frescos');
  await expect(fila.locator('.tabla__existencias')).toHaveText('48 kg');
  const guardado = await ver<Record<string, unknown>>(page, 'porId', { id });
  expect(guardado).toMatchObject({ nombre: 'Leche semidesnatada 1 L', precio: 1.25, origen: 'Cooperativa del valle' });
});

test('dos mil productos: sólo se dibujan las filas a la vista', async ({ page }) => {
  test.setTimeout(90_000);
  await entrarEnElEjemplo(page);
  await llenar(page, 2000, 0);
  await page.reload();
  await irAProductos(page);
  await expect(page.getByText(/^2016 referencias · /)).toBeVisible();
  await expect(filas(page).first()).toBeVisible();
  expect(await filas(page).count()).toBeLessThan(60);
  // The end of the list is reachable by scrolling, and drawn when there.
  await alFinal(page);
  await expect(filas(page).last()).toContainText('Yogur natural pack 4');
  expect(await filas(page).count()).toBeLessThan(60);
  await page.getByPlaceholder('Buscar por nombre o código…').fill('prueba 1999');
  await expect(nombres(page)).toHaveText(['Artículo de prueba 1999']);
});

test('en poco ancho la tabla se desplaza de lado dentro de su panel y la página no', async ({ page }) => {
  // The narrowest window with the desktop layout; below it the phone
  // layout takes over, which has no catalog.
  await entrarEnElEjemplo(page);
  await page.setViewportSize({ width: 768, height: 800 });
  await irAProductos(page);
  const medir = () =>
    page.evaluate(() => {
      const tabla = document.querySelector<HTMLElement>('.tabla--productos')!;
      const caja = tabla.parentElement!;
      return {
        pagina: document.documentElement.scrollWidth - window.innerWidth,
        tabla: tabla.offsetWidth,
        deLado: caja.scrollWidth - caja.clientWidth,
      };
    });
  expect(await medir()).toMatchObject({ pagina: 0, deLado: 0 });

  // The screen in a box 390 px wide: the table keeps its width and scrolls
  // sideways in its panel, and nothing else leaves the box.
  await page.locator('main').evaluate((m) => (m.style.width = '390px'));
  const { pagina, tabla, deLado } = await medir();
  expect(pagina).toBe(0);
  expect(tabla).toBeGreaterThanOrEqual(720);
  expect(deLado).toBeGreaterThan(0);
  const fueraDeLaCaja = await page.locator('main').evaluate((m) => {
    const borde = m.getBoundingClientRect().right;
    return [...m.querySelectorAll<HTMLElement>('.titular, .productos__filtros > *, .panel')]
      .filter((e) => e.getBoundingClientRect().right > borde + 0.5)
      .map((e) => e.className);
  });
  expect(fueraDeLaCaja).toEqual([]);
  const editar = page.getByRole('button', { name: 'Editar Leche entera 1 L' });
  await expect(editar).not.toBeInViewport();
  await editar.scrollIntoViewIfNeeded();
  await expect(editar).toBeInViewport();
  await page.screenshot({ path: 'artifacts/productos-390.png' });
});
