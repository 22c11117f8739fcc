// The welcome screen: first start, the three set-up steps with every check,
// the sample shop, and the shop kept across a reload.
import { abrirBienvenida, CAJA_DE_EJEMPLO, entrarEnElEjemplo, expect, test, ver } from './ayuda';
import type { VistaEstado as Estado } from '../../tienda/nucleo.generado';

test('la primera vez se ve la bienvenida con el primer paso', async ({ page }) => {
  await abrirBienvenida(page);
  await expect(page.getByLabel('Nombre de la tienda')).toBeVisible();
  await expect(page.getByRole('listitem').filter({ hasText: 'Tu tienda' })).toHaveAttribute('aria-current', 'step');
  await expect(page.getByRole('button', { name: 'Continuar' })).toBeVisible();
});

// The smallest window the till opens in, and a phone.
for (const [ancho, alto] of [
  [1024, 640],
  [390, 844],
]) {
  test(`a ${ancho}×${alto} el botón de cada paso se ve sin desplazar la página`, async ({ page }) => {
    await page.setViewportSize({ width: ancho, height: alto });
    await abrirBienvenida(page);
    const pasos: [string, () => Promise<void>][] = [
      [
        'Continuar',
        async () => {
          await page.getByLabel('Nombre de la tienda').fill('La Esquina');
          await page.getByLabel('Correo').fill('ana@example.com');
        },
      ],
      ['Continuar', () => page.getByRole('button', { name: /Alimentación/ }).click()],
      ['Abrir la caja', async () => {}],
    ];
    for (const [boton, rellenar] of pasos) {
      const principal = page.getByRole('button', { name: boton, exact: true });
      await expect(principal, boton).toBeInViewport({ ratio: 1 });
      expect(await page.evaluate(() => [scrollX, scrollY]), boton).toEqual([0, 0]);
      await rellenar();
      await principal.click();
    }
    await expect(page.getByRole('alert')).toHaveText('El NIF es obligatorio para poder emitir facturas.');
    await expect(page.getByRole('button', { name: 'Abrir la caja' })).toBeInViewport({ ratio: 1 });
  });
}

test('el foco empieza en el primer campo de cada paso, al llegar y al volver', async ({ page }) => {
  await abrirBienvenida(page);
  // What is typed first goes into the shop's name.
  await page.keyboard.type('La Esquina');
  await expect(page.getByLabel('Nombre de la tienda')).toHaveValue('La Esquina');
  await page.getByLabel('Correo').fill('ana@example.com');

  const tipo = (nombre: RegExp) => page.getByRole('button', { name: nombre });
  const pasos: [string, () => Promise<unknown>, ReturnType<typeof page.getByLabel>][] = [
    ['Intro en el correo', () => page.keyboard.press('Enter'), tipo(/Alimentación/)],
    [
      'un tipo elegido y Continuar',
      async () => {
        await tipo(/Ropa y calzado/).click();
        await page.getByRole('button', { name: 'Continuar' }).click();
      },
      page.getByLabel('Nombre fiscal'),
    ],
    ['Atrás al paso 2', () => page.getByRole('button', { name: 'Atrás' }).click(), tipo(/Ropa y calzado/)],
    ['Atrás al paso 1', () => page.getByRole('button', { name: 'Atrás' }).click(), page.getByLabel('Nombre de la tienda')],
  ];
  for (const [que, hacerlo, enfocado] of pasos) {
    await hacerlo();
    await expect(enfocado, que).toBeFocused();
  }
});

