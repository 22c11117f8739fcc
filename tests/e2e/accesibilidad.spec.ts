// axe-core over the welcome screen and both layouts: no serious or critical
// violation. Each run leaves a screenshot in artifacts/ to look at.
import {
  AVISO_SIN_GUARDAR,
  abrirBienvenida,
  abrirDialogo,
  entrarEnElEjemplo,
  errorEsperado,
  expect,
  prepararFallosDeEscritura,
  romperEscrituras,
  test,
  vender,
} from './ayuda';
import { revisarAccesibilidad as revisar } from './axe';

// axe is injected as a script of its own, which the page's policy would refuse.
test.use({ bypassCSP: true });

// The window's usual size, its smallest and a phone.
for (const [ancho, alto, nombre] of [
  [1280, 800, 'bienvenida'],
  [1024, 640, 'bienvenida-1024x640'],
  [390, 844, 'bienvenida-390x844'],
] as const) {
  test(`la bienvenida a ${ancho}×${alto}`, async ({ page }) => {
    await page.setViewportSize({ width: ancho, height: alto });
    await abrirBienvenida(page);
    await revisar(page, nombre);
  });
}

test('el aviso de una escritura fallida', async ({ page, erroresDePagina }) => {
  await prepararFallosDeEscritura(page);
  await abrirBienvenida(page);
  await romperEscrituras(page, 'todos');
  await page.getByRole('button', { name: 'Entrar en la tienda de ejemplo' }).click();
  await expect(page.getByRole('alert')).toHaveText(AVISO_SIN_GUARDAR);
  await revisar(page, 'aviso-de-fallo');
  errorEsperado(erroresDePagina, /No se ha podido guardar en el aparato/);
});

test('el escritorio', async ({ page }) => {
  await entrarEnElEjemplo(page);
  await revisar(page, 'escritorio');
});

test('el móvil', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await entrarEnElEjemplo(page);
  await expect(page.getByRole('navigation', { name: 'Secciones del móvil' })).toBeVisible();
  await revisar(page, 'movil');
});

test('el diálogo de impresión, con el ticket y con la factura', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const cobro = await vender(page, [['8410000010039', 2], ['8410000010145', 1]], {
    entregado: 10,
    clienteId: 'c1',
    conFactura: true,
  });
  await abrirDialogo(page, { dialogo: 'impresion', ventaId: cobro.venta.id });
  await revisar(page, 'impresion-ticket');
  await page.getByRole('button', { name: 'Factura A4' }).click();
  await expect(page.getByRole('article', { name: `Factura ${cobro.factura!.numero}` })).toBeVisible();
  await revisar(page, 'impresion-factura');
});

test('el diálogo de una factura', async ({ page }) => {
  await entrarEnElEjemplo(page);
  const cobro = await vender(page, [['8410000010060', 1.5]], { pago: 'tarjeta', entregado: 2.93, clienteId: 'c3', conFactura: true });
  await abrirDialogo(page, { dialogo: 'factura', facturaId: cobro.factura!.id });
  await revisar(page, 'factura');
});
