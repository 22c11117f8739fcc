// Customers and invoices on the real build: the customer form's checks, the
// two searches, invoicing a past sale with a customer made in the picker,
// one invoice per press, and a shop of thousands drawn only where in view.
import { llenar } from '../../bench/llenar.mjs';
import { entrarEnElEjemplo, expect, hacer, test, ver } from './ayuda';
import { revisarAccesibilidad } from './axe';

test.use({ bypassCSP: true });

async function irA(page: import('@playwright/test').Page, seccion: 'Clientes' | 'Facturas') {
  await page.getByRole('button', { name: seccion, exact: true }).click();
  await expect(page.getByRole('heading', { name: seccion, level: 1 })).toBeVisible();
}

/** Scrolls every scrolling box of the page to its end. */
async function alFinal(page: import('@playwright/test').Page) {
  await page.evaluate(() => {
    for (const el of document.querySelectorAll<HTMLElement>('*')) {
      if (el.scrollHeight > el.clientHeight + 1 && getComputedStyle(el).overflowY !== 'visible') {
        el.scrollTop = el.scrollHeight;
      }
    }
    window.scrollTo(0, document.documentElement.scrollHeight);
  });
}

test('alta y edición de un cliente, con sus comprobaciones', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await irA(page, 'Clientes');
  const filas = page.locator('.tabla--clientes tbody tr:not(.hueco-filas)');
  await expect(filas).toHaveCount(3);
  await expect(filas.first()).toContainText('Reformas Vega SL');

  await page.getByRole('button', { name: 'Cliente nuevo' }).click();
  const dialogo = page.getByRole('dialog', { name: 'Cliente nuevo' });
  await expect(dialogo).toContainText('Los datos que salen impresos en la factura.');
  await expect(dialogo.getByRole('button', { name: 'Cancelar' })).toHaveCount(0);
  await revisarAccesibilidad(page, 'cliente-nuevo');
  const alta = dialogo.getByRole('button', { name: 'Dar de alta' });
  await dialogo.getByLabel('Nombre o razón social').fill('   ');
  await alta.click();
  await expect(dialogo.getByRole('alert')).toHaveText('Falta el nombre o la razón social.');
  await dialogo.getByLabel('Nombre o razón social').fill(' Talleres <b>Ñandú</b> ');
  await alta.click();
  await expect(dialogo.getByRole('alert')).toHaveText('Sin NIF no se puede emitir una factura a su nombre.');
  await dialogo.getByLabel('NIF / CIF').fill(' b12345678 ');
  await dialogo.getByLabel('Correo').fill('taller@nandu.example');
  await alta.dblclick();
  await expect(dialogo).toBeHidden();
  await expect(filas).toHaveCount(4);
  const nuevo = filas.filter({ hasText: 'Talleres <b>Ñandú</b>' });
  await expect(nuevo).toContainText('B12345678');
  await expect(nuevo.locator('.insignia')).toHaveText('0');
  await expect(nuevo).toContainText('0,00 €');
  await expect(page.locator('b', { hasText: 'Ñandú' })).toHaveCount(0); // markup stays text

  // The screen searches the e-mail too; the picker would not.
  await page.getByPlaceholder('Buscar por nombre, NIF, teléfono…').fill('NANDU.EXAMPLE');
  await expect(filas).toHaveCount(1);
  await page.getByPlaceholder('Buscar por nombre, NIF, teléfono…').fill('nadie de nadie');
  await expect(page.getByText('Ningún cliente', { exact: true })).toBeVisible();
  await page.getByPlaceholder('Buscar por nombre, NIF, teléfono…').fill('');

  // Editing: the same customer, new data; a blank NIF is refused.
  await page.getByRole('button', { name: /^Editar\s+Talleres/ }).click();
  const edicion = page.getByRole('dialog', { name: 'Editar cliente' });
  await expect(edicion.getByLabel('NIF / CIF')).toHaveValue('B12345678');
  await edicion.getByLabel('NIF / CIF').fill('');
  await edicion.getByRole('button', { name: 'Guardar cambios' }).click();
  await expect(edicion.getByRole('alert')).toHaveText('Sin NIF no se puede emitir una factura a su nombre.');
  await edicion.getByLabel('NIF / CIF').fill('B99');
  await edicion.getByLabel('Dirección').fill('C/ Mayor 21');
  await edicion.getByRole('button', { name: 'Guardar cambios' }).click();
  await expect(edicion).toBeHidden();
  await expect(filas).toHaveCount(4);

  // A hostile name: one endless word with a right-to-left mark stays in its cell.
  await hacer(page, 'guardarCliente', {
    cliente: { id: '', nombre: `\u202E${'Ж'.repeat(10_000)}`, nif: 'X1', direccion: '', cp: '', poblacion: '', telefono: '', email: '' },
  });
  await expect(filas).toHaveCount(5);
  const tabla = page.locator('.tabla--clientes');
  expect(await tabla.evaluate((t) => t.scrollWidth <= t.parentElement!.clientWidth)).toBe(true);
  await revisarAccesibilidad(page, 'clientes');

  // All of it is on the device.
  await page.reload();
  await irA(page, 'Clientes');
  await expect(filas.filter({ hasText: 'Talleres' })).toContainText('C/ Mayor 21 ·');
  await expect(filas.filter({ hasText: 'Talleres' })).toContainText('B99');
});

