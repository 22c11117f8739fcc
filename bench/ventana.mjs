// Launch of the till's own window under Xvfb: from starting the program
// until the welcome screen is first painted and until it can be used (its
// first button painted), each beside the 1 s the shopkeeper should wait at
// most. A first launch gets fresh home, data, cache and config folders each
// time; the launches with warm caches reuse one set after a launch that is
// not counted. Beside the first launches, interleaved with them so that both
// see the same load, the plainest WebKitGTK window painting one line of text
// (host/tests/suelo_ventana.cpp): the floor that this machine and WebKitGTK
// set. Prints figures; never fails on time.
//
//   make bench-ventana        (or: node bench/ventana.mjs, after make host-build)
//   QUIMBO_VUELTAS=…          launches of each kind (5)
//   QUIMBO_PRUEBA=…           the window's test build (build/host/quimbo-prueba)
//   QUIMBO_SUELO=…            the bare window (quimbo-suelo beside QUIMBO_PRUEBA)
//   QUIMBO_ENTORNO="A=1 B=2"  variables added to the program's environment
//
// The window's test build, started with "medir-arranque", prints the host's
// moments and gives the page's (host/tests/prueba_ventana.cpp), all in ms
// since the epoch, so they are set against the moment this script started
// the process.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { conPantalla, ejecutar, entornoEn } from './medida.mjs';

const raiz = resolve(import.meta.dirname, '..');
const programa = process.env.QUIMBO_PRUEBA ?? join(raiz, 'build/host/quimbo-prueba');
const suelo = process.env.QUIMBO_SUELO ?? join(dirname(programa), 'quimbo-suelo');
const VUELTAS = Number(process.env.QUIMBO_VUELTAS ?? 5);
const LIMITE = 1000;
const extra = Object.fromEntries(
  (process.env.QUIMBO_ENTORNO ?? '')
    .split(/\s+/)
    .filter(Boolean)
    .map((v) => [v.slice(0, v.indexOf('=')), v.slice(v.indexOf('=') + 1)]),
);

if (!existsSync(programa)) {
  console.log(`Ventana de la caja: falta ${programa} (make host-build); sin cifras.`);
  process.exit(0);
}
conPantalla();

const ahora = () => performance.timeOrigin + performance.now();

// One launch in the folders under `casa`: the moments in ms since the start.
async function lanzar(casa, cual = programa) {
  const entorno = { ...entornoEn(casa), ...extra };
  const inicio = ahora();
  const { estado, salida, error } = await ejecutar(
    cual,
    ['medir-arranque', 'js=return await window.__arranque()'],
    entorno,
  );
  const m = {};
  for (const linea of salida.split('\n')) {
    const momento = /^momento (\S+) ([\d.]+)$/.exec(linea);
    if (momento) m[momento[1]] = Number(momento[2]) - inicio;
    if (linea.startsWith('js {')) {
      for (const [k, v] of Object.entries(JSON.parse(linea.slice(3)))) m[k] = v - inicio;
    }
  }
  if (estado !== 0 || !('bienvenida' in m)) throw new Error(`la ventana terminó con ${estado}:\n${salida}${error}`);
  return m;
}

function mediana(valores) {
  const v = valores.filter(Number.isFinite).sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : NaN;
}

const segundos = (ms) => `${(ms / 1000).toFixed(2)} s`;
const veces = (ms) => `${(ms / LIMITE).toFixed(2)} × 1 s`;
// What the shopkeeper sees first: the page's first painted content.
const primerPintado = (m) => Math.min(m['first-contentful-paint'] ?? Infinity, m.contenido ?? Infinity);

async function serie(titulo, casas, conSuelo) {
  const vueltas = [];
  const suelos = [];
  for (const casa of casas) {
    vueltas.push(await lanzar(casa));
    if (conSuelo) suelos.push((await lanzar(nueva(), suelo)).bienvenida);
  }
  const linea = (nombre, valores) => {
    const m = mediana(valores);
    console.log(
      `    ${nombre.padEnd(18)} ${segundos(m).padStart(7)}  (${veces(m)})` +
        `   extremos ${segundos(Math.min(...valores))}–${segundos(Math.max(...valores))}`,
    );
  };
  console.log(`  ${titulo}`);
  linea('primer pintado', vueltas.map(primerPintado));
  linea('bienvenida usable', vueltas.map((m) => m.bienvenida));
  if (suelos.length) {
    linea('suelo de WebKitGTK', suelos);
    const sobre = mediana(vueltas.map((m, i) => m.bienvenida - suelos[i]));
    console.log(`    la caja usable, sobre el suelo de la misma vuelta: +${segundos(sobre)} (mediana)`);
  }
  // Where the time goes, in the order things happen (medians, ms since launch).
  const claves = [
    ['main', 'main'],
    ['abierta', 'ventana hecha'],
    ['dibujada', 'ventana dibujada'],
    ['confirmada', 'página confirmada'],
    ['origen', 'navegación'],
    ['pagina', 'index.html leída'],
    ['llegado-js', 'script leído'],
    ['documento', 'documento listo'],
    ['caja-tomada', 'caja tomada'],
    ['llegado-wasm', 'núcleo leído'],
    ['datos-leidos', 'IndexedDB leída'],
    ['nucleo-cargado', 'núcleo compilado'],
    ['tienda-cargada', 'tienda en el núcleo'],
    ['cargada', 'carga terminada'],
    ['contenido', 'contenido pintado'],
    ['first-contentful-paint', 'primer pintado con contenido'],
    ['montada', 'bienvenida montada'],
    ['bienvenida', 'bienvenida pintada'],
  ];
  const desglose = claves
    .map(([k, nombre]) => [nombre, mediana(vueltas.map((m) => m[k]))])
    .filter(([, v]) => Number.isFinite(v))
    .sort((a, b) => a[1] - b[1])
    .map(([nombre, v]) => `${nombre} ${v.toFixed(0)}`);
  console.log(`    desglose (ms): ${desglose.join(' · ')}`);
}

const carpetas = [];
const nueva = () => {
  const c = mkdtempSync(join(tmpdir(), 'quimbo-bench-ventana-'));
  carpetas.push(c);
  return c;
};

const carga = loadavg().map((c) => c.toFixed(2)).join(' ');
console.log(
  `Ventana de la caja bajo Xvfb, del lanzamiento a la bienvenida (mediana de ${VUELTAS}; límite 1 s; carga ${carga})` +
    (Object.keys(extra).length ? `; con ${process.env.QUIMBO_ENTORNO}` : ''),
);
try {
  await serie(
    'primer arranque (carpetas nuevas cada vez)',
    Array.from({ length: VUELTAS }, () => nueva()),
    existsSync(suelo),
  );
  const casa = nueva();
  await lanzar(casa);
  await serie(
    'arranque con las cachés hechas',
    Array.from({ length: VUELTAS }, () => casa),
    false,
  );
} finally {
  for (const c of carpetas) rmSync(c, { recursive: true, force: true });
}
