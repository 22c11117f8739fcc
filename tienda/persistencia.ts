// Where the shop's records go once the core has changed them: the device's
// database (baseDeDatos.ts), one durable transaction per operation, and the
// journal of the device's safety copy (copiaSegura.ts), from which the shop
// can be brought back if the browser ever loses the database whole.
//
// Also what keeps those two fit to take them: a database that could not be
// opened gives way to a new one before anything is written in its place,
// and the safety copy is started anew from a whole shop. A failed write
// puts the core in memory-only mode, with its notice; a safety copy that
// cannot be written leaves the database alone to keep the records.
import { baseDeDatos, type BaseDeDatos, type DefinicionAlmacen } from '../plataforma/baseDeDatos';
import { ceder } from '../plataforma/ceder';
import { abrirCopiaSegura, type CopiaSegura } from '../plataforma/copiaSegura';
import { baseNueva, cuboActual, type Cubo } from '../plataforma/ubicacion';
import { TROZO_COPIA, type EstadoTienda } from './estado';
import { Instantanea } from './instantanea';
import { ALMACENES, CLAVES } from './nucleo.generado';
import type { Escritura, Fallido } from './puente';

export interface Persistencia {
  /** The stores the core names, each with the field that keys it. */
  readonly almacenes: readonly DefinicionAlmacen[];
  /** Where the database is (ubicacion.ts), and the database. */
  readonly cubo: Cubo;
  readonly bd: BaseDeDatos;
  /** The device's safety copy, once start-up has opened it; null where the platform has none. */
  readonly copia: CopiaSegura | null;
  /** A write has failed: the core keeps the shop in memory only. */
  readonly fallida: boolean;
  /** Start-up: the database where it now is. */
  abrirBase(): Promise<void>;
  /** Start-up: the safety copy, where the database is there too. */
  abrirCopia(): void;
  /**
   * Stores one operation's records (at least one) in one durable
   * transaction once the operations before it are stored, and adds them to
   * the safety copy's journal at once: true once they are on the disk.
   * After a failed write nothing more goes to the database, and false.
   */
  guardar(escrituras: Escritura[]): Promise<boolean>;
  /** Settles once the writes handed over so far have succeeded or failed. */
  pendientes(): Promise<void>;
  /**
   * Before anything is written in place of a database that could not be
   * opened: a new, empty one takes its place, and the damaged one stays
   * aside for a technician (ubicacion.ts). Returns the failure to tell, if
   * there is no new one either.
   */
  reemplazarBaseRota(): Promise<Fallido | null>;
  /** What the notice adds about the damaged database kept aside, once. */
  dondeQuedaLaDañada(): string;
  /** The safety copy cannot be written: it is left alone from now on. */
  romperCopia(error: unknown): void;
  /** Starts the safety copy anew from a backup file's text, without holding anyone up. */
  empezarCopia(instantanea: string): Promise<void>;
  /** A new safety copy to write a piece at a time, or null when there is no copy to keep. */
  nuevaInstantanea(): Instantanea | null;
  /** Makes a new safety copy the copy; a failure breaks the copy. */
  terminarInstantanea(instantanea: Instantanea | null): Promise<void>;
  /**
   * Starts the safety copy anew from the core's shop, written a piece at a
   * time as a backup's text; no operation runs meanwhile, so the copy is
   * the shop of one moment.
   */
  rehacerCopiaSegura(): Promise<void>;
}

