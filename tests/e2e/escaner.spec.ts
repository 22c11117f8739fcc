// The camera scanner on the controls sample page, in a Chromium whose camera
// plays a still picture of barcodes (camaraFalsa.ts). Chromium on Linux has
// no BarcodeDetector, so the codes are read by the fallback reader.
import type { Browser, Page } from '@playwright/test';
import { chromiumConCamara, videoDeCamara, type Simbolo } from './camaraFalsa';
import { expect, test } from './ayuda';
import { revisarAccesibilidad } from './axe';

const LECHE: Simbolo = { tipo: 'ean13', datos: '8410000010015' };
const PAN_EN_QR: Simbolo = { tipo: 'qr', datos: '8410000010039' };
const CAJA_ITF: Simbolo = { tipo: 'itf14', datos: '1841000001001' };

let navegador: Browser | undefined;
test.afterEach(async () => {
  await navegador?.close();
  navegador = undefined;
});

/**
 * The sample page in a browser whose camera shows `simbolos`; `antes` runs
 * in the page before its own scripts. Page errors fail the test.
 */
async function muestrarioConCamara(
  baseURL: string | undefined,
  errores: string[],
  simbolos: Simbolo[],
  { permiso = true, antes, sinPolitica = false }: { permiso?: boolean; antes?: () => void; sinPolitica?: boolean } = {},
): Promise<Page> {
  const nombre = simbolos.map((s) => `${s.tipo}-${s.datos}`).join('+');
  navegador = await chromiumConCamara(videoDeCamara(nombre, simbolos), permiso);
  const page = await navegador.newPage({
    baseURL,
    locale: 'es-ES',
    viewport: { width: 1280, height: 800 },
    // Only for the accessibility check, whose script the policy would refuse.
    bypassCSP: sinPolitica,
  });
  page.on('pageerror', (e) => errores.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errores.push(m.text());
  });
  if (antes) await page.addInitScript(antes);
  await page.goto('/muestrario/');
  await expect(page.getByRole('heading', { name: 'Muestrario' })).toBeVisible();
  return page;
}

const leidos = (page: Page) => page.getByRole('list', { name: 'Códigos leídos' }).getByRole('listitem');
const escaner = (page: Page) => page.getByRole('dialog', { name: 'Escanear producto' });
const estado = (page: Page) => escaner(page).locator('[data-estado]');

async function abrir(page: Page, boton = 'Escanear') {
  await page.getByRole('button', { name: boton, exact: true }).click();
  await expect(escaner(page)).toBeVisible();
}

// Keeps every stream the page gets from the camera, and what it asked for.
function guardarFlujos() {
  const w = window as unknown as { flujos: MediaStream[]; pedidos: MediaStreamConstraints[] };
  w.flujos = [];
  w.pedidos = [];
  const pedir = MediaDevices.prototype.getUserMedia;
  MediaDevices.prototype.getUserMedia = async function (pedido) {
    w.pedidos.push(pedido!);
    const flujo = await pedir.call(this, pedido);
    w.flujos.push(flujo);
    return flujo;
  };
}

const pistas = (page: Page) =>
  page.evaluate(() =>
    (window as unknown as { flujos: MediaStream[] }).flujos.flatMap((f) => f.getTracks().map((p) => p.readyState)),
  );

// Counts the camera pictures the fallback reader has taken to examine.
function contarFotogramas() {
  const w = window as unknown as { fotogramas: number };
  w.fotogramas = 0;
  for (const { prototype } of [CanvasRenderingContext2D, OffscreenCanvasRenderingContext2D]) {
    const leer = prototype.getImageData as (this: unknown, ...args: unknown[]) => ImageData;
    prototype.getImageData = function (this: unknown, ...args: unknown[]) {
      w.fotogramas++;
      return leer.apply(this, args);
    };
  }
}

const LECTURAS = [
  { caso: 'un EAN-13', simbolos: [LECHE], codigo: '8410000010015' },
  { caso: 'un QR con el código de un producto', simbolos: [PAN_EN_QR], codigo: '8410000010039' },
  { caso: 'dos códigos en la imagen', simbolos: [LECHE, PAN_EN_QR], codigo: /^(8410000010015|8410000010039)$/ },
];

