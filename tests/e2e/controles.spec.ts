// The shared controls on their sample page: looks the screens rely on and
// the Dialog's behaviour.
import type { Locator } from '@playwright/test';
import { expect, test } from './ayuda';

const estilo = (l: Locator, propiedad: string) =>
  l.evaluate((el, p) => getComputedStyle(el).getPropertyValue(p), propiedad);

test.beforeEach(async ({ page }) => {
  await page.goto('/muestrario/');
  await expect(page.getByRole('heading', { name: 'Muestrario' })).toBeVisible();
});

test('un botón primario apagado se ve gris y los demás apagados conservan sus colores', async ({ page }) => {
  const primario = page.getByRole('button', { name: 'Primario apagado' });
  await expect(primario).toBeDisabled();
  await expect(primario).toHaveCSS('background-color', 'rgb(231, 227, 216)');
  await expect(primario).toHaveCSS('color', 'rgb(154, 147, 132)');
  await expect(primario).toHaveCSS('border-top-color', 'rgb(196, 191, 177)');
  await expect(primario).toHaveCSS('cursor', 'not-allowed');
  const secundario = page.getByRole('button', { name: 'Secundario apagado' });
  await expect(secundario).toHaveCSS('color', 'rgb(23, 20, 15)');
  await expect(secundario).toHaveCSS('border-top-color', 'rgb(23, 20, 15)');
});

test('los números van en su letra y el texto en la suya', async ({ page }) => {
  expect(await estilo(page.getByLabel('Cantidad'), 'font-family')).toMatch(/^"?Chivo Mono/);
  expect(await estilo(page.getByLabel('Nombre'), 'font-family')).toMatch(/^"?Archivo/);
  await expect(page.getByLabel('Nombre')).toHaveAccessibleDescription('Una ayuda.');
});

test('el campo de selección cambia su valor', async ({ page }) => {
  await page.getByLabel('Serie').selectOption('S');
  await expect(page.getByText('Serie elegida: S')).toBeVisible();
});

test('una insignia verde es amarilla con borde de tinta, y el visor mediano va a 24 px', async ({ page }) => {
  const verde = page.getByText('Verde', { exact: true });
  await expect(verde).toHaveCSS('background-color', 'rgb(245, 183, 0)');
  await expect(verde).toHaveCSS('border-top-color', 'rgb(23, 20, 15)');
  await expect(page.getByText('9,99 €')).toHaveCSS('font-size', '24px');
  await expect(page.getByText('123,45 €')).toHaveCSS('font-size', '38px');
});

test('el diálogo guarda el foco, se cierra con Escape, con su botón o fuera de la tarjeta', async ({ page }) => {
  const abrir = page.getByRole('button', { name: 'Abrir diálogo' });
  await abrir.click();
  const dialogo = page.getByRole('dialog', { name: 'Un diálogo' });
  await expect(page.getByLabel('Dentro')).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(dialogo.getByRole('button', { name: 'Aceptar' })).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(dialogo.getByRole('button', { name: 'Cerrar' })).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(page.getByLabel('Dentro')).toBeFocused();

  await page.keyboard.press('Escape');
  await expect(dialogo).toBeHidden();
  await expect(page.getByText('Cierres: 1')).toBeVisible();
  await expect(abrir).toBeFocused();

  await abrir.click();
  await dialogo.getByText('Con su subtítulo').click();
  await expect(dialogo).toBeVisible();
  await page.mouse.click(5, 5);
  await expect(page.getByText('Cierres: 2')).toBeVisible();

  await abrir.click();
  await dialogo.getByRole('button', { name: 'Cerrar' }).click();
  await expect(page.getByText('Cierres: 3')).toBeVisible();
});

test('bajo 640 px el diálogo se apoya abajo a todo lo ancho; desde 640 px va centrado', async ({ page }) => {
  await page.setViewportSize({ width: 600, height: 700 });
  await page.getByRole('button', { name: 'Abrir diálogo' }).click();
  const tarjeta = page.getByRole('dialog', { name: 'Un diálogo' });
  await expect(tarjeta).toHaveCSS('border-top-left-radius', '0px');
  let caja = (await tarjeta.boundingBox())!;
  expect([caja.x, caja.width, caja.y + caja.height]).toEqual([0, 600, 700]);

  await page.setViewportSize({ width: 640, height: 700 });
  await expect(tarjeta).toHaveCSS('border-top-left-radius', '3px');
  caja = (await tarjeta.boundingBox())!;
  expect(Math.round(caja.width)).toBe(512);
  expect(Math.round(caja.x + caja.width / 2)).toBe(320);
  expect(Math.round(caja.y + caja.height / 2)).toBe(350);
});
