// The core's WebAssembly module, built by Emscripten with embind (make core-wasm).
declare module '@nucleo/nucleo.mjs' {
  export interface PuenteNucleo {
    /** Runs one operation or view of the core: JSON text in, JSON text out. */
    llamar(nombre: string, argumentosJson: string): string;
    /** The backup text of the shop now, as it is. */
    textoCopia(): string;
    /** The restore check on a file's text, as it is; answers like llamar. */
    comprobarCopia(texto: string): string;
    delete(): void;
  }
  export interface ModuloNucleo {
    Nucleo: new () => PuenteNucleo;
  }
  const crearNucleo: (opciones?: { locateFile?: (fichero: string) => string }) => Promise<ModuloNucleo>;
  export default crearNucleo;
}
