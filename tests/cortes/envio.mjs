// Kill harness, sending to the agency: does every invoicing record reach the
// agency exactly once, in the order it was made, when the till's window is
// killed while a message is on its way?
//
// Each round starts the test program quimbo-prueba on one profile folder
// kept across rounds, opens the shop's certificate through the window's
// handler and loads the page again (the page asks the window for it once, at
// start-up; without a secret store the window keeps it in memory only, so
// every new window needs it opened again), makes 1–3 sales, waits until the
// page's sending loop has a message in flight and SIGKILLs 0–300 ms later,
// in turn: the window's process, its web process or its network process
// (as nativo.mjs does). The agency's stand-in (tests/agencia/) answers the
// first message at once and sets its wait between messages to 1 s; every
// later message it takes and holds, but answers only 0.3–1.5 s later, so
// most kills fall while the till waits for the answer and the message goes
// again after the restart (answered then as duplicates). A last round kills
// nothing and waits until nothing is left to send. Then:
//   - every record in the page's database is held by the stand-in, taken
//     exactly once (any other arrival answered as a duplicate), none missing,
//     none the page does not have (matched by number and hash);
//   - the stand-in's chain for the installation has no break, and holds the
//     records in the order the till made them;
//   - every acknowledged sale is in the database with its record, after
//     every restart and at the end.
//
//   make cortes-envio          (after make dist-pruebas and the host test build)
//   QUIMBO_CORTES_ENVIO=N      kills in all (default 50)
//   QUIMBO_CORTES_ENVIO_PUERTO=P  the stand-in's HTTPS port, P+1 its control (42200)
//   QUIMBO_CORTES_SOLO_INFORME=1  print the report, exit 0 whatever it says
//   QUIMBO_PRUEBA              the program (default build/host-pruebas/quimbo-prueba)
//
// Runs itself under xvfb-run -a. WebKit's log goes to build/cortes/envio.log,
// the stand-in's to build/cortes/envio-agencia.log, what it received to
// build/cortes/envio-recibidos.json.
import { spawn } from 'node:child_process';
import { createWriteStream, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { arrancarAgencia, RUTA } from '../agencia/arrancar.mjs';
import { revisarCadena } from './cadena.mjs';
import { CODIGOS, azar, dormir } from './cuenta.mjs';
import { leerBase, paso, prepararCaja, sinFin, vender } from './pagina.mjs';
import { descendientes, esperarFin } from './procesos.mjs';
import { bajoXvfb, cortar, respuestasDe } from './ventana.mjs';

bajoXvfb();

const raiz = resolve(import.meta.dirname, '../..');
const PROGRAMA = process.env.QUIMBO_PRUEBA ?? join(raiz, 'build/host-pruebas/quimbo-prueba');
const CORTES = Number(process.env.QUIMBO_CORTES_ENVIO ?? 50);
const PUERTO = Number(process.env.QUIMBO_CORTES_ENVIO_PUERTO ?? 42200);
const SOLO_INFORME = process.env.QUIMBO_CORTES_SOLO_INFORME === '1';
// How long one step may take before the harness gives up on the window.
const PLAZO_PASO = 90_000;
// How long the page may take to start a message, and to send all that waits.
const PLAZO_EN_CURSO = 60_000;
const PLAZO_COLA = 120_000;
const MODOS = [
  ['ventana', 'proceso de la ventana'],
  ['web', 'proceso web'],
  ['red', 'proceso de red'],
];
// The messages the stand-in keeps scripted ahead: each takes one.
const GUION_POR_DELANTE = 3;
const INICIO_PAGINA = 'quimbo://caja/index.html';

if (!existsSync(PROGRAMA)) {
  console.error(`No está ${PROGRAMA}: make cortes-host`);
  process.exit(2);
}
const carpetaRegistro = join(raiz, 'build/cortes');
mkdirSync(carpetaRegistro, { recursive: true });
const registro = createWriteStream(join(carpetaRegistro, 'envio.log'));
const apuntar = (texto) => registro.write(texto.endsWith('\n') ? texto : texto + '\n');
const inicio = Date.now();
const reloj = () => `${((Date.now() - inicio) / 1000).toFixed(2)} s`;
const perfil = mkdtempSync(join(tmpdir(), 'quimbo-cortes-envio-'));

// ---- Steps that run in the page (self-contained, as pagina.mjs's) ----

/**
 * Opens the shop's certificate in the window and, when the shop does not
 * send there yet, sets the agency's address. Answers {titular} or {error}.
 */
async function abrirCertificado({ archivo, clave, direccion }) {
  const q = window.__quimbo;
  let estado;
  try {
    estado = await window.webkit.messageHandlers.certificado.postMessage({ accion: 'abrir', archivo, clave });
  } catch (e) {
    return { error: 'abrir el certificado: ' + (e?.message ?? e) };
  }
  if (q.ver('colaEnvio', {}).direccion !== direccion) {
    const r = q.hacer('usarDireccionDeEnvio', { direccion });
    if (!r.ok) return { error: 'usarDireccionDeEnvio: ' + r.error };
    if (r.guardado && (await r.guardado.catch(() => false)) !== true) return { error: 'la dirección no se guardó' };
  }
  return { titular: estado?.titular ?? null };
}

/**
 * The message in flight now (one a kill left, sent again until it is
 * answered), or null; kept in the page for esperarEnCurso.
 */
async function enCursoAhora() {
  window.__cortesEnCurso = window.__quimbo.ver('turnoEnvio', {}).enCurso ?? null;
  return window.__cortesEnCurso;
}

/**
 * Waits until the page has a message in flight (when `otro`, other than the
 * one enCursoAhora saw: the one a kill left goes first, then a new one);
 * answers its id, or null after `ms`.
 */
async function esperarEnCurso({ ms, otro }) {
  const q = window.__quimbo;
  const distintoDe = otro ? window.__cortesEnCurso : null;
  const fin = performance.now() + ms;
  while (performance.now() < fin) {
    const t = q.ver('turnoEnvio', {});
    if (t.enCurso && t.enCurso !== distintoDe) return { enCurso: t.enCurso };
    await new Promise((r) => setTimeout(r, 5));
  }
  const c = q.ver('colaEnvio', {});
  return { enCurso: null, pendientes: c.pendientes, detenido: c.detenido ?? null, resumen: c.resumen };
}

/** Waits until nothing is left to send (or `ms` pass); answers the queue as it is then. */
async function esperarCola({ ms }) {
  const q = window.__quimbo;
  const fin = performance.now() + ms;
  let c = q.ver('colaEnvio', {});
  while (performance.now() < fin && (c.pendientes > 0 || c.enCurso)) {
    await new Promise((r) => setTimeout(r, 50));
    c = q.ver('colaEnvio', {});
  }
  return {
    pendientes: c.pendientes,
    enCurso: c.enCurso ?? null,
    detenido: c.detenido ?? null,
    rechazados: c.rechazados ?? null,
    resumen: c.resumen,
  };
}

// ---- The books ----

const confirmadas = new Set(); // sale numbers acknowledged
const perdidas = new Set(); // of them, found missing once (counted once)
const porModo = new Map(
  MODOS.map(([m]) => [m, { cortes: 0, ventas: 0, perdidas: 0, conMensajeEnAgencia: 0, sinEnCurso: 0, reenviados: 0 }]),
);
const cortesHechos = []; // {modo, hora}
const sucesos = [];
const faltas = []; // faults that fail the run
let ventasFallidas = 0;
let sinConfirmar = 0;

/**
 * After a restart (or at the end): every acknowledged sale in the database,
 * with its record; the page's chain of records whole. `modo`: the kill just
 * done (null at the end).
 */
function comprobarBase(base, modo, donde) {
  const ventas = new Set(base?.ventas ?? []);
  const conRegistro = new Set((base?.registros ?? []).filter((r) => r.tipo === 'F2').map((r) => r.numero));
  for (const n of confirmadas) {
    if (perdidas.has(n)) continue;
    const falta = [];
    if (!ventas.has(n)) falta.push('la venta');
    if (!conRegistro.has(n)) falta.push('su registro');
    if (!falta.length) continue;
    perdidas.add(n);
    if (modo) porModo.get(modo).perdidas++;
    faltas.push(`venta ${n} confirmada: falta ${falta.join(' y ')} ${donde}`);
  }
  const { roturas, repetidos } = revisarCadena(base?.registros ?? []);
  for (const r of roturas) faltas.push(`cadena de la base rota ${donde}: ${r}`);
  for (const r of repetidos) faltas.push(`registro repetido en la base ${donde}: ${r}`);
}

// ---- One start of the window ----

let enMarcha = null;

/**
 * One start of the window. `modoAnterior`: the kill before it (null on the
 * first start); `modo`: the kill that ends it (null: the last start, which
 * waits until everything went and closes by itself). Answers, for the last,
 * what the database and the queue hold at the end.
 */
async function ronda(vuelta, modoAnterior, modo, agencia, direccion) {
  const n = azar(1, 3);
  const pasos = [
    paso(prepararCaja, { abrir: true }),
    paso(abrirCertificado, { archivo: agencia.p12, clave: agencia.clave, direccion }),
    `cargar=${INICIO_PAGINA}`,
    paso(prepararCaja, { abrir: false }),
    paso(leerBase),
  ];
  if (modo) {
    pasos.push(paso(enCursoAhora), paso(vender, { n, codigos: CODIGOS.slice(vuelta % CODIGOS.length) }));
    // Every other round lets the message a kill left be answered and kills
    // the next one: kills while it goes again, round after round, would
    // never let the records behind it go.
    pasos.push(paso(esperarEnCurso, { ms: PLAZO_EN_CURSO, otro: vuelta % 2 === 0 }), paso(sinFin));
  } else {
    pasos.push(paso(esperarCola, { ms: PLAZO_COLA }), paso(leerBase));
  }

  const hijo = spawn(PROGRAMA, pasos, {
    env: {
      ...process.env,
      XDG_DATA_HOME: perfil,
      QUIMBO_HACIENDA_CA: agencia.ca,
      // No secret store: the certificate stays in this window's memory only.
      DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent',
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  enMarcha = hijo;
  const terminado = new Promise((r) => hijo.once('close', (codigo, senal) => r({ codigo, senal })));
  hijo.stderr.on('data', (trozo) => registro.write(trozo));

  const { leer, cerrar: dejarDeLeer } = respuestasDe(hijo, terminado, {
    plazo: PLAZO_PASO,
    apuntar: (texto) => apuntar(`[arnés] ${reloj()} ${texto}`),
    ronda: vuelta, ancho: 300,
  });

  const estado = await leer('mostrar la caja');
  if (estado.estado === 'atascada') throw new Error(`la caja no arranca: ${estado.texto ?? ''} (ronda ${vuelta})`);
  if (modoAnterior && estado.estado !== 'tienda') {
    faltas.push(`tras cortar el ${etiqueta(modoAnterior)} (ronda ${vuelta}) la caja arrancó como «${estado.estado}»`);
  }
  const cert = await leer('abrir el certificado');
  if (cert.error) throw new Error(`${cert.error} (ronda ${vuelta})`);
  const recargada = await leer('la caja tras recargar');
  if (recargada.estado !== 'tienda') throw new Error(`la caja tras recargar: ${recargada.estado} (ronda ${vuelta})`);
  const base = await leer('leer la base de datos');
  if (modoAnterior) comprobarBase(base, modoAnterior, `tras cortar el ${etiqueta(modoAnterior)} (ronda ${vuelta})`);

  if (!modo) {
    const cola = await leer('esperar a que se envíe todo');
    const final = await leer('leer la base de datos al final');
    const { codigo } = await terminado;
    dejarDeLeer();
    if (codigo !== 0) throw new Error(`la última ronda terminó con ${codigo}`);
    return { cola, base: final };
  }

  const f = porModo.get(modo);
  // Left in flight by the kill before: goes again as it was.
  if ((await leer('el mensaje en vuelo al empezar')) && modoAnterior) porModo.get(modoAnterior).reenviados++;
  for (const v of await leer('vender')) {
    if (v.error) {
      ventasFallidas++;
      sucesos.push(`venta fallida (ronda ${vuelta}): ${v.error}`);
    } else if (v.confirmada) {
      confirmadas.add(v.numero);
      f.ventas++;
    } else {
      sinConfirmar++;
    }
  }
  const vuelo = await leer('esperar un mensaje en vuelo');
  if (!vuelo.enCurso) {
    f.sinEnCurso++;
    sucesos.push(
      `ronda ${vuelta}: ningún mensaje en vuelo en ${PLAZO_EN_CURSO / 1000} s (${vuelo.pendientes} sin enviar; ${vuelo.detenido ?? vuelo.resumen})`,
    );
  }
  await dormir(azar(0, 300));
  f.cortes++;
  cortesHechos.push({ modo, hora: Date.now() });
  await cortar(hijo, modo, (texto) => apuntar(`[arnés] ${reloj()} corte ${vuelta + 1}: ${texto}`));
  await terminado;
  dejarDeLeer();
  return null;
}

function etiqueta(modo) {
  return MODOS.find(([m]) => m === modo)[1];
}

/** Keeps GUION_POR_DELANTE late answers scripted ahead of the messages to come. */
async function guionDeRonda(agencia) {
  const r = await fetch(`http://127.0.0.1:${agencia.control}/guion`);
  const quedan = (await r.json()).pendientes.length;
  const pasos = [];
  for (let k = quedan; k < GUION_POR_DELANTE; k++) {
    pasos.push({ paso: 'sinRespuesta', segundos: azar(300, 1500) / 1000 });
  }
  if (pasos.length) await agencia.guion(pasos);
}

// ---- What the stand-in holds against what the page has ----

/** Faults and figures from the page's records, the stand-in's chain and every message it got. */
function cotejar(base, cadenas, recibidos) {
  const mal = [];
  const clave = (numero, huella) => `${numero} ${huella}`;
  const enPagina = [...(base?.registros ?? [])].sort((a, b) => a.orden - b.orden).map((r) => clave(r.numero, r.huella));
  const instalaciones = Object.keys(cadenas);
  if (instalaciones.length > 1) mal.push(`la agencia tiene ${instalaciones.length} instalaciones: ${instalaciones.join(', ')}`);
  const enAgencia = [];
  let duplicados = 0;
  for (const [instalacion, c] of Object.entries(cadenas)) {
    for (const r of c.roturas) mal.push(`cadena rota en la agencia (instalación ${instalacion}): ${r}`);
    duplicados += c.duplicados;
    for (const r of c.registros) enAgencia.push(clave(r.idFactura.numSerieFactura, r.huella));
  }

  // Taken exactly once: among every arrival of a record, one accepted, the
  // rest answered as duplicates.
  const llegadas = new Map();
  const notas = new Map();
  for (const m of recibidos) {
    for (const r of m.registros) {
      const k = clave(r.idFactura.numSerieFactura, r.huella);
      const l = llegadas.get(k) ?? { aceptada: 0, duplicada: 0, otras: [] };
      if (r.estado === 'Correcto' || r.estado === 'AceptadoConErrores') l.aceptada++;
      else if (r.codigo === 3000) l.duplicada++;
      else if (r.estado) l.otras.push(`${r.estado} ${r.codigo}: ${r.descripcion}`);
      llegadas.set(k, l);
      for (const f of r.fallos) notas.set(f.replace(/\d+ s /, 'N s '), (notas.get(f.replace(/\d+ s /, 'N s ')) ?? 0) + 1);
    }
  }
  const tenidas = new Set(enAgencia);
  for (const k of enPagina) {
    const l = llegadas.get(k);
    if (!tenidas.has(k)) mal.push(`el registro ${k.split(' ').slice(0, -1).join(' ')} no lo tiene la agencia${l ? '' : ' (nunca llegó)'}`);
    if (l && l.aceptada !== 1) mal.push(`el registro ${k.split(' ').slice(0, -1).join(' ')} se aceptó ${l.aceptada} veces`);
    for (const o of l?.otras ?? []) mal.push(`el registro ${k.split(' ').slice(0, -1).join(' ')} contestado ${o}`);
  }
  const propios = new Set(enPagina);
  for (const k of enAgencia) {
    if (!propios.has(k)) mal.push(`la agencia tiene ${k.split(' ').slice(0, -1).join(' ')}, que la base no tiene (o con otra huella)`);
  }
  if (tenidas.size !== enAgencia.length) mal.push('la agencia tiene algún registro dos veces en su cadena');

  // In the order made: the stand-in's chain, restricted to the page's
  // records, is the page's order.
  const comunesAgencia = enAgencia.filter((k) => propios.has(k));
  const comunesPagina = enPagina.filter((k) => tenidas.has(k));
  const i = comunesPagina.findIndex((k, j) => comunesAgencia[j] !== k);
  if (i >= 0) {
    mal.push(`orden distinto desde el registro ${i + 1}: la base tiene ${comunesPagina[i]}, la agencia ${comunesAgencia[i]}`);
  }
  const duplicadasContestadas = [...llegadas.values()].reduce((s, l) => s + l.duplicada, 0);
  return { mal, duplicados, duplicadasContestadas, registros: enPagina.length, enAgencia: enAgencia.length, notas };
}

// ---- The run ----

let fallo = null;
let resultado = null;
let agencia = null;
let rondas = 0;
try {
  agencia = await arrancarAgencia({ puerto: PUERTO, control: PUERTO + 1 });
  agencia.proceso.stderr.pipe(createWriteStream(join(carpetaRegistro, 'envio-agencia.log')));
  const direccion = `https://127.0.0.1:${agencia.https}${RUTA}`;
  // The first message is answered at once, and from then on the wait between
  // messages is 1 s instead of the agency's 60.
  await agencia.guion([{ paso: 'espera', segundos: 1 }]);
  let modoAnterior = null;
  for (let vuelta = 0; ; vuelta++) {
    const modo = vuelta >= CORTES ? null : MODOS[vuelta % MODOS.length][0];
    if (modo && vuelta > 0) await guionDeRonda(agencia);
    rondas++;
    const fin = await ronda(vuelta, modoAnterior, modo, agencia, direccion);
    if (!modo) {
      resultado = fin;
      break;
    }
    modoAnterior = modo;
    if ((vuelta + 1) % 10 === 0) console.log(`  ${vuelta + 1} cortes en ${Math.round((Date.now() - inicio) / 1000)} s`);
  }
} catch (error) {
  fallo = error;
} finally {
  if (enMarcha && enMarcha.exitCode === null && enMarcha.signalCode === null) {
    await esperarFin([enMarcha.pid, ...descendientes(enMarcha.pid).map((p) => p.pid)], 0);
  }
}

let cotejo = null;
let recibidos = [];
if (agencia) {
  try {
    recibidos = await agencia.recibidos();
    writeFileSync(join(carpetaRegistro, 'envio-recibidos.json'), JSON.stringify(recibidos, null, 1));
    if (resultado) {
      const { cola, base } = resultado;
      comprobarBase(base, null, 'al final');
      if (cola.pendientes !== 0 || cola.enCurso) {
        faltas.push(`al final quedan ${cola.pendientes} registros sin enviar (${cola.detenido ?? cola.resumen})`);
      }
      cotejo = cotejar(base, await agencia.cadena(), recibidos);
      faltas.push(...cotejo.mal);
      // Records the agency holds, answered as duplicates when their message
      // went again after a kill, count as registered: no objection to show.
      if (cola.rechazados) faltas.push(`la caja avisa «${cola.rechazados}» (la agencia tiene ${cotejo.enAgencia} de ${cotejo.registros})`);
    }
  } finally {
    await agencia.cerrar();
  }
}
// The kills that fell while the stand-in held a message's answer back: the
// till had sent it and waited.
for (const { modo, hora } of cortesHechos) {
  const retenido = recibidos.some((m) => {
    const llegada = Date.parse(m.hora);
    return m.respuesta?.retenida != null && llegada <= hora && hora < llegada + m.respuesta.retenida * 1000;
  });
  if (retenido) porModo.get(modo).conMensajeEnAgencia++;
}
registro.end();
if (process.env.QUIMBO_CORTES_CONSERVAR !== '1') rmSync(perfil, { recursive: true, force: true });

const segundos = Math.round((Date.now() - inicio) / 1000);
console.log(`Cortes durante el envío a Hacienda en la ventana nativa (${segundos} s)`);
const columnas = [
  'corte',
  'cortes',
  'ventas confirmadas',
  'perdidas',
  'esperando la respuesta',
  'sin mensaje en vuelo',
  'mensaje que volvió a ir',
];
const filas = MODOS.map(([m, nombre]) => {
  const f = porModo.get(m);
  return [nombre, f.cortes, f.ventas, f.perdidas, f.conMensajeEnAgencia, f.sinEnCurso, f.reenviados].map(String);
});
const anchos = columnas.map((t, i) => Math.max(t.length, ...filas.map((f) => f[i].length)));
const linea = (celdas) => celdas.map((c, i) => (i > 0 ? c.padStart(anchos[i]) : c.padEnd(anchos[i]))).join('  ');
console.log(`  ${linea(columnas)}`);
for (const f of filas) console.log(`  ${linea(f)}`);
console.log(`  rondas: ${rondas} (la última sin corte)`);
console.log(`  mensajes recibidos por la agencia: ${recibidos.length}`);
if (cotejo) {
  console.log(`  registros en la base: ${cotejo.registros}; en la cadena de la agencia: ${cotejo.enAgencia}`);
  console.log(`  registros contestados como duplicados: ${cotejo.duplicadasContestadas} (la agencia cuenta ${cotejo.duplicados})`);
  for (const [nota, veces] of cotejo.notas) console.log(`  la agencia anotó (${veces}): ${nota}`);
}
if (ventasFallidas || sinConfirmar) console.log(`  ventas fallidas: ${ventasFallidas}; sin confirmar: ${sinConfirmar}`);
for (const s of sucesos) console.log(`  ${s}`);
for (const f of faltas) console.log(`  FALLO: ${f}`);
if (fallo) {
  console.error(`El arnés se ha parado: ${fallo.stack ?? fallo}`);
  process.exit(2);
}
if (!faltas.length) console.log('  Cada registro llegó una vez, en orden, y no se perdió ninguna venta confirmada.');
process.exit(faltas.length && !SOLO_INFORME ? 1 : 0);
