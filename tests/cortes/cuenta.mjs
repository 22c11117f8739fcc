// The kill harness's books: which operations the till has acknowledged (and
// so must still hold after any restart), what each kill cost, and the table
// printed at the end. Shared by the Chromium and the native harness.
//
// One shop runs across every kill, and four kinds of operation are kept
// apart, each as the shopkeeper is told it is done:
//   ventas     a sale, acknowledged when its `guardado` resolves true
//   entradas   a goods receipt of 45–60 lines (more records than a sale by
//              far), acknowledged when the notice "Entrada … registrada" shows
//   recuentos  a stock count, acknowledged when "… existencias ajustadas"
//              shows; what must survive is the product's counted stock
//   cierres    a cash closing, acknowledged when its `guardado` resolves true
//   registros  the invoicing record of each acknowledged sale (its ticket,
//              F2), written with the sale; besides being found, the records
//              must form one unbroken chain (each hash is the SHA-256 of its
//              stored text, each names the one before) and no ticket or
//              invoice number may be recorded twice
// Each kind keeps what must be found after a restart as keys with a value
// (a number, a product's code with its stock, a closing's id). A key that is
// missing (or holds another value) after a restart counts as lost once, for
// the kind of kill just done; for sales and receipts the first one made
// after that restart must not take a number lost or already stored. A whole
// shop lost silently: all of it is lost, and the shop the harness opens
// instead carries on.
//
// The table, one row per kind of operation and kind of kill:
//   cortes          kills done (each followed by a restart and a check)
//   confirmadas     operations acknowledged since the restart before the kill
//   encontradas     of those, in the database after the restart
//   perdidas        of those, missing
//   perdidas de antes  operations from earlier rounds that went missing now
//   pérdida total   the whole database gone: with notice (the till offered
//                   its safety copy) or without (its welcome screen)
//   números repetidos  first operation after the restart took a number just
//                   lost or already stored; for records, a number recorded
//                   twice
//   roturas de cadena  records whose hash or link is wrong (records only)
//   sin confirmar   operations never acknowledged
//   atascos         restarts after which the till never showed

import { revisarCadena } from './cadena.mjs';

/** The kinds of operation, in the order the table lists them. */
export const TIPOS = [
  ['ventas', 'venta', true],
  ['entradas', 'entrada', true],
  ['recuentos', 'recuento', false],
  ['cierres', 'cierre', false],
  ['registros', 'registro', true],
];

/** The keys each kind must find, from what pagina.leerBase read. */
function clavesDe(tipo, base) {
  const claves = new Map();
  if (!base) return claves;
  if (tipo === 'ventas') for (const n of base.ventas) claves.set(n, true);
  if (tipo === 'entradas') for (const n of base.compras) claves.set(n, true);
  if (tipo === 'recuentos') for (const [codigo, stock] of Object.entries(base.stock)) claves.set(codigo, stock);
  if (tipo === 'cierres') for (const id of base.arqueos) claves.set(id, true);
  if (tipo === 'registros') for (const r of base.registros ?? []) claves.set(`${r.tipo} ${r.numero}`, true);
  return claves;
}

/** One acknowledged operation as a key and the value it must leave. */
function claveDe(tipo, hecha) {
  if (tipo === 'recuentos') return [hecha.codigo, hecha.cantidad];
  if (tipo === 'cierres') return [hecha.id, true];
  return [hecha.numero, true];
}

function fila(nombre) {
  return {
    nombre,
    cortes: 0,
    confirmadas: 0,
    encontradas: 0,
    perdidas: 0, // every expected key found missing
    perdidasAntiguas: 0, // of them, acknowledged before the previous restart
    silenciosas: 0,
    conAviso: 0,
    repetidos: 0,
    roturas: 0,
    sinConfirmar: 0,
    atascos: 0,
  };
}

