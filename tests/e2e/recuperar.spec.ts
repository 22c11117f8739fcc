// Bringing a shop back: the browser lost the database whole (as Chromium
// does when it finds it damaged at start), or what it holds is damaged.
import type { Page } from '@playwright/test';
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { enmarcarLinea } from '../../plataforma/lineaDiario';
import { entrarEnElEjemplo, expect, test, venderUnPan, ver } from './ayuda';

/**
 * Deletes the database from a second page of the origin once the till's
 * page is gone, first damaging the safety copy with `dañar` when given.
 */
async function perderLaBaseDeDatos(page: Page, dañar?: (otra: Page) => Promise<void>) {
  const url = page.url();
  const contexto = page.context();
  await page.close();
  const otra = await contexto.newPage();
  await otra.goto(url + 'manifest.webmanifest');
  await dañar?.(otra);
  await otra.evaluate(
    () =>
      new Promise<void>((hecho, fallo) => {
        const p = indexedDB.deleteDatabase('quimbo');
        p.onsuccess = () => hecho();
        p.onerror = () => fallo(p.error);
      }),
  );
  await otra.close();
  return contexto.newPage();
}

test('si el navegador pierde la base de datos, la copia segura del aparato la devuelve con las ventas guardadas', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const numero = await venderUnPan(page);
  const otra = await venderUnPan(page);

  const nueva = await perderLaBaseDeDatos(page);
  await nueva.goto('/');
  const oferta = nueva.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });
  await expect(oferta).toContainText('Este aparato ya no tiene los datos de la tienda');
  await expect(oferta).toContainText('«Ultramarinos La Esquina» con 7 ventas');
  await oferta.getByRole('button', { name: 'Recuperar la copia' }).click();
  await expect(nueva.getByRole('status')).toContainText('Se ha recuperado «Ultramarinos La Esquina»');
  await expect(nueva.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();

  // Back in the database: a restart finds it there, and numbering goes on.
  await nueva.reload();
  await expect(nueva.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  const siguiente = await venderUnPan(nueva);
  expect([numero, otra]).not.toContain(siguiente);
  expect(siguiente > otra).toBe(true);
});

test('empezar sin la copia segura lleva a la bienvenida y la copia no vuelve a ofrecerse', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await venderUnPan(page);
  const nueva = await perderLaBaseDeDatos(page);
  await nueva.goto('/');
  await nueva.getByRole('button', { name: 'Empezar sin ella' }).click();
  await expect(nueva.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  await nueva.reload();
  await expect(nueva.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
});

test('unos datos dañados en el aparato se dicen, con la copia segura o empezando de cero', async ({ page }) => {
  await entrarEnElEjemplo(page);
  // What an older version's restore could leave: a shop record that is text.
  await page.evaluate(
    () =>
      new Promise<void>((hecho) => {
        const p = indexedDB.open('quimbo');
        p.onsuccess = () => {
          const t = p.result.transaction('ajustes', 'readwrite');
          t.objectStore('ajustes').put({ clave: 'tienda', valor: 'hola' });
          t.oncomplete = () => hecho();
        };
      }),
  );
  await page.reload();
  const aviso = page.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });
  await expect(aviso).toContainText('están dañados');
  await expect(aviso).toContainText('los datos de la tienda no son un objeto');
  expect((await ver<{ guardaEnElAparato: boolean }>(page, 'estado')).guardaEnElAparato).toBe(true);
  await expect(aviso).toContainText('«Ultramarinos La Esquina» con 5 ventas');
  await aviso.getByRole('button', { name: 'Empezar sin ella' }).click();
  await expect(aviso).toContainText('Puedes restaurar una copia de seguridad desde un fichero');
  await aviso.getByRole('button', { name: 'Empezar de cero' }).click();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  await page.reload();
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
});

