// A small static server for the browser tests: serves the tests' build of the
// interface (build/pruebas, or QUIMBO_DIST) on 127.0.0.1
// with the content types and the security policy of the desktop window, so
// anything the window would refuse fails here too. Paths not in dist/ get 404,
// except /muestrario/, the controls sample page built into build/muestrario.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const dist = resolve(process.env.QUIMBO_DIST ?? resolve(import.meta.dirname, '../../build/pruebas'));
const muestrario = resolve(import.meta.dirname, '../../build/muestrario');
const puerto = Number(process.env.QUIMBO_PUERTO_PRUEBAS ?? 41731);

const TIPOS = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

const POLITICA =
  "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'; " +
  "script-src 'self' 'wasm-unsafe-eval'; media-src 'self' blob: mediastream:; connect-src 'self' ipc:";

createServer(async (peticion, respuesta) => {
  let ruta = decodeURIComponent(new URL(peticion.url ?? '/', 'http://x').pathname);
  let raiz = dist;
  if (ruta.startsWith('/muestrario/')) {
    raiz = muestrario;
    ruta = ruta.slice('/muestrario'.length);
  }
  if (ruta.endsWith('/')) ruta += 'index.html';
  const fichero = normalize(join(raiz, ruta));
  if (!fichero.startsWith(raiz)) {
    respuesta.writeHead(404).end();
    return;
  }
  try {
    const cuerpo = await readFile(fichero);
    respuesta.writeHead(200, {
      'Content-Type': TIPOS[extname(fichero)] ?? 'application/octet-stream',
      'Content-Security-Policy': POLITICA,
      'Cache-Control': 'no-cache',
    });
    respuesta.end(cuerpo);
  } catch {
    respuesta.writeHead(404).end();
  }
}).listen(puerto, '127.0.0.1', () => {
  console.log(`dist/ en http://127.0.0.1:${puerto}`);
});
