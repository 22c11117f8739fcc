// The barcode detector of the camera scanner: the web view's own
// BarcodeDetector where there is one, otherwise the fallback reader
// (ZXing-C++ compiled to WebAssembly), whose module the build carries at
// RUTA_MODULO_LECTOR. Both read the same formats and answer `detect` alike.

/** The symbologies the camera reads, by their BarcodeDetector names. */
export const FORMATOS_CODIGO = ['ean_13', 'ean_8', 'upc_a', 'upc_e', 'code_128', 'code_39', 'qr_code'] as const;

/** Where the fallback reader's module is served from, in our own content. */
export const RUTA_MODULO_LECTOR = '/muestra_tpv/lector-codigos.wasm';

export interface CodigoDetectado {
  rawValue: string;
}

export interface DetectorCodigos {
  /** Reads the whole of the current picture of `fuente`, at its own size. */
  detect(fuente: HTMLVideoElement | ImageBitmap | ImageData | HTMLCanvasElement): Promise<CodigoDetectado[]>;
}

type ConstructorDetector = new (opciones: { formats: string[] }) => DetectorCodigos;
type Cargador = typeof import('./lectorCodigos.cargador');

// One object for the life of the page: the reader compares its settings
// with the last ones and, when they are the same, keeps the module it has.
const REGLAS_FICHEROS = {
  locateFile: (fichero: string, prefijo: string) =>
    fichero.endsWith('.wasm') ? RUTA_MODULO_LECTOR : prefijo + fichero,
};

let cargador: Promise<Cargador> | null = null;

/**
 * Returns a new detector for the formats above. The fallback reader's
 * loader is fetched on the first call and kept; its module is compiled
 * before the detector is made, so a module that cannot be had rejects here
 * (and the next call tries again) rather than at the first frame.
 */
export async function obtenerDetector(): Promise<DetectorCodigos> {
  const propio = (globalThis as { BarcodeDetector?: ConstructorDetector }).BarcodeDetector;
  if (typeof propio === 'function') return new propio({ formats: [...FORMATOS_CODIGO] });

  cargador ??= import('./lectorCodigos.cargador');
  let lector: Cargador;
  try {
    lector = await cargador;
  } catch (error) {
    cargador = null;
    throw error;
  }
  try {
    await lector.prepareZXingModule({ overrides: REGLAS_FICHEROS, fireImmediately: true });
  } catch (error) {
    lector.purgeZXingModule();
    throw error;
  }
  return new lector.BarcodeDetector({ formats: [...FORMATOS_CODIGO] });
}
