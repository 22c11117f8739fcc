// Restoring a big shop and what the page holds in memory, in the tests'
// build (build/pruebas) in Chromium on an on-disk profile, at 20,000
// products with 20,000 and with 200,000 sales:
//   - a restore of the shop's own backup file, through the store as the
//     settings screen restores, beside its limit: JSON.parse of the same file
//     plus one raw IndexedDB transaction that clears every store and writes
//     the records back;
//   - the longest task of the page while it restores, and how many times it
//     told its progress;
//   - the JS heap, the core's WebAssembly memory and the renderer's resident
//     size after start-up and after three restores, and the renderer's peak
//     resident size during start-up (a fresh renderer, started on the stored
//     shop) and with the restores.
// Prints figures; never fails on time.
//
//   make bench-restaurar      (or: node bench/restaurar.mjs, after make dist-pruebas)
//   QUIMBO_PRODUCTOS=… QUIMBO_VENTAS="20000 200000" to change the sizes.
import { readdirSync, readFileSync } from 'node:fs';
import { llenar } from './llenar.mjs';
import { abrirPerfil, mediana, servir } from './medida.mjs';

const puerto = 41797;
const PRODUCTOS = Number(process.env.QUIMBO_PRODUCTOS ?? 20_000);
const VENTAS = (process.env.QUIMBO_VENTAS ?? '20000 200000').split(/\s+/).map(Number);
const MB = 2 ** 20;

const servidor = await servir(puerto);

// Keeps the core's WebAssembly memory where the benchmark can read its size.
function vigilarMemoria() {
  const guardar = (r) => {
    const instancia = r.instance ?? r;
    for (const v of Object.values(instancia.exports ?? {})) {
      if (v instanceof WebAssembly.Memory) window.__memoriaNucleo = v;
    }
    return r;
  };
  const instanciar = WebAssembly.instantiate;
  WebAssembly.instantiate = (...a) => instanciar(...a).then(guardar);
  const enFlujo = WebAssembly.instantiateStreaming;
  if (enFlujo) WebAssembly.instantiateStreaming = (...a) => enFlujo(...a).then(guardar);
}

/** The resident and peak resident size (MB) of the renderers of this profile. */
function renderizadores(perfil) {
  const r = [];
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const linea = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!linea.includes('--type=renderer') || !linea.includes(perfil)) continue;
      const estado = readFileSync(`/proc/${pid}/status`, 'utf8');
      const kb = (campo) => Number(estado.match(new RegExp(`${campo}:\\s+(\\d+)`))?.[1] ?? 0) / 1024;
      r.push({ pid, residente: kb('VmRSS'), pico: kb('VmHWM') });
    } catch {
      // Gone meanwhile.
    }
  }
  return r;
}
const mayor = (lista, campo) => Math.max(0, ...lista.map((p) => p[campo]));

// What the page holds, after a full garbage collection: what stays, not
// what waits to be collected.
async function memoriaDeLaPagina(pagina) {
  const cdp = await pagina.context().newCDPSession(pagina);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.detach();
  return pagina.evaluate(() => ({
    js: (performance.memory?.usedJSHeapSize ?? 0) / 2 ** 20,
    wasm: (window.__memoriaNucleo?.buffer.byteLength ?? 0) / 2 ** 20,
  }));
}

