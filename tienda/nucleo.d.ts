// The core's WebAssembly module, built by Emscripten with embind (make core-wasm).
declare module '@nucleo/nucleo.mjs' {
  export interface PuenteNucleo {
    /** Runs one view or operation of the core: JSON text in, JSON text out. */
    llamar(nombre: string, argumentosJson: string): string;
    /** Start-up: {"disponible": …, "contenido": {stores} | null} as text. */
    cargar(texto: string): string;
    /**
     * Room in the core's memory for bytes the next call takes, valid until a call into the core (see entregar in
     * puente.ts); never longer than one byte past the biggest file the restore check takes.
     */
    espacio(bytes: number): Uint8Array;
    /** Start-up of a big database: the JSON list of the next records of a store, as UTF-8 in the room, before cargar. */
    cargarTrozo(almacen: string): string;
    /** The restore check on a file's bytes in the room; answers like llamar. */
    comprobarCopia(): string;
    /** The check of a generation of the safety copy: its full copy in the room, its journal, and a GeneracionCopia as JSON. */
    comprobarCopiaSegura(diario: string, generacion: string): string;
    /** Starts over what the database must hold after the checked restore… */
    empezarPendiente(): void;
    /** …and gives it a store's piece of at most `cuantos` records at a time, `registros` as a JSON list. */
    trozoPendiente(cuantos: number): TrozoPendiente;
    /** A restore checked by another core: its pieces, handed over with cargarTrozo, become the checked content… */
    prepararCopiaDeTrozos(): string;
    /** …or are dropped. */
    dejarTrozos(): void;
    /** The backup file of the shop now. */
    copiaDeSeguridad(): Uint8Array;
    /** Starts the backup of the shop now, taken a piece at a time; answers like llamar, with the file's name. */
    empezarCopia(): string;
    /** The backup's next piece of about `bytes`; `avance` is the share written, "40 %". */
    trozoCopia(bytes: number): { parte: Uint8Array<ArrayBuffer>; terminada: boolean; avance: string; error: string | null };
    delete(): void;
  }
  export interface TrozoPendiente {
    almacen: string;
    registros: string;
    terminado: boolean;
    avance: string;
    error: string | null;
  }
  export interface ModuloNucleo {
    Nucleo: new () => PuenteNucleo;
  }
  const crearNucleo: (opciones?: { locateFile?: (fichero: string) => string }) => Promise<ModuloNucleo>;
  export default crearNucleo;
}