for (const { caso, simbolos, codigo } of LECTURAS) {
  test(`la cámara lee ${caso} y lo entrega una sola vez`, async ({ baseURL, erroresDePagina }) => {
    const page = await muestrarioConCamara(baseURL, erroresDePagina, simbolos, { antes: guardarFlujos });
    await abrir(page);
    await expect(leidos(page)).toHaveText([codigo]);
    await expect(estado(page)).toHaveAttribute('data-estado', 'leyendo');
    await expect(escaner(page).getByText('Apunta al código de barras')).toBeVisible();
    expect(await page.evaluate(() => (window as unknown as { pedidos: unknown[] }).pedidos)).toEqual([
      { video: { facingMode: { ideal: 'environment' } }, audio: false },
    ]);
    // Still one, whatever the camera went on showing.
    await escaner(page).getByRole('button', { name: 'Cerrar' }).click();
    await expect(leidos(page)).toHaveCount(1);
  });
}

test('la zona de la cámara: negra de 256 px, imagen recortada, mira ámbar de 224 × 96 y el resto oscurecido', async ({
  baseURL,
  erroresDePagina,
}) => {
  const page = await muestrarioConCamara(baseURL, erroresDePagina, [CAJA_ITF], { sinPolitica: true });
  await abrir(page);
  await expect(estado(page)).toHaveAttribute('data-estado', 'leyendo');
  const video = escaner(page).locator('video');
  const zona = video.locator('..');
  const mira = zona.locator('.escaner__mira');
  await expect(zona).toHaveCSS('height', '256px');
  await expect(zona).toHaveCSS('background-color', 'rgb(0, 0, 0)');
  await expect(video).toHaveCSS('object-fit', 'cover');
  expect(await video.evaluate((v: HTMLVideoElement) => [v.muted, v.playsInline])).toEqual([true, true]);
  await expect(mira).toHaveCSS('width', '224px');
  await expect(mira).toHaveCSS('height', '96px');
  await expect(mira).toHaveCSS('border-top', '2px solid rgb(245, 183, 0)');
  await expect(mira).toHaveCSS('box-shadow', /^rgba\(0, 0, 0, 0\.35\) 0px 0px 0px \d+px$/);
  await expect(zona.getByText('Apunta al código de barras')).toHaveCSS('color', 'rgba(255, 255, 255, 0.8)');
  expect((await escaner(page).boundingBox())!.width).toBeLessThanOrEqual(448);
  expect((await zona.boundingBox())!.width).toBe((await escaner(page).boundingBox())!.width - 2);
  await revisarAccesibilidad(page, 'escaner-leyendo');
});

test('un ITF-14 no se entrega nunca, por más imágenes que se miren', async ({ baseURL, erroresDePagina }) => {
  const page = await muestrarioConCamara(baseURL, erroresDePagina, [CAJA_ITF], { antes: contarFotogramas });
  await abrir(page);
  const mirado = () =>
    page.evaluate(
      () =>
        (window as unknown as { fotogramas: number }).fotogramas >= 4 ||
        document.querySelector('[aria-label="Códigos leídos"] li') !== null,
    );
  await expect.poll(mirado).toBe(true);
  await expect(leidos(page)).toHaveCount(0);
});

