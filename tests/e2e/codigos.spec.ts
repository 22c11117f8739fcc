// The code entry field, the search field and the tones on the controls
// sample page, and when the fallback barcode reader is fetched.
import type { Locator, Page } from '@playwright/test';
import { expect, test } from './ayuda';
import { revisarAccesibilidad } from './axe';

const ENTRADA = 'Lector';
const LEIDOS = 'Códigos leídos';

async function abrirMuestrario(page: Page) {
  await page.goto('/muestrario/');
  await expect(page.getByRole('heading', { name: 'Muestrario' })).toBeVisible();
}

const leidos = (page: Page) => page.getByRole('list', { name: LEIDOS }).getByRole('listitem');
const tras = (l: Locator, propiedad: string) =>
  l.evaluate((el, p) => getComputedStyle(el, '::after').getPropertyValue(p), propiedad);

test('la entrada de código entrega cada código sin blancos y se queda con el foco; blancos o nada no entregan', async ({
  page,
}) => {
  await abrirMuestrario(page);
  const entrada = page.getByRole('textbox', { name: ENTRADA });
  const añadir = page.getByRole('button', { name: 'Añadir' });
  await expect(entrada).toBeFocused();
  await expect(añadir).toBeHidden();

  await page.keyboard.type('  8410000010015  ');
  await page.keyboard.press('Enter');
  await expect(leidos(page)).toHaveText(['8410000010015']);
  await expect(entrada).toHaveValue('');
  await expect(entrada).toBeFocused();
  await expect(añadir).toBeHidden();

  // Blanks alone show "Añadir", but neither it nor Enter sends anything, and
  // the blanks stay; Enter in an empty field does nothing either.
  await entrada.fill('   ');
  await expect(añadir).toBeVisible();
  await entrada.press('Enter');
  await añadir.click();
  await expect(entrada).toHaveValue('   ');
  await entrada.fill('');
  await entrada.press('Enter');

  await entrada.fill(' 77 ');
  await añadir.click();
  await expect(entrada).toHaveValue('');
  await expect(entrada).toBeFocused();
  await expect(leidos(page)).toHaveText(['8410000010015', '77']);
});

