// Restoring a backup through the store facade, as the settings screen will:
// files that would lose or corrupt a shop are refused with their message and
// nothing changes; nothing else runs while a restore or an erase does.
import type { Page } from '@playwright/test';
import { CAJA_DE_EJEMPLO, entrarEnElEjemplo, expect, hacer, test, ver } from './ayuda';

interface Fachada {
  copiaDeSeguridad(): { datos: Uint8Array; nombreFichero: string };
  restaurarCopia(f: Uint8Array | string): Promise<{ ok: boolean; tipo?: string; error?: string }>;
  borrarTodo(): Promise<void>;
  hacer(n: string, a?: object): { ok: boolean; error?: string; valor?: { venta: { numero: string } }; guardado: Promise<boolean> };
}
const fachada = (page: Page) => page.evaluateHandle(() => (window as unknown as { __quimbo: Fachada }).__quimbo);

async function copiaDeEjemplo(page: Page) {
  return JSON.parse(
    await (await fachada(page)).evaluate((f) => new TextDecoder().decode(f.copiaDeSeguridad().datos)),
  ) as { contenido: Record<string, Record<string, unknown>[]> };
}

const DAÑADA = 'La copia está dañada y no se ha tocado nada: ';
const NO_UTF8 =
  'Ese fichero no está en UTF-8 y no se puede leer sin estropear sus letras: guárdalo como UTF-8 y vuelve a probar.';

test('las copias que perderían la tienda se rechazan sin tocar nada', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const base = await copiaDeEjemplo(page);
  const otra = (cambio: (c: typeof base) => void) => {
    const c = structuredClone(base);
    c.contenido.ajustes[0].valor = { ...(c.contenido.ajustes[0].valor as object), nombre: 'Otra tienda' };
    cambio(c);
    return JSON.stringify(c, null, 2);
  };
  const texto = otra(() => {});
  const casos: [string, string | number[], string][] = [
    ['otra entrada «tienda»', otra((c) => c.contenido.ajustes.push({ clave: 'tienda', valor: 'hola' })),
      `${DAÑADA}«ajustes» trae dos registros con la clave «tienda», y solo se puede guardar uno.`],
    ['otra entrada «tienda» nula', otra((c) => c.contenido.ajustes.push({ clave: 'tienda', valor: null })),
      `${DAÑADA}«ajustes» trae dos registros con la clave «tienda», y solo se puede guardar uno.`],
    ['un id repetido', otra((c) => c.contenido.ventas.push({ ...c.contenido.ventas[0] })),
      `${DAÑADA}«ventas» trae dos registros con el id «${base.contenido.ventas[0].id as string}», y solo se puede guardar uno.`],
    ['un precio de 1e308', otra((c) => (c.contenido.productos[0].precio = 1e308)),
      `${DAÑADA}el registro 1 de «productos» tiene en «precio» un número fuera de límites.`],
    // A later version's file, its stores named otherwise: not read as an empty shop.
    ['una versión más nueva', otra((c) => {
      Object.assign(c, { version: 99 });
      c.contenido = { ajustes: c.contenido.ajustes, articulos: c.contenido.productos, tickets: c.contenido.ventas };
    }),
      'Esta copia es de una versión más nueva de Quimbo. Actualiza la caja para poder restaurarla.'],
    ['dos marcas de orden', '\uFEFF\uFEFF' + texto, 'Ese fichero no es un JSON válido: hay un error en la línea 1, columna 2.'],
    ['un sustituto suelto', texto.replace('Otra tienda', 'Otra \uD800tienda'), 'Ese texto tiene caracteres dañados y no se puede leer.'],
    ['Latin-1', [...new TextEncoder().encode(texto.replace('Otra tienda', 'Droguer#a'))].map((b) => (b === 0x23 ? 0xed : b)), NO_UTF8],
  ];
  for (const [caso, fichero, mensaje] of casos) {
    const r = await (await fachada(page)).evaluate(
      (f, x) => f.restaurarCopia(typeof x === 'string' ? x : new Uint8Array(x)),
      fichero,
    );
    expect(r, caso).toEqual({ ok: false, tipo: 'fichero', error: mensaje });
  }
  // A text with its mark, as a file is read, and the same file as UTF-16.
  expect((await (await fachada(page)).evaluate((f, t) => f.restaurarCopia('\uFEFF' + t), texto)).ok).toBe(true);
  const utf16 = [0xff, 0xfe, ...[...texto].flatMap((c) => { const n = c.charCodeAt(0); return [n & 0xff, n >> 8]; })];
  expect((await (await fachada(page)).evaluate((f, x) => f.restaurarCopia(new Uint8Array(x)), utf16)).ok).toBe(true);

  await page.reload();
  await expect(page.getByRole('complementary').getByText('Otra tienda')).toBeVisible();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
});

test('lo que trae la copia se guarda entero: otra entrada de ajustes sigue en la siguiente copia', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const c = await copiaDeEjemplo(page);
  c.contenido.ajustes.push({ clave: 'otra', valor: { x: 1 } });
  expect((await (await fachada(page)).evaluate((f, t) => f.restaurarCopia(t), JSON.stringify(c))).ok).toBe(true);
  await page.reload();
  await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  expect((await copiaDeEjemplo(page)).contenido.ajustes).toContainEqual({ clave: 'otra', valor: { x: 1 } });
});

