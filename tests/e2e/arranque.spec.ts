// Start-up that fails, a view that fails, and what the shipped build keeps
// to itself.
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { CAJA_DE_EJEMPLO, entrarEnElEjemplo, errorEsperado, expect, test } from './ayuda';

test('si el módulo de la caja no llega, se dice qué hacer en lugar de cargar sin fin', async ({ page, erroresDePagina }) => {
  await page.route('**/*.wasm', (ruta) => ruta.abort());
  await page.goto('/');
  const aviso = page.getByRole('alert');
  await expect(aviso).toContainText('No se ha podido abrir la caja.');
  await expect(aviso).toContainText('Los datos de la tienda siguen guardados en este aparato');
  await expect(page.getByLabel('Cargando la caja')).toHaveCount(0);

  await page.unroute('**/*.wasm');
  await aviso.getByRole('button', { name: 'Volver a cargar' }).click();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  errorEsperado(erroresDePagina, /No se ha podido arrancar la caja|Failed to fetch|ERR_FAILED|wasm/);
});

test('una vista que falla al dibujarse no deja la caja en blanco', async ({ page, erroresDePagina }) => {
  await entrarEnElEjemplo(page);
  // The header's view breaks, as a bug of the core would break it.
  await page.evaluate(() => {
    const t = (window as unknown as { __quimbo: { ver(n: string, a?: object): unknown; hacer(n: string, a: object): unknown } })
      .__quimbo;
    const ver = t.ver.bind(t);
    (window as unknown as { romperCabecera: boolean }).romperCabecera = true;
    t.ver = (n: string, a?: object) => {
      if (n === 'cabecera' && (window as unknown as { romperCabecera: boolean }).romperCabecera) throw new Error('cabecera rota');
      return ver(n, a);
    };
    t.hacer('avisar', { texto: 'Hola' });
  });
  const tarjeta = page.getByRole('alert').filter({ hasText: 'Esta pantalla no se ha podido mostrar.' });
  await expect(tarjeta).toContainText('Algo ha fallado dentro de la caja.');
  // The notice still works over it.
  await expect(page.getByRole('status')).toHaveText('Hola');

  await page.evaluate(() => ((window as unknown as { romperCabecera: boolean }).romperCabecera = false));
  await tarjeta.getByRole('button', { name: 'Volver a intentarlo' }).click();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
  errorEsperado(erroresDePagina, /cabecera rota/);
});

test('la caja que se instala no deja la tienda al alcance de la página', () => {
  const dist = resolve(import.meta.dirname, '../../dist/assets');
  const guiones = readdirSync(dist).filter((f) => f.endsWith('.js'));
  expect(guiones.length).toBeGreaterThan(0);
  for (const g of guiones) expect(readFileSync(resolve(dist, g), 'utf8')).not.toContain('__quimbo');
});
