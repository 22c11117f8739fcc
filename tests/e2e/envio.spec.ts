// The page's sending loop with a stand-in for the window's handler
// "hacienda": the records go once each, in order, each message on the disk
// before it leaves, the agency's wait between them; a message without
// answer goes again flagged late. (The window's own sender is tested
// against the agency's stand-in in the host's tests.)
import type { Page } from '@playwright/test';
import { leerBase } from '../cortes/pagina.mjs';
import { entrarEnElEjemplo, expect, test } from './ayuda';

const PAN = '8410000010039';

/**
 * Puts a handler "hacienda" in the page before it loads: it keeps every
 * request and answers each record Correcto with a wait of one second,
 * unless `window.__fallos` still holds failures to give first.
 */
async function conVentanaFalsa(page: Page) {
  await page.addInitScript(() => {
    const w = window as unknown as { __sobres: string[]; __direcciones: string[]; __fallos: number; webkit: unknown };
    w.__sobres = [];
    w.__direcciones = [];
    w.__fallos = 0;
    w.webkit = {
      messageHandlers: {
        // The shop's certificate, open in the window.
        // The shop's certificate as the window would keep it (open, unless
        // a test puts null in window.__certificado first); its password is "buena".
        certificado: {
          async postMessage({ accion, clave }: { accion: string; clave?: string }) {
            const v = window as unknown as { __certificado?: unknown };
            const abierto = { titular: 'ULTRAMARINOS LA ESQUINA SL', nif: 'B06987654', caduca: '2030-01-01T00:00:00Z', guardado: 'memoria' };
            if (!('__certificado' in v)) v.__certificado = abierto;
            if (accion === 'elegir') return { archivo: '/home/tienda/certificado.p12' };
            if (accion === 'abrir') {
              if (clave !== 'buena') throw new Error('La contraseña no abre ese certificado.');
              v.__certificado = abierto;
            }
            if (accion === 'olvidar') v.__certificado = null;
            return v.__certificado;
          },
        },
        hacienda: {
          async postMessage({ sobre, direccion }: { sobre: string; direccion: string }) {
            w.__sobres.push(sobre);
            w.__direcciones.push(direccion);
            if (w.__fallos > 0) {
              w.__fallos--;
              return { fallo: 'red', textoFallo: 'No se ha podido conectar.' };
            }
            const lineas = [
              ...sobre.matchAll(
                /<sf:IDFactura><sf:IDEmisorFactura>([^<]*)<\/sf:IDEmisorFactura><sf:NumSerieFactura>([^<]*)<\/sf:NumSerieFactura><sf:FechaExpedicionFactura>([^<]*)</g,
              ),
            ].map(([, idEmisorFactura, numSerieFactura, fechaExpedicionFactura]) => ({
              idEmisorFactura,
              numSerieFactura,
              fechaExpedicionFactura,
              estado: 'Correcto',
            }));
            return { respuesta: { csv: 'A-PRUEBA00000001', estadoEnvio: 'Correcto', tiempoEspera: 1, lineas } };
          },
        },
      },
    };
  });
}

async function vender(page: Page) {
  await page.evaluate(async (codigo) => {
    const t = (window as unknown as { __quimbo: { ver(n: string, a: object): { id: string }; hacer(n: string, a: object): { guardado: Promise<boolean> } } }).__quimbo;
    const p = t.ver('porCodigo', { codigo });
    await t.hacer('añadir', { caja: 'mostrador', productoId: p.id, cantidad: 1 }).guardado;
    await t.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5, clienteId: null, conFactura: false }).guardado;
  }, PAN);
}

const numeros = (sobre: string) => [...sobre.matchAll(/<sf:IDFactura>.*?<sf:NumSerieFactura>([^<]*)</g)].map((m) => m[1]);
const sobres = (page: Page) => page.evaluate(() => (window as unknown as { __sobres: string[] }).__sobres);
const pendientes = (page: Page) =>
  page.evaluate(() => (window as unknown as { __quimbo: { ver(n: string, a: object): { pendientes: number } } }).__quimbo.ver('colaEnvio', {}).pendientes);

test('cada registro llega una vez, en orden, con la espera de la agencia entre envíos', async ({ page }) => {
  await conVentanaFalsa(page);
  await entrarEnElEjemplo(page);
  expect(await sobres(page)).toEqual([]); // the sample sales make no record
  for (let i = 0; i < 3; i++) await vender(page);
  await expect.poll(() => pendientes(page), { timeout: 15_000 }).toBe(0);
  const enviados = (await sobres(page)).flatMap(numeros);
  expect(enviados).toEqual(['T/2026/0006', 'T/2026/0007', 'T/2026/0008'].map((n) => n.replace('2026', String(new Date().getFullYear()))));
  expect(new Set(await page.evaluate(() => (window as unknown as { __direcciones: string[] }).__direcciones))).toEqual(
    new Set(['https://www1.agenciatributaria.gob.es/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP']),
  );
  const base = await page.evaluate(leerBase);
  expect(base!.remisiones.every((m) => m.estado === 'respondida')).toBe(true);
  expect(base!.remisiones.flatMap((m) => m.lineas)).toEqual(['Correcto', 'Correcto', 'Correcto']);
});