test('con la cámara negada: «No se ha podido usar la cámara», y el código a mano y el estante siguen entregando con el tono de acierto', async ({
  baseURL,
  erroresDePagina,
}) => {
  const page = await muestrarioConCamara(baseURL, erroresDePagina, [LECHE], {
    permiso: false,
    antes: () => {
      const w = window as unknown as { tonos: number[] };
      w.tonos = [];
      const crear = AudioContext.prototype.createOscillator;
      AudioContext.prototype.createOscillator = function () {
        const o = crear.call(this);
        const empezar = o.start.bind(o);
        o.start = (...args) => {
          w.tonos.push(o.frequency.value);
          empezar(...args);
        };
        return o;
      };
    },
  });
  await abrir(page);
  const dialogo = escaner(page);
  await expect(estado(page)).toHaveAttribute('data-estado', 'sin-camara');
  await expect(dialogo.getByText('No se ha podido usar la cámara')).toHaveCSS('font-size', '13px');
  await expect(
    dialogo.getByText(
      'O no hay cámara, o el navegador no ha dado permiso. Puedes teclear el código o tocar el producto en la lista.',
    ),
  ).toHaveCSS('font-size', '12px');
  await expect(dialogo.locator('video')).toHaveCount(0);

  const aMano = dialogo.getByRole('textbox', { name: 'Código a mano' });
  const buscar = dialogo.getByRole('button', { name: 'Buscar' });
  await expect(aMano).toHaveAttribute('inputmode', 'numeric');
  await aMano.fill('   ');
  await buscar.click();
  await aMano.press('Enter');
  await expect(aMano).toHaveValue('   ');
  await aMano.fill('  12345 ');
  await buscar.click();
  await expect(aMano).toHaveValue('');
  await aMano.fill('ABC-1');
  await aMano.press('Enter');
  await dialogo.getByRole('button', { name: /^Pan de barra/ }).click();
  await expect(leidos(page)).toHaveText(['12345', 'ABC-1', '8410000010039']);
  await expect.poll(() => page.evaluate(() => (window as unknown as { tonos: number[] }).tonos)).toEqual([1180, 1180, 1180]);
  await expect(dialogo).toBeVisible();
});

