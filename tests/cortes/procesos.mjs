// The process tree as /proc shows it: the kill harness finds the browser's
// and the web view's helper processes here, to kill exactly the one it means
// and to wait until the rest have gone before starting again on the same
// profile.
import { readFileSync, readdirSync } from 'node:fs';
import { dormir } from './cuenta.mjs';

/** Every live process: {pid, ppid, nombre, linea} (linea: the command line). */
export function procesos() {
  const lista = [];
  for (const entrada of readdirSync('/proc')) {
    if (!/^\d+$/.test(entrada)) continue;
    try {
      const stat = readFileSync(`/proc/${entrada}/stat`, 'utf8');
      // "pid (name) state ppid …": the name may hold spaces and brackets.
      const cierre = stat.lastIndexOf(')');
      const campos = stat.slice(cierre + 2).split(' ');
      if (campos[0] === 'Z') continue;
      const linea = readFileSync(`/proc/${entrada}/cmdline`, 'utf8').split('\0').join(' ').trim();
      lista.push({
        pid: Number(entrada),
        ppid: Number(campos[1]),
        nombre: stat.slice(stat.indexOf('(') + 1, cierre),
        linea,
      });
    } catch {
      // Gone while being read.
    }
  }
  return lista;
}

/** The descendants of `pid` (not itself). */
export function descendientes(pid) {
  const todos = procesos();
  const hijos = new Map();
  for (const p of todos) {
    if (!hijos.has(p.ppid)) hijos.set(p.ppid, []);
    hijos.get(p.ppid).push(p);
  }
  const fuera = [];
  const pendientes = [...(hijos.get(pid) ?? [])];
  while (pendientes.length) {
    const p = pendientes.shift();
    fuera.push(p);
    pendientes.push(...(hijos.get(p.pid) ?? []));
  }
  return fuera;
}

export function vivo(pid) {
  try {
    process.kill(pid, 0);
    // A zombie still answers to signal 0 until its parent reaps it.
    return !/\)\s+Z\s/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
}

export function matar(pid, senal = 'SIGKILL') {
  try {
    process.kill(pid, senal);
    return true;
  } catch {
    return false;
  }
}

/**
 * Waits until none of `pids` is alive; after `ms` kills those left and
 * answers them (the ones that did not go by themselves).
 */
export async function esperarFin(pids, ms = 10_000) {
  const fin = Date.now() + ms;
  let quedan = pids.filter(vivo);
  while (quedan.length && Date.now() < fin) {
    await dormir(20);
    quedan = quedan.filter(vivo);
  }
  for (const pid of quedan) matar(pid);
  return quedan;
}
