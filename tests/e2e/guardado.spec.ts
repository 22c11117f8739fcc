// The local database as the store facade uses it: a failed write, one
// writer per device, erase and an all-or-nothing restore.
import type { Page } from '@playwright/test';
import { llenar } from '../../bench/llenar.mjs';
import { TEXTO_ALMACENAMIENTO } from '../../tienda/errores';
import {
  AVISO_SIN_GUARDAR,
  CAJA_DE_EJEMPLO,
  errorEsperado,
  abrirBienvenida,
  entrarEnElEjemplo,
  expect,
  hacer,
  prepararFallosDeEscritura as prepararFallos,
  romperEscrituras as romper,
  test,
  venderUnPan,
  ver,
} from './ayuda';
import type { VistaEstado as Estado } from '../../tienda/nucleo.generado';

interface Fachada {
  estado(): Estado;
  borrarTodo(): Promise<void>;
  copiaDeSeguridad(): { datos: Uint8Array; nombreFichero: string };
  restaurarCopia(texto: string): Promise<{ ok: boolean; tipo?: string; error?: string }>;
}
const fachada = (page: Page) => page.evaluateHandle(() => (window as unknown as { __quimbo: Fachada }).__quimbo);

test('si falla una escritura se avisa y la caja sigue trabajando en memoria', async ({ page, erroresDePagina }) => {
  await prepararFallos(page);
  await abrirBienvenida(page);
  await romper(page, 'todos');
  await page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();

  await expect(page.getByRole('alert')).toHaveText(AVISO_SIN_GUARDAR);
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
  expect((await ver<Estado>(page, 'estado')).guardaEnElAparato).toBe(false);

  // Later changes still show everywhere.
  const { tienda } = await ver<Estado>(page, 'estado');
  await hacer(page, 'guardarTienda', { tienda: { ...tienda, nombre: 'La Esquina Nueva' } });
  await expect(page.getByRole('complementary').getByText('La Esquina Nueva')).toBeVisible();
  // A restore too lives in memory only: its pieces reach the core, not the database.
  const restaurada = await (await fachada(page)).evaluate(async (f) => {
    const c = JSON.parse(new TextDecoder().decode(f.copiaDeSeguridad().datos)) as { contenido: { ajustes: { valor: object }[] } };
    c.contenido.ajustes[0].valor = { ...c.contenido.ajustes[0].valor, nombre: 'La Esquina Restaurada' };
    return f.restaurarCopia(JSON.stringify(c));
  });
  expect(restaurada.ok).toBe(true);
  await expect(page.getByRole('complementary').getByText('La Esquina Restaurada')).toBeVisible();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);

  errorEsperado(erroresDePagina, /No se ha podido guardar en el aparato/);
  // Nothing reached the database; the safety copy's journal took the
  // shop's opening, so the next start offers it back.
  await page.reload();
  await expect(page.getByRole('alert').filter({ hasText: 'Recuperar la tienda' })).toContainText(
    '«Ultramarinos La Esquina» con 5 ventas',
  );
  await page.getByRole('button', { name: 'Empezar sin ella' }).click();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
});

/**
 * Lets a test make the next put on one store fail once: at once, as a put
 * the database refuses, or once the record is taken, as a transaction that
 * fails on its way to the disk. Call before the page loads.
 */
async function prepararUnFallo(page: Page) {
  await page.addInitScript(() => {
    const poner = IDBObjectStore.prototype.put;
    const w = window as unknown as { unFallo?: { almacen: string; cuando: string } };
    IDBObjectStore.prototype.put = function (this: IDBObjectStore, ...args: Parameters<typeof poner>) {
      const fallo = w.unFallo;
      if (fallo?.almacen !== this.name) return poner.apply(this, args);
      w.unFallo = undefined;
      if (fallo.cuando === 'poner') throw new DOMException('Disco lleno', 'QuotaExceededError');
      const peticion = poner.apply(this, args);
      const t = this.transaction;
      peticion.addEventListener('success', () => t.abort());
      return peticion;
    };
  });
}

/** The sales the device's database holds, by number. */
const ventasEnLaBase = (page: Page) =>
  page.evaluate(
    () =>
      new Promise<string[]>((hecho, fallo) => {
        const p = indexedDB.open('quimbo');
        p.onerror = () => fallo(p.error);
        p.onsuccess = () => {
          const g = p.result.transaction('ventas').objectStore('ventas').getAll();
          g.onsuccess = () => {
            p.result.close();
            hecho((g.result as { numero: string }[]).map((v) => v.numero).sort());
          };
        };
      }),
  );

