// The day's till on the real build: today's figures and sales from both
// tills with their badges and reprint, what sold most and what to restock;
// closing the till balanced and not, once per press, and the closings still
// there after a reload; text that is no amount closes nothing; the phone's
// compact form.
import type { Page } from '@playwright/test';
import { entrarEnElEjemplo, expect, hacer, test, ver } from './ayuda';
import { revisarAccesibilidad } from './axe';

test.use({ bypassCSP: true });

// An afternoon after the sample sales of the morning (09:42 to 12:27):
// cash 20,25 € and card 20,73 €.
test.beforeEach(async ({ page }) => {
  await page.clock.install({ time: new Date('2025-06-13T18:00:00+02:00') });
});

const PAN = '8410000010039';
const LECHE = '8410000010015';
const VINO = '8410000010145';
const HUEVOS = '8410000010022';

/** Sells on a till through the real store, as the checkout would. */
async function venderEn(page: Page, caja: 'mostrador' | 'movil', lineas: [string, number][], cobro: object) {
  await page.evaluate(
    ([caja, lineas, cobro]) => {
      type R = { ok: boolean; error?: string };
      const q = (window as unknown as { __quimbo: { ver(n: string, a: object): { id: string }; hacer(n: string, a: object): R } })
        .__quimbo;
      for (const [codigo, cantidad] of lineas) {
        q.hacer('añadir', { caja, productoId: q.ver('porCodigo', { codigo }).id, cantidad });
      }
      const r = q.hacer('cobrar', { caja, pago: 'efectivo', entregado: 5, ...cobro });
      if (!r.ok) throw new Error(r.error);
    },
    [caja, lineas, cobro] as const,
  );
}

async function abrirCaja(page: Page) {
  await page.getByRole('navigation', { name: 'Secciones' }).getByRole('button', { name: 'Caja del día' }).click();
  await expect(page.getByRole('heading', { name: 'Caja de hoy' })).toBeVisible();
}

const cifra = (page: Page, nombre: string) => page.getByRole('group', { name: nombre, exact: true });
const filas = (page: Page, lista: string) => page.getByRole('list', { name: lista }).getByRole('listitem');
const contado = (page: Page) => page.getByRole('textbox', { name: 'Contado a mano' });
const cerrar = (page: Page) => page.getByRole('button', { name: 'Cerrar caja' });
const descuadre = (page: Page) => page.getByRole('group', { name: 'Descuadre' });
const aviso = (page: Page) => page.getByRole('status').filter({ hasText: /\S/ });

