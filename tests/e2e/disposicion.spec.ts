// The two layouts, chosen live by the window's width, and the phone preview.
import { CAJA_DE_EJEMPLO, abrirDialogo, entrarEnElEjemplo, expect, hacer, test, vender, ver } from './ayuda';

test('a 767 px se ve el móvil y a 768 px el escritorio, con la tira de secciones', async ({ page }) => {
  await entrarEnElEjemplo(page);

  await page.setViewportSize({ width: 767, height: 800 });
  await expect(page.getByRole('navigation', { name: 'Secciones del móvil' })).toBeVisible();
  await expect(page.getByText('Quimbo · móvil')).toBeVisible();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toBeHidden();

  await page.setViewportSize({ width: 768, height: 800 });
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toBeVisible();
  await expect(page.getByRole('navigation', { name: 'Secciones del móvil' })).toBeHidden();
  // Below 1024 px: the strip of sections in the header, no sidebar.
  await expect(page.getByRole('complementary')).toBeHidden();
  await page.getByRole('button', { name: 'Entrada de género' }).click();
  await expect(page.getByRole('heading', { name: 'Entrada de género' })).toBeVisible();

  await page.setViewportSize({ width: 1024, height: 800 });
  await expect(page.getByRole('complementary')).toBeVisible();
});

test('el escritorio cambia de sección y "Caja de hoy" abre la caja del día', async ({ page }) => {
  await entrarEnElEjemplo(page);
  // "Vender" first: the counter, with the scanner's field.
  await expect(page.getByRole('textbox', { name: 'Lector' })).toBeFocused();
  await page.getByRole('button', { name: /Caja de hoy/ }).click();
  await expect(page.getByRole('heading', { name: 'Caja de hoy' })).toBeVisible();
  await expect(page.getByRole('button', { name: /Caja del día/ })).toHaveAttribute('aria-current', 'page');
  await page.getByRole('button', { name: 'Ajustes' }).click();
  await expect(page.getByRole('heading', { name: 'Ajustes' })).toBeVisible();
});

test('el botón "Productos" cuenta los productos en su mínimo o por debajo', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const productos = page.getByRole('complementary').getByRole('button', { name: /^Productos/ });
  await expect(productos).toHaveAccessibleName('Productos');

  // Detergent 9 → 6, wine 14 → 6, cheese 12 → 5: three at or below their minimum of 6.
  for (const [codigo, cantidad] of [
    ['8410000010169', 3],
    ['8410000010145', 8],
    ['8410000010053', 7],
  ] as const) {
    const producto = await ver<{ id: string }>(page, 'porCodigo', { codigo });
    await hacer(page, 'añadir', { caja: 'mostrador', productoId: producto.id, cantidad });
  }
  await hacer(page, 'cobrar', { caja: 'mostrador', pago: 'tarjeta', entregado: 0 });
  await expect(productos).toHaveAccessibleName('Productos 3 por reponer');
});

test('en el móvil, abrir ajustes y pulsar Recuento muestra el recuento con ajustes cerrados', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await entrarEnElEjemplo(page);
  await page.getByRole('button', { name: 'Ajustes' }).click();
  await expect(page.getByRole('heading', { name: 'Ajustes' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Volver', exact: true })).toBeVisible();
  await page.getByRole('button', { name: 'Recuento' }).click();
  await expect(page.getByRole('heading', { name: 'Recuento' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Ajustes' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Recuento' })).toHaveAttribute('aria-current', 'page');
});

test('la vista del móvil trabaja sobre la misma tienda que el escritorio de detrás', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await page.getByRole('complementary').getByRole('button', { name: 'Ver el móvil' }).click();
  const vista = page.getByRole('dialog', { name: 'El móvil de la tienda' });
  await expect(vista.getByText('Ultramarinos La Esquina')).toBeVisible();

  // A sale rung up on the phone's till shows at once in the desktop's takings.
  await hacer(page, 'añadirPorCodigo', { caja: 'movil', codigo: '8410000010015' });
  await hacer(page, 'cobrar', { caja: 'movil', pago: 'tarjeta', entregado: 1.15 });
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText('42,13 €');

  // A click around the frame does nothing; only its close button ends it.
  await page.mouse.click(20, 20);
  await expect(vista).toBeVisible();

  // Narrowing shows the phone layout; widening again brings the preview back.
  await page.setViewportSize({ width: 700, height: 800 });
  await expect(vista).toBeHidden();
  await expect(page.getByText('Quimbo · móvil')).toBeVisible();
  await page.setViewportSize({ width: 1280, height: 800 });
  await expect(vista).toBeVisible();

  await vista.getByRole('button', { name: 'Cerrar el móvil' }).click();
  await expect(vista).toBeHidden();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText('42,13 €');
});

test('un nombre de tienda con marcas se muestra como texto', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const nombre = '<img src=x onerror=alert(1)>';
  const { tienda } = await page.evaluate(
    () => (window as unknown as { __quimbo: { estado(): { tienda: object } } }).__quimbo.estado(),
  );
  await hacer(page, 'guardarTienda', { tienda: { ...tienda, nombre } });
  await expect(page.getByRole('complementary').getByText(nombre, { exact: true })).toBeVisible();
  await page.getByRole('complementary').getByRole('button', { name: 'Ver el móvil' }).click();
  await expect(page.getByRole('dialog').getByText(nombre, { exact: true })).toBeVisible();
  await expect(page.locator('#caja img')).toHaveCount(0);
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
});

