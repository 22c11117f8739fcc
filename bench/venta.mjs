// Selling at the counter, in the tests' build (build/pruebas) in Chromium on
// an on-disk profile: first in the sample shop, then in a shop of 20,000
// products and 200,000 past sales. From each action to the frame that
// shows its result: a scanned code (Enter) to its line, a tap on a tile,
// one keystroke in the product search, the catalog screen's first draw, and
// "Cobrar e imprimir" to the print dialog (the sale's invoicing record and
// its hash are made on the way), and a return (the sale found by its
// number, one unit back). Each figure beside its limit as a ratio. Prints
// figures; never fails on time.
//
//   make bench-venta      (or: node bench/venta.mjs, after make dist-pruebas)
//   QUIMBO_PRODUCTOS=… QUIMBO_VENTAS=… to change the sizes.
import { conPagina, fila, filas, ponerCronometro } from './medida.mjs';
import { llenar } from './llenar.mjs';

const PRODUCTOS = Number(process.env.QUIMBO_PRODUCTOS ?? 20_000);
const VENTAS = Number(process.env.QUIMBO_VENTAS ?? 200_000);

/** Runs every measure in the page, on the shop it holds now. */
async function medirVenta(pagina, codigos, busqueda) {
  return pagina.evaluate(
    async ([codigos, busqueda]) => {
      const { pintado, medir } = window.__cronometro;
      const conTrabajo = async (lista, accion) => lista.push(await medir(accion));
      const seccion = (nombre) =>
        [...document.querySelectorAll('.lateral__secciones button')].find(
          (b) => b.querySelector('.lateral__etiqueta').textContent === nombre,
        );
      const escribir = (campo, texto) => {
        campo.value = texto;
        campo.dispatchEvent(new Event('input', { bubbles: true }));
      };
      const lineas = () => document.querySelectorAll('.venta__linea').length;
      const botonCon = (texto) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === texto);
      const comprobar = (bien, que) => {
        if (!bien) throw new Error(`no se ve ${que}`);
      };

      // Enough of each for a steady 95th percentile; the first ten warm up.
      const VUELTAS = 110;
      seccion('Vender').click();
      await pintado();
      const r = { escanear: [], tesela: [], tecla: [], catalogo: [], vender: [], cobrar: [], nucleo: [], devolucion: [] };

      // The scanner types the code, then Enter: the time runs from the Enter.
      const lector = document.querySelector('.entrada-codigo__texto');
      const escanear = async (codigo, lista = []) => {
        escribir(lector, codigo);
        await pintado();
        await conTrabajo(lista, () => lector.form.requestSubmit());
      };
      for (let i = 0; i < VUELTAS; i++) {
        const antes = lineas();
        await escanear(codigos[i % codigos.length], r.escanear);
        comprobar(lineas() >= antes && lineas() > 0, 'la línea escaneada');
      }
      // More than one line: "Vaciar" asks first.
      document.querySelector('.venta__vaciar').click();
      await pintado();
      botonCon('Vaciar el ticket').click();
      await pintado();
      comprobar(lineas() === 0, 'el ticket vacío');

      for (let i = 0; i < VUELTAS; i++) {
        const teselas = document.querySelectorAll('.venta__tesela');
        comprobar(teselas.length >= 8, 'la rejilla');
        await conTrabajo(r.tesela, () => teselas[i % 8].click());
        comprobar(lineas() > 0, 'la línea de la tesela');
      }

      const campo = document.querySelector('.venta__busqueda input');
      for (let n = 1; n <= busqueda.length; n++) {
        await conTrabajo(r.tecla, () => escribir(campo, busqueda.slice(0, n)));
      }
      comprobar(document.querySelectorAll('.venta__tesela').length > 0, 'la búsqueda');
      await medir(() => escribir(campo, ''));

      // Thirty-one sales, each from a fresh cart: the checkout open, then the
      // time from "Cobrar e imprimir" to the print dialog. The first warms
      // up; thirty give a 95th percentile that is not just the slowest.
      for (let i = 0; i < 31; i++) {
        await escanear(codigos[i % codigos.length]);
        comprobar(lineas() > 0, `la línea antes de la venta ${i}`);
        document.querySelector('.venta__pie .boton--primario').click();
        await pintado();
        comprobar(botonCon('Cobrar e imprimir'), `el cobro de la venta ${i}`);
        await conTrabajo(r.cobrar, () => botonCon('Cobrar e imprimir').click());
        comprobar(botonCon('Nueva venta'), 'el diálogo de impresión');
        botonCon('Nueva venta').click();
        await pintado();
      }

      // The core's share of it: the sale with its invoicing record and hash,
      // as the store runs it (a WebAssembly call), without the screens.
      const tienda = window.__quimbo;
      const producto = tienda.ver('porCodigo', { codigo: codigos[0] });
      for (let i = 0; i < 51; i++) {
        tienda.hacer('añadir', { caja: 'mostrador', productoId: producto.id, cantidad: 1 });
        const t0 = performance.now();
        const hecho = tienda.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 50, clienteId: null, conFactura: false });
        r.nucleo.push(performance.now() - t0);
        comprobar(hecho.ok && (await hecho.guardado), 'la venta guardada');
      }

      // A return as the counter makes it: the sale found by its number as
      // typed, then one unit of it back (its credit note and R5 record).
      for (let i = 0; i < 31; i++) {
        tienda.hacer('añadir', { caja: 'mostrador', productoId: producto.id, cantidad: 1 });
        const venta = tienda.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 50, clienteId: null, conFactura: false });
        comprobar(venta.ok && (await venta.guardado), 'la venta que se devuelve');
        const t0 = performance.now();
        const { ventaId } = tienda.ver('buscarVenta', { texto: venta.valor.venta.numero });
        const hecho = tienda.hacer('devolver', { ventaId, lineas: [{ linea: 0, cantidad: 1 }], pago: 'efectivo', caja: 'mostrador' });
        r.devolucion.push(performance.now() - t0);
        comprobar(hecho.ok && (await hecho.guardado), 'la devolución guardada');
      }

      for (let i = 0; i < 11; i++) {
        await conTrabajo(r.catalogo, () => seccion('Productos').click());
        comprobar(document.querySelector('h1')?.textContent === 'Productos', 'el catálogo');
        await conTrabajo(r.vender, () => seccion('Vender').click());
      }
      r.dibujadas = document.querySelectorAll('.venta__tesela').length;
      return r;
    },
    [codigos, busqueda],
  );
}

