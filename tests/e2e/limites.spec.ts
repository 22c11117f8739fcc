// What the till cannot keep, through the real screens: goods in, a count and
// a sale that would take stock past a thousand million, a sale whose total
// would, figures typed far beyond it into the product form, the checkout,
// the closing and the settings. Each is refused where it was typed, with
// its reason, and nothing is stored; the shop opens normally after a
// reload, and a backup made afterwards restores. Then the printed ticket
// and invoice keep their order with invisible direction marks typed into
// the shop's and the customer's data.
import { readFile } from 'node:fs/promises';
import type { Locator, Page } from '@playwright/test';
import { abrirDialogo, entrarEnElEjemplo, expect, hacer, test, vender, ver } from './ayuda';

test.use({ bypassCSP: true });

const LECHE = '8410000010015';
const PAN = '8410000010039';
const NO_CABE = ': ese número no cabe en la caja; como mucho 1.000.000.000.';

interface Producto {
  id: string;
  codigo: string;
  nombre: string;
  precio: number;
  stock: number;
}

const producto = (page: Page, codigo: string) => ver<Producto>(page, 'porCodigo', { codigo });
const lateral = (page: Page) => page.getByRole('complementary');
const alerta = (donde: Page | Locator, texto: string) => donde.getByRole('alert').filter({ hasText: texto });

async function ir(page: Page, seccion: string | RegExp, titulo: string) {
  await lateral(page).getByRole('button', { name: seccion }).first().click();
  await expect(page.getByRole('heading', { name: titulo, level: 1 })).toBeVisible();
}

async function irAVender(page: Page) {
  await lateral(page).getByRole('button', { name: 'Vender' }).click();
  await expect(page.getByRole('region', { name: /^Ticket en curso/ })).toBeVisible();
}

async function escanear(page: Page, codigo: string) {
  const campo = page.getByRole('textbox', { name: 'Lector' });
  await campo.fill(codigo);
  await campo.press('Enter');
}

/** Opens the checkout of the counter's ticket. */
async function abrirCobro(page: Page): Promise<Locator> {
  await page.getByRole('region', { name: /^Ticket en curso/ }).getByRole('button', { name: 'Cobrar' }).click();
  const d = page.getByRole('dialog', { name: 'Cobrar' });
  await expect(d).toBeVisible();
  return d;
}

/** Closes the checkout and empties the counter's ticket (confirmed, with more than one line). */
async function dejarLaVenta(page: Page, cobro: Locator) {
  await cobro.getByRole('button', { name: 'Cerrar' }).click();
  const ticket = page.getByRole('region', { name: /^Ticket en curso/ });
  await ticket.getByRole('button', { name: 'Vaciar' }).click();
  const pregunta = page.getByRole('dialog', { name: '¿Vaciar el ticket?' });
  await expect(ticket.getByText('Ticket vacío').or(pregunta)).toBeVisible();
  if (await pregunta.isVisible()) await pregunta.getByRole('button', { name: 'Vaciar el ticket' }).click();
  await expect(ticket.getByText('Ticket vacío')).toBeVisible();
}

async function editarProducto(page: Page, nombre: string, campos: Record<string, string>) {
  await ir(page, /^Productos( |$)/, 'Productos');
  await page.getByRole('button', { name: `Editar ${nombre}` }).click();
  const edicion = page.getByRole('dialog', { name: 'Editar producto' });
  for (const [etiqueta, valor] of Object.entries(campos)) {
    await edicion.getByLabel(etiqueta, { exact: true }).fill(valor);
  }
  await edicion.getByRole('button', { name: 'Guardar cambios' }).click();
  return edicion;
}

type Contenido = Record<string, unknown[]>;

/** Every record the shop holds, as a backup carries them. */
const copia = (page: Page) =>
  page.evaluate(() => {
    const t = (window as unknown as { __quimbo: { copiaDeSeguridad(): { datos: Uint8Array } } }).__quimbo;
    return JSON.parse(new TextDecoder().decode(t.copiaDeSeguridad().datos)).contenido as Contenido;
  });

/** The records of each store, in one order: a restart sorts some lists again. */
const registros = (c: Contenido) =>
  Object.fromEntries(Object.entries(c).map(([almacen, lista]) => [almacen, lista.map((r) => JSON.stringify(r)).sort()]));