export class Cuenta {
  /** `modos`: [[key, label], …] of the kinds of kill, in the order the table lists them. */
  constructor(modos) {
    this.modos = modos;
    this.libros = new Map(
      TIPOS.map(([tipo, nombre, numerado]) => [
        tipo,
        {
          nombre,
          numerado,
          filas: new Map(modos.map(([clave, etiqueta]) => [clave, fila(etiqueta)])),
          esperadas: new Map(), // key → value that must be found
          delCorte: new Set(), // keys acknowledged since the last restart
          perdidasDelCorte: new Set(),
          enBase: new Map(),
        },
      ]),
    );
    this.sinGuardado = false; // some sale was taken as done when `hacer` returned
    this.conGuardado = false;
    this.sucesos = []; // lines worth reading after the table
  }

  /** The shop as first opened: what pagina.leerBase read is already stored. */
  empezar(base) {
    for (const [tipo, libro] of this.libros) {
      if (tipo === 'recuentos') continue; // only counted products are watched
      libro.esperadas = clavesDe(tipo, base);
    }
  }

  /** Operations of kind `tipo` made, with their acknowledgement (entries of pagina.mjs's steps). */
  anotar(tipo, hechas, modo) {
    const libro = this.libros.get(tipo);
    const f = modo ? libro.filas.get(modo) : null;
    for (const h of hechas) {
      if (h.error) {
        this.sucesos.push(`${libro.nombre} fallida: ${h.error}`);
        continue;
      }
      if (tipo === 'ventas') {
        if (h.conGuardado) this.conGuardado = true;
        else this.sinGuardado = true;
      }
      const [clave, valor] = claveDe(tipo, h);
      if (h.confirmada) {
        libro.esperadas.set(clave, valor);
        if (f) {
          libro.delCorte.add(clave);
          f.confirmadas++;
        }
        if (tipo === 'ventas') this.anotar('registros', [{ numero: `F2 ${h.numero}`, confirmada: true }], modo);
      } else {
        // A count that was not acknowledged may or may not have landed:
        // nothing can be expected of its product any more.
        if (tipo === 'recuentos') libro.esperadas.delete(clave);
        if (f) f.sinConfirmar++;
      }
    }
  }

  /** Sales made (entries of pagina.vender). */
  anotarVentas(ventas, modo) {
    this.anotar('ventas', ventas, modo);
  }

  /**
   * After the restart that follows a kill of kind `modo`: `estado` is what
   * pagina.prepararCaja answered, `base` what pagina.leerBase read.
   */
  tras(modo, estado, base, detalle = '') {
    const huboTienda = this.libros.get('ventas').esperadas.size > 0;
    const perdidaTotal = estado === 'bienvenida' && huboTienda;
    let primera = true;
    for (const [tipo, libro] of this.libros) {
      const f = libro.filas.get(modo);
      f.cortes++;
      if (primera) {
        if (estado === 'recuperada') {
          f.conAviso++;
          this.sucesos.push(`${this.etiqueta(modo)}: base de datos vacía, recuperada la copia${detalle}`);
        }
        if (perdidaTotal) {
          f.silenciosas++;
          this.sucesos.push(
            `${this.etiqueta(modo)}: bienvenida tras reiniciar, tienda perdida sin aviso (${libro.esperadas.size} ventas)${detalle}`,
          );
        }
        if (estado === 'atascada') {
          f.atascos++;
          this.sucesos.push(`${this.etiqueta(modo)}: la caja no llegó a mostrarse${detalle}`);
        }
      }
      const hay = clavesDe(tipo, base);
      const faltan = [];
      // A new shop may reuse the old numbers: none of its records is an old one.
      for (const [clave, valor] of libro.esperadas) {
        if (hay.get(clave) === valor && !perdidaTotal) {
          if (libro.delCorte.has(clave)) f.encontradas++;
          continue;
        }
        faltan.push(clave);
        f.perdidas++;
        if (!libro.delCorte.has(clave)) f.perdidasAntiguas++;
      }
      // Counted once: should the till make that number again, it is expected anew.
      for (const clave of faltan) libro.esperadas.delete(clave);
      libro.perdidasDelCorte = new Set(faltan);
      if (faltan.length && estado !== 'bienvenida') {
        this.sucesos.push(`${this.etiqueta(modo)}: ${libro.nombre} perdidas ${faltan.join(' ')}${detalle}`);
      }
      libro.delCorte = new Set();
      if (tipo !== 'recuentos') {
        if (estado === 'bienvenida') libro.esperadas = new Map(hay);
        else for (const [clave, valor] of hay) libro.esperadas.set(clave, valor);
      } else if (estado === 'bienvenida') {
        libro.esperadas = new Map();
      }
      libro.enBase = hay;
      if (tipo === 'registros') {
        const { roturas, repetidos } = revisarCadena(base?.registros ?? []);
        f.roturas += roturas.length;
        f.repetidos += repetidos.length;
        for (const r of roturas) this.sucesos.push(`${this.etiqueta(modo)}: cadena rota en ${r}${detalle}`);
        for (const r of repetidos) this.sucesos.push(`${this.etiqueta(modo)}: registro repetido ${r}${detalle}`);
      }
      primera = false;
    }
  }

