// A big shop (20,000 products, 200,000 sales) in the till's own window,
// WebKitGTK under Xvfb, as the shop runs it: the start-up from navigation
// until the desktop shows the day's takings, beside a raw `getAll` of every
// store in one transaction in the same window once the till is idle; then a
// scanned code (Enter) until its line is drawn. The same figures for
// Chromium come from make bench-arranque and make bench-venta. Prints
// figures; never fails on time.
//
//   make bench-ventana-grande   (or: node bench/ventana-grande.mjs, after make host-build)
//   QUIMBO_PRODUCTOS=… QUIMBO_VENTAS=… QUIMBO_VUELTAS=… to change the sizes.
//   QUIMBO_PRUEBA_TIENDA=…      the window's test build with the tests' pages
//
// The test build runs each "js=CODE" step as an async function in the page
// and prints its result as "js <JSON>" (host/tests/prueba_ventana.cpp).
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { llenarEnLaPagina } from './llenar.mjs';
import { conPantalla, cronometroEnLaPagina, ejecutar, entornoEn, fila, mediana } from './medida.mjs';

const raiz = resolve(import.meta.dirname, '..');
const programa = process.env.QUIMBO_PRUEBA_TIENDA ?? join(raiz, 'build/host/quimbo-prueba-tienda');
const PRODUCTOS = Number(process.env.QUIMBO_PRODUCTOS ?? 20_000);
const VENTAS = Number(process.env.QUIMBO_VENTAS ?? 200_000);
const VUELTAS = Number(process.env.QUIMBO_VUELTAS ?? 3);

if (!existsSync(programa)) {
  console.log(`Tienda grande en la ventana: falta ${programa} (make dist-pruebas host-build); sin cifras.`);
  process.exit(0);
}
conPantalla();

// What every step starts with: waiting for a condition, and a button by its text.
const AYUDA = `
  const hasta = async (f) => { while (!f()) await new Promise((r) => setTimeout(r, 20)); };
  const boton = (t) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === t);
  const caja = () => document.querySelector('.cabecera__caja');
`;

// The shop written into the window's database, after entering the sample shop.
const LLENAR = `${AYUDA}
  await hasta(() => boton('Entrar en la tienda de ejemplo'));
  boton('Entrar en la tienda de ejemplo').click();
  await hasta(caja);
  await (${llenarEnLaPagina})([${PRODUCTOS}, ${VENTAS}, 0, 0]);
  return 'lleno';
`;

// One start of the filled shop: its moments, the raw read once the till is
// idle, and the scans.
const MEDIR = `${AYUDA}
  const yaEstaba = !!caja();
  await new Promise((hecho) => {
    if (caja()) return hecho();
    new MutationObserver((_, o) => {
      if (caja()) { o.disconnect(); hecho(); }
    }).observe(document, { childList: true, subtree: true });
  });
  const escritorio = performance.now();
  const suma = (n) => performance.getEntriesByName(n).reduce((s, e) => s + e.duration, 0);
  const r = { escritorio, yaEstaba, leido: suma('quimbo:leer'), cargado: suma('quimbo:nucleo'),
    sinAyuda: performance.getEntriesByName('quimbo:lectura-sin-ayuda').length };
  // The safety copy written after start-up ends first.
  await new Promise((h) => setTimeout(h, 5000));
  r.crudo = await new Promise((hecho, fallo) => {
    const t0 = performance.now();
    const p = indexedDB.open('quimbo');
    p.onerror = () => fallo(p.error);
    p.onsuccess = () => {
      const bd = p.result;
      const t = bd.transaction([...bd.objectStoreNames], 'readonly');
      for (const n of bd.objectStoreNames) t.objectStore(n).getAll();
      t.oncomplete = () => { bd.close(); hecho(performance.now() - t0); };
      t.onerror = () => fallo(t.error);
    };
  });
  (${cronometroEnLaPagina})();
  const { pintado, medir } = window.__cronometro;
  [...document.querySelectorAll('.lateral__secciones button')]
    .find((b) => b.querySelector('.lateral__etiqueta').textContent === 'Vender')
    .click();
  await pintado();
  const lector = document.querySelector('.entrada-codigo__texto');
  const lineas = () => document.querySelectorAll('.venta__linea').length;
  // The codes of bench/venta.mjs, spread over the catalog.
  const codigos = [0.0001, 0.05, 0.2, 0.5, 0.75, 1].map((f) => String(8400000000000 + Math.ceil(f * ${PRODUCTOS})));
  r.escanear = [];
  for (let i = 0; i < 110; i++) {
    lector.value = codigos[i % codigos.length];
    lector.dispatchEvent(new Event('input', { bubbles: true }));
    await pintado();
    r.escanear.push(await medir(() => lector.form.requestSubmit()));
    if (lineas() === 0) throw new Error('no se ve la línea escaneada');
  }
  // More than one line: "Vaciar" asks first.
  document.querySelector('.venta__vaciar').click();
  await pintado();
  boton('Vaciar el ticket').click();
  await pintado();
  return r;
`;

async function lanzar(casa, codigo) {
  const { estado, salida, error } = await ejecutar(programa, [`js=${codigo}`], entornoEn(casa));
  const linea = salida.split('\n').find((l) => l.startsWith('js '));
  if (estado !== 0 || !linea) throw new Error(`la ventana terminó con ${estado}:\n${salida}${error}`);
  return JSON.parse(linea.slice(3));
}

const casa = mkdtempSync(join(tmpdir(), 'quimbo-bench-grande-'));
try {
  const t0 = performance.now();
  await lanzar(casa, LLENAR);
  console.log(
    `Tienda grande en la ventana (WebKitGTK bajo Xvfb): ${PRODUCTOS} productos y ${VENTAS} ventas` +
      ` (llenada en ${((performance.now() - t0) / 1000).toFixed(0)} s; mediana de ${VUELTAS} arranques)`,
  );
  const vueltas = [];
  for (let i = 0; i < VUELTAS; i++) vueltas.push(await lanzar(casa, MEDIR));
  if (vueltas.some((v) => v.yaEstaba || v.sinAyuda)) {
    console.log('  aviso: en alguna vuelta el escritorio ya estaba o la lectura fue sin el lector aparte');
  }
  const escritorio = mediana(vueltas.map((v) => v.escritorio));
  const crudo = mediana(vueltas.map((v) => v.crudo));
  console.log(
    `  arranque hasta el escritorio ${escritorio.toFixed(0).padStart(6)} ms` +
      `   límite: getAll en crudo ${crudo.toFixed(0)} ms × 1.5 = ${(crudo * 1.5).toFixed(0)} ms` +
      `   × ${(escritorio / crudo).toFixed(2)} del getAll`,
  );
  console.log(
    `  (esperar a la lectura ${mediana(vueltas.map((v) => v.leido)).toFixed(0)} ms,` +
      ` cargar en el núcleo ${mediana(vueltas.map((v) => v.cargado)).toFixed(0)} ms;` +
      ` arranques ${vueltas.map((v) => v.escritorio.toFixed(0)).join(', ')} ms)`,
  );
  // The first ten scans of each start warm up.
  const escaneos = vueltas.flatMap((v) => v.escanear.slice(10));
  fila('código escaneado (Enter) hasta su línea: trabajo', escaneos.map((m) => m.trabajo), 16);
  fila('código escaneado (Enter) hasta su línea: hasta el fotograma', escaneos.map((m) => m.fotograma), 16);
} finally {
  rmSync(casa, { recursive: true, force: true });
}
