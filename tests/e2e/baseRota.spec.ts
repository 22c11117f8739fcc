// A database Chromium can no longer open (its files damaged on the disk:
// here the manifest its CURRENT file names is missing). Chromium then opens
// no database of the origin and deletes none: the till says so, and whatever
// way out is taken goes on in a new database, in a storage bucket of its
// own, leaving the damaged one as it was. Sales after that are stored, and a
// restart opens the new database by itself.
import { chromium, type BrowserContext, type Page } from '@playwright/test';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { opcionesChromium } from './chromium.mjs';
import { expect, test, venderUnPan } from './ayuda';

/** A browser on a profile on the disk, as the shop's own. */
async function abrir(perfil: string, baseURL: string): Promise<{ contexto: BrowserContext; pagina: Page; errores: string[] }> {
  const contexto = await chromium.launchPersistentContext(perfil, {
    ...opcionesChromium,
    headless: true,
    baseURL,
    locale: 'es-ES',
    timezoneId: 'Europe/Madrid',
    viewport: { width: 1280, height: 800 },
    serviceWorkers: 'block',
  });
  const pagina = contexto.pages()[0] ?? (await contexto.newPage());
  const errores: string[] = [];
  pagina.on('pageerror', (e) => errores.push(e.message));
  pagina.on('console', (m) => {
    if (m.type() === 'error') errores.push(m.text());
  });
  await pagina.goto('/');
  return { contexto, pagina, errores };
}

/** Points every IndexedDB store of the profile at a manifest that is not there. */
function dañar(perfil: string): string[] {
  const carpeta = join(perfil, 'Default/IndexedDB');
  const dañadas = readdirSync(carpeta).filter((n) => n.endsWith('.leveldb'));
  for (const n of dañadas) writeFileSync(join(carpeta, n, 'CURRENT'), 'MANIFEST-999999\n');
  return dañadas.map((n) => join(carpeta, n, 'CURRENT'));
}

/** A cold start on a profile on the disk, which a loaded machine makes slow (over 20 s seen). */
const ARRANQUE = { timeout: 45_000 };

const recuperar = (pagina: Page) => pagina.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });

test.describe('una base de datos que Chromium ya no abre', () => {
  let perfil: string;
  // Each case starts Chromium on its own profile three or four times: on a
  // loaded machine that alone takes most of the usual half minute.
  test.slow();
  test.beforeEach(() => {
    perfil = mkdtempSync(join(tmpdir(), 'quimbo-rota-'));
  });
  // A Chromium still closing may be writing in the profile for a moment.
  test.afterEach(() => rmSync(perfil, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }));

  test('la copia segura vuelve a una base nueva, y lo vendido después sigue tras reiniciar', async ({ baseURL }) => {
    let { contexto, pagina, errores } = await abrir(perfil, baseURL!);
    await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
    await expect(pagina.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible(ARRANQUE);
    const antes = await venderUnPan(pagina);
    await contexto.close();
    expect(errores).toEqual([]);

    const currents = dañar(perfil);
    ({ contexto, pagina, errores } = await abrir(perfil, baseURL!));
    const oferta = recuperar(pagina);
    await expect(oferta).toContainText('el navegador no la puede abrir');
    await expect(oferta).toContainText('«Ultramarinos La Esquina» con 6 ventas');
    await expect(oferta.getByRole('button', { name: 'Volver a intentarlo' })).toBeVisible();
    await oferta.getByRole('button', { name: 'Recuperar la copia' }).click();
    await expect(pagina.getByRole('status')).toContainText('Se ha recuperado «Ultramarinos La Esquina»');
    await expect(pagina.getByRole('status')).toContainText('La base de datos dañada queda aparte');
    const despues = await venderUnPan(pagina);
    expect(despues > antes).toBe(true);
    await contexto.close();
    // Chromium itself may also say it could not open the damaged store.
    expect(errores.filter((e) => !/No se ha podido leer el aparato|Internal error opening backing store/.test(e))).toEqual([]);
    // The damaged store is as it was.
    for (const c of currents) expect(readFileSync(c, 'utf8')).toBe('MANIFEST-999999\n');

    ({ contexto, pagina, errores } = await abrir(perfil, baseURL!));
    await expect(pagina.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible(ARRANQUE);
    await expect(recuperar(pagina)).toHaveCount(0);
    const numeros = await pagina.evaluate(() =>
      (window as unknown as { __quimbo: { ver(n: string, a: object): { ventas: { numero: string }[] } } }).__quimbo
        .ver('vistaCaja', {})
        .ventas.map((v) => v.numero),
    );
    expect(numeros).toEqual(expect.arrayContaining([antes, despues]));
    const otra = await venderUnPan(pagina);
    expect(otra > despues).toBe(true);
    await contexto.close();
    expect(errores).toEqual([]);
  });

  test('empezar sin la copia lleva a la bienvenida, y no se vuelve a preguntar', async ({ baseURL }) => {
    let { contexto, pagina } = await abrir(perfil, baseURL!);
    await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
    await venderUnPan(pagina);
    await contexto.close();

    dañar(perfil);
    ({ contexto, pagina } = await abrir(perfil, baseURL!));
    await recuperar(pagina).getByRole('button', { name: 'Empezar sin ella' }).click();
    await expect(pagina.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
    await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
    await expect(pagina.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible(ARRANQUE);
    // On the disk once its sale is: the sale's transaction comes after the opening's.
    const numero = await venderUnPan(pagina);
    await contexto.close();

    ({ contexto, pagina } = await abrir(perfil, baseURL!));
    await expect(pagina.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible(ARRANQUE);
    expect(await venderUnPan(pagina)).not.toBe(numero);
    await contexto.close();
  });
});
