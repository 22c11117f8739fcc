// The settings' panel of the invoicing records on the real build: its
// figures in the sample shop and after real sales, the chain checked, the
// records exported as the agency's XML (checked against its schema with
// xmllint), the producer's declaration, the sample sales taken out before
// the first record (and gone from the database too), and the erase that
// first offers the export.
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import type { Locator, Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, test, venderUnPan, ver } from './ayuda';
import { artefactos } from './axe';

const raiz = resolve(import.meta.dirname, '../..');
const esquemas = resolve(raiz, 'core/tests/datos/verifactu');

// 15 January 2027, 13:00 in Madrid: after the sample sales of the day.
const AHORA = new Date('2027-01-15T13:00:00+01:00');

const panel = (page: Page) => page.getByRole('region', { name: 'Facturación verificable (VERI*FACTU)' });

async function irAAjustes(page: Page) {
  await page.getByRole('complementary').getByRole('button', { name: 'Ajustes' }).click();
  await expect(page.getByRole('heading', { name: 'Ajustes', level: 1 })).toBeVisible();
}

async function abrirElEjemplo(page: Page) {
  await page.clock.setFixedTime(AHORA);
  await entrarEnElEjemplo(page);
}

/** Validates a file against the agency's schema, offline; xmllint's words on failure. */
function validarXml(fichero: string): string {
  try {
    execFileSync('xmllint', ['--noout', '--nonet', '--schema', resolve(esquemas, 'SuministroLR.xsd'), fichero], {
      encoding: 'utf8',
      stdio: 'pipe',
      env: { ...process.env, XML_CATALOG_FILES: resolve(esquemas, 'catalogo.xml') },
    });
    return '';
  } catch (error) {
    return String((error as { stderr?: string }).stderr ?? error);
  }
}

/** Presses a button that downloads one file; its name and where it is. */
async function descargarCon(page: Page, boton: Locator) {
  const [descarga] = await Promise.all([page.waitForEvent('download'), boton.click()]);
  return { nombre: descarga.suggestedFilename(), ruta: (await descarga.path())! };
}

test('el panel cuenta los registros, comprueba la cadena, exporta y enseña la declaración', async ({ page }) => {
  await abrirElEjemplo(page);
  await irAAjustes(page);
  const p = panel(page);
  await expect(p.getByText('Registros hechos: 0')).toBeVisible();
  await expect(p.getByText('Las 5 ventas de ejemplo son de prueba: no hacen registro de facturación.')).toBeVisible();
  // The panel alone: a full-page shot would shrink the window and start the desktop again on «Vender».
  await p.screenshot({ path: resolve(artefactos, 'panel/escritorio-ejemplo.png') });

  expect(await venderUnPan(page)).toBe('T/2027/0006');
  expect(await venderUnPan(page)).toBe('T/2027/0007');
  await expect(p.getByText('Registros hechos: 2')).toBeVisible();
  await expect(p.getByText('Último: T/2027/0007 · ticket (F2) · 15/01/2027 13:00')).toBeVisible();
  // With a record made, the samples stay.
  await expect(p.getByRole('button', { name: 'Quitar las ventas de ejemplo' })).toBeHidden();

  await p.getByRole('button', { name: 'Comprobar la cadena' }).click();
  await expect(p.getByText('La cadena está completa: 2 registros comprobados.')).toBeVisible();

  await expect(p.getByLabel('Desde')).toHaveValue('2027-01-15');
  await expect(p.getByLabel('Hasta')).toHaveValue('2027-01-15');
  const xml = await descargarCon(page, p.getByRole('button', { name: 'Exportar los registros' }));
  expect(xml.nombre).toBe('registros-facturacion-desde-2027-01-15-hasta-2027-01-15.xml');
  expect(validarXml(xml.ruta)).toBe('');
  await expect(page.getByText('Exportados 2 registros del 15/01/2027 al 15/01/2027 en 1 fichero.')).toBeVisible();
  // A period without records downloads nothing and says so.
  await p.getByLabel('Desde').fill('2026-12-01');
  await p.getByLabel('Hasta').fill('2026-12-31');
  await p.getByRole('button', { name: 'Exportar los registros' }).click();
  await expect(page.getByText('No hay registros de facturación del 01/12/2026 al 31/12/2026 que exportar.')).toBeVisible();

  await p.getByRole('button', { name: 'Ver la declaración responsable' }).click();
  const declaracion = page.getByRole('dialog', { name: 'Declaración responsable del sistema informático de facturación' });
  await expect(declaracion.getByText(/^1\.a\) Nombre del sistema informático/)).toBeVisible();
  await expect(declaracion.getByText(/^1\.l\) Fecha y lugar/)).toBeVisible();
  await expect(declaracion.getByText('Fecha: 15 de enero de 2027.')).toBeVisible();
  await expect(declaracion.getByText(/^Número de instalación de esta caja: /)).toBeVisible();
  await page.screenshot({ path: resolve(artefactos, 'panel/escritorio-declaracion.png') });
  await declaracion.getByRole('button', { name: 'Cerrar' }).click();

  // The QR's test service: stored at once in the shop record, and kept by "Guardar".
  await p.getByRole('switch', { name: 'Usar el entorno de pruebas de la AEAT en el código QR' }).check();
  await expect.poll(async () => (await ver<{ tienda: { verifactuPruebas?: boolean } }>(page, 'estado')).tienda.verifactuPruebas).toBe(true);
  await page.getByRole('button', { name: 'Guardar', exact: true }).click();
  await expect(p.getByRole('switch')).toBeChecked();
  await p.screenshot({ path: resolve(artefactos, 'panel/escritorio-registros.png') });
});

