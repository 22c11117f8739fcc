// The store's start-up: where the page cannot keep the till safely, says so
// and stops. Otherwise takes the till for this window (waiting while another
// window holds it), reads the stores while the core loads, and hands them
// over. A database that is missing or cannot be read leaves the shop in
// memory-only mode, with no notice. When the database has no shop but the
// safety copy has one, that copy is offered, or what could not be read of
// it is told.
import type { PuenteNucleo } from '@nucleo/nucleo.mjs';
import { hayBaseDeDatos, pedirQueSeConserve } from '../plataforma/baseDeDatos';
import { tomarLaCaja } from '../plataforma/cerrojo';
import { leerParaArrancar } from '../plataforma/lectura';
import { faltaParaVender } from '../plataforma/requisitos';
import type { EstadoTienda } from './estado';
import { ErrorDeLaCaja } from './errores';
import { textoDeInstantanea } from './instantanea';
import type { Persistencia } from './persistencia';
import { Puente } from './puente';

/** Start-up reads the records in pieces of this many. */
const REGISTROS_POR_TROZO = 2000;

/**
 * Looks in the safety copy for the shop the database lost: its newest
 * generation, and the one before only when the newer cannot be read (a big
 * shop's full copy is hundreds of megabytes). What can be brought back is
 * offered; otherwise what was tried is kept to be told.
 */
async function buscarEnLaCopia(estado: EstadoTienda, persistencia: Persistencia, p: Puente): Promise<void> {
  for (let anterior = false; persistencia.copia; anterior = true) {
    const g = await persistencia.copia.leer(anterior).catch((error: unknown) => {
      persistencia.romperCopia(error);
      return null;
    });
    if (!g) return;
    const r = p.comprobarCopiaSegura(g.instantanea, g.diario ?? '', {
      fecha: Number.isFinite(g.fecha) ? new Date(g.fecha).toISOString() : '',
      anterior,
      conDiario: g.diario !== null,
      hayAnterior: g.hayAnterior,
    });
    if (!r.ok) {
      console.warn('La copia segura del aparato no se ha podido comprobar:', r.error);
      return;
    }
    const { resumen, probarAnterior, ilegible } = r.valor;
    estado.recuperable.value = resumen;
    estado.copiaIlegible.value = resumen ? null : ilegible || null;
    if (!probarAnterior || anterior) return;
  }
}

export async function arrancar(estado: EstadoTienda, persistencia: Persistencia, modulo: Promise<PuenteNucleo>): Promise<void> {
  const { sinSeguridad, enOtraVentana, baseRota, recuperable, copiaIlegible } = estado;
  // Without the lock or the safety copy the database is never touched.
  sinSeguridad.value = faltaParaVender();
  if (sinSeguridad.value) return;
  await tomarLaCaja(() => {
    enOtraVentana.value = true;
  });
  enOtraVentana.value = false;
  // Moments of the start-up, for the window's launch benchmark (bench/ventana.mjs).
  performance.mark('quimbo:caja-tomada');
  const disponible = hayBaseDeDatos();
  if (disponible) await persistencia.abrirBase();
  const trozos = disponible
    ? leerParaArrancar(persistencia.bd, persistencia.almacenes, persistencia.cubo, REGISTROS_POR_TROZO)
    : null;
  // The first pieces are read while the core's module loads.
  let siguiente = trozos?.next();
  if (disponible) pedirQueSeConserve();
  const p = new Puente(await modulo);
  performance.mark('quimbo:nucleo-cargado');
  // Each piece goes to the core while the next one is read. Its records
  // are also written into what may become the new safety copy.
  if (disponible) persistencia.abrirCopia();
  const instantanea = persistencia.nuevaInstantanea();
  let leida = siguiente !== undefined;
  let errorDeLectura: unknown = null;
  // The time spent waiting for pieces and in the core is measured for
  // the start-up benchmark (bench/arranque.mjs).
  try {
    for (let desde = performance.now(); siguiente; ) {
      let trozo;
      try {
        trozo = await siguiente;
      } catch (error) {
        console.error('No se ha podido leer el aparato', error);
        leida = false;
        errorDeLectura = error;
        break;
      }
      performance.measure('quimbo:leer', { start: desde });
      if (trozo.done) break;
      siguiente = trozos?.next();
      const { almacen, registros, bytes } = trozo.value;
      desde = performance.now();
      const r = p.cargarTrozo(almacen, bytes);
      if (!r.ok) throw new ErrorDeLaCaja(r.tipo, r.error);
      performance.measure('quimbo:nucleo', { start: desde });
      // The same bytes, without the list's brackets, go on to the copy.
      instantanea?.anadir(almacen, registros > 0 ? bytes.subarray(1, -1) : null);
      desde = performance.now();
    }
  } catch (error) {
    instantanea?.dejar();
    throw error;
  } finally {
    // A core that refused a piece stops the reading too.
    siguiente?.catch(() => {});
    void trozos?.return();
  }
  performance.mark('quimbo:datos-leidos');
  const desde = performance.now();
  // A database there that could not be read is damaged: the till starts
  // with nothing and says so, still able to write once a new one takes
  // its place; what pieces came before the failure are let go.
  if (disponible && !leida) {
    baseRota.value = errorDeLectura instanceof Error ? `${errorDeLectura.name}: ${errorDeLectura.message}` : String(errorDeLectura);
    p.dejarTrozos();
  }
  const r = p.cargar(textoDeInstantanea(leida || disponible ? '{}' : 'null', disponible));
  if (!r.ok) {
    instantanea?.dejar();
    throw new ErrorDeLaCaja(r.tipo, r.error);
  }
  performance.measure('quimbo:nucleo', { start: desde });
  performance.mark('quimbo:tienda-cargada');
  const resultado = p.llamar('estado');
  if (!resultado.ok) throw new ErrorDeLaCaja(resultado.tipo, resultado.error);
  leida &&= !resultado.valor.datosDañados;
  // The database is whole when it has the shop: it becomes the new safety
  // copy. The worker takes that before any operation's journal line,
  // since no operation runs until the store is handed over below.
  if (resultado.valor.tienda && leida) {
    void persistencia.terminarInstantanea(instantanea);
  } else if (persistencia.copia) {
    await buscarEnLaCopia(estado, persistencia, p);
    // The copy being written is not one until finished: reading found
    // the ones before. One that cannot be read is left as it is until
    // the shopkeeper chooses what to do.
    if (!recuperable.value && !copiaIlegible.value && leida) void persistencia.terminarInstantanea(instantanea);
    else instantanea?.dejar();
  }
  estado.puente = p;
  estado.revision.value++;
}
