// The invoicing records through a shop's life: tickets and invoices, a
// restart, a restore of an older backup and the sales after it. The chain
// is read back from the database and checked apart from the till's code.
import type { Page } from '@playwright/test';
import { revisarCadena } from '../cortes/cadena.mjs';
import { leerBase } from '../cortes/pagina.mjs';
import { type Cobrado, entrarEnElEjemplo, expect, test } from './ayuda';

const PAN = '8410000010039';
const ACEITE = '8410000010015';

type Tienda = {
  copiaDeSeguridad(): { datos: Uint8Array };
  restaurarCopia(t: string): Promise<{ ok: boolean; error?: string }>;
  ver(n: string, a: object): { id: string } | null;
  hacer(n: string, a: object): { ok: boolean; error?: string; valor: unknown; guardado: Promise<boolean> };
};
const tienda = (page: Page) => page.evaluateHandle(() => (window as unknown as { __quimbo: Tienda }).__quimbo);

/** Runs operations of the real store one after another, each once it is on the disk; the last one's answer. */
async function hacerGuardando<T>(page: Page, pasos: [string, object][]): Promise<T> {
  return (await tienda(page)).evaluate(async (t, pasos) => {
    let valor: unknown = null;
    for (const [nombre, argumentos] of pasos) {
      const r = t.hacer(nombre, argumentos);
      if (!r.ok || !(await r.guardado)) throw new Error(`${nombre}: ${r.error ?? 'sin guardar'}`);
      valor = r.valor;
    }
    return valor as T;
  }, pasos);
}

/** Sells at the counter: each [code, quantity], then `cobrar`, all of it stored. */
async function vender(page: Page, lineas: [string, number][], cobro: object = {}): Promise<Cobrado> {
  const ids = await (await tienda(page)).evaluate((t, codigos) => codigos.map((c) => t.ver('porCodigo', { codigo: c })!.id), lineas.map(([c]) => c));
  return hacerGuardando<Cobrado>(page, [
    ...lineas.map(([, cantidad], i): [string, object] => ['añadir', { caja: 'mostrador', productoId: ids[i], cantidad }]),
    ['cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 0, clienteId: null, conFactura: false, ...cobro }],
  ]);
}

async function registros(page: Page) {
  const base = await page.evaluate(leerBase);
  return base!.registros.sort((a, b) => a.orden - b.orden);
}

test('ventas, una factura, un reinicio y una copia más antigua: la cadena sigue entera y ningún número se repite', async ({ page }) => {
  await entrarEnElEjemplo(page);
  // The sample sales are examples: no record of them.
  expect(await registros(page)).toEqual([]);

  const primera = await vender(page, [[PAN, 2]]);
  const copia = await (await tienda(page)).evaluate((t) => new TextDecoder().decode(t.copiaDeSeguridad().datos));
  const segunda = await vender(page, [[ACEITE, 1]]);
  const factura = await hacerGuardando<{ numero: string }>(page, [['facturarVenta', { ventaId: segunda.venta.id, clienteId: 'c1' }]]);

  await page.reload();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();
  const restaurada = await (await tienda(page)).evaluate((t, c) => t.restaurarCopia(c), copia);
  expect(restaurada.ok, restaurada.error).toBe(true);
  await page.reload();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();

  // The backup did not have the second sale nor its invoice; their records stay.
  const tercera = await vender(page, [[PAN, 1]], { clienteId: 'c1', conFactura: true });
  const hechos = await registros(page);
  expect(hechos.map((r) => `${r.tipo} ${r.numero}`)).toEqual([
    `F2 ${primera.venta.numero}`,
    `F2 ${segunda.venta.numero}`,
    `F3 ${factura.numero}`,
    `F2 ${tercera.venta.numero}`,
    `F3 ${tercera.factura!.numero}`,
  ]);
  expect(revisarCadena(hechos)).toEqual({ roturas: [], repetidos: [] });
  // Numbering carries on after the highest number ever issued here.
  expect(tercera.venta.numero > segunda.venta.numero).toBe(true);
  expect(tercera.factura!.numero > factura.numero).toBe(true);

  // And all of it after one more restart.
  await page.reload();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();
  expect(await registros(page)).toEqual(hechos);
});

test('lo que Hacienda ya contestó no vuelve a la cola al restaurar una copia de antes de su respuesta', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await vender(page, [[PAN, 1]]);
  await vender(page, [[ACEITE, 1]]);
  const envio = await hacerGuardando<{ id: string; registros: number; sobre: string }>(page, [['empezarEnvio', {}]]);
  expect(envio.registros).toBe(2);
  // The backup is made while the message is in flight.
  const copia = await (await tienda(page)).evaluate((t) => new TextDecoder().decode(t.copiaDeSeguridad().datos));
  // The answer, every line Correcto, read from the request itself.
  const lineas = [...envio.sobre.matchAll(/<sf:IDFactura><sf:IDEmisorFactura>([^<]*)<\/sf:IDEmisorFactura><sf:NumSerieFactura>([^<]*)<\/sf:NumSerieFactura><sf:FechaExpedicionFactura>([^<]*)</g)].map(
    ([, idEmisorFactura, numSerieFactura, fechaExpedicionFactura]) => ({ idEmisorFactura, numSerieFactura, fechaExpedicionFactura, estado: 'Correcto' }),
  );
  expect(lineas).toHaveLength(2);
  await hacerGuardando(page, [
    ['terminarEnvio', { id: envio.id, respuesta: { csv: 'A-PRUEBA00000001', estadoEnvio: 'Correcto', tiempoEspera: 60, lineas } }],
  ]);

  await page.reload();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();
  const restaurada = await (await tienda(page)).evaluate((t, c) => t.restaurarCopia(c), copia);
  expect(restaurada.ok, restaurada.error).toBe(true);
  await page.reload();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();

  const base = await page.evaluate(leerBase);
  expect(base!.remisiones).toEqual([{ id: envio.id, estado: 'respondida', lineas: ['Correcto', 'Correcto'] }]);
  const cola = await (await tienda(page)).evaluate((t) => t.ver('colaEnvio', {}) as unknown as { pendientes: number });
  expect(cola.pendientes).toBe(0);
});
