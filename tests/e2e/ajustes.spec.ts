// The settings screen on the real build: the shop's data edited and saved,
// a backup downloaded and restored through the file picker (after an
// erase, twice in a row, refused files, a database that fails midway), the
// memory-only badge, the way to settings between 768 and 1023 px.
import { readFile } from 'node:fs/promises';
import type { Page } from '@playwright/test';
import { TEXTO_ALMACENAMIENTO } from '../../tienda/errores';
import type { Tienda, VistaEstado } from '../../tienda/nucleo.generado';
import { abrirBienvenida, entrarEnElEjemplo, errorEsperado, expect, test, ver } from './ayuda';
import { revisarAccesibilidad } from './axe';
import { llenar } from '../../bench/llenar.mjs';

interface Copia {
  programa: string;
  fecha?: string;
  contenido: Record<string, Record<string, unknown>[]>;
}

const aviso = (page: Page) => page.getByRole('status');
// A failure's notice is an alert, and stays until it is closed.
const avisoDeFallo = (page: Page) => page.getByRole('alert');
const lateral = (page: Page) => page.getByRole('complementary');
const tiendaGuardada = async (page: Page) => (await ver<VistaEstado>(page, 'estado')).tienda as Tienda;

async function irAAjustes(page: Page) {
  await lateral(page).getByRole('button', { name: 'Ajustes' }).click();
  await expect(page.getByRole('heading', { name: 'Ajustes', level: 1 })).toBeVisible();
}

/** Presses "Guardar copia de seguridad" and reads the file downloaded. */
async function descargarCopia(page: Page) {
  const [descarga] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Guardar copia de seguridad' }).click(),
  ]);
  const texto = await readFile((await descarga.path())!, 'utf8');
  return { nombre: descarga.suggestedFilename(), texto, copia: JSON.parse(texto) as Copia };
}

/** Chooses a file through "Restaurar una copia", as the shopkeeper does. */
async function restaurar(page: Page, name: string, contenido: string) {
  const [selector] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('button', { name: 'Restaurar una copia' }).click(),
  ]);
  expect(await selector.element().getAttribute('accept')).toBe('application/json,.json');
  await selector.setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(contenido) });
  // Emptied once it reported, so that choosing the same file again reports again.
  expect(await selector.element().evaluate((e) => (e as HTMLInputElement).value)).toBe('');
}

/** Every record of a backup, each list in one order: a restart puts customers in name order. */
function registros(copia: Copia) {
  return Object.fromEntries(
    Object.entries(copia.contenido).map(([almacen, lista]) => [
      almacen,
      lista.map((r) => JSON.stringify(r)).sort(),
    ]),
  );
}

