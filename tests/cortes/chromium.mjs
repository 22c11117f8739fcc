// Kill harness, Chromium: does the till keep every operation it acknowledged
// when the browser dies right after it? One shop on one on-disk profile,
// kept across restarts. Each round makes 1–5 sales and, in most rounds, a
// goods receipt of 45–60 lines, a stock count and a cash closing, in a
// random order and as fast as the till takes them; waits for each one's
// acknowledgement (cuenta.mjs says which); and 0–200 ms after the last one
// (half the time within 20 ms) SIGKILLs either the whole browser (its main process; the helpers go by
// themselves) or only the page's renderer. After the restart it reads the
// database "quimbo" from the page, checks that everything acknowledged is
// there, and makes one more sale and one more receipt, whose numbers must be
// new. Kinds of kill alternate.
//
//   make cortes-chromium        (after make dist-pruebas)
//   QUIMBO_CORTES_CHROMIUM=N    kills in all (default 200)
//   QUIMBO_CORTES_SOLO_INFORME=1  print the report, exit 0 whatever it says
//   QUIMBO_PUERTO_CORTES        the local server's port (default 41737)
//
// Chromium is started here, not by Playwright, so the harness holds the real
// process ids; Playwright attaches over the DevTools protocol. The browser's
// log goes to build/cortes/chromium.log; what it says about databases is
// summed up after the table.
import { spawn } from 'node:child_process';
import { cpSync, createWriteStream, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { opcionesChromium } from '../e2e/chromium.mjs';
import {
  Cuenta,
  PRODUCTOS_DE_ENTRADA,
  comoLista,
  comprobacionesDeRonda,
  dormir,
  esperaAntesDelCorte,
  lineasDeInteres,
  planDeRonda,
} from './cuenta.mjs';
import { cerrar, contar, leerBase, prepararCaja, prepararProductos, recibir, vender } from './pagina.mjs';
import { descendientes, esperarFin, matar, vivo } from './procesos.mjs';

const raiz = resolve(import.meta.dirname, '../..');
const CORTES = Number(process.env.QUIMBO_CORTES_CHROMIUM ?? 200);
const SOLO_INFORME = process.env.QUIMBO_CORTES_SOLO_INFORME === '1';
const puerto = Number(process.env.QUIMBO_PUERTO_CORTES ?? 41737);
const direccion = `http://127.0.0.1:${puerto}/`;
const MODOS = [
  ['navegador', 'Chromium: navegador entero'],
  ['renderizador', 'Chromium: solo el renderizador'],
];

const carpetaRegistro = join(raiz, 'build/cortes');
mkdirSync(carpetaRegistro, { recursive: true });
const registro = createWriteStream(join(carpetaRegistro, 'chromium.log'));
const apuntar = (texto) => registro.write(texto.endsWith('\n') ? texto : texto + '\n');
const reloj = () => `${((Date.now() - inicio) / 1000).toFixed(2)} s`;
const inicio = Date.now();
const perfil = mkdtempSync(join(tmpdir(), 'quimbo-cortes-chromium-'));

const servidor = spawn(process.execPath, ['tests/e2e/servidor.mjs'], {
  cwd: raiz,
  env: { ...process.env, QUIMBO_PUERTO_PRUEBAS: String(puerto) },
  stdio: ['ignore', 'pipe', 'inherit'],
});
await new Promise((listo) => servidor.stdout.once('data', listo));

const cuenta = new Cuenta(MODOS);
let textoDelNavegador = '';
/** The running browser: {hijo, navegador, pagina}. */
let actual = null;

/** Starts Chromium on the profile and attaches to its one page. */
async function arrancarNavegador() {
  const hijo = spawn(
    opcionesChromium.executablePath,
    [
      ...opcionesChromium.args,
      '--headless=new',
      `--user-data-dir=${perfil}`,
      '--remote-debugging-port=0',
      '--enable-logging=stderr',
      '--lang=es-ES',
      '--window-size=1280,800',
      '--hide-crash-restore-bubble',
      'about:blank',
    ],
    { stdio: ['ignore', 'ignore', 'pipe'], detached: true },
  );
  const ws = await new Promise((hecho, fallo) => {
    let visto = '';
    const plazo = setTimeout(() => fallo(new Error('Chromium no abrió su puerto de depuración')), 30_000);
    hijo.stderr.on('data', (trozo) => {
      const texto = trozo.toString();
      registro.write(texto);
      textoDelNavegador += texto;
      visto += texto;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(visto);
      if (m) {
        clearTimeout(plazo);
        hecho(m[1]);
      }
    });
    hijo.once('exit', (codigo) => fallo(new Error(`Chromium terminó al arrancar (${codigo})`)));
  });
  const navegador = await chromium.connectOverCDP(ws);
  const contexto = navegador.contexts()[0];
  const pagina = contexto.pages()[0] ?? (await contexto.newPage());
  vigilar(pagina);
  return { hijo, navegador, pagina };
}

function vigilar(pagina) {
  pagina.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') apuntar(`[página ${m.type()}] ${m.text()}`);
  });
  pagina.on('pageerror', (e) => apuntar(`[página excepción] ${e.message}`));
  pagina.on('crash', () => apuntar('[página] el renderizador ha caído'));
}