test('cada comprobación del alta muestra su mensaje y la tienda se abre', async ({ page }) => {
  await abrirBienvenida(page);
  const continuar = page.getByRole('button', { name: 'Continuar' });
  const mensaje = page.getByRole('alert');

  await page.getByLabel('Nombre de la tienda').fill('   ');
  await continuar.click();
  await expect(mensaje).toHaveText('Pon el nombre de la tienda, el del rótulo.');

  await page.getByLabel('Nombre de la tienda').fill(' La Esquina ');
  await page.getByLabel('Correo').fill('ana');
  await continuar.click();
  await expect(mensaje).toHaveText('Hace falta un correo válido para la cuenta.');

  await page.getByLabel('Correo').fill('@');
  await page.getByLabel('Contraseña').fill('secreto-9876');
  await continuar.click();
  await expect(mensaje).toBeHidden();
  await expect(page.getByText('Con esto se monta tu catálogo de ejemplo', { exact: false })).toBeVisible();

  await continuar.click();
  await expect(mensaje).toHaveText('Elige qué vende la tienda: de ahí sale el catálogo y el IVA.');
  await page.getByRole('button', { name: /Alimentación/ }).click();
  await continuar.click();

  await expect(page.getByLabel('Nombre fiscal')).toHaveValue('La Esquina SL');
  await page.getByRole('button', { name: 'Abrir la caja' }).click();
  await expect(mensaje).toHaveText('El NIF es obligatorio para poder emitir facturas.');

  await page.getByLabel('NIF').fill(' b06987654 ');
  await page.getByLabel('Nombre fiscal').fill('');
  await page.getByRole('button', { name: 'Abrir la caja' }).click();

  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
  const { tienda } = await ver<Estado>(page, 'estado');
  expect(tienda).toMatchObject({
    nombre: 'La Esquina',
    fiscal: 'La Esquina',
    nif: 'B06987654',
    email: '@',
    tipo: 'alimentacion',
    iva: 10,
    margen: 35,
    serieTicket: 'T',
    serieFactura: 'A',
  });
  // The password goes nowhere: not in the record, not in the database.
  const guardado = await page.evaluate(async () => {
    const bd = await new Promise<IDBDatabase>((r) => {
      const p = indexedDB.open('quimbo');
      p.onsuccess = () => r(p.result);
    });
    const ajustes = await new Promise<unknown[]>((r) => {
      const p = bd.transaction('ajustes').objectStore('ajustes').getAll();
      p.onsuccess = () => r(p.result);
    });
    return JSON.stringify(ajustes);
  });
  expect(guardado).toContain('B06987654');
  expect(guardado + JSON.stringify(tienda)).not.toContain('secreto-9876');
});

test('volver atrás conserva lo escrito y no vuelve a rellenar el nombre fiscal', async ({ page }) => {
  await abrirBienvenida(page);
  await page.getByLabel('Nombre de la tienda').fill('Ferretería Pepe');
  await page.getByLabel('Correo').fill('pepe@example.com');
  await page.getByRole('button', { name: 'Continuar' }).click();
  await page.getByRole('button', { name: /Ferretería y suministros/ }).click();
  await page.getByRole('button', { name: 'Continuar' }).click();
  await page.getByLabel('NIF').fill('B11111111');
  await page.getByRole('button', { name: 'Empezar con productos de ejemplo' }).click();

  await page.getByRole('button', { name: 'Atrás' }).click();
  await page.getByRole('button', { name: 'Atrás' }).click();
  await expect(page.getByLabel('Correo')).toHaveValue('pepe@example.com');
  await page.getByLabel('Nombre de la tienda').fill('Suministros Pepe');
  await page.getByRole('button', { name: 'Continuar' }).click();
  await expect(page.getByRole('button', { name: /Ferretería y suministros/ })).toHaveAttribute('aria-pressed', 'true');
  await page.getByRole('button', { name: 'Continuar' }).click();
  await expect(page.getByLabel('Nombre fiscal')).toHaveValue('Ferretería Pepe SL');
  await expect(page.getByLabel('NIF')).toHaveValue('B11111111');
  await expect(page.getByRole('button', { name: 'Empezar con productos de ejemplo' })).toHaveAttribute(
    'aria-pressed',
    'false',
  );
  await expect(page.getByText('La caja se abre vacía y metes tu género con la pistola.')).toBeVisible();

  await page.getByRole('button', { name: 'Abrir la caja' }).click();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText('0,00 €');
});

test('la tienda de ejemplo llega al escritorio con la caja de hoy de sus ventas', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
  await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  await expect(page.getByText('B06987654 · serie T')).toBeVisible();
});

test('al volver a cargar la página la tienda sigue ahí, leída del aparato', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await page.reload();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
  await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
});