test('las cifras del día, sus ventas con insignias y la reimpresión de un ticket', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await venderEn(page, 'mostrador', [[PAN, 2]], { clienteId: 'c1', conFactura: true });
  await venderEn(page, 'movil', [[LECHE, 1], [VINO, 2]], { pago: 'tarjeta' });
  await abrirCaja(page);

  await expect(cifra(page, 'Vendido hoy')).toContainText('57,03 €');
  await expect(cifra(page, 'Vendido hoy')).toContainText('7 tickets · medio 8,15 €');
  await expect(cifra(page, 'Efectivo')).toContainText('22,15 €');
  await expect(cifra(page, 'Tarjeta')).toContainText('34,88 €');
  await expect(cifra(page, 'Facturas')).toContainText('1emitidas con NIF');
  await expect(page.getByText('Debería haber en el cajón')).toBeVisible();
  await expect(page.getByRole('region', { name: 'Arqueo y cierre' })).toContainText('22,15 €');

  const ventas = filas(page, 'Ventas de hoy');
  await expect(page.getByRole('region', { name: 'Ventas de hoy · 7' })).toBeVisible();
  await expect(ventas).toHaveCount(7);
  await expect(ventas.nth(0)).toContainText('T/2025/0007');
  await expect(ventas.nth(0)).toContainText('18:00 · 2 líneas · desde el móvil');
  await expect(ventas.nth(0)).toContainText('Tarjeta');
  await expect(ventas.nth(0)).not.toContainText('Factura');
  await expect(ventas.nth(0)).toContainText('14,15 €');
  await expect(ventas.nth(1)).toContainText('T/2025/0006');
  await expect(ventas.nth(1)).toContainText('18:00 · 1 líneas');
  await expect(ventas.nth(1)).not.toContainText('desde el móvil');
  await expect(ventas.nth(1)).toContainText('EfectivoFactura');
  await expect(ventas.nth(1)).toContainText('1,90 €');
  await expect(ventas.nth(6)).toContainText('T/2025/0001');
  await expect(ventas.nth(6)).toContainText('09:42 · 3 líneas');

  // By amount, units always "ud.": the wine of the phone first, the bread
  // of the sample and of the counter together.
  const ranking = filas(page, 'Lo que más ha salido hoy');
  await expect(ranking).toHaveCount(6);
  await expect(ranking.first()).toHaveText(/^Vino tinto crianza 75 cl\s*2 ud\.\s*13,00\s€$/);
  await expect(ranking.last()).toHaveText(/^Pan de barra\s*4 ud\.\s*3,80\s€$/);

  const reponer = page.getByRole('region', { name: 'Hay que reponer' });
  await expect(reponer).toContainText('Todo por encima del mínimo');
  await expect(reponer.locator('header')).toHaveText(/^Hay que reponer\s*0$/);
  const huevos = await ver<{ id: string }>(page, 'porCodigo', { codigo: HUEVOS });
  await hacer(page, 'ajustarStock', { productoId: huevos.id, cantidad: 2 });
  await expect(filas(page, 'Hay que reponer')).toHaveText([/^Docena de huevos M\s*2 \/ 6 ud$/]);
  await expect(reponer.locator('header')).toHaveText(/^Hay que reponer\s*1$/);

  // From 1024 px the count stands at the right of the day's sales.
  const izquierda = await page.getByRole('region', { name: /^Ventas de hoy/ }).boundingBox();
  const derecha = await page.getByRole('region', { name: 'Arqueo y cierre' }).boundingBox();
  expect(derecha!.x).toBeGreaterThan(izquierda!.x + izquierda!.width);
  expect(derecha!.y).toBe(izquierda!.y);
  await revisarAccesibilidad(page, 'caja');

  // The reprint of the invoiced sale offers its invoice too; the card sale
  // of the phone its ticket alone.
  await ventas.nth(1).getByRole('button', { name: 'Reimprimir' }).click();
  const dialogo = page.getByRole('dialog');
  await expect(dialogo).toContainText('Cambio: 3,10 €');
  await expect(dialogo).toContainText('Ticket T/2025/0006 · Factura A/2025/0001');
  await expect(dialogo.getByRole('button', { name: 'Factura A4' })).toBeVisible();
  await revisarAccesibilidad(page, 'caja-reimpresion');
  await dialogo.getByRole('button', { name: 'Nueva venta' }).click();
  await expect(dialogo).toBeHidden();
  await ventas.nth(0).getByRole('button', { name: 'Reimprimir' }).click();
  await expect(dialogo).toContainText('Cobrado con tarjeta');
  await expect(dialogo).toContainText('Ticket T/2025/0007');
  await expect(dialogo.getByRole('button', { name: 'Factura A4' })).toHaveCount(0);
  await dialogo.getByRole('button', { name: 'Cerrar', exact: true }).click();
  await expect(dialogo).toBeHidden();
  await expect(ventas).toHaveCount(7);
});