// LevelDB, under Chromium's IndexedDB, writes what each opening did (logs
// replayed, files deleted, corruption found) to LOG in the database's
// folder, and starts a new LOG on every opening.
const levelDB = new Map(); // normalised line → times
let ultimoLog = '';
let aperturas = 0;
function leerLogDeLevelDB() {
  const carpeta = join(perfil, 'Default/IndexedDB');
  let texto = '';
  try {
    for (const nombre of readdirSync(carpeta)) {
      if (nombre.endsWith('.leveldb')) texto += readFileSync(join(carpeta, nombre, 'LOG'), 'utf8');
    }
  } catch {
    return;
  }
  if (!texto || texto === ultimoLog) return;
  ultimoLog = texto;
  aperturas++;
  for (const linea of texto.split('\n')) {
    const limpia = linea
      .replace(/^\S+ [0-9a-f]+ /, '')
      .replaceAll(carpeta, '…')
      .replace(/\d+/g, 'N')
      .trim();
    if (limpia) levelDB.set(limpia, (levelDB.get(limpia) ?? 0) + 1);
    if (/corrupt|repair|lost|missing/i.test(linea)) apuntar(`[LevelDB] ${linea}`);
  }
}

/** Shows the till after a (re)start and reads what the database holds. */
async function abrirYLeer(pagina) {
  await pagina.goto(direccion, { waitUntil: 'domcontentloaded', timeout: 30_000 });
  const estado = await pagina.evaluate(prepararCaja, { abrir: true });
  const base = await pagina.evaluate(leerBase);
  leerLogDeLevelDB();
  return { estado, base };
}

// The database folder as the killed browser left it, kept until the next
// restart shows whether Chromium could open it; when it could not, the copy
// stays in build/cortes/ for whoever looks into it.
const copiaDeLaBase = join(carpetaRegistro, 'indexeddb-tras-el-corte');
let copiasGuardadas = 0;
function copiarLaBase() {
  rmSync(copiaDeLaBase, { recursive: true, force: true });
  const carpeta = join(perfil, 'Default/IndexedDB');
  if (existsSync(carpeta)) cpSync(carpeta, copiaDeLaBase, { recursive: true });
}
function guardarLaCopia(corte) {
  if (!existsSync(copiaDeLaBase) || copiasGuardadas >= 3) return;
  copiasGuardadas++;
  const destino = join(carpetaRegistro, `indexeddb-perdida-en-el-corte-${corte}`);
  rmSync(destino, { recursive: true, force: true });
  cpSync(copiaDeLaBase, destino, { recursive: true });
  cuenta.sucesos.push(`la carpeta de IndexedDB como quedó tras ese corte: ${destino}`);
}

/** Kills the browser's main process and waits for every helper to go. */
async function matarNavegador() {
  const { hijo, navegador } = actual;
  const ayudantes = descendientes(hijo.pid).map((p) => p.pid);
  matar(hijo.pid);
  const quedan = await esperarFin([hijo.pid, ...ayudantes]);
  if (quedan.length) apuntar(`[arnés] ayudantes que no se fueron solos: ${quedan.join(' ')}`);
  await navegador.close().catch(() => {});
  actual = null;
  copiarLaBase();
}

/** Kills the renderers (the page's, and any spare one) and puts a new page in its place. */
async function matarRenderizador() {
  const { hijo } = actual;
  let pagina = actual.pagina;
  const renderizadores = descendientes(hijo.pid).filter(
    (p) => p.linea.includes('--type=renderer') && !p.linea.includes('--top-chrome-webui'),
  );
  const caida = new Promise((r) => pagina.once('crash', r));
  apuntar(`[arnés] renderizadores: ${renderizadores.map((p) => p.pid).join(' ')}`);
  for (const p of renderizadores) matar(p.pid);
  await Promise.race([caida, dormir(5000)]);
  await esperarFin(renderizadores.map((p) => p.pid));
  // Playwright refuses to drive a crashed page: a new page takes its place
  // (the browser gives it a new renderer). Right after the kill it may land
  // in a renderer still going down, so it gets another try.
  let nueva = null;
  for (let intento = 1; !nueva; intento++) {
    try {
      nueva = await actual.navegador.contexts()[0].newPage();
    } catch (error) {
      if (intento === 3) throw error;
      apuntar(`[arnés] página nueva fallida: ${error.message.split('\n')[0]}`);
      await dormir(500);
    }
  }
  vigilar(nueva);
  await pagina.close().catch(() => {});
  pagina = nueva;
  actual.pagina = pagina;
}

const PASOS = { vender, recibir, contar, cerrar };

/** Runs one step of a round in the page and books it for the kill that follows. */
async function hacerPaso({ tipo, paso, argumento }, modo) {
  const hechas = comoLista(await actual.pagina.evaluate(PASOS[paso], argumento));
  cuenta.anotar(tipo, hechas, modo);
  return hechas;
}

