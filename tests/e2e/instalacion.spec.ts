// The install hint on the welcome screen, and the installed till starting
// again without network.
import { abrirBienvenida, entrarEnElEjemplo, expect, test } from './ayuda';

// A browser tab is not the installed till, whatever the page finds on its
// window: only the till's own window says so before the interface runs.
test('en un ordenador sin oferta de instalar explica dónde buscarla, en la bienvenida y en Ajustes', async ({ page }) => {
  await abrirBienvenida(page);
  await expect(page.getByText('Instalar la caja en este ordenador')).toBeVisible();
  await expect(page.getByText(/Ábrela en Edge o en Chrome/)).toBeVisible();
  await expect(page.getByText('Instalada en este aparato')).toHaveCount(0);

  await entrarEnElEjemplo(page);
  await page.getByRole('complementary').getByRole('button', { name: 'Ajustes' }).click();
  const panel = page.getByRole('region', { name: 'Instalar en este aparato' });
  await expect(panel.getByText(/Ábrela en Edge o en Chrome/)).toBeVisible();
  await expect(page.getByText('Instalada en este aparato')).toHaveCount(0);
});

test.describe('en un iPad que dice ser un Mac', () => {
  test.use({
    userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15',
  });

  test('ofrece los pasos para instalarla', async ({ page }) => {
    await page.addInitScript(() => Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: () => 5 }));
    await abrirBienvenida(page);
    await expect(page.getByText('Instalar la caja en este móvil')).toBeVisible();
    await page.getByRole('button', { name: 'Cómo instalarla aquí' }).click();
    await expect(page.getByRole('listitem').filter({ hasText: 'Añadir a pantalla de inicio' })).toBeVisible();
    await page.getByRole('button', { name: 'Cómo instalarla aquí' }).click();
    await expect(page.getByRole('listitem').filter({ hasText: 'Añadir a pantalla de inicio' })).toBeHidden();
  });
});

test('guarda la oferta del navegador y la enseña al pulsar "Instalar"', async ({ page }) => {
  await page.addInitScript(() => {
    const w = window as unknown as { ofertaMostrada: boolean };
    w.ofertaMostrada = false;
    addEventListener('load', () => {
      const oferta = Object.assign(new Event('beforeinstallprompt', { cancelable: true }), {
        prompt: async () => {
          w.ofertaMostrada = true;
        },
        userChoice: Promise.resolve({ outcome: 'accepted' }),
      });
      dispatchEvent(oferta);
    });
  });
  await abrirBienvenida(page);
  await page.getByRole('button', { name: 'Instalar', exact: true }).click();
  await expect.poll(() => page.evaluate(() => (window as unknown as { ofertaMostrada: boolean }).ofertaMostrada)).toBe(true);
  await expect(page.getByRole('button', { name: 'Instalar', exact: true })).toBeHidden();
});

test.describe('sin red', () => {
  test.use({ serviceWorkers: 'allow' });

  test('la caja ya abierta una vez vuelve a arrancar', async ({ page, context }) => {
    await abrirBienvenida(page);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    await context.setOffline(true);
    await page.reload();
    await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
    await page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
    await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText('40,98 €');
  });

  test('el lector de códigos de respaldo no se guarda al instalar, sino la primera vez que llega; luego sirve sin red', async ({
    page,
    context,
  }) => {
    const MODULO = '/muestra_tpv/lector-codigos.wasm';
    await abrirBienvenida(page);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((listo) => navigator.serviceWorker.addEventListener('controllerchange', listo, { once: true }));
      }
    });
    const guardado = () => page.evaluate(async (m) => (await caches.match(m)) !== undefined, MODULO);
    const pedir = () => page.evaluate(async (m) => (await fetch(m)).headers.get('content-type'), MODULO);
    expect(await guardado()).toBe(false);
    expect(await pedir()).toBe('application/wasm');
    expect(await guardado()).toBe(true);
    await context.setOffline(true);
    expect(await pedir()).toBe('application/wasm');
  });
});
