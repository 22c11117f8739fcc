// The backup of a big shop from the settings screen, in the tests' build
// (build/pruebas) in Chromium on an on-disk profile, at 20,000 products with
// 20,000 and with 200,000 sales:
//   - from the press of "Guardar copia de seguridad" to its notice, the file
//     handed to the download, beside JSON.stringify of the same records read
//     raw from IndexedDB, with the same indentation;
//   - the same backup made in one go, as one task that would hold the page
//     throughout, beside the same limit;
//   - from the press to the busy button drawn, and the longest the page
//     went without drawing a frame meanwhile, each beside 100 ms, the
//     longest a reply to a press may take before the shopkeeper feels the
//     till stuck.
// Prints figures; never fails on time.
//
//   make bench-copia      (or: node bench/copia.mjs, after make dist-pruebas)
//   QUIMBO_PRODUCTOS=… QUIMBO_VENTAS="20000 200000" to change the sizes,
//   QUIMBO_PUERTO_BANCO=… to serve on another port.
import { stat } from 'node:fs/promises';
import { conPagina } from './medida.mjs';
import { llenar } from './llenar.mjs';

const PUERTO = Number(process.env.QUIMBO_PUERTO_BANCO ?? 41801);
const PRODUCTOS = Number(process.env.QUIMBO_PRODUCTOS ?? 20_000);
const VENTAS = (process.env.QUIMBO_VENTAS ?? '20000 200000').split(/\s+/).map(Number);
const VECES = 3;
const RESPUESTA = 100;

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const fila = (que, ms, limite, nombreLimite) =>
  console.log(
    `  ${que.padEnd(44)} ${ms.toFixed(1).padStart(9)} ms   ${nombreLimite.padEnd(32)} ${limite.toFixed(1).padStart(9)} ms   × ${(ms / limite).toFixed(2)}`,
  );

/** One backup from the screen: the press, the busy button drawn, the notice; the longest gap between frames meanwhile. */
function copiarDesdeLaPantalla(pagina) {
  return pagina.evaluate(async () => {
    const boton = () => [...document.querySelectorAll('button')].find((b) => /copia de seguridad|Preparando la copia/.test(b.textContent));
    let hueco = 0;
    let ultimo = performance.now();
    let midiendo = true;
    const fotograma = (t) => {
      hueco = Math.max(hueco, t - ultimo);
      ultimo = t;
      if (midiendo) requestAnimationFrame(fotograma);
    };
    requestAnimationFrame(fotograma);
    const cuando = (cond) =>
      new Promise((hecho) => {
        const mirar = () => (cond() ? hecho(performance.now()) : requestAnimationFrame(mirar));
        mirar();
      });
    const t0 = performance.now();
    boton().click();
    // Drawn: the frame after the text changed has been laid out.
    const ocupado = await cuando(() => boton().textContent.startsWith('Preparando la copia'));
    const hecho = await cuando(() => document.querySelector('.aviso')?.textContent.includes('Copia guardada'));
    midiendo = false;
    document.querySelector('.aviso button')?.click();
    return { ocupado: ocupado - t0, total: hecho - t0, hueco };
  });
}

/** JSON.stringify of the records read raw from IndexedDB, as the backup lays them out. */
function stringifyDeLosRegistros(pagina) {
  return pagina.evaluate(async (veces) => {
    const bd = await new Promise((hecho) => {
      const p = indexedDB.open('quimbo');
      p.onsuccess = () => hecho(p.result);
    });
    const nombres = [...bd.objectStoreNames];
    const datos = await new Promise((hecho) => {
      const t = bd.transaction(nombres, 'readonly');
      const salida = {};
      for (const n of nombres) {
        const q = t.objectStore(n).getAll();
        q.onsuccess = () => (salida[n] = q.result);
      }
      t.oncomplete = () => hecho(salida);
    });
    bd.close();
    const tiempos = [];
    for (let i = 0; i < veces; i++) {
      const t0 = performance.now();
      JSON.stringify({ programa: 'Quimbo', version: 1, fecha: new Date().toISOString(), contenido: datos }, null, 2);
      tiempos.push(performance.now() - t0);
    }
    return tiempos;
  }, VECES);
}

console.log('Copia de seguridad desde Ajustes (mediana; perfil en disco):');
for (const ventas of VENTAS) {
  await conPagina(PUERTO, async (pagina) => {
    await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
    await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor();
    await llenar(pagina, PRODUCTOS, ventas);
    await pagina.reload();
    await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor({ timeout: 600_000 });
    await pagina.getByRole('complementary').getByRole('button', { name: 'Ajustes' }).click();
    await pagina.getByRole('heading', { name: 'Ajustes', level: 1 }).waitFor();

    const medidas = [];
    let bytes = 0;
    for (let i = 0; i < VECES; i++) {
      const descarga = pagina.waitForEvent('download', { timeout: 0 });
      medidas.push(await copiarDesdeLaPantalla(pagina));
      bytes = (await stat(await (await descarga).path())).size;
    }
    const deUnaVez = [];
    for (let i = 0; i < VECES; i++) {
      deUnaVez.push(
        await pagina.evaluate(() => {
          const t0 = performance.now();
          window.__quimbo.copiaDeSeguridad();
          return performance.now() - t0;
        }),
      );
    }
    const stringify = mediana(await stringifyDeLosRegistros(pagina));

    console.log(`${PRODUCTOS} productos y ${ventas} ventas (copia de ${(bytes / 2 ** 20).toFixed(0)} MB):`);
    fila('de pulsar a la copia entregada', mediana(medidas.map((m) => m.total)), stringify, 'JSON.stringify de los registros');
    fila('la copia de una vez, en una sola tarea', mediana(deUnaVez), stringify, 'JSON.stringify de los registros');
    fila('de pulsar al botón ocupado, pintado', mediana(medidas.map((m) => m.ocupado)), RESPUESTA, 'una respuesta a una pulsación');
    fila('el mayor hueco entre fotogramas mientras', Math.max(...medidas.map((m) => m.hueco)), RESPUESTA, 'una respuesta a una pulsación');
  });
}
