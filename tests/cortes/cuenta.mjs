// The kill harness's books: which ticket numbers the till has acknowledged
// (and so must still have after any restart), what each kill cost, and the
// table printed at the end. Shared by the Chromium and the native harness.
//
// One shop runs across every kill. `esperadas` holds every number the till
// must keep: the sales it acknowledged and every sale it showed after a
// restart. A number that is missing after a restart counts as lost once,
// for the kind of kill just done; the first sale after that restart must not
// take it again. A whole shop lost silently: all its sales are lost, and the
// shop the harness opens instead carries on.
//
// The table, one row per kind of kill:
//   cortes          kills done (each followed by a restart and a check)
//   confirmadas     sales acknowledged since the restart before the kill
//   encontradas     of those, in the database after the restart
//   perdidas        of those, missing
//   perdidas de antes  sales from earlier rounds that went missing now
//   pérdida total   the whole database gone: with notice (the till offered
//                   its safety copy) or without (its welcome screen)
//   números repetidos  first sale after the restart took a number just lost
//                   or already stored
//   sin confirmar   sales whose `guardado` resolved false
//   atascos         restarts after which the till never showed

export class Cuenta {
  /** `modos`: [[key, label], …] in the order the table lists them. */
  constructor(modos) {
    this.modos = new Map(
      modos.map(([clave, nombre]) => [
        clave,
        {
          nombre,
          cortes: 0,
          confirmadas: 0,
          encontradas: 0,
          perdidas: 0, // every expected number found missing
          perdidasAntiguas: 0, // of them, acknowledged before the previous restart
          silenciosas: 0,
          conAviso: 0,
          repetidos: 0,
          sinConfirmar: 0,
          atascos: 0,
        },
      ]),
    );
    this.esperadas = new Set();
    this.perdidasDelCorte = new Set();
    this.delCorte = []; // numbers acknowledged since the last restart
    this.sinGuardado = false; // some answer of `hacer` came without `guardado`
    this.conGuardado = false;
    this.sucesos = []; // lines worth reading after the table
  }

  /** The shop as first opened: its sample sales are already stored. */
  empezar(numeros) {
    for (const n of numeros ?? []) this.esperadas.add(n);
  }

  /** Sales made, with their acknowledgement (entries of pagina.vender). */
  anotarVentas(ventas, modo) {
    const m = modo ? this.modos.get(modo) : null;
    for (const v of ventas) {
      if (v.error) {
        this.sucesos.push(`venta fallida: ${v.error}`);
        continue;
      }
      if (v.conGuardado) this.conGuardado = true;
      else this.sinGuardado = true;
      if (v.confirmada) {
        this.esperadas.add(v.numero);
        if (m) {
          this.delCorte.push(v.numero);
          m.confirmadas++;
        }
      } else if (m) {
        m.sinConfirmar++;
      }
    }
  }

  /**
   * After the restart that follows a kill of kind `modo`: `estado` is what
   * pagina.prepararCaja answered, `numeros` the sales read from the database.
   * Returns the numbers missing now.
   */
  tras(modo, estado, numeros, detalle = '') {
    const m = this.modos.get(modo);
    m.cortes++;
    const hay = new Set(numeros ?? []);
    if (estado === 'recuperada') {
      m.conAviso++;
      this.sucesos.push(`${m.nombre}: base de datos vacía, recuperada la copia${detalle}`);
    }
    const huboTienda = this.esperadas.size > 0;
    if (estado === 'bienvenida' && huboTienda) {
      m.silenciosas++;
      this.sucesos.push(
        `${m.nombre}: bienvenida tras reiniciar, tienda perdida sin aviso (${this.esperadas.size} ventas)${detalle}`,
      );
    }
    if (estado === 'atascada') {
      m.atascos++;
      this.sucesos.push(`${m.nombre}: la caja no llegó a mostrarse${detalle}`);
    }
    const recientes = new Set(this.delCorte);
    const faltan = [];
    // A new shop may reuse the old numbers: none of its sales is an old one.
    const perdidaTotal = estado === 'bienvenida' && huboTienda;
    for (const n of this.esperadas) {
      if (hay.has(n) && !perdidaTotal) {
        if (recientes.has(n)) m.encontradas++;
        continue;
      }
      faltan.push(n);
      m.perdidas++;
      if (!recientes.has(n)) m.perdidasAntiguas++;
    }
    // Counted once: should the till sell that number again, it is expected anew.
    for (const n of faltan) this.esperadas.delete(n);
    this.perdidasDelCorte = new Set(faltan);
    if (faltan.length && estado !== 'bienvenida') {
      this.sucesos.push(`${m.nombre}: perdidas ${faltan.join(' ')}${detalle}`);
    }
    this.delCorte = [];
    if (estado === 'bienvenida') this.esperadas = new Set(hay);
    else for (const n of hay) this.esperadas.add(n);
    this.numerosEnBase = hay;
    return faltan;
  }

