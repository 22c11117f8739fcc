// What the kill harness does inside the till's page. Each function runs in
// the page itself, in Chromium (page.evaluate) and in the native window
// (a js= step of quimbo-prueba, through `paso`), so each one is
// self-contained: no outer names, only its one JSON argument, and a JSON
// answer.

/**
 * Waits until the till shows what it starts with and says which:
 *  - 'tienda': the shop, as it was;
 *  - 'recuperada': the till offered its safety copy ("Recuperar la copia");
 *    the button was clicked and the shop came back;
 *  - 'bienvenida': the welcome screen, no offer; when `abrir`, the grocery
 *    sample is opened through the store so work can go on;
 *  - 'atascada': none of them within `espera` ms (with what the page shows).
 */
export async function prepararCaja({ abrir = true, espera = 30_000 } = {}) {
  const NOMBRE = 'Ultramarinos La Esquina';
  const dormir = (ms) => new Promise((r) => setTimeout(r, ms));
  const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  // Near enough to the accessible name for our own buttons and headings:
  // aria-label first, then the text.
  const nombreAccesible = (e) =>
    (e.getAttribute('aria-label') ??
      (e.getAttribute('aria-labelledby') ?? '')
        .split(/\s+/)
        .map((id) => document.getElementById(id)?.textContent ?? '')
        .join(' ')
        .trim()) ||
    (e.textContent ?? '');
  const limpio = (s) => s.replace(/\s+/g, ' ').trim();
  const botonRecuperar = () =>
    [...document.querySelectorAll('button, [role="button"]')].find(
      (b) => visible(b) && limpio(nombreAccesible(b)) === 'Recuperar la copia',
    );
  const bienvenida = () =>
    [...document.querySelectorAll('h1, h2, h3, [role="heading"]')].some(
      (h) => visible(h) && /La caja de tu tienda/.test(nombreAccesible(h)),
    );
  const tiendaVisible = () =>
    [...document.querySelectorAll('body *')].some(
      (e) => e.childElementCount === 0 && limpio(e.textContent ?? '') === NOMBRE && visible(e),
    );
  const hasta = async (cond, ms) => {
    const fin = performance.now() + ms;
    while (performance.now() < fin) {
      if (window.__quimbo && cond()) return true;
      await dormir(25);
    }
    return false;
  };

  const inicio = performance.now();
  const hay = () => botonRecuperar() || bienvenida() || tiendaVisible();
  if (!(await hasta(hay, espera))) {
    return { estado: 'atascada', texto: limpio(document.body?.innerText ?? '').slice(0, 300) };
  }
  // The offer may come a moment after the welcome screen.
  if (!botonRecuperar() && bienvenida()) await hasta(botonRecuperar, 1500);
  const boton = botonRecuperar();
  if (boton) {
    boton.click();
    const ok = await hasta(() => tiendaVisible() && !botonRecuperar(), espera);
    return { estado: ok ? 'recuperada' : 'atascada', ms: Math.round(performance.now() - inicio) };
  }
  if (bienvenida()) {
    if (abrir) {
      const q = window.__quimbo;
      const r = q.hacer('abrirTienda', { tienda: q.ver('tiendaDeEjemplo'), conEjemplos: true });
      if (!r.ok) return { estado: 'atascada', texto: r.error };
      if (r.guardado && typeof r.guardado.then === 'function') await r.guardado.catch(() => false);
      await hasta(tiendaVisible, espera);
    }
    return { estado: 'bienvenida', ms: Math.round(performance.now() - inicio) };
  }
  return { estado: 'tienda', ms: Math.round(performance.now() - inicio) };
}

/**
 * Makes `n` sales of one unit each, back to back, then waits for their
 * acknowledgement: when the store's answer carries `guardado` (a promise of
 * the records being stored), a sale counts only once it resolved true;
 * without it, a sale counts as soon as `hacer` returned.
 * Answers one entry per sale: {numero, confirmada, conGuardado} or {error}.
 */
