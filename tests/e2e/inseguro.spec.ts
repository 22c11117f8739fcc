// A till opened over plain http from another name than localhost (as the
// shop's phone reaches `make serve` on the shop's network) has no one-writer
// lock and no safety copy: it must not sell, and must say how to open it.
import { opcionesChromium } from './chromium.mjs';
import { expect, test } from './ayuda';

test.use({
  launchOptions: { ...opcionesChromium, args: [...opcionesChromium.args, '--host-resolver-rules=MAP caja.tienda 127.0.0.1'] },
});

test('desde una dirección http que no es localhost la caja no vende y dice cómo abrirla', async ({ page, baseURL }) => {
  await page.goto(baseURL!.replace('127.0.0.1', 'caja.tienda') + '/');
  const aviso = page.getByRole('alert');
  await expect(aviso).toContainText('Desde aquí no se puede vender.');
  await expect(aviso).toContainText('Esta dirección no es segura');
  await expect(aviso).toContainText('«https://»');
  expect(await page.evaluate(() => window.isSecureContext)).toBe(false);
  await expect(page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' })).toHaveCount(0);
  // Nothing of the shop is touched from there.
  expect(await page.evaluate(() => indexedDB.databases())).toEqual([]);

  // The same build at a safe address sells.
  await page.goto('/');
  await expect(page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' })).toBeVisible();
});
