// A small static server for the browser tests: serves the tests' build of the
// interface (build/pruebas, or QUIMBO_DIST) on 127.0.0.1
// with the content types and the security policy of the desktop window, so
// anything the window would refuse fails here too. Paths not in dist/ get 404,
// except /muestrario/, the controls sample page built into build/muestrario.
// QUIMBO_PUERTO_PRUEBAS=0 takes any free port; the first line printed names it.
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const dist = resolve(process.env.QUIMBO_DIST ?? resolve(import.meta.dirname, '../../build/pruebas'));
const muestrario = resolve(import.meta.dirname, '../../build/muestrario');
const puerto = Number(process.env.QUIMBO_PUERTO_PRUEBAS ?? 41731);
const host = resolve(import.meta.dirname, '../../host');

// The window's own files, read as its build reads them (host/compartido.cmake).
function leerPolitica(fichero) {
  const politica = readFileSync(fichero, 'utf8').trim();
  if (!/^[!-~][ -~]*$/.test(politica)) throw new Error(`${fichero}: ha de ser una sola línea de ASCII visible`);
  return politica;
}

function leerTipos(fichero) {
  const tipos = new Map();
  readFileSync(fichero, 'utf8')
    .split('\n')
    .forEach((linea, i) => {
      if (linea === '' || linea.startsWith('#')) return;
      const fila = /^([a-z0-9]+)\t([a-z]+\/[a-z0-9.+-]+(; [a-z]+=[a-z0-9-]+)?)$/.exec(linea);
      if (!fila || tipos.has(fila[1])) throw new Error(`${fichero}:${i + 1}: fila no válida o repetida`);
      tipos.set(fila[1], fila[2]);
    });
  return tipos;
}

const POLITICA = leerPolitica(join(host, 'politica-contenido.txt'));
const TIPOS = leerTipos(join(host, 'tipos-contenido.tsv'));

function tipoDe(fichero) {
  return TIPOS.get(extname(fichero).slice(1).toLowerCase()) ?? 'application/octet-stream';
}

// The window's headers on every answer, found or not.
function cabeceras(tipo) {
  return {
    'Content-Type': tipo,
    'Content-Security-Policy': POLITICA,
    'X-Content-Type-Options': 'nosniff',
    'Cache-Control': 'no-cache',
  };
}

function fichero(url) {
  let ruta = decodeURIComponent(new URL(url ?? '/', 'http://x').pathname);
  let raiz = dist;
  if (ruta.startsWith('/muestrario/')) {
    raiz = muestrario;
    ruta = ruta.slice('/muestrario'.length);
  }
  if (ruta.endsWith('/')) ruta += 'index.html';
  const camino = normalize(join(raiz, ruta));
  return camino.startsWith(raiz) ? camino : null;
}

const servidor = createServer(async (peticion, respuesta) => {
  try {
    const camino = fichero(peticion.url);
    if (camino) {
      const cuerpo = await readFile(camino);
      respuesta.writeHead(200, cabeceras(tipoDe(camino))).end(cuerpo);
      return;
    }
  } catch {
    // Not there, not a file, or a path that does not decode: 404 below.
  }
  respuesta.writeHead(404, cabeceras('text/plain; charset=utf-8')).end('No encontrado');
});
servidor.listen(puerto, '127.0.0.1', () => {
  console.log(`dist/ en http://127.0.0.1:${servidor.address().port}`);
});
