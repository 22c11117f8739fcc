// What the native window's kill harnesses share: an X server of their own,
// the window's answers read one line per step, and the cut of one of its
// processes (the window, WebKit's web process or its network process).
import { spawnSync } from 'node:child_process';
import { createInterface } from 'node:readline';
import { dormir } from './cuenta.mjs';
import { descendientes, esperarFin, matar } from './procesos.mjs';

/** Runs this script again under xvfb-run -a and exits with its status, unless it already is. */
export function bajoXvfb() {
  if (process.env.QUIMBO_CORTES_XVFB === '1') return;
  const r = spawnSync(
    'xvfb-run',
    ['-a', '-s', '-screen 0 1280x1024x24', process.execPath, ...process.argv.slice(1)],
    { stdio: 'inherit', env: { ...process.env, QUIMBO_CORTES_XVFB: '1' } },
  );
  process.exit(r.status ?? 2);
}

/**
 * The window's answers, one line per step ("js {…}"): `leer(que)` gives the
 * next one parsed. A step that takes longer than `plazo` ms, or a window
 * that ends before answering, kills what is left of it and fails the round.
 */
export function respuestasDe(hijo, terminado, { plazo, apuntar, ronda, ancho = 200 }) {
  const lineas = createInterface({ input: hijo.stdout });
  const siguiente = lineas[Symbol.asyncIterator]();
  const leer = async (que) => {
    let reloj;
    const r = await Promise.race([
      siguiente.next(),
      new Promise((listo) => (reloj = setTimeout(() => listo({ plazo: true }), plazo))),
    ]);
    clearTimeout(reloj);
    if (r.plazo || r.done) {
      for (const pid of [hijo.pid, ...descendientes(hijo.pid).map((p) => p.pid)]) matar(pid);
      await terminado;
      throw new Error(`${que}: ${r.plazo ? 'sin respuesta' : 'el programa terminó'} (ronda ${ronda})`);
    }
    apuntar(r.value.slice(0, ancho));
    if (!r.value.startsWith('js ')) throw new Error(`${que}: ${r.value} (ronda ${ronda})`);
    return JSON.parse(r.value.slice(3));
  };
  return { leer, cerrar: () => lineas.close() };
}

/**
 * Cuts the window (`modo` "ventana"), its web process ("web": the window
 * sees its page die and closes by itself) or its network process ("red":
 * the database goes with it, and the window is killed after), then waits
 * until every process of it has gone.
 */
export async function cortar(hijo, modo, apuntar) {
  const ayudantes = descendientes(hijo.pid);
  const web = ayudantes.filter((p) => p.linea.includes('WebKitWebProcess')).map((p) => p.pid);
  const red = ayudantes.filter((p) => p.linea.includes('WebKitNetworkProcess')).map((p) => p.pid);
  const todos = [hijo.pid, ...ayudantes.map((p) => p.pid)];
  apuntar(`${modo} (ventana ${hijo.pid}, web ${web}, red ${red})`);
  if (modo === 'ventana') {
    matar(hijo.pid);
  } else if (modo === 'web') {
    for (const pid of web) matar(pid);
    if ((await esperarFin([hijo.pid], 10_000)).length) apuntar('la ventana no se cerró tras caer el proceso web');
  } else {
    for (const pid of red) matar(pid);
    await dormir(500);
    matar(hijo.pid);
  }
  const quedan = await esperarFin(todos);
  if (quedan.length) apuntar(`procesos que no se fueron solos: ${quedan.join(' ')}`);
}