// What an older version could store: a sale that another one then numbered
// after, and a product whose stock the loader refuses. The shop opens
// without it, the sale's number is never given again, and the record stays
// in the database for a technician.
test('unos registros dañados se dejan aparte y la tienda se abre con lo demás', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const numero = await venderUnPan(page);
  await page.evaluate(
    (numero) =>
      new Promise<void>((hecho) => {
        const p = indexedDB.open('quimbo');
        p.onsuccess = () => {
          const t = p.result.transaction(['productos', 'ventas'], 'readwrite');
          const productos = t.objectStore('productos');
          productos.openCursor().onsuccess = (e) => {
            const c = (e.target as IDBRequest<IDBCursorWithValue | null>).result;
            if (c && c.value.codigo === '8410000010015') c.update({ ...c.value, stock: 2e9 });
            else c?.continue();
          };
          t.objectStore('ventas').openCursor().onsuccess = (e) => {
            const c = (e.target as IDBRequest<IDBCursorWithValue | null>).result;
            if (c && c.value.numero === numero) c.update({ ...c.value, entregado: 2e9 });
            else c?.continue();
          };
          t.oncomplete = () => hecho();
        };
      }),
    numero,
  );
  await page.reload();
  const aviso = page.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });
  await expect(aviso).toContainText('2 registros no se pueden leer');
  await expect(aviso).toContainText('un número fuera de límites');

  // A backup of what can be read, first: it restores elsewhere.
  const [descarga] = await Promise.all([
    page.waitForEvent('download'),
    aviso.getByRole('button', { name: 'Guardar una copia de lo que se puede leer' }).click(),
  ]);
  const legible = JSON.parse(readFileSync(await descarga.path(), 'utf8'));
  expect(legible.contenido.ventas.map((v: { numero: string }) => v.numero)).not.toContain(numero);

  await aviso.getByRole('button', { name: 'Abrir lo que se puede leer' }).click();
  await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  expect(await ver(page, 'porCodigo', { codigo: '8410000010015' })).toBeNull();
  const siguiente = await venderUnPan(page);
  expect(siguiente > numero).toBe(true);

  // Opened again without a word; the damaged records still in the database.
  await page.reload();
  await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
  await expect(aviso).toHaveCount(0);
  const enLaBase = await page.evaluate(
    () =>
      new Promise<number>((hecho) => {
        const p = indexedDB.open('quimbo');
        p.onsuccess = () => {
          const g = p.result.transaction('productos').objectStore('productos').getAll();
          g.onsuccess = () => hecho(g.result.filter((r: { stock: number }) => r.stock === 2e9).length);
        };
      }),
  );
  expect(enLaBase).toBe(1);
  expect(await venderUnPan(page)).not.toBe(numero);

  // The safety copy started again from the shop opened: it brings it back.
  const nueva = await perderLaBaseDeDatos(page);
  await nueva.goto('/');
  const oferta = nueva.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });
  await expect(oferta).toContainText('«Ultramarinos La Esquina» con 7 ventas');
});

/** A file of the safety copy (folder "copia-segura" of the private file system): its text, or null when it is not there. */
function leerDeLaCopia(pagina: Page, nombre: string): Promise<string | null> {
  return pagina.evaluate(async (n) => {
    const carpeta = await (await navigator.storage.getDirectory()).getDirectoryHandle('copia-segura');
    const fichero = await carpeta.getFileHandle(n).catch(() => null);
    return fichero && (await fichero.getFile()).text();
  }, nombre);
}

/** Writes a file of the safety copy whole, or deletes it with null. */
function ponerEnLaCopia(pagina: Page, nombre: string, texto: string | null): Promise<void> {
  return pagina.evaluate(
    async ([n, t]) => {
      const carpeta = await (await navigator.storage.getDirectory()).getDirectoryHandle('copia-segura');
      if (t === null) return carpeta.removeEntry(n);
      const escritor = await (await carpeta.getFileHandle(n)).createWritable();
      await escritor.write(t);
      await escritor.close();
    },
    [nombre, texto] as const,
  );
}