  /**
   * The first sale after a restart (an entry of pagina.vender): its number
   * must be neither a lost one nor one already stored. The caller then books
   * it with anotarVentas, for the kill that follows it.
   */
  comprobarNueva(venta, modo) {
    const m = this.modos.get(modo);
    if (!venta || venta.error) {
      this.sucesos.push(`${m.nombre}: la venta tras reiniciar falló: ${venta?.error ?? 'sin respuesta'}`);
    } else if (this.perdidasDelCorte.has(venta.numero) || this.numerosEnBase?.has(venta.numero)) {
      m.repetidos++;
      this.sucesos.push(`${m.nombre}: número repetido ${venta.numero}`);
    }
  }

  /** True when something acknowledged was lost, a number reused or a shop lost silently. */
  get mal() {
    for (const m of this.modos.values()) {
      if (m.perdidas || m.repetidos || m.silenciosas) return true;
    }
    return false;
  }

  tabla(titulo) {
    const columnas = [
      ['corte', (m) => m.nombre],
      ['cortes', (m) => m.cortes],
      ['confirmadas', (m) => m.confirmadas],
      ['encontradas', (m) => m.encontradas],
      ['perdidas', (m) => m.perdidas - m.perdidasAntiguas],
      ['perdidas de antes', (m) => m.perdidasAntiguas],
      ['pérdida total sin aviso', (m) => m.silenciosas],
      ['pérdida total con aviso', (m) => m.conAviso],
      ['números repetidos', (m) => m.repetidos],
      ['sin confirmar', (m) => m.sinConfirmar],
      ['atascos', (m) => m.atascos],
    ];
    const filas = [...this.modos.values()].map((m) => columnas.map(([, f]) => String(f(m))));
    const anchos = columnas.map(([t], i) => Math.max(t.length, ...filas.map((f) => f[i].length)));
    const linea = (celdas) => celdas.map((c, i) => (i ? c.padStart(anchos[i]) : c.padEnd(anchos[i]))).join('  ');
    const acuse = this.conGuardado
      ? this.sinGuardado
        ? 'mezclado: unas con `guardado`, otras al volver de `hacer`'
        : 'al resolverse `guardado` a true'
      : 'al volver de `hacer` (la fachada no da `guardado`)';
    return [
      `${titulo} — venta confirmada ${acuse}`,
      linea(columnas.map(([t]) => t)),
      ...filas.map(linea),
    ].join('\n');
  }
}

/** Whole numbers in [a, b], uniformly. */
export function azar(a, b) {
  return a + Math.floor(Math.random() * (b - a + 1));
}

export const dormir = (ms) => new Promise((r) => setTimeout(r, ms));

/** Products of the grocery sample the harness sells, in turn. */
export const CODIGOS = ['8410000010015', '8410000010121', '8410000010039', '8410000010138', '8410000010091'];

/**
 * Lines of a browser's log worth a look after a kill: what it says about
 * databases being opened, repaired, recovered or deleted. Counted by text,
 * without the process and time prefix.
 */
export function lineasDeInteres(texto, cuenta = new Map()) {
  const interes = /indexed ?db|leveldb|sqlite|corrupt|recover|repair|delet|database|journal|\bwal\b|lost/i;
  const ruido = /dbus|Failed to connect to the bus|fontconfig|gles|egl|vaapi|viz|gbm|ANGLE/i;
  for (const linea of texto.split('\n')) {
    if (!interes.test(linea) || ruido.test(linea)) continue;
    const limpia = linea.replace(/^\[[^\]]*\]\s*/, '').replace(/\b\d{4,}\b/g, 'N').trim();
    if (limpia) cuenta.set(limpia, (cuenta.get(limpia) ?? 0) + 1);
  }
  return cuenta;
}