test('un NIF con marcas de dirección o sin fin no da la vuelta a la línea ni ensancha la página', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const { tienda } = await ver<{ tienda: object }>(page, 'estado');
  // An unclosed right-to-left override, then ten thousand characters without a space.
  const nif = '\u202EB1234567' + 'X'.repeat(10_000);
  await hacer(page, 'guardarTienda', { tienda: { ...tienda, nif, nombre: 'Tienda\u202E larga ' + 'N'.repeat(5_000) } });
  const datos = page.locator('.lateral__datos');
  await expect(datos.locator('bdi')).toHaveCount(2);
  // Stored without its invisible override; the name keeps its own.
  await expect(datos.locator('bdi').first()).toHaveText(nif.replace('\u202E', ''));
  await expect(datos).toContainText('· serie T');
  for (const ancho of [1280, 390]) {
    await page.setViewportSize({ width: ancho, height: 800 });
    const desborde = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    expect(desborde, `a ${ancho} px`).toBeLessThanOrEqual(0);
  }
  await page.screenshot({ path: 'artifacts/nif-hostil-390.png' });
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.screenshot({ path: 'artifacts/nif-hostil-1280.png' });
});

// A scan must change something the cashier can see: below 1280 px, where
// the ticket stands under the grid, a bar keeps its total and "Cobrar" in
// view; from 1280 px the ticket column stays under the header.
test('el ticket en curso siempre a la vista: la barra bajo 1280 px y la columna bajo la cabecera', async ({ page }) => {
  await page.setViewportSize({ width: 1024, height: 640 });
  await entrarEnElEjemplo(page);
  const barra = page.getByRole('region', { name: 'Barra del ticket' });
  await expect(barra).toBeHidden(); // nothing in the cart yet
  const lector = page.getByRole('textbox', { name: 'Lector' });
  for (const codigo of ['8410000010015', '8410000010039']) {
    await lector.fill(codigo);
    await lector.press('Enter');
  }
  await expect(barra).toBeInViewport({ ratio: 1 });
  await expect(barra).toContainText('Ticket en curso · 2 art.');
  await expect(barra).toContainText('2,10 €');
  await barra.getByRole('button', { name: 'Cobrar' }).click();
  await expect(page.getByRole('dialog', { name: /Cobrar/ })).toBeVisible();
  await page.keyboard.press('Escape');

  await page.setViewportSize({ width: 1280, height: 800 });
  await expect(barra).toBeHidden();
  await page.mouse.wheel(0, 600);
  await expect.poll(() => page.evaluate(() => scrollY)).toBeGreaterThan(100);
  const cabecera = (await page.locator('.cabecera').boundingBox())!;
  const ticket = (await page.locator('.venta__ticket').boundingBox())!;
  expect(ticket.y).toBeGreaterThanOrEqual(cabecera.y + cabecera.height);
});

// At the smallest window the till opens in: what a step or a dialog is for
// is never below the fold.
test('a 1024×640 los botones de los diálogos y la elección de ejemplos se ven', async ({ page }) => {
  await page.setViewportSize({ width: 1024, height: 640 });
  await page.goto('/');
  await page.getByLabel('Nombre de la tienda').fill('La Esquina');
  await page.getByLabel('Correo').fill('ana@example.com');
  await page.getByRole('button', { name: 'Continuar' }).click();
  await page.getByRole('button', { name: /Alimentación/ }).click();
  await page.getByRole('button', { name: 'Continuar' }).click();
  // On by default, the sample shop is seen beside the button that opens the shop.
  await expect(page.getByRole('button', { name: /Empezar con productos de ejemplo/ })).toBeInViewport({ ratio: 1 });
  await expect(page.getByRole('button', { name: 'Abrir la caja' })).toBeInViewport({ ratio: 1 });

  await entrarEnElEjemplo(page);
  await page.getByRole('complementary').getByRole('button', { name: 'Productos' }).click();
  await page.getByRole('button', { name: 'Editar Leche entera 1 L' }).click();
  await expect(page.getByRole('button', { name: 'Guardar cambios' })).toBeInViewport({ ratio: 1 });
  await page.keyboard.press('Escape');

  // A long ticket in the print dialog: its buttons stay in view.
  const codigos = await page.evaluate(() =>
    (window as unknown as { __quimbo: { ver(n: string, a: object): { filas: { codigo: string }[] } } }).__quimbo
      .ver('catalogo', { busqueda: '', familia: 'todas', bajoMinimo: false, desde: 0, cuantos: 16 })
      .filas.map((f) => f.codigo),
  );
  const { venta } = await vender(page, codigos.map((c) => [c, 1] as [string, number]), { pago: 'tarjeta' });
  await abrirDialogo(page, { dialogo: 'impresion', ventaId: venta.id });
  await expect(page.getByRole('button', { name: 'Imprimir' })).toBeInViewport({ ratio: 1 });
  await expect(page.getByRole('button', { name: 'Nueva venta' })).toBeInViewport({ ratio: 1 });
});