function informe(titulo, r) {
  console.log(titulo);
  const medidas = [
    ['escanear', 'código escaneado (Enter) hasta su línea', 16],
    ['tesela', 'toque en una tesela hasta su línea', 16],
    ['tecla', 'una tecla en la búsqueda hasta la rejilla', 50],
    ['catalogo', 'abrir «Productos»', 100],
    ['vender', 'volver a «Vender»', 100],
    // The sale, its invoicing record (hash included) and the print dialog with the ticket's QR.
    ['cobrar', '«Cobrar e imprimir» hasta el diálogo, con el registro', 16],
    ['nucleo', '`cobrar` en el núcleo, con el registro y su huella', 16],
    // Finding the sale by its number and returning a line, in the core.
    ['devolucion', 'devolución: el ticket por su número y `devolver`', 16],
  ];
  for (const [clave, que, limite] of medidas) {
    // The first of each series warm up; the search has no warm-up to drop.
    const desde = { escanear: 10, tesela: 10, tecla: 0 }[clave] ?? 1;
    if (clave === 'nucleo' || clave === 'devolucion') fila(que, r[clave].slice(desde), limite);
    else filas(que, r[clave], limite, desde);
  }
  console.log(`  teselas dibujadas: ${r.dibujadas}`);
}

await conPagina(41799, async (pagina) => {
  await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor();
  await pagina.waitForTimeout(5_000);
  await ponerCronometro(pagina);
  const ejemplo = ['8410000010015', '8410000010039', '8410000010060', '8410000010145', '8410000010107'];
  informe('Venta en la tienda de ejemplo (perfil en disco):', await medirVenta(pagina, ejemplo, 'leche'));

  await llenar(pagina, PRODUCTOS, VENTAS, { registros: true });
  await pagina.reload();
  await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor({ timeout: 600_000 });
  // Let the start-up's background work (the safety copy) end first.
  await pagina.waitForTimeout(5_000);
  await ponerCronometro(pagina);
  const grandes = [0.0001, 0.05, 0.2, 0.5, 0.75, 1].map((f) => String(8400000000000 + Math.ceil(f * PRODUCTOS)));
  informe(
    `Venta con ${PRODUCTOS} productos, ${VENTAS} ventas y sus registros (perfil en disco):`,
    await medirVenta(pagina, grandes, 'artículo de prueba 1999'),
  );
});