test('las ventas de ejemplo se quitan antes del primer registro, también del aparato', async ({ page }) => {
  await abrirElEjemplo(page);
  await irAAjustes(page);
  const p = panel(page);
  await p.getByRole('button', { name: 'Quitar las ventas de ejemplo' }).click();
  const confirmacion = page.getByRole('dialog', { name: 'Quitar las 5 ventas de ejemplo' });
  await expect(confirmacion).toBeVisible();
  await confirmacion.getByRole('button', { name: 'Sí, quitarlas' }).click();
  await expect(page.getByText('Quitadas las 5 ventas de ejemplo.')).toBeVisible();
  await expect(p.getByText(/ventas de ejemplo son de prueba/)).toBeHidden();
  await expect(p.getByRole('button', { name: 'Quitar las ventas de ejemplo' })).toBeHidden();

  // The database lost them too: after a new start, the first real ticket is the series' first.
  await page.reload();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();
  expect(await venderUnPan(page)).toBe('T/2027/0001');
  await irAAjustes(page);
  await expect(p.getByText('Registros hechos: 1')).toBeVisible();
  await expect(p.getByText('Último: T/2027/0001 · ticket (F2) · 15/01/2027 13:00')).toBeVisible();
  await expect(p.getByRole('button', { name: 'Quitar las ventas de ejemplo' })).toBeHidden();
});

test('tras una venta de verdad ya no se ofrece quitar las ventas de ejemplo', async ({ page }) => {
  await abrirElEjemplo(page);
  await irAAjustes(page);
  const p = panel(page);
  await expect(p.getByRole('button', { name: 'Quitar las ventas de ejemplo' })).toBeVisible();
  await venderUnPan(page);
  await expect(p.getByText('Registros hechos: 1')).toBeVisible();
  await expect(p.getByRole('button', { name: 'Quitar las ventas de ejemplo' })).toBeHidden();
});

test('«Borrar todo» con registros avisa de guardarlos cuatro años y ofrece exportarlos', async ({ page }) => {
  await abrirElEjemplo(page);
  await venderUnPan(page);
  await irAAjustes(page);
  await page.getByRole('button', { name: 'Borrar todos los datos' }).click();
  const borrado = page.getByRole('region', { name: 'Tus datos' });
  await expect(
    borrado.getByText('La ley obliga a conservar los registros de facturación cuatro años. Expórtalos antes de borrar.'),
  ).toBeVisible();
  const xml = await descargarCon(page, borrado.getByRole('button', { name: 'Exportar los registros' }));
  expect(xml.nombre).toBe('registros-facturacion.xml');
  expect(validarXml(xml.ruta)).toBe('');
  await expect(borrado.getByRole('button', { name: 'Sí, borrar todo' })).toBeVisible();
  await borrado.screenshot({ path: resolve(artefactos, 'panel/borrar-con-registros.png') });
});

test('sin registros, «Borrar todo» no habla de ellos', async ({ page }) => {
  await abrirElEjemplo(page);
  await irAAjustes(page);
  await page.getByRole('button', { name: 'Borrar todos los datos' }).click();
  const borrado = page.getByRole('region', { name: 'Tus datos' });
  await expect(borrado.getByRole('button', { name: 'Sí, borrar todo' })).toBeVisible();
  await expect(borrado.getByText(/cuatro años/)).toBeHidden();
  await expect(borrado.getByRole('button', { name: 'Exportar los registros' })).toBeHidden();
});

test('el panel en el móvil', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await abrirElEjemplo(page);
  await venderUnPan(page);
  await page.getByRole('button', { name: 'Ajustes' }).click();
  await expect(page.getByRole('heading', { name: 'Ajustes', level: 1 })).toBeVisible();
  const p = panel(page);
  await expect(p.getByText('Registros hechos: 1')).toBeVisible();
  await p.scrollIntoViewIfNeeded();
  // Nothing of the panel runs past the phone's width.
  const caja = await p.boundingBox();
  expect(caja!.x + caja!.width).toBeLessThanOrEqual(390);
  await p.screenshot({ path: resolve(artefactos, 'panel/movil.png') });
});