/** The first sale and receipt after a restart: their numbers must be new. */
async function comprobarTrasReiniciar(modoAnterior, modoSiguiente, vuelta) {
  for (const paso of comprobacionesDeRonda(vuelta)) {
    const [hecha] = comoLista(await actual.pagina.evaluate(PASOS[paso.paso], paso.argumento));
    cuenta.comprobarNueva(paso.tipo, hecha, modoAnterior);
    cuenta.anotar(paso.tipo, [hecha], modoSiguiente);
  }
}

/** The shop's products for the receipts, once the shop is open. */
async function prepararTienda(pagina) {
  const r = await pagina.evaluate(prepararProductos, { n: PRODUCTOS_DE_ENTRADA });
  if (r.error) throw new Error(`no se han podido crear los productos: ${r.error}`);
}

let terminado = false;
async function recoger() {
  if (terminado) return;
  terminado = true;
  if (actual) {
    const pids = [actual.hijo.pid, ...descendientes(actual.hijo.pid).map((p) => p.pid)];
    await actual.navegador.close().catch(() => {});
    await esperarFin(pids, 5000);
  }
  servidor.kill();
  registro.end();
  if (process.env.QUIMBO_CORTES_CONSERVAR !== '1') rmSync(perfil, { recursive: true, force: true });
}
process.on('SIGINT', () => recoger().then(() => process.exit(130)));

let fallo = null;
try {
  actual = await arrancarNavegador();
  const primero = await abrirYLeer(actual.pagina);
  if (primero.estado.estado === 'atascada') throw new Error(`la caja no arranca: ${primero.estado.texto}`);
  await prepararTienda(actual.pagina);
  cuenta.empezar(await actual.pagina.evaluate(leerBase));

  let modoAnterior = null;
  for (let vuelta = 0; vuelta < CORTES; vuelta++) {
    const modo = MODOS[vuelta % MODOS.length][0];
    if (modoAnterior) await comprobarTrasReiniciar(modoAnterior, modo, vuelta);
    for (const paso of planDeRonda(vuelta)) await hacerPaso(paso, modo);
    await dormir(esperaAntesDelCorte());

    apuntar(`[arnés] ${reloj()} corte ${vuelta + 1}: ${modo}`);
    if (modo === 'navegador') await matarNavegador();
    else await matarRenderizador();
    if (!actual || !vivo(actual.hijo.pid)) actual = await arrancarNavegador();
    apuntar(`[arnés] ${reloj()} navegador listo`);

    let { estado, base } = await abrirYLeer(actual.pagina);
    apuntar(`[arnés] ${reloj()} caja mostrada: ${estado.estado}, ${base?.ventas.length ?? 'sin'} ventas`);
    if (estado.estado === 'atascada') {
      // Once more from a fresh browser before giving up on this round.
      apuntar(`[arnés] la caja no se mostró: ${estado.texto ?? ''}`);
      await matarNavegador();
      actual = await arrancarNavegador();
      ({ estado, base } = await abrirYLeer(actual.pagina));
      if (estado.estado === 'atascada') throw new Error(`la caja no arranca: ${estado.texto}`);
    }
    cuenta.tras(modo, estado.estado, base, ` (corte ${vuelta + 1})`);
    if (modo === 'navegador' && estado.estado !== 'tienda') guardarLaCopia(vuelta + 1);
    // A shop opened anew (after a loss) needs its products for the receipts.
    if (estado.estado === 'bienvenida') await prepararTienda(actual.pagina);
    modoAnterior = modo;
    if ((vuelta + 1) % 20 === 0) {
      console.log(`  ${vuelta + 1} cortes en ${Math.round((Date.now() - inicio) / 1000)} s`);
    }
  }
  if (modoAnterior) await comprobarTrasReiniciar(modoAnterior, null, CORTES);
} catch (error) {
  fallo = error;
} finally {
  await recoger();
}

console.log(cuenta.tabla(`Cortes en Chromium (${Math.round((Date.now() - inicio) / 1000)} s)`));
for (const s of cuenta.sucesos) console.log(`  ${s}`);
const interesantes = lineasDeInteres(textoDelNavegador);
if (interesantes.size) {
  console.log('Lo que Chromium dijo de sus bases de datos (veces, línea):');
  for (const [linea, veces] of [...interesantes].sort((a, b) => b[1] - a[1]).slice(0, 15)) {
    console.log(`  ${String(veces).padStart(4)}  ${linea.slice(0, 200)}`);
  }
}
if (levelDB.size) {
  console.log(`LevelDB de IndexedDB, en ${aperturas} aperturas de la base (veces, línea de su LOG):`);
  for (const [linea, veces] of [...levelDB].sort((a, b) => b[1] - a[1]).slice(0, 12)) {
    console.log(`  ${String(veces).padStart(4)}  ${linea.slice(0, 160)}`);
  }
}
if (fallo) {
  console.error(`El arnés se ha parado: ${fallo.stack ?? fallo}`);
  process.exit(2);
}
process.exit(cuenta.mal && !SOLO_INFORME ? 1 : 0);
