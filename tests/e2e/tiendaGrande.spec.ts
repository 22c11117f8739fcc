// A shop with years of history, started from the database: its next ticket
// and invoice numbers are one above the highest of their series and year
// among everything stored, counted here straight from IndexedDB, today's
// takings add the new sale, and the safety copy and a restore of its own
// backup hold every record.
import { llenar } from '../../bench/llenar.mjs';
import { entrarEnElEjemplo, expect, hacer, test, ver, type Cobrado } from './ayuda';

/** The next number of a series this year, by a plain look at every stored record. */
function siguientes() {
  return new Promise<{ ticket: string; factura: string }>((hecho, fallo) => {
    const p = indexedDB.open('quimbo');
    p.onerror = () => fallo(p.error);
    p.onsuccess = () => {
      const t = p.result.transaction(['ventas', 'facturas'], 'readonly');
      const ventas = t.objectStore('ventas').getAll();
      const facturas = t.objectStore('facturas').getAll();
      t.oncomplete = () => {
        const anio = new Date().getFullYear();
        const siguiente = (registros: { numero: string }[], serie: string) => {
          const prefijo = `${serie}/${anio}/`;
          let maximo = 0;
          for (const { numero } of registros) {
            if (numero.startsWith(prefijo)) maximo = Math.max(maximo, Number(numero.slice(prefijo.length)));
          }
          return prefijo + String(maximo + 1).padStart(4, '0');
        };
        p.result.close();
        hecho({ ticket: siguiente(ventas.result, 'T'), factura: siguiente(facturas.result, 'A') });
      };
    };
  });
}

/** How many records each store holds: in the database, and in the newest full copy of the safety copy. */
function cuentas() {
  return new Promise<{ base: Record<string, number>; copia: Record<string, number> | null }>((hecho, fallo) => {
    const p = indexedDB.open('quimbo');
    p.onerror = () => fallo(p.error);
    p.onsuccess = () => {
      const nombres = [...p.result.objectStoreNames];
      const t = p.result.transaction(nombres, 'readonly');
      const peticiones = nombres.map((n) => t.objectStore(n).count());
      t.oncomplete = async () => {
        p.result.close();
        const base = Object.fromEntries(nombres.map((n, i) => [n, peticiones[i].result]));
        const carpeta = await (await navigator.storage.getDirectory()).getDirectoryHandle('copia-segura');
        let mayor = -1;
        let copia: Record<string, number> | null = null;
        for await (const [nombre, fichero] of carpeta as unknown as AsyncIterable<[string, FileSystemFileHandle]>) {
          const n = Number(/^instantanea-(\d+)\.json$/.exec(nombre)?.[1] ?? -1);
          if (n <= mayor) continue;
          mayor = n;
          try {
            const { contenido } = JSON.parse(await (await fichero.getFile()).text()) as { contenido: Record<string, unknown[]> };
            copia = Object.fromEntries(nombres.map((n) => [n, contenido[n]?.length ?? -1]));
          } catch {
            copia = null; // still being written
          }
        }
        hecho({ base, copia });
      };
    };
  });
}

test('una tienda con años de ventas arranca, su siguiente venta lleva el número que le toca y su copia se restaura entera', async ({ page }) => {
  test.setTimeout(240_000);
  await entrarEnElEjemplo(page);
  // With the sample's five, 12,000 sales: the database is read in pieces,
  // the last of them empty.
  await llenar(page, 2_000, 11_995, { clientes: 50, facturas: 1_000 });
  await page.reload();
  const caja = page.getByRole('button', { name: /Caja de hoy/ });
  await expect(caja).toBeVisible({ timeout: 120_000 });
  // The safety copy taken at start-up holds what the database holds.
  await expect
    .poll(async () => {
      const { base, copia } = await page.evaluate(cuentas);
      return copia && JSON.stringify(copia) === JSON.stringify(base) ? base.ventas : copia;
    }, { timeout: 60_000 })
    .toBe(12_000);
  const antes = await ver<{ cajaDeHoy: string }>(page, 'cabecera');

  for (let vez = 0; vez < 2; vez++) {
    const esperado = await page.evaluate(siguientes);
    expect(esperado.ticket).toMatch(/^T\/\d{4}\/\d{4,}$/);
    await hacer(page, 'añadir', { caja: 'mostrador', productoId: 'p1', cantidad: 1 });
    // Sold as the checkout sells, and stored before the till starts again.
    const r = await page.evaluate(async () => {
      type Hecho = { ok: boolean; valor: Cobrado; guardado: Promise<boolean> };
      const tienda = (window as unknown as { __quimbo: { hacer(n: string, a: object): Hecho } }).__quimbo;
      const cobro = { caja: 'mostrador', pago: 'tarjeta', entregado: 0, clienteId: 'c1', conFactura: true };
      const { ok, valor, guardado } = tienda.hacer('cobrar', cobro);
      return { ok, valor, guardado: await guardado };
    });
    expect(r.ok && r.guardado).toBe(true);
    expect([r.valor.venta.numero, r.valor.factura?.numero]).toEqual([esperado.ticket, esperado.factura]);
    await page.reload();
    await expect(caja).toBeVisible({ timeout: 120_000 });
  }
  // Product p1 sells at 1,10 €: today's takings grow by the two sales,
  // whatever part of the filled history falls on today.
  const despues = await ver<{ cajaDeHoy: string }>(page, 'cabecera');
  const centimos = (texto: string) => Number(texto.replace(/[^\d]/g, ''));
  expect(centimos(despues.cajaDeHoy) - centimos(antes.cajaDeHoy)).toBe(220);

  // Its own backup restored goes to the database a piece at a time, telling
  // how far it has got, and leaves the database and the safety copy as they were.
  const guardadas = (await page.evaluate(cuentas)).base;
  const restauracion = await page.evaluate(async () => {
    type Fachada = {
      copiaDeSeguridad(): { datos: Uint8Array<ArrayBuffer> };
      restaurarCopia(d: Blob, alAvanzar: (a: string) => void): Promise<{ ok: boolean }>;
    };
    const tienda = (window as unknown as { __quimbo: Fachada }).__quimbo;
    const avances: string[] = [];
    // A file, as the settings screen hands it over: bigger than one slice the worker reads.
    const fichero = new Blob([tienda.copiaDeSeguridad().datos]);
    const { ok } = await tienda.restaurarCopia(fichero, (a) => avances.push(a));
    return { ok, avances, sinAyuda: performance.getEntriesByName('quimbo:comprobacion-sin-ayuda').length, tamano: fichero.size };
  });
  expect(restauracion.ok).toBe(true);
  // The file was checked by the worker, not on the page's thread.
  expect(restauracion.sinAyuda).toBe(0);
  expect(restauracion.tamano).toBeGreaterThan(8 * 2 ** 20);
  expect(restauracion.avances.length).toBeGreaterThan(3);
  expect(restauracion.avances.at(-1)).toBe('100 %');
  await expect
    .poll(async () => {
      const { base, copia } = await page.evaluate(cuentas);
      return JSON.stringify(base) === JSON.stringify(guardadas) && JSON.stringify(copia) === JSON.stringify(base);
    }, { timeout: 60_000 })
    .toBe(true);
  await page.reload();
  await expect(caja).toBeVisible({ timeout: 120_000 });
  expect(await ver<{ cajaDeHoy: string }>(page, 'cabecera')).toEqual(despues);
});