test('la entrada de código: borde de tinta, letra de números, raya ámbar con el foco y «Lector» desde 640 px', async ({
  page,
}) => {
  await abrirMuestrario(page);
  const entrada = page.getByRole('textbox', { name: ENTRADA });
  const caja = page.locator('form', { has: entrada });
  await expect(entrada).toHaveAttribute('placeholder', 'Pasa el código de barras o teclea el código…');
  await expect(entrada).toHaveAttribute('inputmode', 'numeric');
  await expect(caja).toHaveCSS('border-top-color', 'rgb(23, 20, 15)');
  await expect(caja).toHaveCSS('background-color', 'rgb(251, 250, 246)');
  await expect(entrada).toHaveCSS('font-family', /^"?Chivo Mono/);
  await expect(entrada).toHaveCSS('font-size', '15px');
  await expect(entrada).toHaveCSS('letter-spacing', '0.9px');
  await expect(entrada).toHaveCSS('font-variant-numeric', 'tabular-nums');
  await expect(caja.locator('svg')).toHaveCSS('color', 'rgb(245, 183, 0)');

  await expect(entrada).toBeFocused();
  expect([await tras(caja, 'height'), await tras(caja, 'background-color')]).toEqual(['3px', 'rgb(245, 183, 0)']);
  await page.getByRole('heading', { name: 'Muestrario' }).click();
  expect(await tras(caja, 'content')).toBe('none');

  const palabra = caja.getByText('Lector', { exact: true });
  for (const [ancho, visible] of [
    [1280, true],
    [640, true],
    [639, false],
    [390, false],
  ] as const) {
    await page.setViewportSize({ width: ancho, height: 800 });
    await expect(palabra, `${ancho} px`).toBeVisible({ visible });
  }
  await expect(palabra).toHaveCSS('font-size', '9px');
});

test('el campo de búsqueda pasa cada cambio tal cual y su borde se vuelve ámbar con el foco', async ({ page }) => {
  await abrirMuestrario(page);
  const campo = page.getByRole('searchbox', { name: 'Buscar por nombre…' });
  const caja = campo.locator('..');
  await expect(caja).toHaveCSS('border-top-color', 'rgb(196, 191, 177)');
  await campo.pressSequentially(' le ');
  await expect(page.locator('[data-prueba="busqueda"]')).toHaveText(' le ');
  await expect(caja).toHaveCSS('border-top-color', 'rgb(245, 183, 0)');
  await expect(campo).toHaveCSS('font-size', '15px');
});

// What each tone asked of the page's audio outputs, how many outputs the
// page opened and whether they were suspended or closed.
function espiarAudio() {
  type Tono = { tipo?: string; frecuencia?: number; volumen?: number; segundos?: number };
  const espia = { tonos: [] as Tono[], salidas: 0, suspendidas: 0, cerradas: 0 };
  (window as unknown as { audio: typeof espia }).audio = espia;
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    #volumen?: GainNode;
    constructor() {
      super();
      espia.salidas++;
    }
    createGain() {
      return (this.#volumen = super.createGain());
    }
    createOscillator() {
      const o = super.createOscillator();
      const empezar = o.start.bind(o);
      const parar = o.stop.bind(o);
      // The tone's length is measured between the two times it asked for:
      // the audio clock moves on its own between any two readings.
      let inicio = NaN;
      o.start = (cuando = 0) => {
        inicio = cuando;
        empezar(cuando);
      };
      o.stop = (cuando = 0) => {
        espia.tonos.push({
          tipo: o.type,
          frecuencia: o.frequency.value,
          volumen: this.#volumen?.gain.value,
          segundos: cuando - inicio,
        });
        parar(cuando);
      };
      return o;
    }
    suspend() {
      espia.suspendidas++;
      return super.suspend();
    }
    close() {
      espia.cerradas++;
      return super.close();
    }
  };
}

test('los tonos: onda cuadrada a 0,05, acierto 1180 Hz 70 ms y fallo 380 Hz 220 ms, por una salida que se suspende al callar', async ({
  page,
}) => {
  await page.clock.install();
  await page.addInitScript(espiarAudio);
  await abrirMuestrario(page);
  await page.getByRole('button', { name: 'Tono de acierto' }).click();
  await page.getByRole('button', { name: 'Tono de fallo' }).click();
  const audio = () => page.evaluate(() => (window as unknown as { audio: unknown }).audio);
  await page.clock.runFor(1_000);
  await expect.poll(audio).toEqual({
    tonos: [
      { tipo: 'square', frecuencia: 1180, volumen: expect.closeTo(0.05, 6), segundos: expect.closeTo(0.07, 6) },
      { tipo: 'square', frecuencia: 380, volumen: expect.closeTo(0.05, 6), segundos: expect.closeTo(0.22, 6) },
    ],
    salidas: 1,
    suspendidas: 0,
    cerradas: 0,
  });
  // Five seconds after the last tone the output is suspended; the next tone
  // sounds through the same one.
  await page.clock.runFor(5_000);
  await expect.poll(audio).toMatchObject({ salidas: 1, suspendidas: 1 });
  await page.getByRole('button', { name: 'Tono de acierto' }).click();
  await page.clock.runFor(1_000);
  await expect.poll(audio).toMatchObject({ salidas: 1, tonos: { length: 3 } });
});

test('sin salida de audio, o con una que falla, los tonos callan sin error', async ({ page }) => {
  for (const [caso, preparar] of [
    ['sin audio', () => Object.assign(window, { AudioContext: undefined, webkitAudioContext: undefined })],
    [
      'audio que falla',
      () => {
        window.AudioContext = class {
          constructor() {
            throw new DOMException('sin aparato', 'NotSupportedError');
          }
        } as unknown as typeof AudioContext;
      },
    ],
    [
      'oscilador que falla',
      () => {
        AudioContext.prototype.createOscillator = () => {
          throw new Error('sin oscilador');
        };
      },
    ],
  ] as const) {
    await test.step(caso, async () => {
      const pagina = await page.context().newPage();
      const errores: string[] = [];
      pagina.on('pageerror', (e) => errores.push(e.message));
      await pagina.addInitScript(preparar);
      await abrirMuestrario(pagina);
      await pagina.getByRole('button', { name: 'Tono de acierto' }).click();
      await pagina.getByRole('button', { name: 'Tono de fallo' }).click();
      // The page still answers after both.
      await pagina.getByRole('textbox', { name: ENTRADA }).fill('1');
      await pagina.keyboard.press('Enter');
      await expect(leidos(pagina)).toHaveText(['1']);
      expect(errores).toEqual([]);
      await pagina.close();
    });
  }
});

const LECTOR = /\/assets\/lectorCodigos\.cargador-[^/]+\.js$|\/muestra_tpv\/lector-codigos\.wasm$/;

test('el lector de respaldo no se pide al arrancar: llega de nuestro contenido al abrir el primer escáner, y una vez', async ({
  page,
  baseURL,
}) => {
  const pedidas: string[] = [];
  page.on('request', (r) => pedidas.push(r.url()));

  await page.goto('/');
  await expect(page.getByRole('heading', { name: /La caja de tu tienda/ })).toBeVisible();
  await abrirMuestrario(page);
  await page.getByRole('textbox', { name: ENTRADA }).fill('8410000010015');
  expect(pedidas.filter((u) => LECTOR.test(u))).toEqual([]);

  // This browser has no camera: the scanner ends in "sin-camara", after the
  // detector, and so the reader's module, has been had.
  for (let vez = 0; vez < 2; vez++) {
    await page.getByRole('button', { name: 'Escanear', exact: true }).click();
    await expect(page.getByText('No se ha podido usar la cámara')).toBeVisible();
    await page.getByRole('dialog').getByRole('button', { name: 'Cerrar' }).click();
  }
  expect(pedidas.filter((u) => LECTOR.test(u)).map((u) => new URL(u).pathname.replace(/-[\w-]+\.js$/, '.js'))).toEqual([
    '/muestrario/assets/lectorCodigos.cargador.js',
    '/muestra_tpv/lector-codigos.wasm',
  ]);
  expect(pedidas.filter((u) => new URL(u).origin !== new URL(baseURL!).origin)).toEqual([]);
});

test.describe('accesibilidad', () => {
  test.use({ bypassCSP: true });

  test('el escáner sin cámara pasa la revisión', async ({ page }) => {
    await abrirMuestrario(page);
    await page.getByRole('button', { name: 'Escanear', exact: true }).click();
    await expect(page.getByText('No se ha podido usar la cámara')).toBeVisible();
    await revisarAccesibilidad(page, 'escaner-sin-camara');
  });
});