export async function vender({ n, codigos }) {
  const q = window.__quimbo;
  const hechas = [];
  for (let i = 0; i < n; i++) {
    const producto = q.ver('porCodigo', { codigo: codigos[i % codigos.length] });
    if (!producto) {
      hechas.push({ error: 'producto ' + codigos[i % codigos.length] + ' no encontrado' });
      continue;
    }
    const a = q.hacer('añadir', { caja: 'mostrador', productoId: producto.id, cantidad: 1 });
    if (!a.ok) {
      hechas.push({ error: 'añadir: ' + a.error });
      continue;
    }
    const r = q.hacer('cobrar', {
      caja: 'mostrador',
      pago: 'efectivo',
      entregado: 50,
      clienteId: null,
      conFactura: false,
    });
    if (!r.ok) {
      hechas.push({ error: 'cobrar: ' + r.error });
      continue;
    }
    hechas.push({ numero: r.valor.venta.numero, guardado: r.guardado });
  }
  const respuesta = [];
  for (const h of hechas) {
    if (h.error) {
      respuesta.push({ error: h.error });
      continue;
    }
    const conGuardado = !!h.guardado && typeof h.guardado.then === 'function';
    const confirmada = conGuardado ? (await h.guardado.catch(() => false)) === true : true;
    respuesta.push({ numero: h.numero, confirmada, conGuardado });
  }
  return respuesta;
}

/**
 * What the database "quimbo" holds that the harness checks, read straight
 * from IndexedDB on a connection of its own (in the newest "quimbo-…"
 * storage bucket, where a damaged database made the till start a new one):
 * the `numero` of every sale and goods receipt, every product's stock by
 * code, the id of every cash closing, the invoicing records and the
 * messages to the agency; null when there are no such stores.
 */
export async function leerBase() {
  const cubos = navigator.storageBuckets;
  const nuestros = cubos ? (await cubos.keys()).filter((n) => n.startsWith('quimbo-')).sort() : [];
  const fabrica = nuestros.length ? (await cubos.open(nuestros.at(-1))).indexedDB : indexedDB;
  const bd = await new Promise((hecho, fallo) => {
    const p = fabrica.open('quimbo');
    p.onsuccess = () => hecho(p.result);
    p.onerror = () => fallo(p.error);
    p.onblocked = () => fallo(new Error('bloqueada'));
  });
  try {
    if (!bd.objectStoreNames.contains('ventas')) return null;
    const todos = (almacen) =>
      new Promise((hecho, fallo) => {
        const p = bd.transaction(almacen, 'readonly').objectStore(almacen).getAll();
        p.onsuccess = () => hecho(p.result);
        p.onerror = () => fallo(p.error);
      });
    const stock = {};
    for (const p of await todos('productos')) stock[p.codigo] = p.stock;
    return {
      ventas: (await todos('ventas')).map((v) => v.numero),
      compras: (await todos('compras')).map((c) => c.numero),
      stock,
      arqueos: (await todos('arqueos')).map((a) => a.id),
      registros: bd.objectStoreNames.contains('registrosFacturacion')
        ? (await todos('registrosFacturacion')).map((r) => ({
            orden: r.orden,
            tipo: r.alta.tipoFactura,
            numero: r.alta.idFactura.numSerieFactura,
            huella: r.alta.huella,
            cadena: r.alta.cadenaHuella,
            anterior: r.alta.registroAnterior?.huella ?? null,
          }))
        : [],
      remisiones: bd.objectStoreNames.contains('remisiones')
        ? (await todos('remisiones')).map((m) => ({ id: m.id, estado: m.estado, lineas: m.lineas.map((l) => l.estado) }))
        : [],
    };
  } finally {
    bd.close();
  }
}

/**
 * Gives the shop the products the goods receipts use, once: `n` products
 * with codes 7770000000000 + i, unless they are there already.
 */
export async function prepararProductos({ n }) {
  const q = window.__quimbo;
  const hechos = [];
  for (let i = 1; i <= n; i++) {
    const codigo = String(7770000000000 + i);
    if (q.ver('porCodigo', { codigo })) continue;
    const r = q.hacer('guardarProducto', {
      producto: { id: '', codigo, nombre: `Caja ${i}`, categoria: 'Almacén', precio: 2, iva: 21, coste: 1, stock: 0, stockMin: 0, unidad: 'ud' },
    });
    if (!r.ok) return { error: r.error };
    hechos.push(r.guardado);
  }
  return { hechos: (await Promise.all(hechos)).filter(Boolean).length };
}

