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

/**
 * Lets a test make every put (or the puts on one store) throw, as a full or
 * blocked disk would: call before the page loads, then `romperEscrituras`.
 */
export async function prepararFallosDeEscritura(page: Page) {
  await page.addInitScript(() => {
    const poner = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (this: IDBObjectStore, ...args: Parameters<typeof poner>) {
      const roto = (window as unknown as { almacenRoto?: string }).almacenRoto;
      if (roto === 'todos' || roto === this.name) throw new DOMException('Disco lleno', 'QuotaExceededError');
      return poner.apply(this, args);
    };
  });
}
/** From now on the puts on `almacen` ("todos": on every store) throw. */
export const romperEscrituras = (page: Page, almacen: string) =>
  page.evaluate((a) => ((window as unknown as { almacenRoto: string }).almacenRoto = a), almacen);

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

export interface Cobrado {
  venta: { id: string; numero: string; facturaId: string | null };
  factura: { id: string; numero: string } | null;
}

/**
 * Sells on the counter through the real store, as the sale screen would:
 * each [code, quantity] into the cart, then `cobrar` (cash unless `cobro`
 * says otherwise). Returns the sale and its invoice.
 */
export async function vender(page: Page, lineas: [string, number][], cobro: object = {}): Promise<Cobrado> {
  return page.evaluate(
    ([lineas, cobro]) => {
      type R = { ok: boolean; valor: unknown; error?: string };
      const q = (window as unknown as { __quimbo: { ver(n: string, a: object): { id: string } | null; hacer(n: string, a: object): R } })
        .__quimbo;
      for (const [codigo, cantidad] of lineas) {
        const p = q.ver('porCodigo', { codigo });
        if (!p) throw new Error(`no hay producto ${codigo}`);
        q.hacer('añadir', { caja: 'mostrador', productoId: p.id, cantidad });
      }
      const r = q.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 0, ...cobro });
      if (!r.ok) throw new Error(r.error);
      return r.valor as Cobrado;
    },
    [lineas, cobro] as const,
  );
}

/** Sells one loaf at the counter through the real store; its number once it is on the disk. */
export async function venderUnPan(pagina: Page): Promise<string> {
  return pagina.evaluate(async () => {
    type Hecho = { ok: boolean; valor: { venta: { numero: string } }; guardado: Promise<boolean> };
    const t = (window as unknown as { __quimbo: { ver(n: string, a: object): { id: string }; hacer(n: string, a: object): Hecho } }).__quimbo;
    const pan = t.ver('porCodigo', { codigo: '8410000010039' });
    t.hacer('añadir', { caja: 'mostrador', productoId: pan.id, cantidad: 1 });
    const r = t.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 });
    if (!(await r.guardado)) throw new Error('sin guardar');
    return r.valor.venta.numero;
  });
}

/** Shows a dialog that screens open for a record (the tests' build only). */
export async function abrirDialogo(
  page: Page,
  pedido: { dialogo: 'impresion'; ventaId: string } | { dialogo: 'factura'; facturaId: string },
) {
  await page.evaluate((p) => (window as unknown as { __quimboDialogo(p: object): void }).__quimboDialogo(p), pedido);
  await expect(page.getByRole('dialog')).toBeVisible();
}

/** Counts the tones played from now on: 1180 Hz for a hit, 380 Hz for a miss. */
export async function oirTonos(page: Page) {
  await page.evaluate(() => {
    const w = window as unknown as { tonos: number[] };
    w.tonos = [];
    const crear = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const o = crear.call(this);
      const empezar = o.start.bind(o);
      o.start = (...args) => {
        w.tonos.push(o.frequency.value);
        empezar(...args);
      };
      return o;
    };
  });
  return () => page.evaluate(() => (window as unknown as { tonos: number[] }).tonos);
}
