// Kill harness, native window: the same question as chromium.mjs, asked of
// the till's own window (GTK + WebKitGTK, which keeps IndexedDB in SQLite in
// its network process). Each round starts the test program quimbo-prueba on
// one profile folder kept across rounds, with js= steps: show the till, read
// the database, make the receipts' products if missing, one sale and one
// receipt whose numbers must be new (after a restart), the round's
// operations (cuenta.mjs's planDeRonda), each printing what it did once
// acknowledged, and a step that never ends. 0–200 ms after the last
// acknowledgement (half the time within 20 ms) the harness SIGKILLs, in
// turn: the window's process (its helpers then go by themselves), the web
// process (the window then closes as after a crash), or the network process
// that holds the database (the window then killed too).
//
//   make cortes-nativo          (after make dist-pruebas and the host test build)
//   QUIMBO_CORTES_NATIVO=N      kills in all (default 90)
//   QUIMBO_CORTES_NATIVO_MINUTOS=M  stop after the kill that ends past M minutes
//   QUIMBO_CORTES_SOLO_INFORME=1  print the report, exit 0 whatever it says
//   QUIMBO_PRUEBA               the program (default build/host-pruebas/quimbo-prueba,
//                               a host build that embeds build/pruebas)
//
// Runs itself under xvfb-run -a. WebKit's log goes to build/cortes/nativo.log;
// what it says about databases is summed up after the table.
import { spawn } from 'node:child_process';
import { createWriteStream, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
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
import { cerrar, contar, leerBase, paso, prepararCaja, prepararProductos, recibir, sinFin, vender } from './pagina.mjs';
import { descendientes, esperarFin } from './procesos.mjs';
import { bajoXvfb, cortar, respuestasDe } from './ventana.mjs';

bajoXvfb();

const raiz = resolve(import.meta.dirname, '../..');
const PROGRAMA = process.env.QUIMBO_PRUEBA ?? join(raiz, 'build/host-pruebas/quimbo-prueba');
const CORTES = Number(process.env.QUIMBO_CORTES_NATIVO ?? 90);
// A time limit instead, for measuring: as many kills as fit.
const MINUTOS = Number(process.env.QUIMBO_CORTES_NATIVO_MINUTOS ?? 0);
const SOLO_INFORME = process.env.QUIMBO_CORTES_SOLO_INFORME === '1';
// How long one step may take before the harness gives up on the window.
const PLAZO_PASO = 90_000;
const MODOS = [
  ['ventana', 'WebKit: proceso de la ventana'],
  ['web', 'WebKit: proceso web'],
  ['red', 'WebKit: proceso de red'],
];

if (!existsSync(PROGRAMA)) {
  console.error(`No está ${PROGRAMA}: make cortes-host`);
  process.exit(2);
}
const carpetaRegistro = join(raiz, 'build/cortes');
mkdirSync(carpetaRegistro, { recursive: true });
const registro = createWriteStream(join(carpetaRegistro, 'nativo.log'));
const apuntar = (texto) => registro.write(texto.endsWith('\n') ? texto : texto + '\n');
const inicio = Date.now();
const reloj = () => `${((Date.now() - inicio) / 1000).toFixed(2)} s`;
const perfil = mkdtempSync(join(tmpdir(), 'quimbo-cortes-nativo-'));
const cuenta = new Cuenta(MODOS);
let textoDeWebKit = '';
let enMarcha = null; // the program of the round under way
const PASOS = { vender, recibir, contar, cerrar };

// WebKit logs to journald only, which this machine lacks; a database file
// it deleted and made again shows as a new inode of IndexedDB.sqlite3.
let ficherosAntes = null;
function vigilarFicheros(vuelta) {
  const carpeta = join(perfil, 'es.quimbo.caja/databases/indexeddb');
  const ahora = new Map();
  try {
    for (const nombre of readdirSync(carpeta, { recursive: true })) {
      if (nombre.endsWith('IndexedDB.sqlite3')) ahora.set(nombre, statSync(join(carpeta, nombre)).ino);
    }
  } catch {
    // No database yet.
  }
  if (ficherosAntes) {
    for (const [nombre, nodo] of ficherosAntes) {
      if (ahora.get(nombre) !== nodo) {
        cuenta.sucesos.push(`WebKit ha rehecho o borrado ${nombre.split('/').slice(-2).join('/')} (corte ${vuelta})`);
      }
    }
  }
  ficherosAntes = ahora;
}

/**
 * One start of the window. `modoAnterior`: the kill before it (null on the
 * first start); `modo`: the kill that ends it (null: the last start, which
 * closes by itself).
 */
async function ronda(vuelta, modoAnterior, modo) {
  const comprobar = modoAnterior !== null;
  const comprobaciones = comprobar ? comprobacionesDeRonda(vuelta) : [];
  const plan = modo ? planDeRonda(vuelta) : [];
  const pasos = [
    paso(prepararCaja, { abrir: true }),
    paso(leerBase),
    paso(prepararProductos, { n: PRODUCTOS_DE_ENTRADA }),
    paso(leerBase),
  ];
  for (const p of [...comprobaciones, ...plan]) pasos.push(paso(PASOS[p.paso], p.argumento));
  if (modo) pasos.push(paso(sinFin));

  const hijo = spawn(PROGRAMA, pasos, {
    env: { ...process.env, XDG_DATA_HOME: perfil },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  enMarcha = hijo;
  const terminado = new Promise((r) => hijo.once('close', (codigo, senal) => r({ codigo, senal })));
  hijo.stderr.on('data', (trozo) => {
    registro.write(trozo);
    textoDeWebKit += trozo.toString();
  });

  const { leer, cerrar: dejarDeLeer } = respuestasDe(hijo, terminado, {
    plazo: PLAZO_PASO,
    apuntar: (texto) => apuntar(`[arnés] ${reloj()} ${texto}`),
    ronda: vuelta,
  });

  const estado = await leer('mostrar la caja');
  const base = await leer('leer la base de datos');
  apuntar(`[arnés] ${reloj()} caja mostrada: ${estado.estado}, ${base?.ventas.length ?? 'sin'} ventas`);
  vigilarFicheros(vuelta);
  if (!modoAnterior) {
    if (estado.estado === 'atascada') throw new Error(`la caja no arranca: ${estado.texto}`);
  } else {
    cuenta.tras(modoAnterior, estado.estado, base, ` (corte ${vuelta})`);
  }
  const productos = await leer('los productos de las entradas');
  if (productos.error) throw new Error(`no se han podido crear los productos: ${productos.error}`);
  const conProductos = await leer('leer la base de datos');
  if (!modoAnterior) cuenta.empezar(conProductos);
  for (const p of comprobaciones) {
    const [hecha] = comoLista(await leer(`${p.tipo} tras reiniciar`));
    cuenta.comprobarNueva(p.tipo, hecha, modoAnterior);
    cuenta.anotar(p.tipo, [hecha], modo);
  }
  for (const p of plan) cuenta.anotar(p.tipo, comoLista(await leer(p.paso)), modo);

  if (!modo) {
    const { codigo } = await terminado;
    if (codigo !== 0) throw new Error(`la última ronda terminó con ${codigo}`);
    return;
  }
  await dormir(esperaAntesDelCorte());
  await cortar(hijo, modo, (texto) => apuntar(`[arnés] ${reloj()} corte ${vuelta + 1}: ${texto}`));
  await terminado;
  dejarDeLeer();
}

let fallo = null;
try {
  let modoAnterior = null;
  for (let vuelta = 0; ; vuelta++) {
    const agotado = vuelta >= CORTES || (MINUTOS > 0 && Date.now() - inicio > MINUTOS * 60_000);
    const modo = agotado ? null : MODOS[vuelta % MODOS.length][0];
    await ronda(vuelta, modoAnterior, modo);
    if (!modo) break;
    modoAnterior = modo;
    if ((vuelta + 1) % 20 === 0) console.log(`  ${vuelta + 1} cortes en ${Math.round((Date.now() - inicio) / 1000)} s`);
  }
} catch (error) {
  fallo = error;
} finally {
  if (enMarcha && enMarcha.exitCode === null && enMarcha.signalCode === null) {
    await esperarFin([enMarcha.pid, ...descendientes(enMarcha.pid).map((p) => p.pid)], 0);
  }
  registro.end();
  if (process.env.QUIMBO_CORTES_CONSERVAR !== '1') rmSync(perfil, { recursive: true, force: true });
}

console.log(cuenta.tabla(`Cortes en la ventana nativa (${Math.round((Date.now() - inicio) / 1000)} s)`));
for (const s of cuenta.sucesos) console.log(`  ${s}`);
const interesantes = lineasDeInteres(textoDeWebKit);
if (interesantes.size) {
  console.log('Lo que WebKit dijo de sus bases de datos (veces, línea):');
  for (const [linea, veces] of [...interesantes].sort((a, b) => b[1] - a[1]).slice(0, 15)) {
    console.log(`  ${String(veces).padStart(4)}  ${linea.slice(0, 200)}`);
  }
}
if (fallo) {
  console.error(`El arnés se ha parado: ${fallo.stack ?? fallo}`);
  process.exit(2);
}
process.exit(cuenta.mal && !SOLO_INFORME ? 1 : 0);
