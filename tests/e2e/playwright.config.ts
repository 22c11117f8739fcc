// Browser tests of the built interface (dist/), in Debian's Chromium.
import { defineConfig } from '@playwright/test';
import { resolve } from 'node:path';
import { opcionesChromium } from './chromium.mjs';

const puerto = Number(process.env.QUIMBO_PUERTO_PRUEBAS ?? 41731);
const raiz = resolve(import.meta.dirname, '../..');

export default defineConfig({
  testDir: '.',
  outputDir: resolve(raiz, 'test-results'),
  fullyParallel: true,
  forbidOnly: true,
  reporter: 'list',
  timeout: 30_000,
  expect: { timeout: 5_000 },
  use: {
    baseURL: `http://127.0.0.1:${puerto}`,
    browserName: 'chromium',
    locale: 'es-ES',
    timezoneId: 'Europe/Madrid',
    viewport: { width: 1280, height: 800 },
    // The offline test turns it on; elsewhere a kept copy must not hide a new build.
    serviceWorkers: 'block',
    launchOptions: opcionesChromium,
  },
  webServer: {
    command: 'node tests/e2e/servidor.mjs',
    cwd: raiz,
    url: `http://127.0.0.1:${puerto}/index.html`,
    reuseExistingServer: false,
    stdout: 'ignore',
  },
});
