// Start-up time of the built till (the tests' build) in Chromium on an
// on-disk profile, as a shop runs it: from the start of navigation until the
// desktop layout shows the day's takings, with the sample shop and with a big
// shop (20,000 products, 200,000 sales, each with its invoicing record)
// stored in IndexedDB; beside it, as
// its limit, a raw `getAll` of every store in one transaction in the same
// page, and the ratio. Prints figures; never fails on time.
//
//   make bench-arranque        (or: node bench/arranque.mjs, after make dist-pruebas)
//   QUIMBO_PRODUCTOS=… QUIMBO_VENTAS=… QUIMBO_VUELTAS=… to change the sizes.
import { llenar } from './llenar.mjs';
import { abrirPerfil, mediana, servir } from './medida.mjs';

const puerto = 41799;
const PRODUCTOS = Number(process.env.QUIMBO_PRODUCTOS ?? 20_000);
const VENTAS = Number(process.env.QUIMBO_VENTAS ?? 200_000);
const VUELTAS = Number(process.env.QUIMBO_VUELTAS ?? 5);

const servidor = await servir(puerto);


// Notes the moment the day's takings first appear, before any polling sees it.
function vigilarCabecera() {
  new MutationObserver((_, observador) => {
    if (document.querySelector('.cabecera__caja')) {
      performance.mark('quimbo:escritorio');
      observador.disconnect();
    }
  }).observe(document, { childList: true, subtree: true });
}

// One start: open the till and read the page's own marks (ms since
// navigation start).
async function arrancar(pagina) {
  await pagina.goto(`http://127.0.0.1:${puerto}/`);
  await pagina.waitForFunction(() => performance.getEntriesByName('quimbo:escritorio').length > 0, null, {
    timeout: 600_000,
    polling: 100,
  });
  return pagina.evaluate(() => {
    const marca = (n) => performance.getEntriesByName(n)[0]?.startTime ?? NaN;
    // The database is read a piece at a time while the core takes the one
    // before: each step's time is summed over the pieces.
    const suma = (n) => performance.getEntriesByName(n).reduce((s, e) => s + e.duration, 0);
    return {
      leido: suma('quimbo:leer'),
      cargado: suma('quimbo:nucleo'),
      escritorio: marca('quimbo:escritorio'),
      memoria: (performance.memory?.usedJSHeapSize ?? 0) / 2 ** 20,
    };
  });
}

// The database read bare: every store's getAll in one read-only transaction.
function leerEnCrudo() {
  return new Promise((hecho, fallo) => {
    const t0 = performance.now();
    const p = indexedDB.open('quimbo');
    p.onerror = () => fallo(p.error);
    p.onsuccess = () => {
      const bd = p.result;
      const nombres = [...bd.objectStoreNames];
      const t = bd.transaction(nombres, 'readonly');
      let registros = 0;
      for (const n of nombres) {
        const r = t.objectStore(n).getAll();
        r.onsuccess = () => (registros += r.result.length);
      }
      t.oncomplete = () => {
        bd.close();
        hecho({ ms: performance.now() - t0, registros });
      };
      t.onerror = () => fallo(t.error);
    };
  });
}

async function medir(titulo, preparar) {
  const { contexto, cerrar } = await abrirPerfil('quimbo-arranque-');
  await contexto.addInitScript(vigilarCabecera);
  const pagina = await contexto.newPage();
  await pagina.goto(`http://127.0.0.1:${puerto}/`);
  await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor();
  await preparar(pagina);
  const vueltas = [];
  const crudas = [];
  // Start-ups and raw reads take turns, so both see the same disk and
  // caches; the raw read runs in a page of the same origin where the till
  // does not start (a path the server does not have), after the till's
  // background work of the previous start has been cut short.
  for (let i = 0; i < VUELTAS; i++) {
    await pagina.goto(`http://127.0.0.1:${puerto}/sin-caja`);
    await pagina.waitForTimeout(1_000);
    crudas.push((await pagina.evaluate(leerEnCrudo)).ms);
    vueltas.push(await arrancar(pagina));
  }
  const caja = await pagina.getByRole('button', { name: /Caja de hoy/ }).innerText();
  // What every redraw of the desktop asks of the core once it runs.
  const vista = await pagina.evaluate(() => {
    const tienda = window.__quimbo;
    const t0 = performance.now();
    for (let i = 0; i < 20; i++) {
      tienda.estado();
      tienda.ver('cabecera');
    }
    return (performance.now() - t0) / 20;
  });
  const escritorio = mediana(vueltas.map((v) => v.escritorio));
  const cruda = mediana(crudas);
  console.log(
    `${titulo.padEnd(44)} escritorio ${escritorio.toFixed(0).padStart(6)} ms` +
      `  límite: getAll en crudo ${cruda.toFixed(0)} ms × 1.5 = ${(cruda * 1.5).toFixed(0)} ms` +
      `  × ${(escritorio / cruda).toFixed(2)} del getAll\n${' '.repeat(46)}` +
      `  (esperar a la lectura ${mediana(vueltas.map((v) => v.leido)).toFixed(0)} ms,` +
      ` cargar en el núcleo ${mediana(vueltas.map((v) => v.cargado)).toFixed(0)} ms,` +
      ` montón JS ${mediana(vueltas.map((v) => v.memoria)).toFixed(0)} MB);` +
      ` estado + cabecera ${vista.toFixed(1)} ms; ${caja.replace(/\s+/g, ' ').toLowerCase()}`,
  );
  await cerrar();
}

console.log(`Arranque de la caja (mediana de ${VUELTAS} arranques, desde el inicio de la navegación):`);
try {
  await medir('tienda de ejemplo', async () => {});
  await medir(`${PRODUCTOS} productos, ${VENTAS} ventas y sus registros`, (pagina) =>
    llenar(pagina, PRODUCTOS, VENTAS, { registros: true }),
  );
} finally {
  servidor.kill();
}