export function crearPersistencia(estado: EstadoTienda): Persistencia {
  const { revision, ocupada, baseRota } = estado;
  const almacenes = ALMACENES.map((nombre) => ({ nombre, clave: CLAVES[nombre] }));
  // Start-up finds where the database is, and a new one takes the place of
  // one that could not be opened.
  let cubo: Cubo = null;
  let bd = baseDeDatos(almacenes);
  // Where the damaged database was kept aside, for the notice that follows.
  let apartada: string | null = null;
  let copia: CopiaSegura | null = null;
  let copiaRota = false;
  let escrituraFallida = false;
  // The database takes one operation's records only once those of the
  // operation before it are on the disk, and none after a write has failed:
  // handed over at once, the next transaction would commit even when the
  // one before it fails, and the database would hold a sale without the one
  // before it, with products already carrying that one's stock.
  let enCurso: Promise<unknown> = Promise.resolve();

  function fallaEscritura(error: unknown) {
    console.error('No se ha podido guardar en el aparato', error);
    if (escrituraFallida) return;
    escrituraFallida = true;
    estado.elPuente().llamar('fallaEscritura');
    revision.value++;
  }

  function romperCopia(error: unknown) {
    if (!copiaRota) console.error('La copia segura del aparato no se puede escribir', error);
    copiaRota = true;
  }

  return {
    almacenes,
    get cubo() {
      return cubo;
    },
    get bd() {
      return bd;
    },
    get copia() {
      return copia;
    },
    get fallida() {
      return escrituraFallida;
    },

    async abrirBase() {
      cubo = await cuboActual();
      bd = baseDeDatos(almacenes, cubo);
    },

    abrirCopia() {
      copia = abrirCopiaSegura();
    },

    // Nothing waits for a frame first: whatever the screen shows of an
    // operation (its number, its line in a list) is on its way to the disk
    // from the moment it is drawn, behind the operations before it only.
    guardar(escrituras) {
      const base = bd;
      const enBase = enCurso.then(() =>
        escrituraFallida
          ? false
          : base.escribir(escrituras).then(
              () => true,
              (error) => {
                fallaEscritura(error);
                return false;
              },
            ),
      );
      enCurso = enBase;
      // A safety copy that cannot be written leaves the database alone to keep them.
      const enCopia = copia && !copiaRota ? copia.anotar(JSON.stringify(escrituras)).catch(romperCopia) : undefined;
      return Promise.all([enBase, enCopia]).then(([bien]) => bien);
    },

    pendientes() {
      return enCurso.then(() => undefined);
    },

    async reemplazarBaseRota() {
      if (baseRota.value === null) return null;
      try {
        const nueva = await baseNueva();
        bd.cerrar();
        cubo = nueva.cubo;
        bd = baseDeDatos(almacenes, cubo);
        apartada = nueva.apartada;
        baseRota.value = null;
        return null;
      } catch (error) {
        console.error('No se ha podido empezar una base de datos nueva', error);
        return {
          ok: false,
          tipo: 'almacenamiento',
          error: 'No se ha podido empezar una base de datos nueva en este aparato. Cierra las demás ventanas de la caja y vuelve a intentarlo.',
        };
      }
    },

    dondeQuedaLaDañada() {
      const donde = apartada;
      apartada = null;
      if (donde === null) return '';
      return donde ? ` La base de datos dañada queda aparte, ${donde}.` : ' La base de datos dañada se ha borrado.';
    },

    romperCopia,

    empezarCopia(instantanea) {
      if (!copia || copiaRota) return Promise.resolve();
      return copia.empezar(instantanea).catch(romperCopia);
    },

    nuevaInstantanea() {
      return copia && !copiaRota ? new Instantanea(copia.empezarPorPartes()) : null;
    },

    terminarInstantanea(instantanea) {
      return instantanea ? instantanea.terminar().catch(romperCopia) : Promise.resolve();
    },

    async rehacerCopiaSegura() {
      if (ocupada.value) return;
      const instantanea = copia && !copiaRota ? copia.empezarPorPartes() : null;
      if (!instantanea) return;
      const p = estado.elPuente();
      ocupada.value = 'copiando';
      try {
        if (!p.empezarCopia().ok) {
          instantanea.dejar();
          return;
        }
        for (;;) {
          const trozo = p.trozoCopia(TROZO_COPIA);
          if (trozo.error !== null) {
            instantanea.dejar();
            return;
          }
          if (trozo.parte.length > 0) instantanea.escribir(trozo.parte);
          if (trozo.terminada) break;
          await ceder();
        }
        await instantanea.terminar().catch(romperCopia);
      } finally {
        ocupada.value = null;
      }
    },
  };
}
