// The phone's till on the real build: "Mi ticket" sells with the phone's own
// cart in whole units and takes the payment; "Al mostrador" sends every code
// to the counter's cart, which the counter screen behind the phone preview
// shows at once. The sale is stored as the phone's and is there after a
// reload.
import type { Locator, Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, oirTonos, test, ver } from './ayuda';
import { revisarAccesibilidad } from './axe';

test.use({ bypassCSP: true });

const LECHE = '8410000010015';
const PLATANO = '8410000010060'; // sold by weight
const PAN = '8410000010039';

interface Linea {
  productoId: string;
  cantidad: number;
}

const carrito = (page: Page, caja: string) => ver<Linea[]>(page, 'carrito', { caja });
const lineas = (page: Page) => page.getByRole('list', { name: 'Líneas del ticket' }).getByRole('listitem');
const linea = (page: Page, nombre: string) => lineas(page).filter({ hasText: nombre });
const aviso = (page: Page) => page.getByRole('status').filter({ hasText: /\S/ });

async function escanear(donde: Page | Locator, codigo: string) {
  const campo = donde.getByRole('textbox', { name: 'Lector' });
  await campo.fill(codigo);
  await campo.press('Enter');
}

test.describe('en el móvil', () => {
  test.use({ viewport: { width: 390, height: 844 } });

  test('mi ticket en unidades enteras, al mostrador, el cobro, y la venta del móvil sigue tras recargar', async ({
    page,
  }) => {
    await entrarEnElEjemplo(page);
    const tonos = await oirTonos(page);
    const lector = page.getByRole('textbox', { name: 'Lector' });
    await expect(lector).not.toBeFocused();
    await expect(page.getByRole('button', { name: 'Mi ticket' })).toHaveAttribute('aria-pressed', 'true');
    await expect(page.getByRole('region', { name: 'Ticket · 0 líneas' })).toContainText('Nada todavía');
    await expect(page.getByRole('button', { name: 'Cobrar' })).toHaveCount(0);
    // The catalog's first eight, in its order.
    const rapidos = page.getByRole('list', { name: 'Más vendidos' }).getByRole('button');
    await expect(rapidos).toHaveCount(8);

    await escanear(page, PAN);
    await expect(lector).toBeFocused();
    await escanear(page, PAN);
    await escanear(page, PLATANO);
    await expect(page.getByRole('region', { name: 'Ticket · 2 líneas' })).toBeVisible();
    await expect(linea(page, 'Pan de barra')).toContainText('2');
    await expect(linea(page, 'Pan de barra')).toContainText('1,90 €');
    // Whole units, also by weight: 1 → 2 → 1 → out.
    const platano = linea(page, 'Plátano de Canarias');
    await platano.getByRole('button', { name: 'Uno más' }).click();
    await expect(platano).toContainText('3,90 €');
    await platano.getByRole('button', { name: 'Uno menos' }).click();
    await platano.getByRole('button', { name: 'Uno menos' }).click();
    await expect(lineas(page)).toHaveCount(1);
    await expect(page.getByRole('region', { name: 'Ticket · 1 líneas' })).toBeVisible();
    expect(await carrito(page, 'mostrador')).toEqual([]);

    // A code no product has: the miss tone, the notice, nothing else.
    await escanear(page, '2000000000017');
    await expect(aviso(page)).toContainText('El código 2000000000017 no está en el catálogo.');
    await expect(lineas(page)).toHaveCount(1);
    // A tile is its code entered by hand.
    await rapidos.filter({ hasText: 'Leche entera 1 L' }).click();
    await expect(linea(page, 'Leche entera 1 L')).toContainText('1,15 €');
    await expect.poll(tonos).toEqual([1180, 1180, 1180, 380, 1180]);
    await revisarAccesibilidad(page, 'móvil mi ticket');

    // The reader for the counter: the phone's cart waits meanwhile.
    await page.getByRole('button', { name: 'Al mostrador' }).click();
    await expect(page.getByText('Modo lector')).toBeVisible();
    await escanear(page, LECHE);
    await expect(aviso(page)).toContainText('Leche entera 1 L enviado al ticket del mostrador.');
    await expect(page.getByText(/Ahí están 1 líneas por 1,15\s€\./)).toBeVisible();
    await escanear(page, PAN);
    await expect(page.getByText(/Ahí están 2 líneas por 2,10\s€\./)).toBeVisible();
    await revisarAccesibilidad(page, 'móvil al mostrador');
    // The camera's title follows the mode; its code goes to the same cart.
    await page.getByRole('button', { name: 'Escanear con la cámara' }).click();
    const escaner = page.getByRole('dialog', { name: 'Escanear para el mostrador' });
    await escaner.getByRole('textbox', { name: 'Código a mano' }).fill(PAN);
    await escaner.getByRole('button', { name: 'Buscar' }).click();
    await expect(escaner).toBeHidden();
    await expect(page.getByText(/Ahí están 2 líneas por 3,05\s€\./)).toBeVisible();
    await page.getByRole('button', { name: 'Mi ticket' }).click();
    await expect(lineas(page)).toHaveCount(2);

    // Leaving the tab and coming back starts in "Mi ticket" again.
    const pestanas = page.getByRole('navigation', { name: 'Secciones del móvil' });
    await page.getByRole('button', { name: 'Al mostrador' }).click();
    await pestanas.getByRole('button', { name: 'Recuento' }).click();
    await pestanas.getByRole('button', { name: 'Vender' }).click();
    await expect(page.getByRole('button', { name: 'Mi ticket' })).toHaveAttribute('aria-pressed', 'true');

    // The phone takes the payment, then the print dialog shows its sale.
    await page.getByRole('button', { name: 'Cobrar', exact: true }).click();
    const cobro = page.getByRole('dialog', { name: 'Cobrar' });
    await expect(cobro).toContainText('3,05 €');
    await cobro.getByRole('button', { name: 'Cobrar e imprimir' }).click();
    const impresion = page.getByRole('dialog', { name: /^Cambio/ });
    await expect(impresion.getByRole('article')).toContainText('LECHE ENTERA 1 L');
    const numero = (await impresion.getByText(/Ticket T\/\d{4}\/\d{4}/).first().textContent())!.match(/T\/\d{4}\/\d{4}/)![0];
    await impresion.getByRole('button', { name: 'Nueva venta' }).click();
    await expect(page.getByRole('region', { name: 'Ticket · 0 líneas' })).toBeVisible();
    expect(await carrito(page, 'movil')).toEqual([]);
    expect((await carrito(page, 'mostrador')).length).toBe(2);

    await page.reload();
    await expect(page.getByRole('navigation', { name: 'Secciones del móvil' })).toBeVisible();
    const guardada = await page.evaluate(async (numero) => {
      const bd = await new Promise<IDBDatabase>((r, f) => {
        const q = indexedDB.open('quimbo');
        q.onsuccess = () => r(q.result);
        q.onerror = () => f(q.error);
      });
      const ventas = await new Promise<{ numero: string; origen: string; lineas: unknown[] }[]>((r, f) => {
        const q = bd.transaction('ventas').objectStore('ventas').getAll();
        q.onsuccess = () => r(q.result);
        q.onerror = () => f(q.error);
      });
      bd.close();
      const v = ventas.find((v) => v.numero === numero);
      return v && { origen: v.origen, lineas: v.lineas.length };
    }, numero);
    expect(guardada).toEqual({ origen: 'movil', lineas: 2 });
  });
});

test('en la vista del móvil, lo leído al mostrador sale a la vez en el ticket del ordenador', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await page.getByRole('button', { name: 'Ver el móvil' }).click();
  const movil = page.getByRole('dialog', { name: 'El móvil de la tienda' });
  await movil.getByRole('button', { name: 'Al mostrador' }).click();
  await escanear(movil, LECHE);
  await expect(movil.getByText(/Ahí están 1 líneas por 1,15\s€\./)).toBeVisible();
  // The counter screen behind the phone already shows the line.
  await expect(page.locator('.venta__ticket').getByRole('listitem').filter({ hasText: 'Leche entera 1 L' })).toContainText(
    '1 ud × 1,15 €',
  );
  expect(await carrito(page, 'mostrador')).toHaveLength(1);
});