test('el estante: los 12 primeros productos en su orden, nombre cortado con puntos y código en su letra; sin productos, solo su rótulo', async ({
  baseURL,
  erroresDePagina,
}) => {
  const page = await muestrarioConCamara(baseURL, erroresDePagina, [CAJA_ITF], { permiso: false });
  await abrir(page);
  const dialogo = escaner(page);
  const filas = dialogo.getByRole('listitem');
  await expect(dialogo.getByText('Del estante', { exact: true })).toHaveCSS('text-transform', 'uppercase');
  await expect(filas).toHaveCount(12);
  await expect(filas.first()).toHaveText('Leche entera 1 l8410000010015');
  await expect(filas.last()).toHaveText('Producto 128420000000008');
  const nombre = filas.nth(2).getByText(/^Aceite de oliva/);
  await expect(nombre).toHaveCSS('text-overflow', 'ellipsis');
  expect(await nombre.evaluate((e) => e.scrollWidth > e.clientWidth)).toBe(true);
  await expect(filas.nth(2).getByText('SIN-00000007')).toHaveCSS('font-family', /^"?Chivo Mono/);
  const lista = dialogo.getByRole('list');
  await expect(lista).toHaveCSS('max-height', '208px');
  expect(await lista.evaluate((e) => e.scrollHeight > e.clientHeight)).toBe(true);

  await dialogo.getByRole('button', { name: 'Cerrar' }).click();
  await abrir(page, 'Escanear sin productos');
  await expect(escaner(page).getByText('Del estante', { exact: true })).toBeVisible();
  await expect(escaner(page).getByRole('list')).toHaveCount(0);
});

test('al cerrar el escáner que está leyendo, la cámara se suelta', async ({ baseURL, erroresDePagina }) => {
  const page = await muestrarioConCamara(baseURL, erroresDePagina, [CAJA_ITF], { antes: guardarFlujos });
  await abrir(page);
  await expect(estado(page)).toHaveAttribute('data-estado', 'leyendo');
  expect(await pistas(page)).toEqual(['live']);
  await escaner(page).getByRole('button', { name: 'Cerrar' }).click();
  await expect(escaner(page)).toBeHidden();
  expect(await pistas(page)).toEqual(['ended']);
});

test('si se cierra mientras se pide el permiso, la cámara se suelta en cuanto llega y no se entrega nada', async ({
  baseURL,
  erroresDePagina,
}) => {
  const page = await muestrarioConCamara(baseURL, erroresDePagina, [LECHE], {
    antes: () => {
      // The permission question stays open until the test answers it.
      const w = window as unknown as { flujos: MediaStream[]; preguntas: number; responder: () => void };
      w.flujos = [];
      w.preguntas = 0;
      const pedir = MediaDevices.prototype.getUserMedia;
      MediaDevices.prototype.getUserMedia = function (pedido) {
        w.preguntas++;
        return new Promise((listo) => {
          w.responder = () => listo(pedir.call(this, pedido).then((f) => (w.flujos.push(f), f)));
        });
      };
    },
  });
  await abrir(page);
  await expect.poll(() => page.evaluate(() => (window as unknown as { preguntas: number }).preguntas)).toBe(1);
  await escaner(page).getByRole('button', { name: 'Cerrar' }).click();
  await expect(escaner(page)).toBeHidden();
  await page.evaluate(() => (window as unknown as { responder: () => void }).responder());
  await expect.poll(() => pistas(page)).toEqual(['ended']);
  await expect(page.locator('video')).toHaveCount(0);
  await expect(leidos(page)).toHaveCount(0);
});

// A BarcodeDetector of the test's own: each `detect` waits until the test
// answers it, so overlapping and late detections can be set up exactly.
function detectorManejado() {
  type Respuesta = { rawValue: string }[] | Error;
  const w = window as unknown as {
    formatos: string[];
    detecciones: ((r: Respuesta) => void)[];
    BarcodeDetector: unknown;
  };
  w.detecciones = [];
  w.BarcodeDetector = class {
    constructor({ formats }: { formats: string[] }) {
      w.formatos = formats;
    }
    detect() {
      return new Promise((listo, falla) => w.detecciones.push((r) => (r instanceof Error ? falla(r) : listo(r))));
    }
  };
}

test('un código por apertura: la detección solapada o tardía no entrega; el código a mano y el estante sí', async ({
  baseURL,
  erroresDePagina,
}) => {
  const pedidas: string[] = [];
  const page = await muestrarioConCamara(baseURL, erroresDePagina, [LECHE], { antes: detectorManejado });
  page.on('request', (r) => pedidas.push(r.url()));
  const detecciones = () => page.evaluate(() => (window as unknown as { detecciones: unknown[] }).detecciones.length);
  const responder = (i: number, r: { rawValue: string }[] | 'error') =>
    page.evaluate(
      async ([i, r]) => {
        (window as unknown as { detecciones: ((r: unknown) => void)[] }).detecciones[i](
          r === 'error' ? new Error('imagen ilegible') : r,
        );
        // Past the page's own answer to it.
        await new Promise((listo) => setTimeout(listo));
      },
      [i, r] as const,
    );

  await abrir(page);
  await expect.poll(detecciones).toBeGreaterThanOrEqual(3);
  expect(await page.evaluate(() => (window as unknown as { formatos: string[] }).formatos)).toEqual([
    'ean_13',
    'ean_8',
    'upc_a',
    'upc_e',
    'code_128',
    'code_39',
    'qr_code',
  ]);
  await responder(0, 'error');
  await responder(1, []);
  await responder(2, [{ rawValue: '' }]);
  await expect.poll(detecciones).toBeGreaterThanOrEqual(5);
  // Two overlap: the later one answers first with two codes.
  await responder(4, [{ rawValue: 'PRIMERO' }, { rawValue: 'SEGUNDO' }]);
  await expect(leidos(page)).toHaveText(['PRIMERO']);
  const hechas = await detecciones();
  for (let i = 3; i < hechas; i++) if (i !== 4) await responder(i, [{ rawValue: 'TARDE' }]);
  await expect(leidos(page)).toHaveText(['PRIMERO']);

  const dialogo = escaner(page);
  await dialogo.getByRole('textbox', { name: 'Código a mano' }).fill('77');
  await dialogo.getByRole('button', { name: 'Buscar' }).click();
  await dialogo.getByRole('button', { name: /^Leche entera/ }).click();
  await expect(leidos(page)).toHaveText(['PRIMERO', '77', '8410000010015']);

  // A detection that ends after the dialog has closed.
  await dialogo.getByRole('button', { name: 'Cerrar' }).click();
  await abrir(page);
  const antes = await detecciones();
  await expect.poll(detecciones).toBeGreaterThan(antes);
  await escaner(page).getByRole('button', { name: 'Cerrar' }).click();
  await responder(antes, [{ rawValue: 'CERRADO' }]);
  await expect(leidos(page)).toHaveText(['PRIMERO', '77', '8410000010015']);

  // With a detector of the web view's own, the fallback reader never comes.
  expect(pedidas.filter((u) => /lectorCodigos\.cargador|lector-codigos\.wasm/.test(u))).toEqual([]);
});
