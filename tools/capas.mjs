// Checks that the interface's folders import one way only:
//
//   app/ → screens/ → tienda/ (store facade and typed bridge) → the core
//   ui/ and host/web/ below them all
//
// A file may import from its own folder and from the folders listed for it;
// anything else (a screen reaching into app/, the facade into a screen) is
// reported and the check fails.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';

const raiz = resolve(import.meta.dirname, '..');
const PERMITIDAS = {
  app: ['screens', 'tienda', 'ui', 'host/web'],
  screens: ['tienda', 'ui', 'host/web'],
  tienda: ['host/web'],
  ui: [],
  'host/web': [],
};

// The types and tables generated from the core are the core's own words,
// below every layer.
const DEL_NUCLEO = new Set(['tienda/nucleo.generado.ts', 'tienda/nucleo.generado']);

function capaDe(fichero) {
  const r = relative(raiz, fichero).split('\\').join('/');
  if (DEL_NUCLEO.has(r)) return undefined;
  return Object.keys(PERMITIDAS).find((c) => r === c || r.startsWith(c + '/'));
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
    for (const [, destino] of texto.matchAll(/(?:import|export)[^'"]*?from\s+['"](\.[^'"]+)['"]/g)) {
      const otra = capaDe(resolve(dirname(fichero), destino));
      if (otra && otra !== capa && !PERMITIDAS[capa].includes(otra)) {
        fallos.push(`${relative(raiz, fichero)} importa ${destino} (${capa} → ${otra})`);
      }
    }
  }
}
if (fallos.length) {
  console.error('Importaciones contra el sentido de las capas:\n  ' + fallos.join('\n  '));
  process.exit(1);
}
console.log('Capas: las importaciones van en un solo sentido.');