test('lo que no cabe en la caja se rechaza donde se teclea, y la tienda sigue abriendo', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const leche = await producto(page, LECHE);
  expect(leche.stock).toBe(48);

  // Goods in: a thousand million more would take the stock past the limit.
  await ir(page, 'Entrada de género', 'Entrada de género');
  await escanear(page, LECHE);
  await page.locator('.entrada__tabla tbody tr').filter({ hasText: 'Leche' }).getByLabel(/^Cantidad/).fill('1000000000');
  const antes = await copia(page);
  await page.getByRole('button', { name: 'Registrar entrada' }).click();
  await expect(alerta(page, 'Con esa entrada')).toHaveText(
    'Con esa entrada las existencias de «Leche entera 1 L» pasarían de 1.000.000.000.',
  );
  expect(await copia(page)).toEqual(antes);

  // A count of minus a thousand million is taken; a sale after it is not.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.getByRole('navigation', { name: 'Secciones del móvil' }).getByRole('button', { name: 'Recuento' }).click();
  await escanear(page, LECHE);
  await page.getByRole('textbox', { name: 'Contado de Leche entera 1 L' }).fill('-1.000.000.000');
  await page.getByRole('list', { name: 'Productos' }).getByRole('listitem').filter({ hasText: 'Leche' })
    .getByRole('button', { name: 'Ajustar' }).click();
  await expect(page.getByRole('status')).toHaveText('Leche entera 1 L: existencias ajustadas a -1.000.000.000.');
  expect((await producto(page, LECHE)).stock).toBe(-1e9);
  await page.setViewportSize({ width: 1280, height: 800 });
  await irAVender(page);
  await escanear(page, LECHE);
  let cobro = await abrirCobro(page);
  await cobro.getByRole('button', { name: 'Justo' }).click();
  await cobro.getByRole('button', { name: 'Cobrar e imprimir' }).click();
  await expect(alerta(cobro, 'Con esta venta')).toHaveText(
    'Con esta venta las existencias de «Leche entera 1 L» bajarían de -1.000.000.000.',
  );
  expect((await producto(page, LECHE)).stock).toBe(-1e9);
  await dejarLaVenta(page, cobro);

  // A price of a thousand million is taken; with a second item, by card,
  // the sale would total more.
  const edicion = await editarProducto(page, 'Leche entera 1 L', { 'PVP con IVA': '1000000000', Existencias: '5' });
  await expect(edicion).toBeHidden();
  expect(await producto(page, LECHE)).toMatchObject({ precio: 1e9, stock: 5 });
  await irAVender(page);
  await escanear(page, LECHE);
  await escanear(page, PAN);
  cobro = await abrirCobro(page);
  await cobro.getByRole('button', { name: 'Tarjeta' }).click();
  const ventas = (await copia(page)).ventas.length;
  await cobro.getByRole('button', { name: 'Cobrar e imprimir' }).click();
  await expect(alerta(cobro, 'Esta venta suma')).toHaveText(
    'Esta venta suma 1.000.000.000,95 € y no cabe en la caja: como mucho 1.000.000.000 €.',
  );
  // Cash tendered beyond the limit is told before charging.
  await cobro.getByRole('button', { name: 'Efectivo' }).click();
  await cobro.getByLabel('Entrega').fill('10.000.000.000');
  await cobro.getByRole('button', { name: 'Cobrar e imprimir' }).click();
  await expect(alerta(cobro, 'Entrega')).toHaveText(`Entrega${NO_CABE}`);
  expect((await copia(page)).ventas).toHaveLength(ventas);
  await dejarLaVenta(page, cobro);

  // Figures typed far beyond the limit reach the core as they are, and the
  // form names the field.
  for (const [etiqueta, valor] of [
    ['Existencias', '10.000.000.000'],
    ['PVP con IVA', '10000000000'],
  ]) {
    const form = await editarProducto(page, 'Leche entera 1 L', { [etiqueta]: valor });
    await expect(alerta(form, etiqueta), etiqueta).toHaveText(`${etiqueta}${NO_CABE}`);
    await form.getByRole('button', { name: 'Cerrar' }).click();
  }
  expect(await producto(page, LECHE)).toMatchObject({ precio: 1e9, stock: 5 });
  await ir(page, 'Caja del día', 'Caja de hoy');
  await page.getByRole('textbox', { name: 'Contado a mano' }).fill('10.000.000.000');
  await page.getByRole('button', { name: 'Cerrar caja' }).click();
  await expect(alerta(page, 'Contado a mano')).toHaveText(`Contado a mano${NO_CABE}`);
  expect((await copia(page)).arqueos).toEqual([]);
  await lateral(page).getByRole('button', { name: 'Ajustes' }).click();
  await page.getByLabel('Margen habitual (%)').fill('10.000.000.000');
  await page.getByRole('button', { name: 'Guardar', exact: true }).click();
  await expect(alerta(page, 'Margen habitual')).toHaveText(`Margen habitual${NO_CABE}`);
  expect((await ver<{ tienda: { margen: number } }>(page, 'estado')).tienda.margen).toBe(35);

  // What was stored reads back: the shop opens as it was.
  const guardado = registros(await copia(page));
  await page.reload();
  await expect(lateral(page).getByText('Ultramarinos La Esquina', { exact: true })).toBeVisible();
  await expect(page.getByText('Recuperar la tienda')).toHaveCount(0);
  expect(registros(await copia(page))).toEqual(guardado);

  // A backup made now restores.
  await lateral(page).getByRole('button', { name: 'Ajustes' }).click();
  const [descarga] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Guardar copia de seguridad' }).click(),
  ]);
  const fichero = await readFile((await descarga.path())!);
  await hacer(page, 'guardarProducto', { producto: { ...(await producto(page, LECHE)), precio: 2 } });
  const [selector] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('button', { name: 'Restaurar una copia' }).click(),
  ]);
  await selector.setFiles({ name: descarga.suggestedFilename(), mimeType: 'application/json', buffer: fichero });
  await expect(page.getByRole('status')).toHaveText('Copia restaurada. La tienda vuelve a estar como en esa fecha.');
  expect(await producto(page, LECHE)).toMatchObject({ precio: 1e9, stock: 5 });
  await page.reload();
  await expect(lateral(page).getByText('Ultramarinos La Esquina', { exact: true })).toBeVisible();
  expect(registros(await copia(page))).toEqual(guardado);
});

