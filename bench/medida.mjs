// What the screen benchmarks share: the tests' build served and opened in
// Chromium on an on-disk profile, a stopwatch in the page that tells the
// work of an action from the frame that shows it, and a printed row with
// its limit as a ratio.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { opcionesChromium } from '../tests/e2e/chromium.mjs';

const raiz = resolve(import.meta.dirname, '..');

/** Serves build/pruebas on `puerto`; resolves with the server once it listens. */
export async function servir(puerto) {
  const servidor = spawn(process.execPath, ['tests/e2e/servidor.mjs'], {
    cwd: raiz,
    env: { ...process.env, QUIMBO_PUERTO_PRUEBAS: String(puerto) },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  await new Promise((listo) => servidor.stdout.once('data', listo));
  return servidor;
}

/**
 * Chromium on a new on-disk profile, as a shop runs it (Madrid, Spanish,
 * 1280×800); `cerrar()` closes it and removes the profile.
 */
export async function abrirPerfil(prefijo = 'quimbo-bench-') {
  const perfil = mkdtempSync(join(tmpdir(), prefijo));
  const contexto = await chromium.launchPersistentContext(perfil, {
    ...opcionesChromium,
    locale: 'es-ES',
    timezoneId: 'Europe/Madrid',
    serviceWorkers: 'block',
    viewport: { width: 1280, height: 800 },
  });
  return {
    perfil,
    contexto,
    async cerrar() {
      await contexto.close();
      rmSync(perfil, { recursive: true, force: true });
    },
  };
}

/** The median of `valores`. */
export function mediana(valores) {
  const v = [...valores].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

/** Serves build/pruebas on `puerto`, opens a page at 1280×800 and hands it to `uso`. */
export async function conPagina(puerto, uso) {
  const servidor = await servir(puerto);
  const { contexto, cerrar } = await abrirPerfil();
  try {
    const pagina = await contexto.newPage();
    await pagina.goto(`http://127.0.0.1:${puerto}/`);
    await uso(pagina);
  } finally {
    await cerrar();
    servidor.kill();
  }
}

/**
 * Puts `window.__cronometro` in the page: `pintado()` waits for a frame to
 * be drawn; `medir(accion)` runs the action and gives two figures, the work
 * on the page's one thread (the handler, the redraw, style and layout) and
 * the time until the frame that shows it is laid out, which also waits for
 * the screen's next refresh (up to one frame more).
 */
export async function ponerCronometro(pagina) {
  await pagina.evaluate(cronometroEnLaPagina);
}

/** The same, as a function that runs in the page (its text goes there whole). */
export function cronometroEnLaPagina() {
  const pintado = () => new Promise((hecho) => requestAnimationFrame(() => setTimeout(hecho)));
  // Laid out in its animation callback: what other tasks then run, such
  // as a tone, is no longer this frame's.
  const fotograma = () =>
    new Promise((hecho) =>
      requestAnimationFrame(() => {
        document.body.getBoundingClientRect();
        const t = performance.now();
        setTimeout(() => hecho(t));
      }),
    );
  const medir = async (accion) => {
    const t0 = performance.now();
    accion();
    await Promise.resolve();
    await Promise.resolve();
    document.body.getBoundingClientRect();
    const trabajo = performance.now() - t0;
    return { trabajo, fotograma: (await fotograma()) - t0 };
  };
  window.__cronometro = { pintado, medir };
}

/** Prints the median and 95th percentile of `v` beside `limite` (ms). */
export function fila(que, v, limite) {
  const orden = [...v].sort((a, b) => a - b);
  const p50 = orden[Math.floor(orden.length / 2)];
  const p95 = orden[Math.min(orden.length - 1, Math.ceil(orden.length * 0.95) - 1)];
  console.log(
    `  ${que.padEnd(62)} mediana ${p50.toFixed(1).padStart(6)} ms   p95 ${p95.toFixed(1).padStart(6)} ms   límite ${String(limite).padStart(3)} ms   × ${(p95 / limite).toFixed(2)}`,
  );
}

/** Prints both figures of a series of `medir` results, after `desde` warm-up runs. */
export function filas(que, medidas, limite, desde = 0) {
  const v = medidas.slice(desde);
  fila(`${que}: trabajo`, v.map((m) => m.trabajo), limite);
  fila(`${que}: hasta el fotograma`, v.map((m) => m.fotograma), limite);
}

/**
 * Runs this script again under an Xvfb of its own, and exits with its
 * status, when there is no screen; returns when there is one.
 */
export function conPantalla() {
  if (process.env.DISPLAY || process.env.WAYLAND_DISPLAY) return;
  const r = spawnSync(
    'xvfb-run',
    ['-a', '-s', '-screen 0 1920x1080x24', process.execPath, ...process.argv.slice(1)],
    { stdio: 'inherit' },
  );
  process.exit(r.status ?? 0);
}

/** The environment of a program whose home, data, cache and config folders are under `casa`. */
export function entornoEn(casa) {
  return {
    ...process.env,
    HOME: casa,
    XDG_DATA_HOME: join(casa, 'datos'),
    XDG_CACHE_HOME: join(casa, 'cache'),
    XDG_CONFIG_HOME: join(casa, 'config'),
  };
}

/** Runs `programa` with `argumentos`; resolves with its exit status and what it printed. */
export function ejecutar(programa, argumentos, env) {
  return new Promise((listo, fallo) => {
    const hijo = spawn(programa, argumentos, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let salida = '';
    let error = '';
    hijo.stdout.on('data', (d) => (salida += d));
    hijo.stderr.on('data', (d) => (error += d));
    hijo.on('error', fallo);
    hijo.on('close', (estado) => listo({ estado, salida, error }));
  });
}
