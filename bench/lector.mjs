// What the scanner's recogniser (screens/selling/lector.ts) costs per key on
// the counter sale screen, in the tests' build (build/pruebas) in Chromium
// on an on-disk profile, beside one 16 ms frame: a key typed into the code
// entry (let pass), a scan's key held over a product tile, and a person's
// key held and given back to the search field. Then a whole scan typed with
// the focus on a tile, from its first key to the frame that shows its line.
// Prints figures; never fails on time.
//
//   make bench-lector      (or: node bench/lector.mjs, after make dist-pruebas)
//
// The keys are dispatched from the page itself, 1000 at a time, so the
// figures are the listeners' own work, without the browser's input path.
import { conPagina, filas, ponerCronometro } from './medida.mjs';

const FOTOGRAMA_MS = 16;

/** Runs the measures in the page, on the sale screen of the sample shop. */
async function medir(pagina) {
  return pagina.evaluate(async () => {
    const { pintado, medir } = window.__cronometro;
    const MUESTRAS = 30;
    const POR_MUESTRA = 1000;
    const tecla = (donde, key) => donde.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    const lector = document.querySelector('.entrada-codigo__texto');
    const tesela = document.querySelector('.venta__tesela');
    const busqueda = document.querySelector('.venta__busqueda input');
    const lineas = () => document.querySelectorAll('.venta__linea').length;
    // Per key (per group of `teclas`), in ms: each sample times POR_MUESTRA
    // of them and ends with `cierre`, untimed.
    const porTecla = async (donde, teclas, cierre) => {
      const v = [];
      for (let m = 0; m < MUESTRAS; m++) {
        donde.focus();
        const t0 = performance.now();
        for (let i = 0; i < POR_MUESTRA; i++) for (const k of teclas) tecla(donde, k);
        v.push((performance.now() - t0) / POR_MUESTRA);
        cierre();
        await pintado();
      }
      return v;
    };
    const r = {};
    r.lector = await porTecla(lector, ['8'], () => {});
    // Escape ends the burst; the keys then go back to the tile, untimed.
    r.tesela = await porTecla(tesela, ['8'], () => tecla(tesela, 'Escape'));
    // A letter and an arrow: the letter held, then given back as typed text
    // when the arrow ends the burst; timed as one.
    r.persona = await porTecla(busqueda, ['a', 'ArrowLeft'], () => {
      busqueda.value = '';
      busqueda.dispatchEvent(new Event('input', { bubbles: true }));
    });
    busqueda.value = '';
    busqueda.dispatchEvent(new Event('input', { bubbles: true }));
    await pintado();

    // A whole scan with the focus on a tile: its 13 keys and the Enter.
    r.escaneo = [];
    const codigos = ['8410000010015', '8410000010039', '8410000010060', '8410000010145', '8410000010107'];
    for (let i = 0; i < 40; i++) {
      tesela.focus();
      const codigo = codigos[i % codigos.length];
      const antes = lineas();
      r.escaneo.push(
        await medir(() => {
          for (const c of codigo) tecla(tesela, c);
          tecla(tesela, 'Enter');
        }),
      );
      if (lineas() < Math.max(antes, 1)) throw new Error('no se ve la línea escaneada');
    }
    return r;
  });
}

function porTeclaFila(que, v) {
  const orden = [...v].sort((a, b) => a - b);
  const p50 = orden[Math.floor(orden.length / 2)];
  const p95 = orden[Math.min(orden.length - 1, Math.ceil(orden.length * 0.95) - 1)];
  const us = (ms) => `${(ms * 1000).toFixed(2).padStart(7)} µs`;
  console.log(
    `  ${que.padEnd(62)} mediana ${us(p50)}   p95 ${us(p95)}   fotograma ${FOTOGRAMA_MS} ms   × ${(p95 / FOTOGRAMA_MS).toFixed(5)}`,
  );
}

await conPagina(41796, async (pagina) => {
  await pagina.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await pagina.getByRole('button', { name: /Caja de hoy/ }).waitFor();
  // Let the start-up's background work (the safety copy) end first.
  await pagina.waitForTimeout(5_000);
  await ponerCronometro(pagina);
  const r = await medir(pagina);
  console.log('El lector de códigos en la venta (perfil en disco), por tecla:');
  porTeclaFila('tecla en el lector: pasa de largo', r.lector);
  porTeclaFila('tecla de un escaneo sobre una tesela: retenida', r.tesela);
  porTeclaFila('tecla de una persona en la búsqueda: retenida y devuelta', r.persona);
  console.log('Un escaneo entero con el foco en una tesela (13 teclas e Intro):');
  filas('hasta su línea', r.escaneo, FOTOGRAMA_MS, 5);
});