/** The files of the safety copy, by name, but a full copy still being written (".tmp"). */
function ficherosDeLaCopia(pagina: Page): Promise<string[]> {
  return pagina.evaluate(async () => {
    const carpeta = await (await navigator.storage.getDirectory()).getDirectoryHandle('copia-segura');
    const nombres: string[] = [];
    for await (const n of (carpeta as unknown as { keys(): AsyncIterable<string> }).keys()) {
      if (!n.endsWith('.tmp')) nombres.push(n);
    }
    return nombres.sort();
  });
}

/** Changes line `n` (from 1) of a journal's text with `cambiar`. */
function cambiarLinea(diario: string, n: number, cambiar: (linea: string) => string): string {
  const lineas = diario.split('\n');
  lineas[n - 1] = cambiar(lineas[n - 1]);
  return lineas.join('\n');
}

/** How many sales the database holds. */
function ventasEnLaBase(pagina: Page): Promise<number> {
  return pagina.evaluate(
    () =>
      new Promise<number>((hecho, fallo) => {
        const p = indexedDB.open('quimbo');
        p.onerror = () => fallo(p.error);
        p.onsuccess = () => {
          const cuenta = p.result.transaction('ventas').objectStore('ventas').count();
          cuenta.onsuccess = () => {
            p.result.close();
            hecho(cuenta.result);
          };
        };
      }),
  );
}

const HORA = '\\d\\d:\\d\\d';

// Each case: how the shop was used (sales, and restarts that start a new
// generation), the damage done to the safety copy while the database is
// lost, what the till then offers and what it says is left out.
const DAÑOS: {
  caso: string;
  /** Sales before each restart, then after the last: [2] sells twice, [1, 1] once, restarts, and once more. */
  ventas: number[];
  dañar(otra: Page): Promise<void>;
  ofrecida: string;
  falta: RegExp;
}[] = [
  {
    caso: 'un byte cambiado en la línea 2 del diario',
    ventas: [2],
    async dañar(otra) {
      const diario = (await leerDeLaCopia(otra, 'diario-1.jsonl'))!;
      await ponerEnLaCopia(otra, 'diario-1.jsonl', cambiarLinea(diario, 2, (l) => l.replace('efectivo', 'efectivO')));
    },
    ofrecida: '«Ultramarinos La Esquina» con 5 ventas',
    falta: /Se ha recuperado 1 de las 3 operaciones anotadas en el aparato: la 2 está dañada, y sin ella tampoco la siguiente\./,
  },
  {
    caso: 'un número fuera de límites en la línea 2 del diario',
    ventas: [2],
    async dañar(otra) {
      const diario = (await leerDeLaCopia(otra, 'diario-1.jsonl'))!;
      const cambiado = cambiarLinea(diario, 2, (l) => {
        const escrituras = JSON.parse(l.slice(l.indexOf('[')));
        escrituras.find((e: { almacen: string }) => e.almacen === 'productos').registros[0].precio = 1e10;
        return enmarcarLinea(JSON.stringify(escrituras));
      });
      await ponerEnLaCopia(otra, 'diario-1.jsonl', cambiado);
    },
    ofrecida: '«Ultramarinos La Esquina» con 5 ventas',
    falta:
      /Se ha recuperado 1 de las 3 operaciones anotadas en el aparato: la 2 no se puede leer \(un producto tiene en «precio» un número fuera de límites\), y sin ella tampoco la siguiente\./,
  },
  {
    caso: 'la copia completa cortada',
    ventas: [1, 1],
    async dañar(otra) {
      const instantanea = (await leerDeLaCopia(otra, 'instantanea-2.json'))!;
      await ponerEnLaCopia(otra, 'instantanea-2.json', instantanea.slice(0, instantanea.length / 2));
    },
    ofrecida: '«Ultramarinos La Esquina» con 6 ventas',
    falta: new RegExp(
      `La copia de hoy a las ${HORA} está cortada: esta es la anterior, de hoy a las ${HORA}, y lo que se hizo después no está en ella\\.`,
    ),
  },
  {
    caso: 'la copia completa vaciada',
    ventas: [1, 1],
    dañar: (otra) => ponerEnLaCopia(otra, 'instantanea-2.json', ''),
    ofrecida: '«Ultramarinos La Esquina» con 6 ventas',
    falta: new RegExp(`La copia de hoy a las ${HORA} está vacía: esta es la anterior`),
  },
  {
    caso: 'el diario borrado',
    ventas: [1, 1],
    dañar: (otra) => ponerEnLaCopia(otra, 'diario-2.jsonl', null),
    ofrecida: '«Ultramarinos La Esquina» con 6 ventas',
    falta: new RegExp(
      `Falta el diario de esta copia: la tienda vuelve como estaba hoy a las ${HORA}, y lo que se hizo después no está en ella\\.`,
    ),
  },
];

