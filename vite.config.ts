// Builds the till's interface into dist/. The core arrives as an Emscripten
// ES module built by `make core-wasm`; it is imported through the @nucleo alias.
import { defineConfig, type Plugin } from 'vite';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, relative, resolve } from 'node:path';

const raiz = import.meta.dirname;
const carpetaNucleo = process.env.QUIMBO_NUCLEO ?? resolve(raiz, 'build/wasm/core');

// The maker's web site: the lock overlay's "/#contacto" link points there.
const sitioWeb = process.env.QUIMBO_SITIO_WEB ?? 'https://quimbo.example';

function ficheros(carpeta: string): string[] {
  return readdirSync(carpeta).flatMap((nombre) => {
    const ruta = join(carpeta, nombre);
    return statSync(ruta).isDirectory() ? ficheros(ruta) : [ruta];
  });
}

const RUTA_MODULO_LECTOR = 'muestra_tpv/lector-codigos.wasm';

// The fallback barcode reader (its loader and its module) is fetched only
// when a scanner first opens, never at start-up: the service worker keeps
// it when it comes rather than when it installs.
const alUsarse = (ruta: string) =>
  ruta === '/' + RUTA_MODULO_LECTOR || /^\/assets\/lectorCodigos\.cargador-[^/]+\.js$/.test(ruta);

// Writes dist/sw.js from app/sw.js with the list of every built file, so the
// service worker can keep them all for starting without network. Its cache
// name changes whenever a file does.
function trabajadorSinConexion(): Plugin {
  let dist = resolve(raiz, 'dist');
  return {
    name: 'quimbo-sin-conexion',
    apply: 'build',
    configResolved(config) {
      dist = resolve(config.root, config.build.outDir);
    },
    closeBundle() {
      const lista = ficheros(dist)
        .map((f) => '/' + relative(dist, f).split('\\').join('/'))
        .filter((ruta) => ruta !== '/sw.js')
        .sort();
      const huella = createHash('sha256');
      for (const ruta of lista) huella.update(ruta).update(readFileSync(join(dist, ruta)));
      const fuente = readFileSync(resolve(raiz, 'app/sw.js'), 'utf8')
        .replace('__VERSION__', JSON.stringify(huella.digest('hex').slice(0, 16)))
        .replace('__FICHEROS__', JSON.stringify(['/', ...lista.filter((ruta) => !alUsarse(ruta))]))
        .replace('__AL_USARSE__', JSON.stringify(lista.filter(alUsarse)));
      writeFileSync(join(dist, 'sw.js'), fuente);
    },
  };
}

// The fallback barcode reader's module (ZXing-C++ compiled to WebAssembly),
// carried in our own content at the path its loader is told to fetch it
// from (plataforma/lectorCodigos.ts). The build stops if the module is not the
// one the loader was made for.
async function leerModuloLector(): Promise<Buffer> {
  const bytes = readFileSync(createRequire(import.meta.url).resolve('zxing-wasm/reader/zxing_reader.wasm'));
  const { ZXING_WASM_SHA256 } = await import('barcode-detector/ponyfill');
  const huella = createHash('sha256').update(bytes).digest('hex');
  if (huella !== ZXING_WASM_SHA256) {
    throw new Error(`El módulo del lector (${huella}) no es el que espera su cargador (${ZXING_WASM_SHA256})`);
  }
  return bytes;
}

function moduloLector(): Plugin {
  return {
    name: 'quimbo-modulo-lector',
    async generateBundle() {
      this.emitFile({ type: 'asset', fileName: RUTA_MODULO_LECTOR, source: await leerModuloLector() });
    },
    configureServer(servidor) {
      servidor.middlewares.use('/' + RUTA_MODULO_LECTOR, (_peticion, respuesta) => {
        void leerModuloLector().then((bytes) => {
          respuesta.setHeader('Content-Type', 'application/wasm');
          respuesta.end(bytes);
        });
      });
    },
  };
}

export default defineConfig({
  base: '/',
  publicDir: 'public',
  resolve: {
    alias: { '@nucleo': carpetaNucleo },
  },
  define: {
    __SITIO_WEB__: JSON.stringify(sitioWeb),
  },
  oxc: {
    jsx: { runtime: 'automatic', importSource: 'preact' },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    // Each face file stays a file of its own: the browser fetches only the
    // subsets it needs.
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 1024,
  },
  server: { port: 5199, strictPort: true, fs: { allow: [raiz, carpetaNucleo] } },
  preview: { port: 5199, strictPort: true, host: true },
  plugins: [moduloLector(), trabajadorSinConexion()],
});
