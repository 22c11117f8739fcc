// Shared steps of the browser tests: a page that fails the test on any
// script error, and the usual ways into a shop.
import { test as base, expect, type Page } from '@playwright/test';

export const test = base.extend<{ erroresDePagina: string[] }>({
  erroresDePagina: [
    async ({ page }, usar) => {
      const errores: string[] = [];
      page.on('pageerror', (e) => errores.push(e.message));
      page.on('console', (m) => {
        if (m.type() === 'error') errores.push(m.text());
      });
      page.on('dialog', (d) => {
        errores.push(`diálogo inesperado: ${d.message()}`);
        void d.dismiss();
      });
      await usar(errores);
      expect(errores, 'errores en la página').toEqual([]);
    },
    { auto: true },
  ],
});
export { expect };

/**
 * Takes out of the page's errors those a test provokes on purpose (the raw
 * error a failure logs for whoever looks after the till); at least one must
 * be there.
 */
export function errorEsperado(errores: string[], patron: RegExp) {
  const antes = errores.length;
  const quedan = errores.filter((e) => !patron.test(e));
  expect(quedan.length, `ningún error como ${patron}`).toBeLessThan(antes);
  errores.splice(0, errores.length, ...quedan);
}

export const AVISO_SIN_GUARDAR =
  'Este navegador no deja guardar en el aparato. Puedes seguir trabajando, pero al cerrar se perderá: haz una copia de seguridad desde Ajustes.';

/** Today's takings of the grocery sample: 4,90 + 12,25 + 7,00 + 8,48 + 8,35. */
export const CAJA_DE_EJEMPLO = '40,98 €';

export async function abrirBienvenida(page: Page) {
  await page.goto('/');
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
}

export async function entrarEnElEjemplo(page: Page) {
  await abrirBienvenida(page);
  await page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  // The sidebar on the desktop, the header on the phone.
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();
}

/** Runs an operation of the real store, as a screen would. */
export async function hacer(page: Page, nombre: string, argumentos: object = {}) {
  return page.evaluate(
    ([n, a]) => (window as unknown as { __quimbo: { hacer(n: string, a: object): unknown } }).__quimbo.hacer(n, a),
    [nombre, argumentos] as const,
  );
}

/** Reads a view of the real store. */
export async function ver<T>(page: Page, nombre: string, argumentos: object = {}): Promise<T> {
  return page.evaluate(
    ([n, a]) => (window as unknown as { __quimbo: { ver(n: string, a: object): unknown } }).__quimbo.ver(n, a),
    [nombre, argumentos] as const,
  ) as Promise<T>;
}
