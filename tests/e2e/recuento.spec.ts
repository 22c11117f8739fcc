// Counting stock on the phone, on the real build: codes and search find the
// product, each count shows its difference against the stock on record,
// "Ajustar" makes it the new stock, and the adjusted stock is still there
// after a reload. Unknown codes and text that is no number change nothing.
import type { Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, test, ver } from './ayuda';
import { revisarAccesibilidad } from './axe';

test.use({ bypassCSP: true, viewport: { width: 390, height: 844 } });

const LECHE = '8410000010015';
const PLATANO = '8410000010060';
const PAN = '8410000010039';

interface Producto {
  id: string;
  nombre: string;
  stock: number;
}

const producto = (page: Page, codigo: string) => ver<Producto>(page, 'porCodigo', { codigo });

async function abrirRecuento(page: Page) {
  await page.getByRole('navigation', { name: 'Secciones del móvil' }).getByRole('button', { name: 'Recuento' }).click();
  await expect(page.getByRole('heading', { name: 'Recuento' })).toBeVisible();
}

/** The scanner: a code typed into the code entry field and Enter. */
async function escanear(page: Page, codigo: string) {
  const campo = page.getByRole('textbox', { name: 'Lector' });
  await campo.fill(codigo);
  await campo.press('Enter');
}

const filas = (page: Page) => page.getByRole('list', { name: 'Productos' }).getByRole('listitem');
const fila = (page: Page, nombre: string) => filas(page).filter({ hasText: nombre });
const contado = (page: Page, nombre: string) => page.getByRole('textbox', { name: `Contado de ${nombre}` });
const busqueda = (page: Page) => page.getByRole('searchbox');
const pendientes = (page: Page) => page.getByText(/con diferencia sin aplicar$/);
const aviso = (page: Page) => page.getByRole('status').filter({ hasText: /\S/ });

test('contar, ver cada diferencia y ajustar; lo ajustado sigue tras recargar', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await abrirRecuento(page);
  await expect(page.getByRole('textbox', { name: 'Lector' })).toBeFocused();
  const leche = await producto(page, LECHE);
  const platano = await producto(page, PLATANO);
  const pan = await producto(page, PAN);
  expect(leche.stock).toBe(48);

  // A scanned code narrows the list to the product's name and marks its row.
  await escanear(page, LECHE);
  await expect(busqueda(page)).toHaveValue(leche.nombre);
  await expect(filas(page)).toHaveCount(1);
  const filaLeche = fila(page, leche.nombre);
  await expect(filaLeche).toHaveAttribute('aria-current', 'true');
  await expect(filaLeche).toContainText(`${LECHE} · 1,15 €`);
  await expect(filaLeche).toContainText('Según el programa');
  await expect(filaLeche).toContainText('48 ud');
  await expect(filaLeche.getByRole('button', { name: 'Ajustar' })).toBeDisabled();

  // What matches is no difference to apply.
  await contado(page, leche.nombre).fill('48');
  await expect(filaLeche).toContainText('cuadra');
  await expect(pendientes(page)).toHaveCount(0);
  await contado(page, leche.nombre).fill('45');
  await expect(filaLeche).toContainText('-3');
  await expect(pendientes(page)).toHaveText('1 con diferencia sin aplicar');

  // A count stays while its product is out of view; the highlight stays too.
  await busqueda(page).fill(pan.nombre);
  await expect(filaLeche).toHaveCount(0);
  await contado(page, pan.nombre).fill(String(pan.stock + 2));
  await expect(fila(page, pan.nombre)).toContainText('+2');
  await expect(pendientes(page)).toHaveText('2 con diferencia sin aplicar');

  // By weight: thousandths, announced as typed, stored to the cent.
  await escanear(page, PLATANO);
  await expect(contado(page, platano.nombre)).toHaveAttribute('inputmode', 'decimal');
  await contado(page, platano.nombre).fill('2.345');
  await expect(fila(page, platano.nombre)).toContainText('-19,655');
  await expect(pendientes(page)).toHaveText('3 con diferencia sin aplicar');
  await revisarAccesibilidad(page, 'recuento');
  await fila(page, platano.nombre).getByRole('button', { name: 'Ajustar' }).click();
  await expect(aviso(page)).toHaveText(`${platano.nombre}: existencias ajustadas a 2,345.`);
  await expect(contado(page, platano.nombre)).toHaveValue('');
  await expect(fila(page, platano.nombre)).toContainText('2,35 kg');
  await expect(pendientes(page)).toHaveText('2 con diferencia sin aplicar');
  expect((await producto(page, PLATANO)).stock).toBe(2.35);

  // Emptying a count takes its badge and its share of the amber count.
  await busqueda(page).fill(pan.nombre);
  await contado(page, pan.nombre).fill('');
  await expect(fila(page, pan.nombre)).not.toContainText('+2');
  await expect(pendientes(page)).toHaveText('1 con diferencia sin aplicar');

  await escanear(page, LECHE);
  await expect(contado(page, leche.nombre)).toHaveValue('45');
  await filaLeche.getByRole('button', { name: 'Ajustar' }).click();
  await expect(aviso(page)).toHaveText(`${leche.nombre}: existencias ajustadas a 45.`);
  await expect(filaLeche).toContainText('45 ud');
  await expect(filaLeche.getByRole('button', { name: 'Ajustar' })).toBeDisabled();
  await expect(pendientes(page)).toHaveCount(0);

  await page.reload();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();
  await abrirRecuento(page);
  await busqueda(page).fill(leche.nombre);
  await expect(fila(page, leche.nombre)).toContainText('45 ud');
  await busqueda(page).fill(platano.nombre);
  await expect(fila(page, platano.nombre)).toContainText('2,35 kg');
});

