// The core alone in Chromium, as the page runs it (the WebAssembly build,
// build/wasm/core): a big shop's stores handed to it in start-up's pieces of
// 2,000 records, then `cargar`, which sorts and indexes them. No IndexedDB,
// so the figure is the core's own, without the database's noise. Beside it,
// as its limit, the browser's own JSON.parse of the same pieces, and the
// ratio. The first load runs in a fresh page, as every start-up does (the
// engine has not yet optimised the core's code); the next two run warm.
//
//   make bench-nucleo   (or: node bench/nucleo.mjs, after make core-wasm)
//   QUIMBO_PRODUCTOS=… QUIMBO_VENTAS=… to change the sizes.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { opcionesChromium } from '../tests/e2e/chromium.mjs';

const PRODUCTOS = Number(process.env.QUIMBO_PRODUCTOS ?? 20_000);
const VENTAS = Number(process.env.QUIMBO_VENTAS ?? 200_000);
const puerto = 41823;
const nucleo = resolve(import.meta.dirname, '../build/wasm/core');

const servidor = createServer((peticion, respuesta) => {
  if (peticion.url === '/') {
    respuesta.writeHead(200, { 'content-type': 'text/html' });
    respuesta.end('<!doctype html><title>núcleo</title>');
    return;
  }
  const fichero = peticion.url === '/nucleo.wasm' ? 'nucleo.wasm' : 'nucleo.mjs';
  respuesta.writeHead(200, { 'content-type': fichero.endsWith('.wasm') ? 'application/wasm' : 'text/javascript' });
  respuesta.end(readFileSync(resolve(nucleo, fichero)));
}).listen(puerto, '127.0.0.1');

const navegador = await chromium.launch(opcionesChromium);
try {
  const pagina = await navegador.newPage();
  await pagina.goto(`http://127.0.0.1:${puerto}/`);
  const vueltas = await pagina.evaluate(
    async ([nProductos, nVentas]) => {
      const { default: crearNucleo } = await import('/nucleo.mjs');
      const modulo = await crearNucleo();
      // The shop of bench/llenar.mjs, as start-up's reading worker writes it out.
      const codificador = new TextEncoder();
      const trozos = [];
      const anadir = (almacen, registros) => {
        for (let i = 0; i < registros.length; i += 2000) {
          trozos.push({ almacen, bytes: codificador.encode(JSON.stringify(registros.slice(i, i + 2000))) });
        }
      };
      const catalogo = Array.from({ length: nProductos }, (_, k) => ({
        id: `p${k + 1}`,
        codigo: String(8400000000001 + k),
        nombre: `Artículo de prueba ${k + 1}`,
        categoria: `Familia ${(k + 1) % 40}`,
        precio: 1 + ((k + 1) % 500) / 10,
        iva: [4, 10, 21][(k + 1) % 3],
        coste: 0.5 + ((k + 1) % 500) / 20,
        stock: (k + 1) % 50,
        stockMin: 6,
        unidad: (k + 1) % 17 === 0 ? 'kg' : 'ud',
      }));
      anadir('productos', catalogo);
      const ahora = Date.now();
      const dosAnos = 2 * 365 * 86_400_000;
      const ventas = Array.from({ length: nVentas }, (_, i) => {
        const k = i + 1;
        const fecha = new Date(ahora - dosAnos + Math.floor((dosAnos * k) / (nVentas + 1)));
        const lineas = Array.from({ length: 1 + (k % 4) }, (_, l) => {
          const p = catalogo[(k * 7919 + l * 104729) % catalogo.length];
          const { id, codigo, nombre, precio, iva, unidad } = p;
          return { productoId: id, codigo, nombre, cantidad: 1 + (l % 3), precio, iva, unidad };
        });
        return { id: `v${k}`, numero: `T/${fecha.getFullYear()}/${k}`, fecha: fecha.toISOString(), lineas, pago: 'efectivo', entregado: 50, cambio: 1.25 };
      });
      // The database hands them in key order.
      ventas.sort((a, b) => (a.id < b.id ? -1 : 1));
      anadir('ventas', ventas);

      const t0 = performance.now();
      for (const { bytes } of trozos) JSON.parse(new TextDecoder().decode(bytes));
      const parse = performance.now() - t0;
      const resultado = [];
      for (let vuelta = 0; vuelta < 3; vuelta++) {
        const n = new modulo.Nucleo();
        const t1 = performance.now();
        for (const { almacen, bytes } of trozos) {
          n.espacio(bytes.length).set(bytes);
          const r = JSON.parse(n.cargarTrozo(almacen));
          if (!r.ok) throw new Error(r.error);
        }
        const t2 = performance.now();
        const r = JSON.parse(n.cargar('{"disponible":true,"contenido":{}}'));
        if (!r.ok) throw new Error(r.error);
        const t3 = performance.now();
        n.delete();
        resultado.push({ trozos: t2 - t1, cargar: t3 - t2, parse, mb: trozos.reduce((s, t) => s + t.bytes.length, 0) / 1e6 });
      }
      return resultado;
    },
    [PRODUCTOS, VENTAS],
  );
  console.log(`El núcleo en WebAssembly: ${PRODUCTOS} productos y ${VENTAS} ventas (${vueltas[0].mb.toFixed(0)} MB en trozos de 2000):`);
  for (const [i, v] of vueltas.entries()) {
    console.log(
      `  ${i === 0 ? 'primera carga (página nueva)' : `carga ${i + 1} (en caliente)      `}  trozos ${v.trozos.toFixed(0).padStart(5)} ms` +
        `  + cargar ${v.cargar.toFixed(0).padStart(4)} ms   límite: JSON.parse de los trozos ${v.parse.toFixed(0)} ms` +
        `  × ${((v.trozos + v.cargar) / v.parse).toFixed(2)}`,
    );
  }
} finally {
  await navegador.close();
  servidor.close();
}
