// Writes the expected es-ES texts of the core's money, quantity and date
// functions, as the browser's Intl gives them, to two tables the core tests
// read:
//
//   core/tests/datos/textos_es.tsv   input  money  quantity
//   core/tests/datos/fechas_es.tsv   instant  zone  date  time  date-time  long date
//
// Run once with Node (full ICU) and commit the tables:
//   node tools/generar_textos_es.mjs
// The values come from a fixed seed, so running it again gives the same
// tables unless the locale data changed.
//
// Where our texts differ from Intl on purpose, the table holds ours:
// - A value that rounds to zero is written without a minus ("0,00 €", "0");
//   Intl writes "-0,00 €" and "-0" for −0 and for small negatives.
// - The date-and-time text is the date and the time joined by one space;
//   Intl's combined format would put a comma between them.

import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const datos = join(dirname(fileURLToPath(import.meta.url)), '..', 'core', 'tests', 'datos');

// ---- Numbers ----

const dinero = new Intl.NumberFormat('es-ES', { style: 'currency', currency: 'EUR' });
const cantidad = new Intl.NumberFormat('es-ES', { maximumFractionDigits: 3 });

// The till's cent rounding: ((x + 2^-52) × 100) to the nearest integer, ties
// towards +infinity (Math.round), divided by 100.
const redondeoCentimos = (x) => Math.round((x + 2 ** -52) * 100) / 100;

const sinMenosCero = (texto) => texto.replace(/^-(0(,0+)?)(?![\d,])/, '$1');

