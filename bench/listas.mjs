// The long lists of the shop at a real size, in the tests' build
// (build/pruebas) in Chromium on an on-disk profile: 5,000 customers,
// 20,000 invoices among 200,000 sales. For the customers screen and the
// invoices screen: opening the screen until it is painted, and one
// keystroke in the search until the filtered rows are painted; both beside
// one 16 ms frame. Prints figures; never fails on time.
//
//   make bench-listas      (or: node bench/listas.mjs, after make dist-pruebas)
//   QUIMBO_VENTAS=… QUIMBO_CLIENTES=… QUIMBO_FACTURAS=… to change the sizes.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { opcionesChromium } from '../tests/e2e/chromium.mjs';
import { llenar } from './llenar.mjs';

const raiz = resolve(import.meta.dirname, '..');
const puerto = 41797;
const VENTAS = Number(process.env.QUIMBO_VENTAS ?? 200_000);
const CLIENTES = Number(process.env.QUIMBO_CLIENTES ?? 5_000);
const FACTURAS = Number(process.env.QUIMBO_FACTURAS ?? 20_000);
const FOTOGRAMA = 16;

const servidor = spawn(process.execPath, ['tests/e2e/servidor.mjs'], {
  cwd: raiz,
  env: { ...process.env, QUIMBO_PUERTO_PRUEBAS: String(puerto) },
  stdio: ['ignore', 'pipe', 'inherit'],
});
await new Promise((listo) => servidor.stdout.once('data', listo));

const fila = (que, v) => {
  const orden = [...v].sort((a, b) => a - b);
  const p50 = orden[Math.floor(orden.length / 2)];
  const p95 = orden[Math.min(orden.length - 1, Math.ceil(orden.length * 0.95) - 1)];
  console.log(
    `  ${que.padEnd(44)} mediana ${p50.toFixed(1).padStart(7)} ms   p95 ${p95.toFixed(1).padStart(7)} ms   un fotograma ${FOTOGRAMA} ms   × ${(p95 / FOTOGRAMA).toFixed(2)}`,
  );
};

const perfil = mkdtempSync(join(tmpdir(), 'quimbo-bench-'));
const contexto = await chromium.launchPersistentContext(perfil, {
  ...opcionesChromium,
  locale: 'es-ES',
  timezoneId: 'Europe/Madrid',
  serviceWorkers: 'block',
  viewport: { width: 1280, height: 800 },
});
try {
  const pagina = await contexto.newPage();
  await pagina.goto(`http://127.0.0.1:${puerto}/`);
  await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor();
  await llenar(pagina, 2_000, VENTAS, { clientes: CLIENTES, facturas: FACTURAS });
  await pagina.reload();
  await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor({ timeout: 600_000 });

  // Let the start-up's background work (the safety copy) end first.
  await pagina.waitForTimeout(5_000);
  const r = await pagina.evaluate(async () => {
    const tienda = window.__quimbo;
    const vista = (nombre, args) => {
      const v = [];
      for (let i = 0; i < 20; i++) {
        const t0 = performance.now();
        tienda.ver(nombre, args);
        v.push(performance.now() - t0);
      }
      return v;
    };
    const nucleo = {
      clientes: vista('listaClientes', { busqueda: '', desde: 0, cuantos: 30 }),
      buscar: vista('listaClientes', { busqueda: 'cliente 4', desde: 0, cuantos: 30 }),
      facturas: vista('listaFacturas', { desde: 0, cuantos: 30 }),
    };
    // From an action to the frame that shows its result being painted.
    const pintado = () => new Promise((hecho) => requestAnimationFrame(() => setTimeout(hecho)));
    const boton = (nombre) =>
      [...document.querySelectorAll('nav button')].find((b) => b.textContent.trim() === nombre);
    const medir = async (accion) => {
      const t0 = performance.now();
      accion();
      await pintado();
      return performance.now() - t0;
    };
    const escribir = (campo, texto) => {
      campo.value = texto;
      campo.dispatchEvent(new Event('input', { bubbles: true }));
    };
    const abrir = { clientes: [], facturas: [], vacia: [] };
    const tecla = { clientes: [] };
    for (let i = 0; i < 11; i++) {
      abrir.clientes.push(await medir(() => boton('Clientes').click()));
      abrir.facturas.push(await medir(() => boton('Facturas').click()));
      abrir.vacia.push(await medir(() => boton('Caja del día').click()));
    }
    await medir(() => boton('Clientes').click());
    const campo = document.querySelector('input[type="search"]');
    for (const busqueda of ['cliente 4', 'b0000', '612', 'mérida', 'cliente4999@']) {
      for (let n = 1; n <= busqueda.length; n++) {
        tecla.clientes.push(await medir(() => escribir(campo, busqueda.slice(0, n))));
      }
      await medir(() => escribir(campo, ''));
    }
    const filas = document.querySelectorAll('tbody tr').length;
    return { abrir, tecla, filas, nucleo };
  });
  console.log(`Listas largas: ${CLIENTES} clientes, ${FACTURAS} facturas, ${VENTAS} ventas (perfil en disco):`);
  fila('núcleo: 30 filas de clientes', r.nucleo.clientes);
  fila('núcleo: 30 filas de clientes con búsqueda', r.nucleo.buscar);
  fila('núcleo: 30 filas de facturas', r.nucleo.facturas);
  fila('abrir «Clientes» hasta pintarla', r.abrir.clientes.slice(1));
  fila('abrir «Facturas» hasta pintarla', r.abrir.facturas.slice(1));
  fila('abrir una sección sin lista, para comparar', r.abrir.vacia.slice(1));
  fila('una tecla en la búsqueda de clientes', r.tecla.clientes);
} finally {
  await contexto.close();
  rmSync(perfil, { recursive: true, force: true });
  servidor.kill();
}