/**
 * Registers one goods receipt of `n` lines over the products of
 * prepararProductos (from `desde` on, one box each), as the screen does,
 * and takes it as acknowledged when the notice "Entrada … registrada" shows
 * (what the shopkeeper goes by). Answers {numero, confirmada} or {error}.
 */
export async function recibir({ n, desde, total }) {
  const q = window.__quimbo;
  // Every change of the store is looked at: the notice may come and go
  // before a poll would see it.
  const esperarAviso = (texto, ms) =>
    new Promise((hecho) => {
      let fin = null;
      const plazo = setTimeout(() => {
        fin?.();
        hecho(false);
      }, ms);
      fin = q.revision.subscribe(() => {
        if (!(q.estado().aviso ?? '').includes(texto)) return;
        clearTimeout(plazo);
        fin?.();
        hecho(true);
      });
    });
  let lineas = [];
  for (let k = 0; k < n; k++) {
    const codigo = String(7770000000000 + 1 + ((desde + k) % total));
    const p = q.ver('porCodigo', { codigo });
    if (!p) return { error: 'producto ' + codigo + ' no encontrado' };
    lineas = q.ver('sumarRecepcion', { lineas, productoId: p.id });
  }
  const proveedor = q.ver('vistaRecepcion', { lineas: [], pvps: {} }).proveedores[0];
  const r = q.hacer('recibirGenero', { proveedorId: proveedor.id, albaran: 'CORTE', lineas, pvps: {} });
  if (!r.ok) return { error: 'recibirGenero: ' + r.error };
  const numero = r.valor.numero;
  const confirmada = await esperarAviso(`Entrada ${numero} registrada`, 10_000);
  return { numero, confirmada };
}

/**
 * Sets the stock of the product `codigo` to `cantidad` as the count does,
 * acknowledged when the notice "… existencias ajustadas …" shows.
 * Answers {codigo, cantidad, confirmada} or {error}.
 */
export async function contar({ codigo, cantidad }) {
  const q = window.__quimbo;
  // Every change of the store is looked at: the notice may come and go
  // before a poll would see it.
  const esperarAviso = (texto, ms) =>
    new Promise((hecho) => {
      let fin = null;
      const plazo = setTimeout(() => {
        fin?.();
        hecho(false);
      }, ms);
      fin = q.revision.subscribe(() => {
        if (!(q.estado().aviso ?? '').includes(texto)) return;
        clearTimeout(plazo);
        fin?.();
        hecho(true);
      });
    });
  const p = q.ver('porCodigo', { codigo });
  if (!p) return { error: 'producto ' + codigo + ' no encontrado' };
  const r = q.hacer('ajustarStock', { productoId: p.id, cantidad });
  if (!r.ok) return { error: 'ajustarStock: ' + r.error };
  const confirmada = await esperarAviso(`${p.nombre}: existencias ajustadas`, 10_000);
  return { codigo, cantidad, confirmada };
}

/**
 * Closes the till with `contado` counted, as the closing screen does;
 * acknowledged when its records are stored (`guardado`), which is when that
 * screen says "Caja cerrada…". Answers {id, confirmada} or {error}.
 */
export async function cerrar({ contado }) {
  const q = window.__quimbo;
  const esperado = q.ver('vistaCaja', {}).esperado;
  const r = q.hacer('cerrarCaja', { contado, esperado });
  if (!r.ok) return { error: 'cerrarCaja: ' + r.error };
  const id = q.ver('vistaCaja', {}).cierres[0]?.id;
  return { id, confirmada: (await r.guardado.catch(() => false)) === true };
}

/** A step that never ends (a timer keeps it reachable, so WebKit keeps waiting). */
export async function sinFin() {
  await new Promise((r) => setTimeout(r, 2 ** 31 - 1));
}

/** The body of a js= step of quimbo-prueba that runs `funcion(argumento)`. */
export function paso(funcion, argumento = {}) {
  return `js=return await (${funcion.toString()})(${JSON.stringify(argumento)});`;
}