test('un envío sin respuesta vuelve con incidencia y después no se repite', async ({ page }) => {
  await conVentanaFalsa(page);
  await page.addInitScript(() => ((window as unknown as { __fallos: number }).__fallos = 1));
  await entrarEnElEjemplo(page);
  await vender(page);
  await expect.poll(async () => (await sobres(page)).length).toBe(1);
  await expect.poll(async () => (await page.evaluate(leerBase))!.remisiones.map((m) => m.estado)).toEqual(['fallida']);
  expect(await pendientes(page)).toBe(1);
  // The header says so at once, and leads to the settings' "Enviar ahora"
  // instead of the minute's wait.
  const cabecera = page.getByRole('banner').getByRole('button', { name: '1 registro sin enviar a Hacienda' });
  await cabecera.click();
  const panel = page.getByRole('region', { name: 'Envío a Hacienda' });
  await expect(panel.getByText('1 registro sin enviar a Hacienda.')).toBeVisible();
  await expect(panel.getByRole('list', { name: 'Últimos envíos' })).toContainText('Sin respuesta; se reenviará');
  await panel.getByRole('button', { name: 'Enviar ahora' }).click();
  await expect.poll(() => pendientes(page)).toBe(0);
  await expect(cabecera).toHaveCount(0);
  await expect(panel.getByText('Todos los registros han llegado a Hacienda.')).toBeVisible();
  await expect(panel.getByRole('listitem').first()).toContainText('CorrectoCSV A-PRUEBA00000001');
  const todos = await sobres(page);
  expect(todos).toHaveLength(2);
  expect(numeros(todos[1])).toEqual(numeros(todos[0]));
  expect(todos[0]).not.toContain('<sf:Incidencia>S</sf:Incidencia>');
  expect(todos[1]).toContain('<sf:Incidencia>S</sf:Incidencia>');
});

test('sin certificado no sale nada; elegido y abierto con su contraseña, salen los que esperaban', async ({ page }) => {
  await conVentanaFalsa(page);
  await page.addInitScript(() => ((window as unknown as { __certificado: unknown }).__certificado = null));
  await entrarEnElEjemplo(page);
  await vender(page);
  await page.getByRole('complementary').getByRole('button', { name: 'Ajustes' }).click();
  const panel = page.getByRole('region', { name: 'Envío a Hacienda' });
  await expect(panel).toContainText('Falta el certificado electrónico de la tienda');
  await expect(panel.getByRole('button', { name: 'Enviar ahora' })).toBeDisabled();
  expect(await sobres(page)).toEqual([]);

  await panel.getByRole('button', { name: 'Elegir el certificado…' }).click();
  const dialogo = page.getByRole('dialog', { name: 'Contraseña del certificado' });
  await expect(dialogo).toContainText('/home/tienda/certificado.p12');
  await dialogo.getByLabel('Contraseña').fill('mala');
  await dialogo.getByRole('button', { name: 'Abrir el certificado' }).click();
  await expect(dialogo.getByRole('alert')).toHaveText('La contraseña no abre ese certificado.');
  await dialogo.getByLabel('Contraseña').fill('buena');
  await dialogo.getByRole('button', { name: 'Abrir el certificado' }).click();
  await expect(dialogo).toHaveCount(0);
  const cert = panel.getByRole('group', { name: 'Certificado electrónico' });
  await expect(cert).toContainText('ULTRAMARINOS LA ESQUINA SL');
  await expect(cert).toContainText('NIF B06987654 · Caduca el 01/01/2030');
  await expect.poll(() => pendientes(page), { timeout: 15_000 }).toBe(0);
  expect((await sobres(page)).length).toBe(1);

  // A stand-in elsewhere than this computer is refused.
  const campo = panel.getByLabel('Dirección de pruebas en este ordenador');
  await campo.fill('https://ejemplo.es/servicio');
  await panel.getByRole('button', { name: 'Guardar la dirección' }).click();
  await expect(page.getByRole('alert').filter({ hasText: 'ha de ser https en este ordenador' })).toBeVisible();
  await campo.fill('https://127.0.0.1:41900/servicio');
  await panel.getByRole('button', { name: 'Guardar la dirección' }).click();
  await expect(panel).toContainText('Se envían a: Dirección de pruebas en este ordenador: https://127.0.0.1:41900/servicio');
});

test('en el navegador el panel dice que enviar necesita la caja instalada', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await vender(page);
  await page.getByRole('complementary').getByRole('button', { name: 'Ajustes' }).click();
  const panel = page.getByRole('region', { name: 'Envío a Hacienda' });
  await expect(panel.getByText('1 registro sin enviar a Hacienda.')).toBeVisible();
  await expect(panel).toContainText('hace falta la caja instalada en el ordenador');
  await expect(panel.getByRole('button', { name: 'Enviar ahora' })).toHaveCount(0);
  await expect(panel).toContainText('Se envían a: Hacienda');
  await expect(panel.getByLabel('Dirección de pruebas en este ordenador')).toHaveCount(0);
});