  /**
   * The first sale or receipt after a restart (an entry of pagina.mjs's
   * steps): its number must be neither a lost one nor one already stored.
   * The caller then books it with anotar, for the kill that follows it.
   */
  comprobarNueva(tipo, hecha, modo) {
    const libro = this.libros.get(tipo);
    const f = libro.filas.get(modo);
    if (!hecha || hecha.error) {
      this.sucesos.push(`${this.etiqueta(modo)}: la ${libro.nombre} tras reiniciar falló: ${hecha?.error ?? 'sin respuesta'}`);
    } else if (libro.perdidasDelCorte.has(hecha.numero) || libro.enBase.has(hecha.numero)) {
      f.repetidos++;
      this.sucesos.push(`${this.etiqueta(modo)}: número repetido ${hecha.numero}`);
    }
  }

  etiqueta(modo) {
    return this.modos.find(([clave]) => clave === modo)?.[1] ?? modo;
  }

  /** True when something acknowledged was lost, a number reused or a shop lost silently. */
  get mal() {
    for (const libro of this.libros.values()) {
      for (const f of libro.filas.values()) if (f.perdidas || f.repetidos || f.silenciosas || f.roturas) return true;
    }
    return false;
  }

  tabla(titulo) {
    const columnas = [
      ['operación', (l) => l.nombre],
      ['corte', (l, f) => f.nombre],
      ['cortes', (l, f) => f.cortes],
      ['confirmadas', (l, f) => f.confirmadas],
      ['encontradas', (l, f) => f.encontradas],
      ['perdidas', (l, f) => f.perdidas - f.perdidasAntiguas],
      ['perdidas de antes', (l, f) => f.perdidasAntiguas],
      ['pérdida total sin aviso', (l, f) => f.silenciosas],
      ['pérdida total con aviso', (l, f) => f.conAviso],
      ['números repetidos', (l, f) => (l.numerado ? f.repetidos : '—')],
      ['roturas de cadena', (l, f) => (l.nombre === 'registro' ? f.roturas : '—')],
      ['sin confirmar', (l, f) => f.sinConfirmar],
      ['atascos', (l, f) => f.atascos],
    ];
    const filas = [];
    for (const libro of this.libros.values()) {
      for (const f of libro.filas.values()) filas.push(columnas.map(([, dato]) => String(dato(libro, f))));
    }
    const anchos = columnas.map(([t], i) => Math.max(t.length, ...filas.map((f) => f[i].length)));
    const linea = (celdas) => celdas.map((c, i) => (i > 1 ? c.padStart(anchos[i]) : c.padEnd(anchos[i]))).join('  ');
    const acuse = this.conGuardado
      ? this.sinGuardado
        ? 'mezclado: unas con `guardado`, otras al volver de `hacer`'
        : 'al resolverse `guardado` a true'
      : 'al volver de `hacer` (la fachada no da `guardado`)';
    return [
      `${titulo} — venta y cierre confirmados ${acuse}; entrada y recuento, al verse su aviso`,
      linea(columnas.map(([t]) => t)),
      ...filas.map(linea),
    ].join('\n');
  }
}

