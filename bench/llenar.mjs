// A big shop for the benchmarks, written straight into the page's IndexedDB.

// Fills the database in the page itself, in batches, as if the shop had
// sold for years: products p1…pN with 13-digit codes, sales of 1 to 4 lines
// spread over the last two years. With `clientes`, customers c1…cN; with
// `facturas`, the newest F sales are invoiced to them, one invoice each.
// With `registros`, every sale gets its invoicing record, shaped and sized
// as the till's own: one real sale is made first and its record is the
// model (the copies' hashes are of the right length, not a real chain).
export async function llenar(pagina, productos, ventas, { clientes = 0, facturas = 0, registros = false } = {}) {
  await pagina.evaluate(llenarEnLaPagina, [productos, ventas, clientes, facturas, registros]);
}

/** The same, as a function that runs in the page (its text goes there whole). */
export async function llenarEnLaPagina([nProductos, nVentas, nClientes, nFacturas, conRegistros]) {
  let modelo = null;
  if (conRegistros) {
    const q = window.__quimbo;
    const producto = q.ver('porCodigo', { codigo: '8410000010015' });
    if (!producto || !q.hacer('añadir', { caja: 'mostrador', productoId: producto.id, cantidad: 1 }).ok) {
      throw new Error('sin la tienda de ejemplo no hay venta de modelo');
    }
    const r = q.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 50, clienteId: null, conFactura: false });
    if (!r.ok || !(await r.guardado)) throw new Error('la venta de modelo no se guardó');
  }
  const bd = await new Promise((hecho, fallo) => {
    const p = indexedDB.open('quimbo');
    p.onsuccess = () => hecho(p.result);
    p.onerror = () => fallo(p.error);
  });
  const escribir = (almacen, registros) =>
    new Promise((hecho, fallo) => {
      const t = bd.transaction(almacen, 'readwrite');
      const destino = t.objectStore(almacen);
      for (const r of registros) destino.put(r);
      t.oncomplete = hecho;
      t.onerror = () => fallo(t.error);
    });
  const catalogo = [];
  for (let i = 1; i <= nProductos; i++) {
    catalogo.push({
      id: `p${i}`,
      codigo: String(8400000000000 + i),
      nombre: `Artículo de prueba ${i}`,
      categoria: `Familia ${i % 40}`,
      precio: 1 + (i % 500) / 10,
      iva: [4, 10, 21][i % 3],
      coste: 0.5 + (i % 500) / 20,
      stock: i % 50,
      stockMin: 6,
      unidad: i % 17 === 0 ? 'kg' : 'ud',
    });
  }
  for (let i = 0; i < catalogo.length; i += 5000) await escribir('productos', catalogo.slice(i, i + 5000));
  if (conRegistros) {
    modelo = await new Promise((hecho, fallo) => {
      const p = bd.transaction('registrosFacturacion', 'readonly').objectStore('registrosFacturacion').getAll();
      p.onsuccess = () => hecho(p.result.at(-1));
      p.onerror = () => fallo(p.error);
    });
  }
  let anotados = [];
  const huella = (k) => String(k).padStart(64, 'A');
  // The record of sale k, over the model: its own number, date, amounts and place.
  const registroDe = (venta, k) => {
    const a = structuredClone(modelo.alta);
    const fecha = new Date(venta.fecha);
    const dia = `${String(fecha.getDate()).padStart(2, '0')}-${String(fecha.getMonth() + 1).padStart(2, '0')}-${fecha.getFullYear()}`;
    a.idFactura.numSerieFactura = venta.numero;
    a.idFactura.fechaExpedicionFactura = dia;
    const total = venta.lineas.reduce((s, l) => s + l.cantidad * l.precio, 0);
    a.importeTotal = Math.round(total * 100) / 100;
    a.registroAnterior = { ...a.idFactura, numSerieFactura: `T/${fecha.getFullYear()}/${String(k - 1).padStart(6, '0')}`, huella: huella(k - 1) };
    a.huella = huella(k);
    a.fechaHoraHusoGenRegistro = fecha.toISOString().slice(0, 19) + '+01:00';
    a.cadenaHuella = a.cadenaHuella.replace(/NumSerieFactura=[^&]*/, `NumSerieFactura=${venta.numero}`);
    return { id: `rf${k}`, orden: modelo.orden + k, ventaId: venta.id, alta: a };
  };
  const fichas = [];
  for (let i = 1; i <= nClientes; i++) {
    fichas.push({
      id: `c${i}`,
      nombre: `Cliente de prueba ${i}`,
      nif: `B${String(i).padStart(8, '0')}`,
      direccion: `C/ Mayor ${i}`,
      cp: '06800',
      poblacion: 'Mérida',
      telefono: `6${String(i).padStart(8, '0')}`,
      email: `cliente${i}@correo.es`,
    });
  }
  if (fichas.length) await escribir('clientes', fichas);
  const ahora = Date.now();
  let emitidas = [];
  const dosAnos = 2 * 365 * 86_400_000;
  let lote = [];
  for (let k = 1; k <= nVentas; k++) {
    const lineas = [];
    for (let l = 0; l < 1 + (k % 4); l++) {
      const p = catalogo[(k * 7919 + l * 104729) % catalogo.length];
      lineas.push({
        productoId: p.id,
        codigo: p.codigo,
        nombre: p.nombre,
        cantidad: 1 + (l % 3),
        precio: p.precio,
        iva: p.iva,
        unidad: p.unidad,
      });
    }
    const fecha = new Date(ahora - dosAnos + Math.floor((dosAnos * k) / (nVentas + 1)));
    const f = nVentas - k + 1;  // the newest sales get the invoices
    const conFactura = nClientes > 0 && f <= nFacturas;
    if (conFactura) {
      emitidas.push({
        id: `f${f}`,
        numero: `A/${fecha.getFullYear()}/${String(nFacturas - f + 1).padStart(6, '0')}`,
        fecha: fecha.toISOString(),
        clienteId: `c${1 + (k % nClientes)}`,
        ventaId: `v${k}`,
        lineas,
      });
      if (emitidas.length === 10_000) {
        await escribir('facturas', emitidas);
        emitidas = [];
      }
    }
    lote.push({
      id: `v${k}`,
      numero: `T/${fecha.getFullYear()}/${String(k).padStart(6, '0')}`,
      fecha: fecha.toISOString(),
      lineas,
      pago: k % 2 ? 'efectivo' : 'tarjeta',
      entregado: 50,
      cambio: 0,
      clienteId: conFactura ? `c${1 + (k % nClientes)}` : null,
      facturaId: conFactura ? `f${f}` : null,
      origen: 'mostrador',
    });
    if (modelo) anotados.push(registroDe(lote.at(-1), k));
    if (lote.length === 10_000) {
      await escribir('ventas', lote);
      lote = [];
    }
    if (anotados.length === 10_000) {
      await escribir('registrosFacturacion', anotados);
      anotados = [];
    }
  }
  if (lote.length) await escribir('ventas', lote);
  if (anotados.length) await escribir('registrosFacturacion', anotados);
  if (emitidas.length) await escribir('facturas', emitidas);
  bd.close();
}