test('factura de un ticket con un cliente creado en el selector', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await irA(page, 'Facturas');
  const resumen = (n: number) => page.getByText(`Serie A · numeración correlativa · ${n} emitidas`);
  const antes = (await ver<{ total: number }>(page, 'listaFacturas', { desde: 0, cuantos: 0 })).total;
  await expect(resumen(antes)).toBeVisible();

  await page.getByRole('button', { name: 'Factura de un ticket' }).click();
  const dialogo = page.getByRole('dialog', { name: 'Factura a partir de un ticket' });
  const ventas = dialogo.getByRole('list', { name: 'Ventas sin factura' }).getByRole('button');
  const abiertas = await ver<{ id: string; numero: string }[]>(page, 'ventasPorFacturar');
  await expect(ventas).toHaveCount(abiertas.length);
  const emitir = dialogo.getByRole('button', { name: 'Emitir factura' });
  await expect(emitir).toBeDisabled();
  await ventas.first().click();
  await expect(ventas.first()).toHaveAttribute('aria-pressed', 'true');

  // The picker looks at name, NIF and telephone, not the e-mail.
  await dialogo.getByPlaceholder('Buscar por nombre, NIF o teléfono…').fill('reformasvega.example');
  await expect(dialogo.getByText('Ningún cliente con ese nombre. Puedes darlo de alta ahora.')).toBeVisible();
  await dialogo.getByRole('button', { name: 'Cliente nuevo' }).click();
  await expect(dialogo.getByLabel('Nombre o razón social')).toHaveValue('');
  await dialogo.getByLabel('Nombre o razón social').fill('Bar Sol');
  await dialogo.getByLabel('NIF / CIF').fill('e1');
  await dialogo.getByRole('button', { name: 'Dar de alta' }).click();
  const elegido = dialogo.getByRole('button', { name: /Bar Sol/ });
  await expect(elegido).toHaveAttribute('aria-pressed', 'true');
  await expect(emitir).toBeEnabled();
  await revisarAccesibilidad(page, 'factura-de-un-ticket');
  await elegido.click();
  await expect(emitir).toBeDisabled();
  await elegido.click();

  // Closing keeps the choices while the screen is shown.
  await dialogo.getByRole('button', { name: 'Cerrar' }).click();
  await page.getByRole('button', { name: 'Factura de un ticket' }).click();
  await expect(ventas.first()).toHaveAttribute('aria-pressed', 'true');
  await expect(elegido).toHaveAttribute('aria-pressed', 'true');

  await emitir.dblclick();
  const numero = `A/${new Date().getFullYear()}/`;
  await expect(page.getByRole('status').filter({ hasText: 'emitida a nombre de Bar Sol.' })).toContainText(
    `Factura ${numero}`,
  );
  const vista = page.getByRole('dialog', { name: new RegExp(`^Factura ${numero}`) });
  await expect(vista).toBeVisible();
  await vista.getByRole('button', { name: 'Cerrar' }).click();
  await expect(resumen(antes + 1)).toBeVisible();
  const primera = page.locator('.tabla--facturas tbody tr').first();
  await expect(primera).toContainText('Bar Sol');
  await expect(primera).toContainText('E1');
  await expect(primera).toContainText(abiertas[0].numero);
  await revisarAccesibilidad(page, 'facturas');

  // The sale is no longer offered; one invoiced behind the dialog's back is
  // refused in the notice and numbers nothing.
  await page.getByRole('button', { name: 'Factura de un ticket' }).click();
  await expect(ventas.first()).not.toContainText(abiertas[0].numero);
  await ventas.first().click();
  await dialogo.getByRole('button', { name: /Irene Valdés/ }).click();
  await hacer(page, 'facturarVenta', { ventaId: abiertas[1].id, clienteId: 'c1' });
  await emitir.click();
  await expect(page.getByRole('alert')).toContainText(`La venta ${abiertas[1].numero} ya tiene su factura`);
  await dialogo.getByRole('button', { name: 'Cerrar' }).click();
  await expect(resumen(antes + 2)).toBeVisible();

  await page.reload();
  await irA(page, 'Facturas');
  await expect(resumen(antes + 2)).toBeVisible();
});

test('miles de clientes y de facturas: sólo se dibuja lo que se ve', async ({ page }) => {
  test.setTimeout(90_000);
  await page.goto('/');
  await expect(page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' })).toBeVisible();
  await page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();
  await llenar(page, 200, 20_000, { clientes: 5_000, facturas: 20_000 });
  await page.reload();
  await irA(page, 'Clientes');
  const filas = page.locator('.tabla--clientes tbody tr:not(.hueco-filas)');
  await expect(filas.first()).toBeVisible();
  expect(await filas.count()).toBeLessThan(60);
  // The end of the list is reachable by scrolling, and drawn when there.
  await alFinal(page);
  await expect(filas.last()).toContainText('Cliente de prueba');
  expect(await filas.count()).toBeLessThan(60);
  await page.getByPlaceholder('Buscar por nombre, NIF, teléfono…').fill('cliente4999@');
  await expect(filas).toHaveCount(1);
  await expect(filas.first()).toContainText('Cliente de prueba 4999');

  await irA(page, 'Facturas');
  await expect(page.getByText('Serie A · numeración correlativa · 20000 emitidas')).toBeVisible();
  const facturas = page.locator('.tabla--facturas tbody tr:not(.hueco-filas)');
  expect(await facturas.count()).toBeLessThan(60);
  await alFinal(page);
  await expect(facturas.last()).toContainText('000001');
});