// mulberry32: a small seeded generator, so the table is reproducible.
function azar(semilla) {
  let a = semilla >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const r = azar(20250131);
const entero = (n) => Math.floor(r() * n);

const valores = [
  0, -0, 0.95, 1234.5, 12345.5, -3, 9999.99, 9999.995, 10000, 99999.99, 100000, 1e6, 1234567.891,
  0.09999999999999964, 6.999999999999999, 0.30000000000000004, 1.005, 10.075, -1.005, -10.075,
  1.0005, 2.0005, -1.0005, 0.0005, -0.0005, 0.0004, -0.0004, 0.0049, -0.0049, 0.005, -0.005,
  0.004999999999999999, -0.004999999999999999, 0.015, 0.025, 1.115, 1.125, 2.675, 1.4, 0.125,
  12345, 1234, -1234, -12345, -99999.995, 1e15, 1e15 + 0.3, 2 ** 53, 2 ** 53 + 2, -(2 ** 53),
  123456789012345.67, 1e20, 1e21, 1.5e21, -1e21, 1e22, 123456789012345680000, 1e100, 1.7e308,
  Number.MAX_VALUE, -Number.MAX_VALUE, 1e-7, -1e-7, 5e-324, -5e-324, 2.2250738585072014e-308,
  Number.EPSILON, 0.1, 0.2, 0.7, 1.1, 3.3, 19.99, 0.999, 0.9995, 0.99949, 9.9995, 999.9995,
  9999.9995, 99999.9995, Infinity, -Infinity, NaN,
];

// Float noise: sums and products as the till makes them.
for (const [a, b] of [[0.1, 0.2], [1.1, 0.1], [19.99, 3], [0.7, 3], [2.55, 3], [1.15, 7],
                      [4.35, 100], [0.57, 100], [1.005, 1000], [8.2, 0.3], [33.3, 3]]) {
  valores.push(a + b, a * b, a - b, -(a * b));
}
for (let i = 0; i < 60; ++i) {
  // precio × cantidad of typical lines.
  const precio = entero(10000) / 100;
  const cant = [1, 2, 3, 0.5, 0.25, 0.125, 1.5, 0.333, 2.75, 0.1][entero(10)];
  valores.push(precio * cant, -(precio * cant), precio * 1.21, precio / 1.21, precio * 0.9);
}
// Halves at the second and third decimal (x.xx5, x.xxx5), small and big.
for (let i = 0; i < 150; ++i) {
  const escala = 10 ** entero(7);
  valores.push((entero(100 * escala) + 0.5) / 100, (entero(1000 * escala) + 0.5) / 1000);
  valores.push(-(entero(100 * escala) + 0.5) / 100, -(entero(1000 * escala) + 0.5) / 1000);
}
for (let i = 0; i < 40; ++i) {
  const c = entero(1000);
  valores.push(Number(`${c}.${String(entero(1000)).padStart(3, '0')}5`));
  valores.push(Number(`${c}.${String(entero(100)).padStart(2, '0')}5`));
}
// Integers of 1 to 9 digits, both signs.
for (let digitos = 1; digitos <= 9; ++digitos) {
  for (let i = 0; i < 8; ++i) {
    const n = 10 ** (digitos - 1) + entero(9 * 10 ** (digitos - 1));
    valores.push(n, -n, n + 0.5, n + 0.01);
  }
}
// Random magnitudes from 1e-6 to 1e17 with 0 to 6 decimals, and raw random doubles.
for (let i = 0; i < 300; ++i) {
  const x = r() * 10 ** (entero(24) - 6);
  const decimales = entero(7);
  valores.push(Number(x.toFixed(decimales)) * (r() < 0.3 ? -1 : 1));
  valores.push(x * (r() < 0.3 ? -1 : 1));
}

const texto = (x) => (Object.is(x, -0) ? '-0' : String(x));
const filasNumeros = [];
const vistos = new Set();
for (const x of valores) {
  const t = texto(x);
  if (vistos.has(t)) continue;
  vistos.add(t);
  const d = sinMenosCero(dinero.format(redondeoCentimos(x)));
  const q = sinMenosCero(cantidad.format(x));
  filasNumeros.push([t, d, q].join('\t'));
}
writeFileSync(join(datos, 'textos_es.tsv'), filasNumeros.join('\n') + '\n');

// ---- Dates ----

// Zones the core's clocks model: Madrid (desfaseMadrid) and the Canaries,
// which change on the same instants one hour behind.
const zonas = ['Europe/Madrid', 'Atlantic/Canary'];
const instantes = [
  '2025-01-31T08:42:00.000Z', '2025-01-31T23:15:00.000Z', '2025-01-31T22:59:59.999Z',
  // New year: 00:30 local on 1 January is still 31 December in UTC.
  '2025-12-31T23:30:00.000Z', '2025-12-31T22:59:00.000Z', '2026-01-01T00:30:00.000Z',
  '2024-12-31T23:00:00.000Z', '2024-02-29T12:00:00.000Z', '2024-02-29T23:30:00.000Z',
  // Spring forward (last Sunday of March, 01:00 UTC).
  '2025-03-30T00:59:00.000Z', '2025-03-30T01:00:00.000Z', '2025-03-30T01:01:00.000Z',
  '2025-03-29T23:30:00.000Z', '2025-03-30T22:30:00.000Z', '2026-03-29T00:30:00.000Z',
  '2026-03-29T01:30:00.000Z',
  // Fall back (last Sunday of October, 01:00 UTC).
  '2025-10-26T00:59:00.000Z', '2025-10-26T01:00:00.000Z', '2025-10-26T01:30:00.000Z',
  '2025-10-25T22:30:00.000Z', '2025-10-26T23:30:00.000Z', '2024-10-27T00:30:00.000Z',
  '2024-10-27T01:30:00.000Z',
  // Summer and ordinary days, one per month and weekday.
  '2025-07-14T21:59:00.000Z', '2025-07-14T22:00:00.000Z', '2025-08-15T10:05:00.000Z',
  '2025-04-01T06:07:00.000Z', '2025-05-04T12:00:00.000Z', '2025-06-10T16:45:00.000Z',
  '2025-09-03T09:09:00.000Z', '2025-11-20T18:30:00.000Z', '2025-12-24T19:00:00.000Z',
  '2025-02-02T00:00:00.000Z', '2030-06-15T05:00:00.000Z', '2000-01-01T00:00:00.000Z',
  '1999-12-31T23:00:00.000Z', '2025-01-31T08:42:00Z',
];
const formato = (zona, opciones) => new Intl.DateTimeFormat('es-ES', { timeZone: zona, ...opciones });
const filasFechas = [];
for (const zona of zonas) {
  const f = formato(zona, { day: '2-digit', month: '2-digit', year: 'numeric' });
  const h = formato(zona, { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });
  const l = formato(zona, { weekday: 'long', day: 'numeric', month: 'long' });
  for (const iso of instantes) {
    const d = new Date(iso);
    const fecha = f.format(d);
    const hora = h.format(d);
    filasFechas.push([iso, zona, fecha, hora, `${fecha} ${hora}`, l.format(d)].join('\t'));
  }
}
writeFileSync(join(datos, 'fechas_es.tsv'), filasFechas.join('\n') + '\n');

console.log(`${filasNumeros.length} numbers, ${filasFechas.length} dates`);
