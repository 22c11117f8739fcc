// The shop store as the screens see it: a facade over the core with one
// `revision` signal. Views are read with `ver`, changes made with `hacer`;
// after each change the facade starts the background writes the core asked
// for (in order, never awaited) and bumps the revision, so every screen
// that read it draws again.
import { signal, type ReadonlySignal } from '@preact/signals';
import type { PuenteNucleo } from '@nucleo/nucleo.mjs';
import * as bd from '../host/web/baseDeDatos';
import { tomarLaCaja } from '../host/web/cerrojo';
import type { Escritura, Estado, Resultado } from './tipos';

export interface Tienda {
  /** Changes after every operation; reading it subscribes a component. */
  readonly revision: ReadonlySignal<number>;
  /** True while another window of this device holds the till. */
  readonly enOtraVentana: ReadonlySignal<boolean>;
  /** The root view's inputs; `cargando` until the core has the shop. */
  estado(): Estado;
  /** Runs a view function of the core and returns what it draws. */
  ver<T>(nombre: string, argumentos?: object): T;
  /** Runs an operation of the core: starts its writes, redraws the screens. */
  hacer<T = unknown>(nombre: string, argumentos?: object): Resultado<T>;
  /** Erases the shop: the database first (a failure is ignored), then memory. */
  borrarTodo(): Promise<void>;
  /** The backup text of the shop now and the file name to offer. */
  copiaDeSeguridad(): { texto: string; nombreFichero: string };
  /** Restores a backup text; on failure returns the message to show. */
  restaurarCopia(texto: string): Promise<Resultado<null>>;
}

interface Respuesta {
  ok: boolean;
  valor?: unknown;
  error?: string;
  escrituras?: Escritura[];
}

const CARGANDO: Estado = {
  cargando: true,
  guardaEnElAparato: true,
  tienda: null,
  aviso: null,
  bloqueada: null,
};

function mensajeDe(error: unknown): string {
  return error instanceof Error || error instanceof DOMException ? error.message : '';
}

export function crearTienda(): Tienda & { arrancar(puente: Promise<PuenteNucleo>): Promise<void> } {
  const revision = signal(0);
  const enOtraVentana = signal(false);
  let puente: PuenteNucleo | null = null;
  let escrituraFallida = false;

  function responder(llamada: (p: PuenteNucleo) => string): Respuesta {
    if (!puente) return { ok: false, error: 'La caja todavía se está cargando.' };
    try {
      return JSON.parse(llamada(puente)) as Respuesta;
    } catch (error) {
      return { ok: false, error: mensajeDe(error) || String(error) };
    }
  }

  function llamar(nombre: string, argumentos: object | string = {}): Respuesta {
    const texto = typeof argumentos === 'string' ? argumentos : JSON.stringify(argumentos);
    return responder((p) => p.llamar(nombre, texto));
  }

  function escribirEnSegundoPlano({ almacen, registros }: Escritura) {
    bd.escribirVarios(almacen as bd.Almacen, registros).catch(() => {
      if (escrituraFallida) return;
      escrituraFallida = true;
      llamar('fallaEscritura');
      revision.value++;
    });
  }

  const tienda = {
    revision,
    enOtraVentana,

    estado(): Estado {
      void revision.value;
      if (!puente) return CARGANDO;
      const r = llamar('estado');
      if (!r.ok) throw new Error(r.error);
      return r.valor as Estado;
    },

    ver<T>(nombre: string, argumentos?: object): T {
      void revision.value;
      const r = llamar(nombre, argumentos);
      if (!r.ok) throw new Error(`${nombre}: ${r.error}`);
      return r.valor as T;
    },

    hacer<T = unknown>(nombre: string, argumentos?: object): Resultado<T> {
      const r = llamar(nombre, argumentos);
      if (r.ok) for (const escritura of r.escrituras ?? []) escribirEnSegundoPlano(escritura);
      revision.value++;
      return r.ok ? { ok: true, valor: r.valor as T } : { ok: false, error: r.error ?? '' };
    },

    async borrarTodo(): Promise<void> {
      if (tienda.estado().guardaEnElAparato) await bd.borrarTodo().catch(() => {});
      tienda.hacer('borrarTodo');
    },

    copiaDeSeguridad() {
      if (!puente) throw new Error('La caja todavía se está cargando.');
      const nombre = llamar('nombreCopia');
      return { texto: puente.textoCopia(), nombreFichero: nombre.valor as string };
    },

    // The core checks the file's text whole; the database then gets the
    // file's own `contenido`, read here, so a big backup crosses the bridge
    // once.
    async restaurarCopia(texto: string): Promise<Resultado<null>> {
      const comprobada = responder((p) => p.comprobarCopia(texto));
      if (!comprobada.ok) return { ok: false, error: comprobada.error ?? '' };
      const { escribirBaseDeDatos } = comprobada.valor as { escribirBaseDeDatos: boolean };
      if (escribirBaseDeDatos) {
        const { contenido } = JSON.parse(texto) as { contenido: Record<string, unknown> };
        try {
          await bd.escribirTodo(contenido);
        } catch (error) {
          llamar('descartarCopia');
          return { ok: false, error: mensajeDe(error) || 'Esa copia no se ha podido leer.' };
        }
      }
      tienda.hacer('aplicarCopia');
      return { ok: true, valor: null };
    },

    /**
     * Start-up: takes the till for this window (waiting while another
     * window holds it), reads the eight stores while the core loads, and
     * hands them over. A database that is missing or cannot be read leaves
     * the shop in memory-only mode, with no notice.
     */
    async arrancar(puenteListo: Promise<PuenteNucleo>): Promise<void> {
      await tomarLaCaja(() => {
        enOtraVentana.value = true;
      });
      enOtraVentana.value = false;
      // Marks for the start-up benchmark (bench/arranque.mjs).
      performance.mark('quimbo:caja-tomada');
      const disponible = bd.hayBaseDeDatos();
      const lectura = disponible ? bd.leerTodo().catch(() => null) : Promise.resolve(null);
      if (disponible) bd.pedirQueSeConserve();
      const [listo, datos] = await Promise.all([puenteListo, lectura]);
      performance.mark('quimbo:datos-leidos');
      puente = listo;
      const texto = JSON.stringify({ disponible, datos });
      performance.mark('quimbo:texto-hecho');
      const r = llamar('cargar', texto);
      if (!r.ok) throw new Error(r.error);
      performance.mark('quimbo:nucleo-cargado');
      revision.value++;
    },
  };
  return tienda;
}
