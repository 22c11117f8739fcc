// Checks that the interface's folders import one way only:
//
//   app/ → screens/ → tienda/ (store facade and typed bridge) → the core
//   ui/ and plataforma/ (the web view's facilities) below them all
//
// A file may import from its own folder and from the folders listed for it;
// anything else (a screen reaching into app/, the facade into a screen) is
// reported and the check fails. The types generated from the core lie below
// every folder, so any may name them.
//
// Among the facilities, the database, the safety copy and the lock belong
// to the store alone: a screen that wrote the database itself would go
// round the order of the writes and the memory-only mode, so only tienda/
// may import them.
//
// The core keeps the same rule for its includes: the records, rules and
// argument types in core/ itself lie below the views (core/vistas/), and the
// views below the bridge (core/puente/) that lists every call. The one file
// above them all is core/nucleo.cpp, which answers the calls.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';

const raiz = resolve(import.meta.dirname, '..');
const GENERADOS = 'tienda/nucleo.generado.ts';
const PERMITIDAS = {
  app: ['screens', 'tienda', 'ui', 'plataforma'],
  screens: ['tienda', 'ui', 'plataforma'],
  tienda: ['plataforma'],
  ui: [],
  plataforma: [],
};
/** The facilities only the store may import, and the folder that may. */
const DE_LA_TIENDA = [
  'plataforma/baseDeDatos.ts',
  'plataforma/lectura.ts',
  'plataforma/lectura.trabajador.ts',
  'plataforma/ubicacion.ts',
  'plataforma/copiaSegura.ts',
  'plataforma/copiaSegura.trabajador.ts',
  'plataforma/lineaDiario.ts',
  'plataforma/cerrojo.ts',
];
const SOLO_DESDE = 'tienda';

const rutaDe = (fichero) => relative(raiz, fichero).split('\\').join('/');

function capaDe(fichero) {
  const r = rutaDe(fichero);
  if (moduloDe(fichero) === GENERADOS) return GENERADOS;
  return Object.keys(PERMITIDAS).find((c) => r === c || r.startsWith(c + '/'));
}

/** The module a relative import names, with the extension it leaves out. */
function moduloDe(ruta) {
  const r = rutaDe(ruta);
  return /\.(ts|tsx)$/.test(r) ? r : `${r}.ts`;
}

function ficheros(carpeta) {
  return readdirSync(carpeta).flatMap((n) => {
    const ruta = join(carpeta, n);
    if (statSync(ruta).isDirectory()) return ficheros(ruta);
    return /\.(ts|tsx)$/.test(n) ? [ruta] : [];
  });
}

const fallos = [];
for (const capa of Object.keys(PERMITIDAS)) {
  for (const fichero of ficheros(join(raiz, capa))) {
    const texto = readFileSync(fichero, 'utf8');
    for (const [, destino] of texto.matchAll(/(?:(?:import|export)[^'"]*?from\s+|import\s*\(\s*)['"](\.[^'"]+)['"]/g)) {
      const ruta = resolve(dirname(fichero), destino);
      const otra = capaDe(ruta);
      if (otra && otra !== GENERADOS && otra !== capa && !PERMITIDAS[capa].includes(otra)) {
        fallos.push(`${rutaDe(fichero)} importa ${destino} (${capa} → ${otra})`);
      } else if (otra === 'plataforma' && capa !== 'plataforma' && capa !== SOLO_DESDE && DE_LA_TIENDA.includes(moduloDe(ruta))) {
        fallos.push(`${rutaDe(fichero)} importa ${destino}: solo la tienda (${SOLO_DESDE}/) usa la base de datos, la copia segura y el cerrojo`);
      }
    }
  }
}
// The invoicing records' pieces (core/verifactu/) sit with the records.
const NUCLEO = {
  core: ['core/verifactu'],
  'core/verifactu': ['core'],
  'core/vistas': ['core', 'core/verifactu'],
  'core/puente': ['core', 'core/vistas', 'core/verifactu'],
};
const ENCIMA_DE_TODO = ['core/nucleo.cpp'];
for (const [carpeta, debajo] of Object.entries(NUCLEO)) {
  for (const n of readdirSync(join(raiz, carpeta))) {
    const r = `${carpeta}/${n}`;
    if (!/\.(hpp|cpp)$/.test(n) || ENCIMA_DE_TODO.includes(r)) continue;
    const texto = readFileSync(join(raiz, r), 'utf8');
    for (const [, incluido] of texto.matchAll(/^#include\s+"(core\/[^"]+)"/gm)) {
      const otra = incluido.slice(0, incluido.lastIndexOf('/'));
      if (otra !== carpeta && !debajo.includes(otra)) {
        fallos.push(`${r} incluye ${incluido} (${carpeta} → ${otra})`);
      }
    }
  }
}
if (fallos.length) {
  console.error('Importaciones contra el sentido de las capas:\n  ' + fallos.join('\n  '));
  process.exit(1);
}
console.log('Capas: las importaciones y los includes del núcleo van en un solo sentido, y solo la tienda toca la base de datos, la copia segura y el cerrojo.');