async function medir(ventas) {
  const { perfil, contexto, cerrar } = await abrirPerfil('quimbo-restaurar-');
  await contexto.addInitScript(vigilarMemoria);
  try {
    const url = `http://127.0.0.1:${puerto}/`;
    let pagina = await contexto.newPage();
    await pagina.goto(url);
    await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
    await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor();
    await llenar(pagina, PRODUCTOS, ventas);
    // A fresh renderer starts on the stored shop: its peak is the start-up's.
    await pagina.close();
    pagina = await contexto.newPage();
    await pagina.goto(url);
    await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor({ timeout: 600_000 });
    const picoArranque = mayor(renderizadores(perfil), 'pico');
    await pagina.waitForTimeout(5_000);
    const tras = { ...(await memoriaDeLaPagina(pagina)), residente: mayor(renderizadores(perfil), 'residente') };

    const bytes = await pagina.evaluate(() => {
      // A file, as the settings screen hands it over.
      window.__copia = new Blob([window.__quimbo.copiaDeSeguridad().datos], { type: 'application/json' });
      return window.__copia.size;
    });
    const restauraciones = [];
    for (let i = 0; i < 3; i++) {
      const r = await pagina.evaluate(async () => {
        // The page's longest stretch without drawing while it restores,
        // started from a task of the page's own so that all of it is seen.
        await new Promise((hecho) => setTimeout(hecho));
        let larga = 0;
        const observador = new PerformanceObserver((l) => {
          for (const e of l.getEntries()) larga = Math.max(larga, e.duration);
        });
        observador.observe({ type: 'longtask' });
        const avances = [];
        const t0 = performance.now();
        const r = await window.__quimbo.restaurarCopia(window.__copia, (a) => avances.push(a));
        if (!r.ok) throw new Error(r.error);
        const ms = performance.now() - t0;
        await new Promise((hecho) => setTimeout(hecho, 100));
        observador.disconnect();
        return { ms, larga, avances: avances.length, wasm: (window.__memoriaNucleo?.buffer.byteLength ?? 0) / 2 ** 20 };
      });
      restauraciones.push(r);
    }
    // The till's own work, before the limit below parses the file whole.
    const picoRestaurar = mayor(renderizadores(perfil), 'pico');
    await pagina.evaluate(() => delete window.__copia);
    await pagina.waitForTimeout(5_000);
    const despues = { ...(await memoriaDeLaPagina(pagina)), residente: mayor(renderizadores(perfil), 'residente') };

    const limite = await pagina.evaluate(async () => {
      // The limit: the file parsed, and one raw transaction that puts it back.
      window.__copia = window.__quimbo.copiaDeSeguridad().datos;
      const t0 = performance.now();
      const { contenido } = JSON.parse(new TextDecoder().decode(window.__copia));
      const bd = await new Promise((hecho, fallo) => {
        const p = indexedDB.open('quimbo');
        p.onsuccess = () => hecho(p.result);
        p.onerror = () => fallo(p.error);
      });
      await new Promise((hecho, fallo) => {
        const nombres = [...bd.objectStoreNames];
        const t = bd.transaction(nombres, 'readwrite', { durability: 'strict' });
        for (const n of nombres) t.objectStore(n).clear();
        for (const n of nombres) for (const registro of contenido[n] ?? []) t.objectStore(n).put(registro);
        t.oncomplete = hecho;
        t.onerror = () => fallo(t.error);
      });
      const limite = performance.now() - t0;
      bd.close();
      return limite;
    });
    await pagina.evaluate(() => delete window.__copia);

    const ms = mediana(restauraciones.map((r) => r.ms));
    console.log(`${PRODUCTOS} productos y ${ventas} ventas (copia de ${(bytes / MB).toFixed(0)} MB):`);
    console.log(
      `  restaurar la copia (mediana de 3)      ${ms.toFixed(0).padStart(7)} ms   límite: JSON.parse + escritura cruda` +
        ` ${limite.toFixed(0)} ms × 2 = ${(limite * 2).toFixed(0)} ms   × ${(ms / limite).toFixed(2)} de la escritura cruda`,
    );
    console.log(
      `  mientras restaura: ${mediana(restauraciones.map((r) => r.avances))} avisos de avance;` +
        ` la tarea más larga sin dibujar ${mediana(restauraciones.map((r) => r.larga)).toFixed(0)} ms` +
        ` (límite un fotograma de 16 ms, × ${(mediana(restauraciones.map((r) => r.larga)) / 16).toFixed(0)})`,
    );
    const memoria = (que, m) =>
      console.log(
        `  ${que.padEnd(38)} montón JS ${m.js.toFixed(0).padStart(4)} MB   WebAssembly ${m.wasm.toFixed(0).padStart(4)} MB   residente ${m.residente.toFixed(0).padStart(5)} MB`,
      );
    memoria('memoria tras el arranque', tras);
    memoria('memoria tras 3 restauraciones', despues);
    console.log(
      `  WebAssembly tras cada restauración: ${restauraciones.map((r) => `${r.wasm.toFixed(0)} MB`).join(', ')}`,
    );
    console.log(
      `  pico residente del renderizador: arranque ${picoArranque.toFixed(0)} MB (límite 500 MB, × ${(picoArranque / 500).toFixed(2)}),` +
        ` con las restauraciones ${picoRestaurar.toFixed(0)} MB (× ${(picoRestaurar / 500).toFixed(2)})`,
    );
  } finally {
    await cerrar();
  }
}

console.log('Restaurar y memoria (perfil en disco):');
try {
  for (const v of VENTAS) await medir(v);
} finally {
  servidor.kill();
}
