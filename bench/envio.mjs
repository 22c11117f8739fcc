// Sending 1,000 waiting invoicing records to the agency in one message, in
// the till's own window (WebKitGTK under Xvfb) against the agency's stand-in
// on loopback: making the message in the page's core (the SOAP text, and
// the message written to the database as being sent), posting it through
// the window's sender (HTTPS with the shop's certificate; the stand-in
// checks the schema and every hash before it answers), and storing the
// answer. Beside them, the time the 1,000 sales that made the records took.
// Prints figures; never fails on time.
//
//   make bench-envio   (or: node bench/envio.mjs, after make dist-pruebas host-build)
//   QUIMBO_REGISTROS=… to change how many (1,000 at most go in one message).
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { arrancarAgencia, RUTA } from '../tests/agencia/arrancar.mjs';
import { conPantalla, ejecutar, entornoEn } from './medida.mjs';

const raiz = resolve(import.meta.dirname, '..');
const programa = process.env.QUIMBO_PRUEBA_TIENDA ?? join(raiz, 'build/host/quimbo-prueba-tienda');
const REGISTROS = Number(process.env.QUIMBO_REGISTROS ?? 1000);

if (!existsSync(programa)) {
  console.log(`Envío a Hacienda: falta ${programa} (make dist-pruebas host-build); sin cifras.`);
  process.exit(0);
}
conPantalla();

const agencia = await arrancarAgencia({ puerto: 0, control: 0 });
const direccion = `https://127.0.0.1:${agencia.https}${RUTA}`;

// The certificate is opened through the window's handler only: the page's
// own sending loop waits for it in the page's state, so it stays still and
// the message is made and posted here, step by step, as the loop does it.
const MEDIR = `
  const hasta = async (f) => { while (!f()) await new Promise((r) => setTimeout(r, 20)); };
  const boton = (t) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === t);
  await hasta(() => boton('Entrar en la tienda de ejemplo'));
  boton('Entrar en la tienda de ejemplo').click();
  await hasta(() => document.querySelector('.cabecera__caja'));
  const t = window.__quimbo;
  const canal = window.webkit.messageHandlers;
  await canal.certificado.postMessage({ accion: 'abrir', archivo: ${JSON.stringify(agencia.p12)}, clave: ${JSON.stringify(agencia.clave)} });
  if (!t.hacer('usarDireccionDeEnvio', { direccion: ${JSON.stringify(direccion)} }).ok) throw new Error('dirección');
  const producto = t.ver('porCodigo', { codigo: '8410000010039' });
  const v0 = performance.now();
  let c;
  for (let i = 0; i < ${REGISTROS}; i++) {
    t.hacer('añadir', { caja: 'mostrador', productoId: producto.id, cantidad: 1 });
    c = t.hacer('cobrar', { caja: 'mostrador', pago: 'efectivo', entregado: 5, clienteId: null, conFactura: false });
    if (!c.ok) throw new Error(c.error);
    if (i % 50 === 49) await c.guardado;
  }
  await c.guardado;
  const ventas = performance.now() - v0;

  const m0 = performance.now();
  const e = t.hacer('empezarEnvio', {});
  if (!e.ok) throw new Error(e.error);
  const hecho = performance.now() - m0;
  if (!(await e.guardado)) throw new Error('sin guardar');
  const hacer = performance.now() - m0;
  const s0 = performance.now();
  const fin = await canal.hacienda.postMessage({ sobre: e.valor.sobre, direccion: ${JSON.stringify(direccion)} });
  const enviar = performance.now() - s0;
  const g0 = performance.now();
  const r = t.hacer('terminarEnvio', { id: e.valor.id, ...fin });
  if (!r.ok) throw new Error(r.error);
  await r.guardado;
  const guardar = performance.now() - g0;
  return { ventas, hecho, hacer, enviar, guardar, registros: e.valor.registros, bytes: e.valor.sobre.length,
    estado: fin.respuesta ? fin.respuesta.estadoEnvio : fin.fallo + ': ' + fin.textoFallo,
    pendientes: t.ver('colaEnvio', {}).pendientes };
`;

const casa = mkdtempSync(join(tmpdir(), 'quimbo-bench-envio-'));
try {
  const env = {
    ...entornoEn(casa),
    QUIMBO_HACIENDA_CA: agencia.ca,
    // No secret store: the certificate stays in memory for this run only.
    DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent',
  };
  const { estado, salida, error } = await ejecutar(programa, [`js=${MEDIR}`], env);
  const linea = salida.split('\n').find((l) => l.startsWith('js '));
  if (estado !== 0 || !linea) throw new Error(`la ventana terminó con ${estado}:\n${salida}${error}`);
  const r = JSON.parse(linea.slice(3));
  const ms = (x) => `${x.toFixed(0).padStart(6)} ms`;
  console.log(
    `Envío a Hacienda en la ventana (WebKitGTK bajo Xvfb, al sustituto de la agencia en 127.0.0.1):` +
      ` ${r.registros} registros en un mensaje de ${(r.bytes / 1024).toFixed(0)} KiB, respuesta ${r.estado}`,
  );
  console.log(`  hacer las ${REGISTROS} ventas que los hicieron     ${ms(r.ventas)}   (${(r.ventas / REGISTROS).toFixed(1)} ms por venta)`);
  console.log(`  hacer el mensaje en el núcleo                 ${ms(r.hecho)}`);
  console.log(`  … y tenerlo en el disco como enviándose       ${ms(r.hacer)}`);
  console.log(
    `  enviarlo y leer la respuesta (HTTPS)          ${ms(r.enviar)}   × ${(r.enviar / r.hacer).toFixed(1)} de hacerlo` +
      `   límite: la espera de la agencia entre envíos, 60 000 ms × ${(r.enviar / 60_000).toFixed(3)}`,
  );
  console.log(`  guardar lo que contestó (1.000 líneas)        ${ms(r.guardar)}   quedan sin enviar: ${r.pendientes}`);
} finally {
  await agencia.cerrar();
  rmSync(casa, { recursive: true, force: true });
}