for (const d of DAÑOS) {
  test(`con la base de datos perdida y ${d.caso}, se recupera lo que se puede leer y se dice lo que falta`, async ({ page }) => {
    await entrarEnElEjemplo(page);
    for (const [i, n] of d.ventas.entries()) {
      if (i > 0) {
        await page.reload();
        await expect(page.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
      }
      for (let v = 0; v < n; v++) await venderUnPan(page);
    }
    const nueva = await perderLaBaseDeDatos(page, d.dañar);
    await nueva.goto('/');
    const oferta = nueva.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });
    await expect(oferta).toContainText(d.ofrecida);
    await expect(oferta).toContainText(d.falta);
    await oferta.getByRole('button', { name: 'Recuperar la copia' }).click();
    await expect(nueva.getByRole('status')).toContainText('Se ha recuperado «Ultramarinos La Esquina»');
    const antes = await ventasEnLaBase(nueva);
    await venderUnPan(nueva);
    await nueva.reload();
    await expect(nueva.getByRole('complementary').getByText('Ultramarinos La Esquina')).toBeVisible();
    expect(await ventasEnLaBase(nueva)).toBe(antes + 1);
  });
}

test('si la copia segura no se puede leer, se dice qué se ha probado, y empezar de cero lleva a la bienvenida', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await venderUnPan(page);
  const nueva = await perderLaBaseDeDatos(page, async (otra) => {
    const instantanea = (await leerDeLaCopia(otra, 'instantanea-1.json'))!;
    await ponerEnLaCopia(otra, 'instantanea-1.json', instantanea.slice(0, -10));
  });
  await nueva.goto('/');
  const aviso = nueva.getByRole('alert').filter({ hasText: 'Recuperar la tienda' });
  await expect(aviso).toContainText(
    new RegExp(`La copia segura del aparato no se puede leer: la de hoy a las ${HORA} está cortada y no hay otra anterior\\.`),
  );
  await expect(aviso.getByRole('button', { name: 'Recuperar la copia' })).toHaveCount(0);
  // Nothing is touched until the shopkeeper chooses: it is said again.
  const antes = await ficherosDeLaCopia(nueva);
  await nueva.reload();
  await expect(aviso).toContainText('La copia segura del aparato no se puede leer');
  expect(await ficherosDeLaCopia(nueva)).toEqual(antes);
  await aviso.getByRole('button', { name: 'Empezar de cero' }).click();
  await expect(nueva.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  await nueva.reload();
  await expect(nueva.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
});

test('el trabajador de la copia segura no guarda lo que no sirve, y la copia buena sigue como estaba', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await venderUnPan(page);
  const trabajador = readdirSync(resolve(import.meta.dirname, '../../build/pruebas/assets')).find((f) =>
    /^copiaSegura\.trabajador-.*\.js$/.test(f),
  );
  expect(trabajador).toBeDefined();
  // The till's page goes first: its worker holds the journal open.
  const url = page.url();
  const contexto = page.context();
  await page.close();
  const otra = await contexto.newPage();
  await otra.goto(url + 'manifest.webmanifest');
  const r = await otra.evaluate(
    async ([ruta, buena]) => {
      const w = new Worker(ruta, { type: 'module' });
      let siguiente = 0;
      const pedir = (m: object) =>
        new Promise<unknown>((hecho) => {
          const id = siguiente++;
          const oir = ({ data }: MessageEvent<{ id: number; ok: boolean; valor?: unknown; error?: string }>) => {
            if (data.id !== id) return;
            w.removeEventListener('message', oir);
            hecho(data.ok ? (data.valor ?? true) : data.error);
          };
          w.addEventListener('message', oir);
          w.postMessage({ id, ...m });
        });
      const leer = async () => {
        const c = (await pedir({ tipo: 'leer' })) as { instantanea: Uint8Array; diario: string };
        return JSON.stringify([new TextDecoder().decode(c.instantanea), c.diario]);
      };
      const antes = await leer();
      const dicho = [];
      for (const m of [
        { tipo: 'anotar', linea: '#' + 'x'.repeat(64 << 20) },
        { tipo: 'anotar', linea: '[{"almacen":"ventas","registros":[]}]' },
        { tipo: 'anotar', linea: buena.replace(/^#\d+ ./, (m) => m.slice(0, -1) + (m.endsWith('0') ? '1' : '0')) },
        { tipo: 'anotar', linea: buena + ' ' },
        // A good line after lines that did not get in would leave a hole.
        { tipo: 'anotar', linea: buena },
        { tipo: 'empezar', instantanea: 'ajena' },
        { tipo: 'empezar', instantanea: '' },
        { tipo: 'abrir' },
        { tipo: 'parte', bytes: new TextEncoder().encode('{"contenido":{"ventas":[') },
        { tipo: 'cerrar' },
        // Nor may it follow an old full copy when the new one failed.
        { tipo: 'anotar', linea: buena },
      ])
        dicho.push(await pedir(m));
      const despues = await leer();
      const nombres: string[] = [];
      const carpeta = await (await navigator.storage.getDirectory()).getDirectoryHandle('copia-segura');
      for await (const n of (carpeta as unknown as { keys(): AsyncIterable<string> }).keys()) nombres.push(n);
      // A new full copy takes lines again.
      const otraVez = [
        await pedir({ tipo: 'empezar', instantanea: '{"contenido":{}}' }),
        await pedir({ tipo: 'anotar', linea: buena }),
      ];
      const nueva = await leer();
      w.terminate();
      return { dicho, igual: antes === despues, nombres: nombres.sort(), otraVez, nueva };
    },
    [`/assets/${trabajador}`, enmarcarLinea('[]')] as const,
  );
  const noEsObjeto = 'Error: la copia segura no admite eso como copia de la tienda: no es un objeto JSON';
  expect(r).toEqual({
    dicho: [
      'Error: la anotación ocupa 67108865 bytes, más de los 4194304 que admite la copia segura',
      'Error: la anotación no lleva bien su marco',
      'Error: la anotación no lleva bien su marco',
      'Error: la anotación no lleva bien su marco',
      'Error: una anotación anterior no ha llegado a la copia segura; no se puede anotar en ella hasta empezar otra',
      noEsObjeto,
      noEsObjeto,
      true,
      true,
      noEsObjeto,
      'Error: la copia segura no se ha podido empezar; no se puede anotar en ella',
    ],
    igual: true,
    nombres: ['diario-1.jsonl', 'instantanea-1.json'],
    otraVez: [true, true],
    nueva: JSON.stringify(['{"contenido":{}}', enmarcarLinea('[]') + '\n']),
  });
});

test('la página enmarca cada línea del diario como la lee el núcleo', () => {
  // The same lines as core/tests/diario_test.cpp: length in UTF-8 bytes, zlib's CRC-32.
  expect(enmarcarLinea('[]')).toBe('#2 0d4cbb29 []');
  expect(enmarcarLinea('["ñ"]')).toBe('#6 7e869b55 ["ñ"]');
});
