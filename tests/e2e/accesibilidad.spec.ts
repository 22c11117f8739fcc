// axe-core over the welcome screen and both layouts: no serious or critical
// violation. Each run leaves a screenshot in artifacts/ to look at.
import { abrirBienvenida, entrarEnElEjemplo, expect, test } from './ayuda';
import { revisarAccesibilidad as revisar } from './axe';

// axe is injected as a script of its own, which the page's policy would refuse.
test.use({ bypassCSP: true });

test('la bienvenida', async ({ page }) => {
  await abrirBienvenida(page);
  await revisar(page, 'bienvenida');
});

test('el escritorio', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await revisar(page, 'escritorio');
});

test('el móvil', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await entrarEnElEjemplo(page);
  await expect(page.getByRole('navigation', { name: 'Secciones del móvil' })).toBeVisible();
  await revisar(page, 'movil');
});