// Two sales of a loaf, the second asked for while the first is on its way
// to the disk; the first one's write fails. The second carries the loaf's
// stock after both: stored alone, the database would hold a sale without
// the one before it and a stock that no stored sale explains.
for (const cuando of ['poner', 'confirmar']) {
  test(`si falla una escritura (al ${cuando}), lo que venía detrás no se guarda`, async ({ page, erroresDePagina }) => {
    await prepararUnFallo(page);
    await entrarEnElEjemplo(page);
    await venderUnPan(page);
    const antes = await ventasEnLaBase(page);
    const stockAntes = (await ver<{ stock: number }>(page, 'porCodigo', { codigo: '8410000010039' })).stock;

    const [primera, segunda] = await page.evaluate((cuando) => {
      type Hecho = { ok: boolean; valor: { venta: { numero: string } }; guardado: Promise<boolean> };
      const w = window as unknown as {
        unFallo: { almacen: string; cuando: string };
        __quimbo: { ver(n: string, a: object): { id: string }; hacer(n: string, a: object): Hecho };
      };
      const t = w.__quimbo;
      const pan = t.ver('porCodigo', { codigo: '8410000010039' });
      w.unFallo = { almacen: 'ventas', cuando };
      const ventas = [1, 2].map(() => {
        t.hacer('añadir', { caja: 'mostrador', productoId: pan.id, cantidad: 1 });
        return t.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 });
      });
      return Promise.all(ventas.map(async (r) => ({ numero: r.valor.venta.numero, guardado: await r.guardado })));
    }, cuando);

    // The till says what it says of any failed write, and neither sale is stored.
    await expect(page.getByRole('alert')).toHaveText(AVISO_SIN_GUARDAR);
    expect((await ver<Estado>(page, 'estado')).guardaEnElAparato).toBe(false);
    expect([primera.guardado, segunda.guardado]).toEqual([false, false]);
    expect(await ventasEnLaBase(page)).toEqual(antes);
    errorEsperado(erroresDePagina, /No se ha podido guardar en el aparato/);

    // The next start finds the shop as it was before the failure.
    await page.reload();
    await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
    expect((await ver<{ stock: number }>(page, 'porCodigo', { codigo: '8410000010039' })).stock).toBe(stockAntes);
    expect(await ventasEnLaBase(page)).toEqual(antes);
  });
}

test('una segunda pestaña no toca la caja hasta que se cierra la primera', async ({ page, context }) => {
  await entrarEnElEjemplo(page);
  const segunda = await context.newPage();
  await segunda.goto('/');
  await expect(segunda.getByRole('alert')).toContainText('La caja ya está abierta en otra ventana de este aparato.');
  await expect(segunda.getByRole('button', { name: /Caja de hoy/ })).toHaveCount(0);

  // The first window keeps working and writing.
  const { tienda } = await ver<Estado>(page, 'estado');
  await hacer(page, 'guardarTienda', { tienda: { ...tienda, nombre: 'Ultramarinos Pili' } });
  await page.close();

  await expect(segunda.getByRole('complementary').getByText('Ultramarinos Pili')).toBeVisible();
  await expect(segunda.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
});

test('sin el lector aparte, la página lee la tienda ella misma', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const caja = page.getByRole('button', { name: /Caja de hoy/ });
  // Every sale the core holds, as its backup carries them.
  const ventas = () =>
    page.evaluate(() => {
      const tienda = (window as unknown as { __quimbo: Fachada }).__quimbo;
      return (JSON.parse(new TextDecoder().decode(tienda.copiaDeSeguridad().datos)) as { contenido: { ventas: unknown[] } })
        .contenido.ventas.length;
    });
  // More sales than one piece holds: the rest is read by the worker. With
  // the 5 sample sales, first two full pieces and nothing after them, then
  // two full ones and a short one.
  for (const [anadidas, todas] of [
    [3_995, 4_000],
    [4_500, 4_505],
  ]) {
    await llenar(page, 10, anadidas);
    await page.reload();
    await expect(caja).toBeVisible();
    expect(await ventas()).toBe(todas);
  }

  // A web view that cannot start the worker that reads the database.
  let cortado = 0;
  await page.route('**/lectura.trabajador*', (r) => {
    cortado++;
    return r.abort();
  });
  await page.reload();
  await expect(caja).toBeVisible();
  expect(cortado).toBe(1);
  expect(await ventas()).toBe(4_505);
  expect((await ver<Estado>(page, 'estado')).guardaEnElAparato).toBe(true);
});

test('borrar todo vacía el aparato y vuelve a la bienvenida', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await (await fachada(page)).evaluate((f) => f.borrarTodo());
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  await page.reload();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
});