test('la copia se comprueba aparte, y sin ese ayudante la página la comprueba ella misma', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const c = await copiaDeEjemplo(page);
  const restaurar = async (nombre: string) => {
    c.contenido.ajustes[0].valor = { ...(c.contenido.ajustes[0].valor as object), nombre };
    return (await fachada(page)).evaluate(async (f, t) => {
      performance.clearMarks();
      const r = await f.restaurarCopia(t);
      return { ...r, sinAyuda: performance.getEntriesByName('quimbo:comprobacion-sin-ayuda').length };
    }, JSON.stringify(c));
  };
  expect(await restaurar('Con ayudante')).toEqual({ ok: true, valor: expect.anything(), sinAyuda: 0 });
  await expect(page.getByRole('complementary').getByText('Con ayudante')).toBeVisible();

  // A web view that cannot start the worker that checks the file.
  let cortado = 0;
  await page.route('**/comprobacion.trabajador*', (r) => {
    cortado++;
    return r.abort();
  });
  expect(await restaurar('Sin ayudante')).toEqual({ ok: true, valor: expect.anything(), sinAyuda: 1 });
  expect(cortado).toBe(1);
  const mala = await (await fachada(page)).evaluate((f) => f.restaurarCopia('{}'));
  expect(mala).toEqual({ ok: false, tipo: 'fichero', error: 'Ese fichero no es una copia de Quimbo.' });
  await page.unroute('**/comprobacion.trabajador*');
  await page.reload();
  await expect(page.getByRole('complementary').getByText('Sin ayudante')).toBeVisible();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
});

test('mientras se restaura o se borra no se vende: ni números repetidos ni restos', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const copia = JSON.stringify(await copiaDeEjemplo(page));
  const { id } = (await ver<{ id: string }>(page, 'porCodigo', { codigo: '8410000010039' }))!;

  // A sale asked for while the restore writes is refused, not numbered twice.
  const durante = await (await fachada(page)).evaluate(async (f, [t, producto]) => {
    const restaurando = f.restaurarCopia(t);
    f.hacer('añadir', { caja: 'mostrador', productoId: producto, cantidad: 1 });
    const venta = f.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 });
    await restaurando;
    return venta;
  }, [copia, id] as const);
  expect(durante).toMatchObject({ ok: false, error: 'Espera un momento: la caja está restaurando una copia.' });
  await hacer(page, 'añadir', { caja: 'mostrador', productoId: id, cantidad: 1 });
  const venta = await (await fachada(page)).evaluate(async (f) => {
    const r = f.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 });
    return { numero: r.valor!.venta.numero, guardado: await r.guardado };
  });
  expect(venta.guardado).toBe(true);
  await page.reload();
  await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  await hacer(page, 'añadir', { caja: 'mostrador', productoId: id, cantidad: 1 });
  const siguiente = await (await fachada(page)).evaluate((f) => f.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 }));
  expect(siguiente.valor!.venta.numero).not.toBe(venta.numero);

  // A long delivery note and a sale made the moment before an erase, whose
  // records still wait for the frame, are not written after it; a sale asked
  // for while the shop is erased leaves nothing behind.
  await (await fachada(page)).evaluate(async (f, producto) => {
    const nuevos = Array.from({ length: 45 }, (_, i) => {
      const r = f.hacer('guardarProducto', { producto: { id: '', nombre: `Lote ${i}`, precio: 1 } });
      return (r.valor as unknown as { id: string }).id;
    });
    const lineas = nuevos.map((id) => ({ productoId: id, codigo: '', nombre: id, cantidad: 2, coste: 0.5, iva: 21 }));
    f.hacer('recibirGenero', { proveedorId: 'p1', albaran: 'L-1', lineas });
    f.hacer('añadir', { caja: 'mostrador', productoId: producto, cantidad: 1 });
    f.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 });
    const borrando = f.borrarTodo();
    f.hacer('guardarProducto', { producto: { id: '', nombre: 'Colado', precio: 1 } });
    f.hacer('añadir', { caja: 'mostrador', productoId: producto, cantidad: 1 });
    f.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 });
    await borrando;
    await new Promise((hecho) => setTimeout(hecho, 300));
  }, id);
  await page.reload();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  const restos = await page.evaluate(
    () =>
      new Promise<number>((hecho) => {
        const p = indexedDB.open('quimbo');
        p.onsuccess = () => {
          const t = p.result.transaction(['productos', 'ventas'], 'readonly');
          const a = t.objectStore('productos').count();
          const b = t.objectStore('ventas').count();
          t.oncomplete = () => hecho(a.result + b.result);
        };
      }),
  );
  expect(restos).toBe(0);
});

// Each operation's records reach the database only after those of the one
// before it: a restore asked for while some still wait for their turn
// stores the file after them, so none of them lands on the restored shop.
test('lo hecho justo antes de restaurar no cae encima de la copia', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const copia = await copiaDeEjemplo(page);
  const r = await (await fachada(page)).evaluate(async (f, t) => {
    for (let i = 0; i < 60; i++) f.hacer('guardarProducto', { producto: { id: '', nombre: `Lote ${i}`, precio: 1 } });
    return f.restaurarCopia(t);
  }, JSON.stringify(copia));
  expect(r.ok).toBe(true);
  await page.reload();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
  const enLaBase = await page.evaluate(
    () =>
      new Promise<number>((hecho) => {
        const p = indexedDB.open('quimbo');
        p.onsuccess = () => {
          const c = p.result.transaction('productos').objectStore('productos').count();
          c.onsuccess = () => {
            p.result.close();
            hecho(c.result);
          };
        };
      }),
  );
  expect(enLaBase).toBe(copia.contenido.productos.length);
});