test('los datos se cambian en los campos y solo «Guardar» los lleva a la tienda', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await irAAjustes(page);
  const tipo = page.getByLabel('Tipo de tienda');
  const iva = page.getByLabel('IVA por defecto');
  const margen = page.getByLabel('Margen habitual (%)');
  await expect(tipo).toHaveValue('alimentacion');
  await expect(iva).toHaveValue('10');
  await expect(margen).toHaveValue('35');

  await tipo.selectOption({ label: 'Ropa y calzado' });
  await expect(iva.locator('option:checked')).toHaveText('21 %');
  await expect(margen).toHaveValue('120');
  expect(await tiendaGuardada(page)).toMatchObject({ tipo: 'alimentacion', iva: 10, margen: 35 });

  // A margin that is no number, or one the till cannot keep (beyond a
  // thousand million), is refused with its reason, keeping the one saved;
  // an emptied field counts as 0.
  const casos: [string, number, string?][] = [
    ['12,5', 12.5],
    ['2.000.000.000', 12.5, 'Margen habitual: ese número no cabe en la caja; como mucho 1.000.000.000.'],
    ['1,2,3', 12.5, 'Margen habitual: «1,2,3» no es un número; escribe, por ejemplo, 1,5.'],
    ['', 0],
  ];
  for (const [texto, guardado, fallo] of casos) {
    await margen.fill(texto);
    await page.getByRole('button', { name: 'Guardar', exact: true }).click();
    if (fallo) await expect(avisoDeFallo(page), texto).toHaveText(fallo);
    expect((await tiendaGuardada(page)).margen, texto).toBe(guardado);
  }
  await page.getByLabel('Serie de tickets').fill(' t ');
  await page.getByLabel('Serie de facturas').fill('');
  await page.getByLabel('NIF', { exact: true }).fill('');
  await page.getByRole('button', { name: 'Guardar', exact: true }).click();
  await expect(aviso(page)).toHaveText('Ajustes guardados. El próximo ticket sale con los datos nuevos.');
  await expect(margen).toHaveValue('0');
  const guardada = { tipo: 'moda', iva: 21, margen: 0, serieTicket: ' t ', serieFactura: '', nif: '' };
  expect(await tiendaGuardada(page)).toMatchObject(guardada);
  await expect(lateral(page).locator('.lateral__datos')).toHaveText('· serie t');

  // On the disk as well; an edit not saved goes with the screen.
  await page.reload();
  await irAAjustes(page);
  expect(await tiendaGuardada(page)).toMatchObject(guardada);
  await expect(page.getByLabel('Serie de tickets')).toHaveValue(' t ');
  await page.getByLabel('Nombre comercial').fill('Otro nombre');
  await page.getByLabel('Margen habitual (%)').fill('80');
  await lateral(page).getByRole('button', { name: 'Vender' }).click();
  await irAAjustes(page);
  await expect(page.getByLabel('Nombre comercial')).toHaveValue('Ultramarinos La Esquina');
  await expect(page.getByLabel('Margen habitual (%)')).toHaveValue('0');
  expect(await tiendaGuardada(page)).toMatchObject({ nombre: 'Ultramarinos La Esquina', margen: 0 });
});

test('la copia se descarga con la fecha UTC; tras borrar todo vuelve entera, y dos veces seguidas', async ({ page }) => {
  // 00:30 on 31 January in Madrid: still the 30th in UTC.
  await page.clock.setFixedTime(new Date('2025-01-30T23:30:00Z'));
  await entrarEnElEjemplo(page);
  await irAAjustes(page);
  const original = await descargarCopia(page);
  expect(original.nombre).toBe('quimbo-2025-01-30.json');
  expect(original.copia).toMatchObject({ programa: 'Quimbo', fecha: '2025-01-30T23:30:00.000Z' });
  expect(original.copia.contenido.ventas).toHaveLength(5);
  await expect(aviso(page)).toHaveText('Copia guardada. Ponla a salvo fuera de este ordenador.');

  // Erasing asks first.
  await page.getByRole('button', { name: 'Borrar todos los datos' }).click();
  const advertencia = page.getByText('Se borra la tienda entera: catálogo, ventas, clientes y facturas. No hay vuelta atrás.');
  await expect(advertencia).toBeVisible();
  await page.getByRole('button', { name: 'Cancelar' }).click();
  await expect(advertencia).toBeHidden();
  await page.getByRole('button', { name: 'Borrar todos los datos' }).click();
  await page.getByRole('button', { name: 'Sí, borrar todo' }).click();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();

  // Another shop (new products, new sales), then the file brings the old one back whole.
  await page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await irAAjustes(page);
  await page.getByLabel('Nombre comercial').fill('A medio escribir');
  await restaurar(page, original.nombre, original.texto);
  await expect(aviso(page)).toHaveText('Copia restaurada. La tienda vuelve a estar como en esa fecha.');
  await expect(page.getByLabel('Nombre comercial')).toHaveValue('Ultramarinos La Esquina');
  expect(registros((await descargarCopia(page)).copia)).toEqual(registros(original.copia));

  // A change, then the same file again: it is restored again.
  await page.getByLabel('Nombre comercial').fill('La Esquina Nueva');
  await page.getByRole('button', { name: 'Guardar', exact: true }).click();
  await expect(lateral(page).getByText('La Esquina Nueva')).toBeVisible();
  await restaurar(page, original.nombre, original.texto);
  await expect(aviso(page)).toHaveText('Copia restaurada. La tienda vuelve a estar como en esa fecha.');
  await expect(page.getByLabel('Nombre comercial')).toHaveValue('Ultramarinos La Esquina');
  await expect(lateral(page).getByText('Ultramarinos La Esquina')).toBeVisible();

  await page.reload();
  await irAAjustes(page);
  expect(registros((await descargarCopia(page)).copia)).toEqual(registros(original.copia));
});