/** The x of each character of `texto` where it is drawn inside `donde`, in the text's own order. */
async function posiciones(donde: Locator, texto: string): Promise<number[]> {
  return donde.evaluate((raiz, buscado) => {
    const recorrido = document.createTreeWalker(raiz, NodeFilter.SHOW_TEXT);
    let todo = '';
    const trozos: { nodo: Text; desde: number }[] = [];
    for (let n = recorrido.nextNode(); n; n = recorrido.nextNode()) {
      trozos.push({ nodo: n as Text, desde: todo.length });
      todo += (n as Text).data;
    }
    const inicio = todo.indexOf(buscado);
    if (inicio < 0) throw new Error(`no está «${buscado}» en «${todo}»`);
    const xs: number[] = [];
    for (let i = inicio; i < inicio + buscado.length; i++) {
      if (buscado[i - inicio] === ' ' || buscado[i - inicio] === '\u00a0') continue;
      const t = trozos.filter((c) => c.desde <= i).at(-1)!;
      const rango = document.createRange();
      rango.setStart(t.nodo, i - t.desde);
      rango.setEnd(t.nodo, i - t.desde + 1);
      xs.push(rango.getBoundingClientRect().left);
    }
    return xs;
  }, texto);
}

/** Whether the characters are drawn left to right, each after the one before. */
async function enOrden(donde: Locator, texto: string) {
  const xs = await posiciones(donde, texto);
  expect(xs.length, texto).toBeGreaterThan(1);
  for (let i = 1; i < xs.length; i++) expect(xs[i], `«${texto}» en su orden`).toBeGreaterThan(xs[i - 1]);
}

test('el ticket y la factura impresos guardan su orden con marcas de dirección invisibles', async ({ page }) => {
  await entrarEnElEjemplo(page);
  // Typed as a shopkeeper might paste them: overrides, isolates and marks.
  const { tienda } = await ver<{ tienda: object }>(page, 'estado');
  await hacer(page, 'guardarTienda', {
    tienda: { ...tienda, nif: '\u202EB06123456', serieTicket: '\u2067T\u2069', serieFactura: '\u200FA' },
  });
  const cliente = (await hacer(page, 'guardarCliente', {
    cliente: { id: '', nombre: '\u202EVega SL', nif: '\u202E\u200BX1234567L', direccion: 'C/ Ancha 3', cp: '06800', poblacion: 'Mérida', telefono: '', email: '' },
  })) as { valor: { id: string } };
  const pan = await producto(page, PAN);
  // A name, and a unit restored from an old file, with an override.
  await hacer(page, 'guardarProducto', { producto: { ...pan, nombre: '\u202EPan', unidad: '\u202Eud' } });
  const { venta, factura } = await vender(page, [[PAN, 2]], { entregado: 5, clienteId: cliente.valor.id, conFactura: true });
  expect(venta.numero).toMatch(/^T\/\d{4}\/0006$/);

  await abrirDialogo(page, { dialogo: 'impresion', ventaId: venta.id });
  const ticket = page.getByRole('article', { name: /^Ticket / });
  await expect(ticket).toContainText('NIF: B06123456');
  await enOrden(ticket, 'NIF: B06123456');
  await enOrden(ticket, `Ticket ${venta.numero}`);
  // The override of the name turns the name only: its line's figures follow in order.
  await enOrden(ticket.locator('.ticket__linea'), '2 ud × 0,95\u00a0€');
  await enOrden(ticket, 'Factura simplificada · Caja mostrador');
  await page.keyboard.press('Escape');

  await abrirDialogo(page, { dialogo: 'factura', facturaId: factura!.id });
  const doc = page.getByRole('article', { name: /^Factura / });
  await enOrden(doc, 'NIF B06123456');
  await enOrden(doc, 'NIF X1234567L');
  await enOrden(doc, factura!.numero);
  await enOrden(doc, 'serie A, numeración correlativa');
  // The line's code comes after its name, whatever the name holds; the
  // override turns the name alone.
  const linea = doc.locator('.factura__lineas tbody tr').first();
  const nombre = await posiciones(linea, 'Pan');
  const codigo = await posiciones(linea, pan.codigo);
  expect(nombre[0], 'el nombre, del revés').toBeGreaterThan(nombre[2]);
  expect(Math.min(...codigo)).toBeGreaterThan(Math.max(...nombre));
  await enOrden(linea, pan.codigo);
  await enOrden(linea, '2 ud');
});
