// What keeping the shop costs, in the tests' build (build/pruebas) in
// Chromium on an on-disk profile, at 20,000 products with 20,000 and with
// 200,000 sales:
//   - the backup file made by the core (WebAssembly) beside JSON.stringify of
//     the same records read raw from IndexedDB;
//   - one sale until it is on the disk (one durable transaction plus the
//     safety copy's journal) beside a bare durable IndexedDB put of the same
//     records, and the part of it that holds the page (beside one 16 ms frame);
//   - the header's figures per redraw, beside one frame.
// Prints figures; never fails on time.
//
//   make bench-guardar      (or: node bench/guardar.mjs, after make dist-pruebas)
//   QUIMBO_PRODUCTOS=… QUIMBO_VENTAS="20000 200000" to change the sizes.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { opcionesChromium } from '../tests/e2e/chromium.mjs';
import { llenar } from './llenar.mjs';

const raiz = resolve(import.meta.dirname, '..');
const puerto = 41798;
const PRODUCTOS = Number(process.env.QUIMBO_PRODUCTOS ?? 20_000);
const VENTAS = (process.env.QUIMBO_VENTAS ?? '20000 200000').split(/\s+/).map(Number);
const FOTOGRAMA = 16;

const servidor = spawn(process.execPath, ['tests/e2e/servidor.mjs'], {
  cwd: raiz,
  env: { ...process.env, QUIMBO_PUERTO_PRUEBAS: String(puerto) },
  stdio: ['ignore', 'pipe', 'inherit'],
});
await new Promise((listo) => servidor.stdout.once('data', listo));

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const fila = (que, ms, limite, nombreLimite) =>
  console.log(`  ${que.padEnd(46)} ${ms.toFixed(1).padStart(9)} ms   ${nombreLimite.padEnd(34)} ${limite.toFixed(1).padStart(9)} ms   × ${(ms / limite).toFixed(2)}`);

async function medir(ventas) {
  const perfil = mkdtempSync(join(tmpdir(), 'quimbo-bench-'));
  const contexto = await chromium.launchPersistentContext(perfil, {
    ...opcionesChromium,
    locale: 'es-ES',
    timezoneId: 'Europe/Madrid',
    serviceWorkers: 'block',
  });
  try {
    const pagina = await contexto.newPage();
    await pagina.goto(`http://127.0.0.1:${puerto}/`);
    await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
    await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor();
    await llenar(pagina, PRODUCTOS, ventas);
    await pagina.reload();
    await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor({ timeout: 600_000 });

    const r = await pagina.evaluate(async () => {
      const tienda = window.__quimbo;
      // The backup, three times.
      const copia = [];
      let bytes = 0;
      for (let i = 0; i < 3; i++) {
        const t0 = performance.now();
        bytes = tienda.copiaDeSeguridad().datos.length;
        copia.push(performance.now() - t0);
      }
      // The same records read raw, then JSON.stringify with the same indentation.
      const bd = await new Promise((hecho) => {
        const p = indexedDB.open('quimbo');
        p.onsuccess = () => hecho(p.result);
      });
      const nombres = [...bd.objectStoreNames];
      const t0 = performance.now();
      const datos = await new Promise((hecho) => {
        const t = bd.transaction(nombres, 'readonly');
        const salida = {};
        for (const n of nombres) {
          const q = t.objectStore(n).getAll();
          q.onsuccess = () => (salida[n] = q.result);
        }
        t.oncomplete = () => hecho(salida);
      });
      const lectura = performance.now() - t0;
      const stringify = [];
      for (let i = 0; i < 3; i++) {
        const t1 = performance.now();
        JSON.stringify({ programa: 'Quimbo', version: 1, fecha: new Date().toISOString(), contenido: datos }, null, 2);
        stringify.push(performance.now() - t1);
      }

      // Sales: until on the disk, and the part that holds the page.
      const pan = tienda.ver('porCodigo', { codigo: '8410000010039' });
      const venta = [];
      const pagina = [];
      let ultima = null;
      for (let i = 0; i < 40; i++) {
        tienda.hacer('añadir', { caja: 'mostrador', productoId: pan.id, cantidad: 1 });
        const t1 = performance.now();
        const h = tienda.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5 });
        pagina.push(performance.now() - t1);
        await h.guardado;
        venta.push(performance.now() - t1);
        ultima = h.valor;
      }
      // A bare durable put of the same records.
      const sola = [];
      for (let i = 0; i < 40; i++) {
        const t1 = performance.now();
        await new Promise((hecho) => {
          const t = bd.transaction(['ventas', 'productos'], 'readwrite', { durability: 'strict' });
          t.objectStore('ventas').put({ ...ultima.venta, id: `banco-${i}` });
          t.objectStore('productos').put(pan);
          t.oncomplete = hecho;
        });
        sola.push(performance.now() - t1);
      }
      bd.close();
      // The header's figures, as every redraw of the desktop asks them.
      const t2 = performance.now();
      for (let i = 0; i < 20; i++) {
        tienda.estado();
        tienda.ver('cabecera');
      }
      const cabecera = (performance.now() - t2) / 20;
      const med = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
      return { copia: med(copia), bytes, lectura, stringify: med(stringify), venta: med(venta), pagina: med(pagina), sola: med(sola), cabecera };
    });
    console.log(`${PRODUCTOS} productos y ${ventas} ventas (copia de ${(r.bytes / 2 ** 20).toFixed(0)} MB):`);
    fila('copia de seguridad (núcleo, WebAssembly)', r.copia, r.stringify, 'JSON.stringify de los registros');
    fila('copia de seguridad (núcleo, WebAssembly)', r.copia, r.lectura, 'lectura cruda de IndexedDB');
    fila('una venta hasta el disco (base + diario)', r.venta, r.sola, 'un put duradero de IndexedDB');
    fila('la parte de la venta que ocupa la página', r.pagina, FOTOGRAMA, 'un fotograma');
    fila('estado + cabecera por redibujo', r.cabecera, FOTOGRAMA, 'un fotograma');
  } finally {
    await contexto.close();
    rmSync(perfil, { recursive: true, force: true });
  }
}

console.log('Guardar la tienda (mediana; perfil en disco):');
try {
  for (const v of VENTAS) await medir(v);
} finally {
  servidor.kill();
}