test('un fichero que no es una copia dice por qué y no cambia nada', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await irAAjustes(page);
  await page.getByLabel('Nombre comercial').fill('A medio escribir');
  const casos: [string, string, string][] = [
    ['nota.txt', 'Esto no es JSON', 'Ese fichero no es un JSON válido: hay un error en la línea 1, columna 1.'],
    ['otra.json', '{"lista": [1, 2, 3]}', 'Ese fichero no es una copia de Quimbo.'],
    ['vacia.json', '{"contenido": {"ajustes": []}}', 'La copia no trae los datos de la tienda.'],
  ];
  for (const [nombre, contenido, mensaje] of casos) {
    await restaurar(page, nombre, contenido);
    await expect(avisoDeFallo(page), nombre).toHaveText(mensaje);
    await expect(page.getByLabel('Nombre comercial'), nombre).toHaveValue('A medio escribir');
    await page.getByRole('button', { name: 'Cerrar aviso' }).click();
  }
  expect((await tiendaGuardada(page)).nombre).toBe('Ultramarinos La Esquina');
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText('40,98 €');
});

test('si el disco falla a mitad de una restauración, la tienda de antes sigue entera en memoria y en el aparato', async ({
  page,
  erroresDePagina,
}) => {
  // Puts go on until the count given runs out, then throw, as a full disk would.
  await page.addInitScript(() => {
    const poner = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (this: IDBObjectStore, ...args: Parameters<typeof poner>) {
      const w = window as unknown as { putsQueQuedan?: number };
      if (w.putsQueQuedan !== undefined && w.putsQueQuedan-- <= 0) {
        throw new DOMException('Disco lleno', 'QuotaExceededError');
      }
      return poner.apply(this, args);
    };
  });
  await entrarEnElEjemplo(page);
  await irAAjustes(page);
  const antes = await descargarCopia(page);
  const otra = structuredClone(antes.copia);
  otra.contenido.ajustes[0].valor = { ...(otra.contenido.ajustes[0].valor as object), nombre: 'Tienda Restaurada' };

  // The shop record and ten products go in, then a put fails.
  await page.evaluate(() => ((window as unknown as { putsQueQuedan: number }).putsQueQuedan = 11));
  await restaurar(page, 'otra.json', JSON.stringify(otra));
  await expect(avisoDeFallo(page)).toHaveText(TEXTO_ALMACENAMIENTO);
  errorEsperado(erroresDePagina, /No se ha podido guardar la copia en el aparato|Fallo de la caja/);
  await expect(page.getByLabel('Nombre comercial')).toHaveValue('Ultramarinos La Esquina');
  await expect(lateral(page).getByText('Ultramarinos La Esquina')).toBeVisible();
  expect(registros((await descargarCopia(page)).copia)).toEqual(registros(antes.copia));

  await page.reload();
  await irAAjustes(page);
  expect(registros((await descargarCopia(page)).copia)).toEqual(registros(antes.copia));
});

