// The core's WebAssembly module, built by Emscripten with embind (make core-wasm).
declare module '@nucleo/nucleo.mjs' {
  export interface PuenteNucleo {
    /** Runs one view or operation of the core: JSON text in, JSON text out. */
    llamar(nombre: string, argumentosJson: string): string;
    /** Start-up: {"disponible": …, "contenido": {stores} | null} as text. */
    cargar(texto: string): string;
    /** The restore check on a file's bytes; answers like llamar. */
    comprobarCopia(fichero: Uint8Array): string;
    /** The restore check on the safety copy and its journal. */
    comprobarCopiaSegura(instantanea: Uint8Array, diario: string): string;
    /** What the database must hold after the checked restore, as JSON text. */
    contenidoPendiente(): string;
    /** The backup file of the shop now. */
    copiaDeSeguridad(): Uint8Array;
    delete(): void;
  }
  export interface ModuloNucleo {
    Nucleo: new () => PuenteNucleo;
  }
  const crearNucleo: (opciones?: { locateFile?: (fichero: string) => string }) => Promise<ModuloNucleo>;
  export default crearNucleo;
}
