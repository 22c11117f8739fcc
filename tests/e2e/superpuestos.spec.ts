// What lies over every screen: the notice with its timing, the lock overlay
// with the roadmap texts, and the start-up's container check.
import type { Page } from '@playwright/test';
import {
  AVISO_SIN_GUARDAR,
  abrirBienvenida,
  entrarEnElEjemplo,
  errorEsperado,
  expect,
  hacer,
  prepararFallosDeEscritura,
  romperEscrituras,
  test,
  ver,
} from './ayuda';
import type { VistaEstado } from '../../tienda/nucleo.generado';

test.describe('el aviso', () => {
  test.beforeEach(async ({ page }) => {
    await page.clock.install();
    await entrarEnElEjemplo(page);
    await page.clock.pauseAt(Date.now() + 60_000);
  });

  test('se va a los 4200 ms de mostrarse, o antes con su botón', async ({ page }) => {
    const aviso = page.getByRole('status');
    await hacer(page, 'avisar', { texto: 'Venta guardada' });
    await expect(aviso).toHaveText('Venta guardada');
    await page.clock.runFor(4199);
    await expect(aviso).toHaveText('Venta guardada');
    await page.clock.runFor(1);
    await expect(aviso).toHaveText('');

    await hacer(page, 'avisar', { texto: 'Otra cosa' });
    await aviso.getByRole('button', { name: 'Cerrar aviso' }).click();
    await expect(aviso).toHaveText('');
  });

  test('un texto nuevo a los 3 s dura sus 4200 ms enteros', async ({ page }) => {
    const aviso = page.getByRole('status');
    await hacer(page, 'avisar', { texto: 'Primero' });
    await page.clock.runFor(3000);
    await hacer(page, 'avisar', { texto: 'Segundo' });
    await expect(aviso).toHaveText('Segundo');
    await page.clock.runFor(4199);
    await expect(aviso).toHaveText('Segundo');
    await page.clock.runFor(1);
    await expect(aviso).toHaveText('');
  });

  test('el mismo texto otra vez no alarga el tiempo', async ({ page }) => {
    const aviso = page.getByRole('status');
    await hacer(page, 'avisar', { texto: 'Igual' });
    await page.clock.runFor(2000);
    await hacer(page, 'avisar', { texto: 'Igual' });
    await page.clock.runFor(2199);
    await expect(aviso).toHaveText('Igual');
    await page.clock.runFor(1);
    await expect(aviso).toHaveText('');
  });
});

test('un aviso de fallo se distingue y espera a que lo cierren; los demás se van solos', async ({
  page,
  erroresDePagina,
}) => {
  await prepararFallosDeEscritura(page);
  await page.clock.install();
  await entrarEnElEjemplo(page);
  await page.clock.pauseAt(Date.now() + 60_000);

  const casos: { que: string; provocar: (page: Page) => Promise<unknown>; texto: string; fallo: boolean }[] = [
    { que: 'confirmación', provocar: (p) => hacer(p, 'avisar', { texto: 'Ajustes guardados' }), texto: 'Ajustes guardados', fallo: false },
    {
      que: 'fallo dicho por una pantalla',
      provocar: (p) => hacer(p, 'avisar', { texto: 'No se ha podido crear la copia.', peligro: true }),
      texto: 'No se ha podido crear la copia.',
      fallo: true,
    },
    {
      que: 'escritura fallida',
      provocar: async (p) => {
        await romperEscrituras(p, 'todos');
        const { tienda } = await ver<VistaEstado>(p, 'estado');
        await hacer(p, 'guardarTienda', { tienda: { ...tienda, nombre: 'La Esquina Nueva' } });
        // The records go to the database once the frame is on its way.
        await p.clock.runFor(200);
      },
      texto: AVISO_SIN_GUARDAR,
      fallo: true,
    },
  ];
  for (const { que, provocar, texto, fallo } of casos) {
    await provocar(page);
    const aviso = page.getByRole(fallo ? 'alert' : 'status');
    await expect(aviso, que).toHaveText(texto);
    const caja = aviso.locator('.aviso__caja');
    // Danger red with the warning sign, or ink with the tick.
    await expect(caja, que).toHaveCSS('background-color', fallo ? 'rgb(143, 42, 34)' : 'rgb(23, 20, 15)');
    await expect(caja.locator('svg path').first(), que).toHaveAttribute(
      'd',
      fallo ? 'M12 3.5L2.5 20h19z' : 'M5 12.5l4.5 4.5L19 7.5',
    );
    await page.clock.runFor(4200 + 10_000);
    if (fallo) {
      await expect(aviso, que).toHaveText(texto);
      await aviso.getByRole('button', { name: 'Cerrar aviso' }).click();
    }
    await expect(page.getByText(texto), que).toHaveCount(0);
  }
  errorEsperado(erroresDePagina, /No se ha podido guardar en el aparato/);
});

test('el candado explica la función, enlaza con el fabricante y se cierra fuera de la tarjeta', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await hacer(page, 'bloquear', { titulo: 'Tienda online' });
  const candado = page.getByRole('dialog', { name: 'Tienda online' });
  await expect(candado).toContainText('Fuera de esta versión');
  await expect(candado).toContainText('El mismo catálogo y el mismo stock vendiendo también por internet.');
  const enlace = candado.getByRole('link', { name: 'Hablar con Tarvisa' });
  await expect(enlace).toHaveAttribute('href', 'https://quimbo.example/#contacto');
  await expect(enlace).toHaveAttribute('target', '_blank');
  await expect(enlace).toHaveAttribute('rel', /noreferrer/);

  // Focus stays inside while it is open.
  await expect(enlace).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(candado.getByRole('button', { name: 'Seguir viendo la demostración' })).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(enlace).toBeFocused();

  await candado.click({ position: { x: 5, y: 5 } });
  await expect(candado).toBeVisible();
  await page.mouse.click(10, 400);
  await expect(candado).toBeHidden();

  await hacer(page, 'bloquear', { titulo: 'Máquina de café' });
  await expect(page.getByRole('dialog', { name: 'Máquina de café' })).toContainText(
    'Esta parte se construye a medida de tu tienda, sobre la misma base que estás viendo.',
  );
  await page.getByRole('button', { name: 'Seguir viendo la demostración' }).click();
  await expect(page.getByRole('dialog', { name: 'Máquina de café' })).toBeHidden();
});

test('en la bienvenida también funcionan el aviso y el candado', async ({ page }) => {
  await abrirBienvenida(page);
  await hacer(page, 'avisar', { texto: 'Hola' });
  await expect(page.getByRole('status')).toHaveText('Hola');
  await hacer(page, 'bloquear', { titulo: 'Fidelización' });
  const candado = page.getByRole('dialog', { name: 'Fidelización' });
  await expect(candado).toContainText('Puntos, descuentos por cliente');
  await page.keyboard.press('Escape');
  await expect(candado).toBeHidden();
});

test('sin el contenedor "caja" no se muestra nada y se informa del fallo', async ({ browser, baseURL }) => {
  const page = await browser.newPage({ baseURL });
  const errores: string[] = [];
  page.on('pageerror', (e) => errores.push(e.message));
  await page.route('**/', async (ruta) => {
    const respuesta = await ruta.fetch();
    const html = (await respuesta.text()).replace('<div id="caja"></div>', '');
    await ruta.fulfill({ response: respuesta, body: html });
  });
  await page.goto('/');
  await expect.poll(() => errores).toContain('Falta el contenedor de la caja');
  await expect(page.locator('body')).toHaveText('');
  await page.close();
});