test('cerrar la caja cuadrada y descuadrada, una vez por pulsación; los cierres siguen tras recargar', async ({
  page,
}) => {
  await entrarEnElEjemplo(page);
  await abrirCaja(page);
  await expect(cerrar(page)).toBeDisabled();
  await expect(descuadre(page)).toHaveCount(0);

  // The box's colours: accent when it balances, a light red below 5 € either
  // way, the danger tint from 5 € on.
  const casos = [
    { texto: '20.25', descuadre: '0,00 €', fondo: 'rgba(245, 183, 0, 0.1)', letra: 'rgb(122, 90, 0)' },
    { texto: '18', descuadre: '-2,25 €', fondo: 'rgba(196, 52, 42, 0.1)', letra: 'rgb(143, 42, 34)' },
    { texto: '25,24', descuadre: '+4,99 €', fondo: 'rgba(196, 52, 42, 0.1)', letra: 'rgb(143, 42, 34)' },
    { texto: '25,25 €', descuadre: '+5,00 €', fondo: 'rgb(247, 231, 228)', letra: 'rgb(143, 42, 34)' },
    { texto: '15.25', descuadre: '-5,00 €', fondo: 'rgb(247, 231, 228)', letra: 'rgb(143, 42, 34)' },
  ];
  for (const c of casos) {
    await contado(page).fill(c.texto);
    await expect(descuadre(page), c.texto).toHaveText(`Descuadre${c.descuadre}`);
    await expect(descuadre(page), c.texto).toHaveCSS('background-color', c.fondo);
    await expect(descuadre(page), c.texto).toHaveCSS('color', c.letra);
    await expect(cerrar(page), c.texto).toBeEnabled();
  }

  // Text that is no number is no count: closing says why, and nothing is closed.
  for (const texto of ['abc', '-', '1e999']) {
    await contado(page).fill('');
    await contado(page).pressSequentially(texto);
    await expect(descuadre(page), texto).toHaveCount(0);
    await cerrar(page).click();
    await expect(page.getByRole('alert').filter({ hasText: 'Contado a mano' })).toHaveText(
      `Contado a mano: «${texto}» no es un número; escribe, por ejemplo, 1,5.`,
    );
  }
  await expect(page.getByRole('list', { name: 'Últimos cierres' })).toHaveCount(0);
  // A number the till cannot keep is a count all the same: closing says why
  // it is not taken, and nothing is closed.
  await contado(page).fill('2.000.000.000');
  await expect(descuadre(page)).toHaveCount(0);
  await cerrar(page).click();
  await expect(page.getByRole('alert').filter({ hasText: 'Contado a mano' })).toHaveText(
    'Contado a mano: ese número no cabe en la caja; como mucho 1.000.000.000.',
  );
  await expect(page.getByRole('list', { name: 'Últimos cierres' })).toHaveCount(0);

  await contado(page).fill('20.25');
  await cerrar(page).click();
  await expect(aviso(page)).toHaveText('Caja cerrada y cuadrada.');
  await expect(contado(page)).toHaveValue('');
  await expect(cerrar(page)).toBeDisabled();
  const cierres = filas(page, 'Últimos cierres');
  await expect(cierres).toHaveText([/^18:00\s*contado 20,25\s€ · cuadra$/]);

  // A double click records one closing; the second expects all of the day's cash again.
  await contado(page).fill('18');
  await cerrar(page).dblclick();
  await expect(aviso(page)).toHaveText('Caja cerrada con un descuadre de -2,25 €.');
  await expect(contado(page)).toHaveValue('');
  await expect(cierres).toHaveText([/contado 18,00\s€ · -2,25\s€$/, /contado 20,25\s€ · cuadra$/]);
  await revisarAccesibilidad(page, 'caja-cerrada');

  await page.reload();
  await expect(page.getByText('Ultramarinos La Esquina', { exact: true }).first()).toBeVisible();
  await abrirCaja(page);
  await expect(cierres).toHaveText([/^18:00\s*contado 18,00\s€ · -2,25\s€$/, /^18:00\s*contado 20,25\s€ · cuadra$/]);
  await expect(cifra(page, 'Efectivo')).toContainText('20,25 €');
});

test.describe('en el móvil', () => {
  test.use({ viewport: { width: 390, height: 844 } });

  test('la forma compacta: sin título, cifras de dos en dos y todo en una columna', async ({ page }) => {
    await entrarEnElEjemplo(page);
    await page.getByRole('navigation', { name: 'Secciones del móvil' }).getByRole('button', { name: 'Caja' }).click();
    await expect(cifra(page, 'Efectivo')).toContainText('20,25 €');
    await expect(page.getByRole('heading', { name: 'Caja de hoy' })).toHaveCount(0);

    const caja = async (nombre: string | RegExp, rol: 'group' | 'region' = 'group') =>
      (await page.getByRole(rol, { name: nombre, exact: typeof nombre === 'string' }).boundingBox())!;
    const vendido = await caja('Vendido hoy');
    const efectivo = await caja('Efectivo');
    const tarjeta = await caja('Tarjeta');
    expect(tarjeta.y).toBe(efectivo.y);
    expect(tarjeta.x).toBeGreaterThan(efectivo.x + efectivo.width);
    expect(vendido.width).toBeCloseTo(efectivo.width * 2 + 12, 0);
    const ventas = await caja(/^Ventas de hoy/, 'region');
    const ranking = await caja('Lo que más ha salido hoy', 'region');
    const arqueo = await caja('Arqueo y cierre', 'region');
    const reponer = await caja('Hay que reponer', 'region');
    for (const panel of [ranking, arqueo, reponer]) expect(panel.x).toBe(ventas.x);
    expect(ranking.y).toBeGreaterThan(ventas.y);
    expect(arqueo.y).toBeGreaterThan(ranking.y);
    expect(reponer.y).toBeGreaterThan(arqueo.y);

    await contado(page).fill('20.25');
    await expect(descuadre(page)).toHaveText('Descuadre0,00 €');
    await revisarAccesibilidad(page, 'caja-movil');
    await cerrar(page).click();
    await expect(aviso(page)).toHaveText('Caja cerrada y cuadrada.');
    await expect(filas(page, 'Últimos cierres')).toHaveText([/contado 20,25\s€ · cuadra$/]);
  });
});
