// Fake cameras for the browser tests: Chromium plays a y4m video as its
// camera. Each video is one still picture of barcodes drawn by zint, set
// side by side on white by ffmpeg; it is made into build/camaras the first
// time a test asks for it.
import { chromium, type Browser } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { opcionesChromium } from './chromium.mjs';

const carpeta = resolve(import.meta.dirname, '../../build/camaras');

// zint's symbology numbers, and the size that fits two codes in a picture.
const SIMBOLOGIAS = {
  ean13: { numero: '13', escala: '1.5' },
  itf14: { numero: '89', escala: '1.5' },
  qr: { numero: '58', escala: '3' },
} as const;

export interface Simbolo {
  tipo: keyof typeof SIMBOLOGIAS;
  datos: string;
}

/** The y4m of a 1280 × 720 picture with `simbolos` from left to right. */
export function videoDeCamara(nombre: string, simbolos: Simbolo[]): string {
  const video = join(carpeta, `${nombre}.y4m`);
  if (existsSync(video)) return video;
  mkdirSync(carpeta, { recursive: true });
  const imagenes = simbolos.map(({ tipo, datos }, i) => {
    const imagen = join(carpeta, `${nombre}-${i}.png`);
    const { numero, escala } = SIMBOLOGIAS[tipo];
    execFileSync('zint', ['-b', numero, '-d', datos, `--scale=${escala}`, '-o', imagen]);
    return imagen;
  });
  const n = simbolos.length;
  const capas = imagenes.map((_, i) => {
    const entrada = i === 0 ? '[0]' : `[c${i}]`;
    const salida = i === n - 1 ? ',format=yuv420p' : `[c${i + 1}]`;
    return `${entrada}[${i + 1}]overlay=x=${i + 1}*W/${n + 1}-w/2:y=(H-h)/2${salida}`;
  });
  execFileSync('ffmpeg', [
    ...['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=white:s=1280x720:r=10'],
    ...imagenes.flatMap((imagen) => ['-i', imagen]),
    ...['-filter_complex', capas.join(';'), '-frames:v', '2', video],
  ]);
  return video;
}

/**
 * A Chromium of its own whose camera plays `video`. With `permiso` the page
 * may use it without asking; without, every request is refused.
 */
export function chromiumConCamara(video: string, permiso = true): Promise<Browser> {
  return chromium.launch({
    ...opcionesChromium,
    args: [
      ...opcionesChromium.args,
      '--use-fake-device-for-media-stream',
      `--use-file-for-fake-video-capture=${video}`,
      permiso ? '--use-fake-ui-for-media-stream' : '--deny-permission-prompts',
    ],
  });
}
