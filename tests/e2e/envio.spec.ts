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
    const w = window as unknown as { __sobres: string[]; __fallos: number; webkit: unknown };
    w.__sobres = [];
    w.__fallos = 0;
    w.webkit = {
      messageHandlers: {
        hacienda: {
          async postMessage({ sobre }: { sobre: string }) {
            w.__sobres.push(sobre);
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
  // "Enviar ahora" instead of the minute's wait.
  await page.evaluate(() => (window as unknown as { __quimbo: { hacer(n: string, a: object): unknown } }).__quimbo.hacer('enviarAhora', {}));
  await expect.poll(() => pendientes(page)).toBe(0);
  const todos = await sobres(page);
  expect(todos).toHaveLength(2);
  expect(numeros(todos[1])).toEqual(numeros(todos[0]));
  expect(todos[0]).not.toContain('<sf:Incidencia>S</sf:Incidencia>');
  expect(todos[1]).toContain('<sf:Incidencia>S</sf:Incidencia>');
});