test('una copia que no se puede guardar no deja el aparato a medias', async ({ page, erroresDePagina }) => {
  await prepararFallos(page);
  await entrarEnElEjemplo(page);
  const copia = await (await fachada(page)).evaluate((f) => new TextDecoder().decode(f.copiaDeSeguridad().datos));
  const otra = JSON.parse(copia);
  otra.contenido.ajustes[0].valor.nombre = 'Tienda Restaurada';
  const texto = JSON.stringify(otra);

  // Clearing and filling go in one transaction: a failure on the last
  // store leaves the first ones as they were.
  await romper(page, 'arqueos');
  otra.contenido.arqueos = [{ id: 'a1', fecha: '2025-01-31T20:00:00.000Z' }];
  const r = await (await fachada(page)).evaluate((f, t) => f.restaurarCopia(t), JSON.stringify(otra));
  // The engine's words stay in the console; the shopkeeper reads ours.
  expect(r).toEqual({ ok: false, tipo: 'almacenamiento', error: TEXTO_ALMACENAMIENTO });
  errorEsperado(erroresDePagina, /No se ha podido guardar la copia en el aparato/);
  // The checked copy went with the failure: nothing can put it in memory alone.
  expect(await hacer(page, 'aplicarCopia')).toMatchObject({ ok: false, tipo: 'interno' });
  await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  await page.reload();
  await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);

  const bien = await (await fachada(page)).evaluate((f, t) => f.restaurarCopia(t), texto);
  expect(bien.ok).toBe(true);
  await expect(page.getByRole('complementary').getByText('Tienda Restaurada')).toBeVisible();
  await page.reload();
  await expect(page.getByRole('complementary').getByText('Tienda Restaurada')).toBeVisible();
  await expect(page.getByRole('button', { name: /Caja de hoy/ })).toContainText(CAJA_DE_EJEMPLO);
});

// Nothing may say "registrada", "ajustadas", "guardados" or "cerrada" before
// its records are on the disk: each notice shows only after the database's
// durable transaction over the store it speaks of has completed.
test('cada aviso de lo guardado llega cuando ya está en el disco', async ({ page }) => {
  await page.addInitScript(() => {
    const w = window as unknown as { __hechas: { almacenes: string[]; fin: number }[]; __avisos: { texto: string; t: number }[] };
    w.__hechas = [];
    w.__avisos = [];
    const transaccion = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (this: IDBDatabase, ...args: Parameters<typeof transaccion>) {
      const t = transaccion.apply(this, args);
      if (t.mode === 'readwrite') {
        t.addEventListener('complete', () => w.__hechas.push({ almacenes: [...t.objectStoreNames], fin: performance.now() }));
      }
      return t;
    };
    new MutationObserver(() => {
      for (const e of document.querySelectorAll('[role="status"]')) {
        const texto = e.textContent ?? '';
        if (texto && w.__avisos.at(-1)?.texto !== texto) w.__avisos.push({ texto, t: performance.now() });
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await entrarEnElEjemplo(page);
  const aviso = page.getByRole('status');
  const comprobar = (patron: string, almacen: string) =>
    page.evaluate(
      ([patron, almacen]) => {
        const w = window as unknown as { __hechas: { almacenes: string[]; fin: number }[]; __avisos: { texto: string; t: number }[] };
        const dicho = w.__avisos.find((a) => a.texto.includes(patron));
        const escrita = w.__hechas.filter((h) => h.almacenes.includes(almacen)).at(-1);
        return { dicho: dicho?.t ?? null, escrita: escrita?.fin ?? null };
      },
      [patron, almacen] as const,
    );
  const casos: { que: string; hacer: () => Promise<void>; dice: string; almacen: string }[] = [
    {
      que: 'una entrada de género',
      hacer: async () => {
        await page.getByRole('button', { name: 'Entrada de género', exact: true }).first().click();
        for (const codigo of ['8410000010015', '8410000010060', '8410000010039']) {
          await page.getByRole('textbox', { name: 'Lector' }).fill(codigo);
          await page.getByRole('textbox', { name: 'Lector' }).press('Enter');
        }
        await page.getByRole('button', { name: 'Registrar entrada' }).click();
      },
      dice: 'registrada',
      almacen: 'compras',
    },
    {
      que: 'un recuento',
      hacer: async () => {
        const leche = await ver<{ id: string }>(page, 'porCodigo', { codigo: '8410000010015' });
        await hacer(page, 'ajustarStock', { productoId: leche.id, cantidad: 40 });
      },
      dice: 'existencias ajustadas',
      almacen: 'productos',
    },
    {
      que: 'los ajustes',
      hacer: async () => {
        await page.getByRole('complementary').getByRole('button', { name: 'Ajustes' }).click();
        await page.getByLabel('Pie del ticket').fill('Gracias');
        await page.getByRole('button', { name: 'Guardar', exact: true }).click();
      },
      dice: 'Ajustes guardados',
      almacen: 'ajustes',
    },
    {
      que: 'un cierre de caja',
      hacer: async () => {
        await page.getByRole('navigation', { name: 'Secciones' }).getByRole('button', { name: 'Caja del día' }).click();
        await page.getByRole('textbox', { name: 'Contado a mano' }).fill('10');
        await page.getByRole('button', { name: 'Cerrar caja' }).click();
      },
      dice: 'Caja cerrada',
      almacen: 'arqueos',
    },
  ];
  for (const c of casos) {
    await c.hacer();
    await expect(aviso, c.que).toContainText(c.dice);
    const { dicho, escrita } = await comprobar(c.dice, c.almacen);
    expect(escrita, `${c.que}: su escritura`).not.toBeNull();
    expect(dicho!, `${c.que}: el aviso llega tras la escritura`).toBeGreaterThanOrEqual(escrita!);
  }
});
