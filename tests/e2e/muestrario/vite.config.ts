// The controls sample page for the browser tests: built on its own into
// build/muestrario, never into dist/.
import { defineConfig } from 'vite';
import { resolve } from 'node:path';

export default defineConfig({
  root: import.meta.dirname,
  base: '/muestrario/',
  logLevel: 'warn',
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  build: {
    outDir: resolve(import.meta.dirname, '../../../build/muestrario'),
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
});
