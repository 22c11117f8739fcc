// Bringing a shop back: the browser lost the database whole (as Chromium
// does when it finds it damaged at start), or what it holds is damaged.
import type { Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, test, ver } from './ayuda';

async function venderUnPan(page: Page): Promise<string> {
  return page.evaluate(async () => {
    type Hecho = { ok: boolean; valor: { venta: { numero: string } }; guardado: Promise<boolean> };
    const t = (window as unknown as { __quimbo: { ver(n: string, a: object): { id: string }; hacer(n: string, a: object): Hecho } }).__quimbo;
    const pan = t.ver('porCodigo', { codigo: '8410000010039' });
    t.hacer('añadir', { caja: 'mostrador', productoId: pan.id, cantidad: 1 });
    const r = t.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 });
    if (!(await r.guardado)) throw new Error('sin guardar');
    return r.valor.venta.numero;
  });
}

/** Deletes the database from a second page of the origin once the till's page is gone. */
async function perderLaBaseDeDatos(page: Page) {
  const url = page.url();
  const contexto = page.context();
  await page.close();
  const otra = await contexto.newPage();
  await otra.goto(url + 'manifest.webmanifest');
  await otra.evaluate(
    () =>
      new Promise<void>((hecho, fallo) => {
        const p = indexedDB.deleteDatabase('quimbo');
        p.onsuccess = () => hecho();
        p.onerror = () => fallo(p.error);
      }),
  );
  await otra.close();
  return contexto.newPage();
}

test('si el navegador pierde la base de datos, la copia segura del aparato la devuelve con las ventas guardadas', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const numero = await venderUnPan(page);
  const otra = await venderUnPan(page);

  const nueva = await perderLaBaseDeDatos(page);
  await nueva.goto('/');
  const oferta = nueva.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });
  await expect(oferta).toContainText('Este aparato ya no tiene los datos de la tienda');
  await expect(oferta).toContainText('«Ultramarinos La Esquina» con 7 ventas');
  await oferta.getByRole('button', { name: 'Recuperar la copia' }).click();
  await expect(nueva.getByRole('status')).toContainText('Se ha recuperado «Ultramarinos La Esquina»');
  await expect(nueva.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();

  // Back in the database: a restart finds it there, and numbering goes on.
  await nueva.reload();
  await expect(nueva.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  const siguiente = await venderUnPan(nueva);
  expect([numero, otra]).not.toContain(siguiente);
  expect(siguiente > otra).toBe(true);
});

test('empezar sin la copia segura lleva a la bienvenida y la copia no vuelve a ofrecerse', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await venderUnPan(page);
  const nueva = await perderLaBaseDeDatos(page);
  await nueva.goto('/');
  await nueva.getByRole('button', { name: 'Empezar sin ella' }).click();
  await expect(nueva.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  await nueva.reload();
  await expect(nueva.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
});

test('unos datos dañados en el aparato se dicen, con la copia segura o empezando de cero', async ({ page }) => {
  await entrarEnElEjemplo(page);
  // What an older version's restore could leave: a shop record that is text.
  await page.evaluate(
    () =>
      new Promise<void>((hecho) => {
        const p = indexedDB.open('quimbo', 1);
        p.onsuccess = () => {
          const t = p.result.transaction('ajustes', 'readwrite');
          t.objectStore('ajustes').put({ clave: 'tienda', valor: 'hola' });
          t.oncomplete = () => hecho();
        };
      }),
  );
  await page.reload();
  const aviso = page.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });
  await expect(aviso).toContainText('están dañados');
  await expect(aviso).toContainText('los datos de la tienda no son un objeto');
  expect((await ver<{ guardaEnElAparato: boolean }>(page, 'estado')).guardaEnElAparato).toBe(true);
  await expect(aviso).toContainText('«Ultramarinos La Esquina» con 5 ventas');
  await aviso.getByRole('button', { name: 'Empezar sin ella' }).click();
  await expect(aviso).toContainText('Puedes restaurar una copia de seguridad desde un fichero');
  await aviso.getByRole('button', { name: 'Empezar de cero' }).click();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  await page.reload();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
});
