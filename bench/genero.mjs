// Goods in and the stock count, in the tests' build (build/pruebas) in
// Chromium on an on-disk profile, in a shop of 20,000 products: a scanned
// code (Enter) to its receipt line drawn, registering a receipt of 200
// lines to its frame and to the notice that says it is on the disk, and on
// the phone's "Recuento" a scanned code to its row highlighted. Each figure
// beside its limit as a ratio. Prints figures; never fails on time.
//
//   make bench-genero      (or: node bench/genero.mjs, after make dist-pruebas)
//   QUIMBO_PRODUCTOS=… to change the size.
import { conPagina, fila, filas, ponerCronometro } from './medida.mjs';
import { llenar } from './llenar.mjs';

const PRODUCTOS = Number(process.env.QUIMBO_PRODUCTOS ?? 20_000);

async function medirEntrada(pagina, productos) {
  return pagina.evaluate(async (productos) => {
    const { pintado, medir } = window.__cronometro;
    const seccion = (nombre) =>
      [...document.querySelectorAll('.lateral__secciones button')].find(
        (b) => b.querySelector('.lateral__etiqueta').textContent === nombre,
      );
    const comprobar = (bien, que) => {
      if (!bien) throw new Error(`no se ve ${que}`);
    };
    // The receipt draws only the lines in view: its row count tells them all.
    const lineas = () => Number(document.querySelector('.entrada__tabla')?.getAttribute('aria-rowcount') ?? 1) - 1;
    const codigo = (i) => String(8400000000000 + 1 + ((i * 97) % productos));
    seccion('Entrada de género').click();
    await pintado();
    const lector = document.querySelector('.entrada-codigo__texto');
    // The scanner types the code, then Enter: the time runs from the Enter.
    const escanear = async (c) => {
      lector.value = c;
      lector.dispatchEvent(new Event('input', { bubbles: true }));
      await pintado();
      return medir(() => lector.form.requestSubmit());
    };
    const registrar = () => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Registrar entrada');
    const aviso = () => document.querySelector('.aviso')?.textContent ?? '';

    // The notice says "registrada" once the receipt is on the disk: waited
    // for, and timed from the press.
    const avisoDe = async (desde, antes) => {
      const hasta = performance.now() + 10_000;
      while (aviso() === antes || !aviso().includes('registrada: 200 referencias')) {
        if (performance.now() > hasta) throw new Error('no se ve el aviso');
        await new Promise((r) => setTimeout(r, 1));
      }
      return performance.now() - desde;
    };

    const r = { escanear: [], registrar: [], aviso: [] };
    // 110 codes over 40 products: the receipt grows to 40 lines, then adds up.
    for (let i = 0; i < 110; i++) {
      r.escanear.push(await escanear(codigo(i % 40)));
      comprobar(lineas() === Math.min(i + 1, 40), 'la línea escaneada');
    }
    registrar().click();
    await pintado();

    for (let vez = 0; vez < 10; vez++) {
      for (let i = 0; i < 200; i++) await escanear(codigo(1000 * vez + i));
      comprobar(lineas() === 200, 'las 200 líneas');
      const antes = aviso();
      const desde = performance.now();
      r.registrar.push(await medir(() => registrar().click()));
      comprobar(lineas() === 0, 'el albarán vacío');
      r.aviso.push(await avisoDe(desde, antes));
    }
    return r;
  }, productos);
}

async function medirRecuento(pagina, productos) {
  return pagina.evaluate(async (productos) => {
    const { pintado, medir } = window.__cronometro;
    [...document.querySelectorAll('.movil__pestana')].find((b) => b.textContent.includes('Recuento')).click();
    await pintado();
    const lector = document.querySelector('.entrada-codigo__texto');
    const r = [];
    for (let i = 0; i < 110; i++) {
      const codigo = String(8400000000000 + 1 + ((i * 389) % productos));
      lector.value = codigo;
      lector.dispatchEvent(new Event('input', { bubbles: true }));
      await pintado();
      r.push(await medir(() => lector.form.requestSubmit()));
      const fila = document.querySelector('.recuento__fila[aria-current="true"]');
      if (!fila?.textContent.includes(codigo)) throw new Error(`no se ve resaltado ${codigo}`);
    }
    return r;
  }, productos);
}

await conPagina(41800, async (pagina) => {
  await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor();
  await llenar(pagina, PRODUCTOS, 20_000);
  await pagina.reload();
  await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor({ timeout: 600_000 });
  // Let the start-up's background work (the safety copy) end first.
  await pagina.waitForTimeout(5_000);
  await ponerCronometro(pagina);
  const r = await medirEntrada(pagina, PRODUCTOS);
  console.log(`Entrada de género con ${PRODUCTOS} productos (perfil en disco):`);
  filas('código escaneado (Enter) hasta su línea', r.escanear, 16, 10);
  filas('registrar un albarán de 200 líneas', r.registrar, 50, 1);
  fila('registrar un albarán de 200 líneas hasta el aviso (en el disco)', r.aviso.slice(1), 50);

  // The count is the phone's: the phone layout at 390 px.
  await pagina.setViewportSize({ width: 390, height: 844 });
  await pagina.getByRole('navigation', { name: 'Secciones del móvil' }).waitFor();
  const recuento = await medirRecuento(pagina, PRODUCTOS);
  console.log(`Recuento con ${PRODUCTOS} productos, a 390 px (perfil en disco):`);
  filas('código escaneado (Enter) hasta su fila resaltada', recuento, 16, 10);
});