/**
 * How long after the last acknowledgement the kill comes: in half the
 * rounds within 20 ms, where a write still on its way is most likely
 * caught; otherwise anywhere up to 200 ms.
 */
export const esperaAntesDelCorte = () => (Math.random() < 0.5 ? azar(0, 20) : azar(0, 200));

/** Whole numbers in [a, b], uniformly. */
export function azar(a, b) {
  return a + Math.floor(Math.random() * (b - a + 1));
}

export const dormir = (ms) => new Promise((r) => setTimeout(r, ms));

/** Products of the grocery sample the harness sells, in turn. */
export const CODIGOS = ['8410000010015', '8410000010121', '8410000010039', '8410000010138', '8410000010091'];

/** Products of the grocery sample the harness counts: never sold nor received by it. */
export const CONTADOS = ['8410000010022', '8410000010046', '8410000010053'];

/** The products the goods receipts bring in, made once (pagina.prepararProductos). */
export const PRODUCTOS_DE_ENTRADA = 60;

/**
 * The operations of one round, in a random order: 1–5 sales, and in most
 * rounds a goods receipt of 45–60 lines (one record each and the receipt's:
 * more than a sale by far, and half the time the last), a count and a
 * closing. Each step is
 * {tipo, paso: name of a function of pagina.mjs, argumento}.
 */
export function planDeRonda(vuelta) {
  const pasos = [];
  const ventas = azar(1, 5);
  for (let k = 0; k < ventas; k++) {
    pasos.push({ tipo: 'ventas', paso: 'vender', argumento: { n: 1, codigos: [CODIGOS[(vuelta + k + 1) % CODIGOS.length]] } });
  }
  if (Math.random() < 0.75) {
    pasos.push({ tipo: 'entradas', paso: 'recibir', argumento: { n: azar(45, PRODUCTOS_DE_ENTRADA), desde: vuelta * 7, total: PRODUCTOS_DE_ENTRADA } });
  }
  if (Math.random() < 0.6) {
    pasos.push({ tipo: 'recuentos', paso: 'contar', argumento: { codigo: CONTADOS[vuelta % CONTADOS.length], cantidad: 1000 + vuelta } });
  }
  if (Math.random() < 0.4) pasos.push({ tipo: 'cierres', paso: 'cerrar', argumento: { contado: azar(0, 500) } });
  for (let i = pasos.length - 1; i > 0; i--) {
    const j = azar(0, i);
    [pasos[i], pasos[j]] = [pasos[j], pasos[i]];
  }
  // The receipt, the biggest write, is the last before the kill in half the rounds.
  const entrada = pasos.findIndex((p) => p.tipo === 'entradas');
  if (entrada >= 0 && Math.random() < 0.5) pasos.push(...pasos.splice(entrada, 1));
  return pasos;
}

/** The first operations after a restart: a sale and a receipt, whose numbers must be new. */
export function comprobacionesDeRonda(vuelta) {
  return [
    { tipo: 'ventas', paso: 'vender', argumento: { n: 1, codigos: [CODIGOS[vuelta % CODIGOS.length]] } },
    { tipo: 'entradas', paso: 'recibir', argumento: { n: 45, desde: vuelta * 11, total: PRODUCTOS_DE_ENTRADA } },
  ];
}

/** A step's answer as a list of operations (vender answers a list already). */
export const comoLista = (respuesta) => (Array.isArray(respuesta) ? respuesta : [respuesta]);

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