test('un código que no está avisa y deja la lista como estaba', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await abrirRecuento(page);
  await busqueda(page).fill('leche');
  const antes = await filas(page).count();
  expect(antes).toBeGreaterThan(0);
  await escanear(page, '2000000000017');
  await expect(aviso(page)).toHaveText('Ningún producto con el código 2000000000017.');
  await expect(busqueda(page)).toHaveValue('leche');
  await expect(filas(page)).toHaveCount(antes);
  await expect(page.locator('[aria-current="true"]')).toHaveCount(0);

  await busqueda(page).fill('no hay nada con este nombre');
  await expect(page.getByText('Nada encontrado')).toBeVisible();
  await expect(page.getByText('Prueba con otro nombre o pasa el código de barras.')).toBeVisible();
});

// Text that is no number, or a number beyond what the till keeps, is no
// count: it stays in the field, and adjusting to it is refused with the reason.
test('lo que no se puede leer como cuenta no cuenta, y quita la que había', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await abrirRecuento(page);
  const leche = await producto(page, LECHE);
  await escanear(page, LECHE);
  const campo = contado(page, leche.nombre);
  const filaLeche = fila(page, leche.nombre);
  for (const texto of ['1e999', 'abc', '-']) {
    await campo.fill('50');
    await expect(filaLeche, texto).toContainText('+2');
    await campo.fill('');
    await campo.pressSequentially(texto);
    await expect(filaLeche.locator('.insignia'), texto).toHaveCount(0);
    await expect(pendientes(page), texto).toHaveCount(0);
    await expect(campo, texto).toHaveAttribute('aria-invalid', 'true');
    await filaLeche.getByRole('button', { name: 'Ajustar' }).click();
    await expect(page.getByRole('alert'), texto).toHaveText(
      `Contado de «${leche.nombre}»: «${texto}» no es un número; escribe, por ejemplo, 1,5.`,
    );
  }
  await campo.fill('2.000.000.000');
  await filaLeche.getByRole('button', { name: 'Ajustar' }).click();
  await expect(page.getByRole('alert')).toHaveText(
    `Contado de «${leche.nombre}»: ese número no cabe en la caja; como mucho 1.000.000.000.`,
  );
  expect((await producto(page, LECHE)).stock).toBe(48);
  await expect(campo).toHaveValue('2.000.000.000'); // the text stays, to be put right
  await expect(pendientes(page)).toHaveCount(0);
});

test('el escáner de la cámara busca el código que entrega y se cierra', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await abrirRecuento(page);
  const platano = await producto(page, PLATANO);
  await page.getByRole('button', { name: 'Escanear' }).click();
  const escaner = page.getByRole('dialog', { name: 'Escanear para contar' });
  await expect(escaner).toBeVisible();
  await escaner.getByLabel('Código a mano').fill(PLATANO);
  await escaner.getByRole('button', { name: 'Buscar' }).click();
  await expect(escaner).toBeHidden();
  await expect(busqueda(page)).toHaveValue(platano.nombre);
  await expect(fila(page, platano.nombre)).toHaveAttribute('aria-current', 'true');

  // A code that is not there closes it too, with the notice.
  await page.getByRole('button', { name: 'Escanear' }).click();
  await escaner.getByLabel('Código a mano').fill('2000000000017');
  await escaner.getByRole('button', { name: 'Buscar' }).click();
  await expect(escaner).toBeHidden();
  await expect(aviso(page)).toHaveText('Ningún producto con el código 2000000000017.');
  await expect(busqueda(page)).toHaveValue(platano.nombre);
});