test('mientras se hace la copia, un código leído en la venta dice por qué no entra', async ({ page }) => {
  await entrarEnElEjemplo(page);
  // A shop big enough that its backup takes several stretches.
  await llenar(page, 200, 8_000);
  await page.reload();
  await lateral(page).getByRole('button', { name: 'Vender' }).click();
  const enLaCopia = await page.evaluate(async () => {
    const tienda = (window as unknown as { __quimbo: { hacerCopia(): Promise<{ ok: boolean }> } }).__quimbo;
    const lector = document.querySelector<HTMLInputElement>('.entrada-codigo__texto')!;
    lector.value = '8410000010039';
    lector.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise((hecho) => requestAnimationFrame(() => setTimeout(hecho)));
    const copia = tienda.hacerCopia();
    lector.form!.requestSubmit();
    await new Promise((hecho) => requestAnimationFrame(hecho));
    const alerta = document.querySelector('.venta [role="alert"]')?.textContent ?? '';
    return { alerta, lineas: document.querySelectorAll('.venta__linea').length, copia: (await copia).ok };
  });
  expect(enLaCopia).toEqual({
    alerta: 'Espera un momento: la caja está haciendo una copia de seguridad.',
    lineas: 0,
    copia: true,
  });
  await expect(page.getByText('no está en el catálogo')).toHaveCount(0);
  // Once it is made, the same code goes in and the message goes.
  const lector = page.getByPlaceholder(/código/i).first();
  await lector.fill('8410000010039');
  await lector.press('Enter');
  await expect(page.locator('.venta__linea')).toHaveCount(1);
  await expect(page.getByRole('alert')).toHaveCount(0);
});

test('sin base de datos, «Tus datos» dice «Sin guardar» y la copia se sigue pudiendo guardar', async ({ page }) => {
  await page.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  await abrirBienvenida(page);
  await page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await irAAjustes(page);
  const datos = page.getByRole('region', { name: 'Tus datos' });
  await expect(datos.locator('.insignia')).toHaveText('Sin guardar');
  await expect(datos).toContainText(
    'Este navegador no deja guardar. Puedes trabajar, pero al cerrar la ventana se perderá todo. Guarda una copia ahora.',
  );
  const { copia } = await descargarCopia(page);
  expect(copia.contenido.ventas).toHaveLength(5);
});

test('entre 768 y 1023 px los ajustes están al final de la tira de secciones', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await page.setViewportSize({ width: 900, height: 700 });
  const tira = page.getByRole('navigation', { name: 'Secciones' });
  const ajustes = tira.getByRole('button').last();
  await expect(ajustes).toHaveText('Ajustes');
  await ajustes.click();
  await expect(page.getByRole('heading', { name: 'Ajustes', level: 1 })).toBeVisible();
  await expect(ajustes).toHaveAttribute('aria-current', 'page');
});

test('lo que viene después abre el candado con su explicación', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await irAAjustes(page);
  const hoja = page.getByRole('region', { name: 'Lo que viene después' });
  await expect(hoja.getByRole('button')).toHaveCount(7);
  await expect(hoja).not.toContainText('VeriFactu');
  await expect(hoja).not.toContainText('Devoluciones');
  await hoja.getByRole('button', { name: /^Tienda online/ }).click();
  const candado = page.getByRole('dialog', { name: 'Tienda online' });
  await expect(candado).toContainText('Fuera de esta versión');
  await expect(candado).toContainText('El mismo catálogo y el mismo stock vendiendo también por internet.');
});

test.describe('accesibilidad', () => {
  // axe comes in as a script of its own, which the page's policy would refuse.
  test.use({ bypassCSP: true });

  test('en el escritorio, con la confirmación de borrar', async ({ page }) => {
    await entrarEnElEjemplo(page);
    await irAAjustes(page);
    await page.getByRole('button', { name: 'Borrar todos los datos' }).click();
    await revisarAccesibilidad(page, 'ajustes');
  });

  test('en el móvil', async ({ page }) => {
    await page.setViewportSize({ width: 390, height: 844 });
    await entrarEnElEjemplo(page);
    await page.getByRole('button', { name: 'Ajustes' }).click();
    await expect(page.getByRole('heading', { name: 'Ajustes', level: 1 })).toBeVisible();
    await revisarAccesibilidad(page, 'ajustes-movil');
  });
});
