// The agency's stand-in, driven as the till's sender will drive it: a real
// process (arrancar.mjs), real HTTPS with the certificates it made, real
// messages with hashes made as the till makes them (mensajes.mjs) and one
// made by the till's core itself. Every answer is checked against the
// agency's answer schema with xmllint.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import https from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { after, before, beforeEach, test } from 'node:test';
import { arrancarAgencia, RUTA } from './arrancar.mjs';
import { validarXml } from './esquemas.mjs';
import { cadenaAlta, cadenaAnulacion, huellaDe } from './huella.mjs';
import { alta, anulacion, cadena, mensaje, NIF, sobre } from './mensajes.mjs';
import { hijo, hijos, leerXml, texto } from './xml.mjs';

const ejecutar = promisify(execFile);
// The ports of these tests (41900–41999 belong to them on the shared machine).
const PUERTO = 41901;
const CONTROL = 41902;

let agencia;
before(async () => {
  agencia = await arrancarAgencia({ puerto: PUERTO, control: CONTROL });
});
after(() => agencia?.cerrar());
beforeEach(() => agencia.reiniciar());

// The answer read back: the envelope's body as {estadoEnvio, csv, nifPresentador,
// nifCabecera, tiempoEspera, lineas: [{numero, estado, codigo, duplicado}]}
// or {fallo: faultcode, texto: faultstring}.
function leerRespuesta(xml) {
  const cuerpo = hijo(leerXml(xml), 'Body').hijos[0];
  if (cuerpo.nombre === 'Fault') return { fallo: texto(cuerpo, 'faultcode'), texto: texto(cuerpo, 'faultstring') };
  return {
    estadoEnvio: texto(cuerpo, 'EstadoEnvio'),
    csv: texto(cuerpo, 'CSV'),
    nifPresentador: texto(cuerpo, 'DatosPresentacion', 'NIFPresentador'),
    nifCabecera: texto(cuerpo, 'Cabecera', 'ObligadoEmision', 'NIF'),
    tiempoEspera: Number(texto(cuerpo, 'TiempoEsperaEnvio')),
    lineas: hijos(cuerpo, 'RespuestaLinea').map((l) => ({
      numero: texto(l, 'IDFactura', 'NumSerieFactura'),
      estado: texto(l, 'EstadoRegistro'),
      codigo: texto(l, 'CodigoErrorRegistro') === undefined ? null : Number(texto(l, 'CodigoErrorRegistro')),
      duplicado: texto(l, 'RegistroDuplicado', 'EstadoRegistroDuplicado') ?? null,
    })),
  };
}

/**
 * POSTs `xml` on a new connection with the certificate `certificado`
 * (tienda, ajena, caducada; null for none), or through `agente`'s kept
 * connections. Answers {status, ...the answer read}, after checking it
 * against the answer schema; throws the connection's error.
 */
function enviar(xml, { certificado = 'tienda', senal, agente = false } = {}) {
  return new Promise((resolver, rechazar) => {
    const req = https.request(
      {
        host: '127.0.0.1',
        port: agencia.https,
        path: RUTA,
        method: 'POST',
        agent: agente,
        ca: readFileSync(agencia.ca),
        ...(certificado && { pfx: readFileSync(agencia.fichero(`${certificado}.p12`)), passphrase: agencia.clave }),
        headers: { 'Content-Type': 'text/xml; charset=utf-8' },
        signal: senal,
      },
      (res) => {
        let cuerpo = '';
        res.setEncoding('utf8');
        res.on('data', (t) => (cuerpo += t));
        res.on('end', async () => {
          const v = await validarXml(cuerpo, 'respuesta.xsd');
          if (!v.valido) rechazar(new Error(`respuesta fuera del esquema: ${v.errores.join('\n')}\n${cuerpo}`));
          else resolver({ status: res.statusCode, ...leerRespuesta(cuerpo) });
        });
        res.on('error', rechazar);
      },
    );
    req.on('error', rechazar);
    req.end(xml);
  });
}

const estados = (r) => r.lineas.map((l) => [l.numero, l.estado, l.codigo]);
const guardados = async (instalacion = '1') =>
  ((await agencia.cadena())[instalacion]?.registros ?? []).map((r) => r.idFactura.numSerieFactura);

test('la huella es la de los ejemplos del documento de la agencia', () => {
  const primero = {
    idEmisorFactura: '89890001K',
    numSerieFactura: '12345678/G33',
    fechaExpedicionFactura: '01-01-2024',
    tipoFactura: 'F1',
    cuotaTotal: '12.35',
    importeTotal: '123.45',
    huellaAnterior: '',
    fechaHoraHusoGenRegistro: '2024-01-01T19:20:30+01:00',
  };
  const casos = [
    ['primer registro', cadenaAlta(primero), '3C464DAF61ACB827C65FDA19F352A4E3BDC2C640E9E9FC4CC058073F38F12F60'],
    [
      'registro encadenado',
      cadenaAlta({
        ...primero,
        numSerieFactura: '12345679/G34',
        huellaAnterior: '3C464DAF61ACB827C65FDA19F352A4E3BDC2C640E9E9FC4CC058073F38F12F60',
        fechaHoraHusoGenRegistro: '2024-01-01T19:20:35+01:00',
      }),
      'F7B94CFD8924EDFF273501B01EE5153E4CE8F259766F88CF6ACB8935802A2B97',
    ],
    [
      'anulación',
      cadenaAnulacion({
        idEmisorFacturaAnulada: '89890001K',
        numSerieFacturaAnulada: '12345679/G34',
        fechaExpedicionFacturaAnulada: '01-01-2024',
        huellaAnterior: 'F7B94CFD8924EDFF273501B01EE5153E4CE8F259766F88CF6ACB8935802A2B97',
        fechaHoraHusoGenRegistro: '2024-01-01T19:20:40+01:00',
      }),
      '177547C0D57AC74748561D054A9CEC14B4C4EA23D1BEFD6F2E69E3A388F90C68',
    ],
  ];
  for (const [caso, cadenaTexto, huella] of casos) assert.equal(huellaDe(cadenaTexto), huella, caso);
});

test('la conexión se rechaza sin un certificado vigente de la CA de pruebas', async () => {
  const xml = mensaje(cadena(['T/1']));
  for (const certificado of [null, 'ajena', 'caducada']) {
    await assert.rejects(enviar(xml, { certificado }), /./, String(certificado));
  }
  assert.deepEqual(await agencia.recibidos(), []);
});

test('tres registros encadenados en un mensaje: Correcto, y la agencia los guarda en orden', async () => {
  const [a, b, c] = cadena(['T/1', 'T/2', 'T/3']);
  const r = await enviar(mensaje([a, b, c]));
  assert.equal(r.status, 200);
  assert.equal(r.estadoEnvio, 'Correcto');
  assert.match(r.csv, /^A-[0-9A-Z]{14}$/);
  assert.equal(r.nifPresentador, NIF);
  assert.equal(r.nifCabecera, NIF);
  assert.equal(r.tiempoEspera, 60);
  assert.deepEqual(estados(r), [
    ['T/1', 'Correcto', null],
    ['T/2', 'Correcto', null],
    ['T/3', 'Correcto', null],
  ]);

  // The next one by curl with the .p12, as another TLS client would.
  const d = alta({ numero: 'T/4', anterior: c });
  // prettier-ignore
  const { stdout } = await ejecutar('curl', [
    '-sS', '--fail-with-body', '--cacert', agencia.ca,
    '--cert-type', 'P12', '--cert', `${agencia.p12}:${agencia.clave}`,
    '-H', 'Content-Type: text/xml; charset=utf-8', '--data-binary', mensaje([d]),
    `https://127.0.0.1:${agencia.https}${RUTA}`,
  ]);
  assert.equal(leerRespuesta(stdout).estadoEnvio, 'Correcto');

  const { 1: instalacion } = await agencia.cadena();
  assert.deepEqual(await guardados(), ['T/1', 'T/2', 'T/3', 'T/4']);
  assert.deepEqual(
    instalacion.registros.map((x) => x.huella),
    [a, b, c, d].map((x) => x.huella),
  );
  assert.deepEqual([instalacion.roturas, instalacion.duplicados], [[], 0]);
  const [primero] = await agencia.recibidos();
  assert.match(primero.certificado, /organizationIdentifier=VATES-B06987654/);
  assert.deepEqual(
    primero.registros.map((x) => [x.idFactura.numSerieFactura, x.huella, x.estado, x.fallos]),
    [
      ['T/1', a.huella, 'Correcto', []],
      ['T/2', b.huella, 'Correcto', []],
      ['T/3', c.huella, 'Correcto', []],
    ],
  );
});

test('lo que la agencia ya tiene: duplicados, subsanaciones y altas tras un rechazo', async () => {
  // Each case sends T/1 first (answered as `primero` says), then `luego`,
  // made after T/1, and expects its line and what is held.
  const casos = [
    {
      caso: 'el mismo registro otra vez',
      luego: (t1) => t1,
      linea: ['Incorrecto', 3000, 'Correcta'],
      quedan: ['T/1'],
    },
    {
      caso: 'otro registro con el número de uno guardado',
      luego: (t1) => alta({ numero: 'T/1', anterior: t1 }),
      linea: ['Incorrecto', 3000, 'Correcta'],
      quedan: ['T/1'],
    },
    {
      caso: 'duplicado de uno aceptado con errores',
      primero: 'aceptadoConErrores',
      luego: (t1) => t1,
      linea: ['Incorrecto', 3000, 'AceptadaConErrores'],
      quedan: ['T/1'],
    },
    {
      caso: 'subsanación de uno guardado: lo sustituye',
      luego: (t1) => alta({ numero: 'T/1', anterior: t1, subsanacion: 'S' }),
      linea: ['Correcto', null, null],
      quedan: ['T/1'],
      sustituido: true,
    },
    {
      caso: 'subsanación de uno que no tiene',
      primero: 'incorrecto',
      luego: (t1) => alta({ numero: 'T/1', anterior: t1, subsanacion: 'S' }),
      linea: ['Incorrecto', 3002, null],
      quedan: [],
    },
    {
      caso: 'alta tras un rechazo (RechazoPrevio=X)',
      primero: 'incorrecto',
      luego: (t1) => alta({ numero: 'T/1', anterior: t1, subsanacion: 'S', rechazoPrevio: 'X' }),
      linea: ['Correcto', null, null],
      quedan: ['T/1'],
    },
    {
      caso: 'RechazoPrevio=X de uno que sí tiene',
      luego: (t1) => alta({ numero: 'T/1', anterior: t1, subsanacion: 'S', rechazoPrevio: 'X' }),
      linea: ['Incorrecto', 3000, 'Correcta'],
      quedan: ['T/1'],
    },
    {
      caso: 'anulación de uno guardado',
      luego: (t1) => anulacion({ de: t1, anterior: t1 }),
      linea: ['Correcto', null, null],
      quedan: ['T/1'],
      estadoGuardado: 'Anulada',
    },
    {
      caso: 'anulación de uno que no tiene',
      primero: 'incorrecto',
      luego: (t1) => anulacion({ de: t1, anterior: t1 }),
      linea: ['Incorrecto', 3002, null],
      quedan: [],
    },
    {
      caso: 'anulación sin registro previo de uno que tiene',
      luego: (t1) => anulacion({ de: t1, anterior: t1, sinRegistroPrevio: 'S' }),
      linea: ['Incorrecto', 3000, 'Correcta'],
      quedan: ['T/1'],
    },
    {
      caso: 'RechazoPrevio sin Subsanacion',
      luego: (t1) => alta({ numero: 'T/2', anterior: t1, rechazoPrevio: 'X' }),
      linea: ['Incorrecto', 1100, null],
      quedan: ['T/1'],
    },
  ];
  for (const c of casos) {
    await agencia.reiniciar();
    const t1 = alta({ numero: 'T/1' });
    if (c.primero) await agencia.guion(c.primero);
    await enviar(mensaje([t1]));
    const segundo = c.luego(t1);
    const r = await enviar(mensaje([segundo]));
    const [l] = r.lineas;
    assert.deepEqual([l.estado, l.codigo, l.duplicado], c.linea, c.caso);
    const { 1: instalacion } = await agencia.cadena();
    assert.deepEqual(await guardados(), c.quedan, c.caso);
    assert.deepEqual(instalacion.roturas, [], c.caso);
    assert.equal(instalacion.duplicados, c.linea[1] === 3000 ? 1 : 0, c.caso);
    if (c.sustituido) assert.equal(instalacion.registros[0].huella, segundo.huella, c.caso);
    if (c.estadoGuardado) assert.equal(instalacion.registros[0].estado, c.estadoGuardado, c.caso);
  }
});

test('una cadena rota se anota en roturas y se contesta como la agencia', async () => {
  // Each case sends `antes` (chained from T/1), then the faulty record.
  const casos = [
    {
      caso: 'huella que no es la de sus datos',
      antes: ['T/1'],
      roto: ([t1]) => alta({ numero: 'T/2', anterior: t1, huella: 'A'.repeat(64) }),
      linea: ['AceptadoConErrores', 2000],
      rotura: /T\/2 .* lleva una huella que no es la de sus datos/,
    },
    {
      caso: 'enlaza con uno que no es el último',
      antes: ['T/1', 'T/2'],
      roto: ([t1]) => alta({ numero: 'T/3', anterior: t1 }),
      linea: ['Correcto', null],
      rotura: /T\/3 .* enlaza con T\/1 .* pero el último recibido de esta instalación es T\/2/,
    },
    {
      caso: 'huella anterior cambiada',
      antes: ['T/1'],
      roto: ([t1]) => alta({ numero: 'T/2', anterior: { ...t1, huella: 'B'.repeat(64) } }),
      linea: ['Correcto', null],
      rotura: /T\/2 .* da como huella anterior B{64}, que no es la de T\/1/,
    },
    {
      caso: 'primer registro con la cadena empezada',
      antes: ['T/1'],
      roto: () => alta({ numero: 'T/2' }),
      linea: ['AceptadoConErrores', 2007],
      rotura: /T\/2 .* dice ser el primer registro, pero ya hay 1/,
    },
    {
      caso: 'lo primero que llega enlaza con otro',
      antes: [],
      roto: () => alta({ numero: 'T/2', anterior: alta({ numero: 'T/1' }) }),
      linea: ['Correcto', null],
      rotura: /T\/2 .* enlaza con T\/1 .* que no ha llegado/,
    },
  ];
  for (const c of casos) {
    await agencia.reiniciar();
    const antes = cadena(c.antes);
    if (antes.length) assert.equal((await enviar(mensaje(antes))).estadoEnvio, 'Correcto', c.caso);
    const r = await enviar(mensaje([c.roto(antes)]));
    assert.deepEqual(
      estados(r).map(([, e, cod]) => [e, cod]),
      [c.linea],
      c.caso,
    );
    const { 1: instalacion } = await agencia.cadena();
    assert.equal(instalacion.roturas.length, 1, `${c.caso}: ${instalacion.roturas}`);
    assert.match(instalacion.roturas[0], c.rotura, c.caso);
    const ultimo = (await agencia.recibidos()).at(-1);
    assert.deepEqual(ultimo.registros[0].fallos, instalacion.roturas, c.caso);
  }
});

test('un mensaje que no se puede leer es un fallo SOAP del cliente, diga lo que diga el guion', async () => {
  const t1 = alta({ numero: 'T/1' });
  const casos = [
    [
      'fuera del esquema',
      mensaje([t1]).replace('<sum1:TipoFactura>F2<', '<sum1:TipoFactura>F9<'),
      /^Codigo\[4102\]\..*F9/,
    ],
    ['sin sobre SOAP', mensaje([t1]).replace(/^.*<soapenv:Body>|<\/soapenv:Body>.*$/gs, ''), /^Codigo\[4102\]/],
    [
      'otro espacio de nombres en el sobre',
      sobre('<RegFactuSistemaFacturacion xmlns="urn:otro"><Cabecera/></RegFactuSistemaFacturacion>'),
      /^Codigo\[4102\]/,
    ],
    ['no es XML', 'RegFactuSistemaFacturacion', /^Codigo\[4102\]/],
    [
      'de otro obligado que el del certificado',
      mensaje([alta({ numero: 'T/1', nif: 'B12345674' })], { nif: 'B12345674' }),
      /^Codigo\[4112\]/,
    ],
  ];
  for (const [caso, xml, texto] of casos) {
    await agencia.guion('aceptadoConErrores');
    const r = await enviar(xml);
    assert.deepEqual([r.status, r.fallo], [500, 'env:Client'], caso);
    assert.match(r.texto, texto, caso);
    assert.notDeepEqual((await agencia.recibidos()).at(-1).fallos, [], caso);
  }
  assert.deepEqual(await agencia.cadena(), {});
  assert.deepEqual(
    (await agencia.recibidos()).map((m) => m.paso.paso),
    Array(casos.length).fill('aceptadoConErrores'),
  );
});

test('el guion: cada paso, y después lo de siempre', async () => {
  // Each case scripts one step for a message of T/1 and T/2; then
  // `despues` sends the same message again ('otra vez') or T/3 after T/2
  // ('sigue'), unscripted.
  const casos = [
    { paso: 'correcto', estado: 'Correcto', lineas: ['Correcto', 'Correcto'], quedan: ['T/1', 'T/2'] },
    {
      paso: 'parcial',
      estado: 'ParcialmenteCorrecto',
      lineas: ['Incorrecto 1100', 'Correcto'],
      quedan: ['T/2'],
    },
    {
      paso: {
        paso: 'parcial',
        lineas: [1],
        codigo: 1104,
        descripcion: 'El valor del campo NumSerieFactura es incorrecto.',
      },
      estado: 'ParcialmenteCorrecto',
      lineas: ['Correcto', 'Incorrecto 1104'],
      quedan: ['T/1'],
    },
    {
      paso: 'aceptadoConErrores',
      estado: 'ParcialmenteCorrecto',
      lineas: ['AceptadoConErrores 2005', 'AceptadoConErrores 2005'],
      quedan: ['T/1', 'T/2'],
    },
    {
      paso: 'incorrecto',
      estado: 'Incorrecto',
      lineas: ['Incorrecto 1100', 'Incorrecto 1100'],
      quedan: [],
      sinCsv: true,
    },
    {
      paso: { paso: 'espera', segundos: 5 },
      estado: 'Correcto',
      lineas: ['Correcto', 'Correcto'],
      quedan: ['T/1', 'T/2'],
      espera: 5,
    },
    { paso: 'falloServidor', fallo: ['env:Server', /Vuelva a enviar/], quedan: [], despues: 'otra vez' },
    { paso: 'falloCliente', fallo: ['env:Client', /^Codigo\[4102\]/], quedan: [], despues: 'otra vez' },
    {
      paso: {
        paso: 'falloCliente',
        codigo: 4104,
        descripcion: 'El NIF del titular en la cabecera no está identificado.',
      },
      fallo: ['env:Client', /^Codigo\[4104\]\.El NIF del titular/],
      quedan: [],
      despues: 'otra vez',
    },
    { paso: 'cerrar', cortada: true, quedan: [], despues: 'otra vez' },
    {
      paso: { paso: 'sinRespuesta', segundos: 0.2 },
      estado: 'Correcto',
      lineas: ['Correcto', 'Correcto'],
      quedan: ['T/1', 'T/2'],
    },
  ];
  for (const c of casos) {
    const nombre = JSON.stringify(c.paso);
    await agencia.reiniciar();
    const registros = cadena(['T/1', 'T/2']);
    await agencia.guion(c.paso);
    if (c.cortada) {
      await assert.rejects(enviar(mensaje(registros)), /socket hang up|ECONNRESET/, nombre);
      assert.deepEqual((await agencia.recibidos())[0].respuesta, { cerrada: true }, nombre);
    } else if (c.fallo) {
      const r = await enviar(mensaje(registros));
      assert.deepEqual([r.status, r.fallo], [500, c.fallo[0]], nombre);
      assert.match(r.texto, c.fallo[1], nombre);
    } else {
      const r = await enviar(mensaje(registros));
      assert.equal(r.status, 200, nombre);
      assert.equal(r.estadoEnvio, c.estado, nombre);
      assert.deepEqual(
        r.lineas.map((l) => [l.estado, l.codigo].filter((x) => x !== null).join(' ')),
        c.lineas,
        nombre,
      );
      assert.equal(r.csv === undefined, Boolean(c.sinCsv), nombre);
      assert.equal(r.tiempoEspera, c.espera ?? 60, nombre);
    }
    assert.deepEqual(await guardados(), c.quedan, nombre);

    const siguiente = c.despues === 'otra vez' ? registros : [alta({ numero: 'T/3', anterior: registros[1] })];
    const r = await enviar(mensaje(siguiente));
    const esperadas = c.despues === 'otra vez' ? ['T/1', 'T/2'] : [...c.quedan, 'T/3'];
    assert.equal(r.estadoEnvio, 'Correcto', `${nombre}, después`);
    assert.equal(r.tiempoEspera, c.espera ?? 60, `${nombre}, después`);
    assert.deepEqual(await guardados(), esperadas, `${nombre}, después`);
    assert.deepEqual((await agencia.cadena())['1'].roturas, [], nombre);
  }
});

test('sinRespuesta guarda sin contestar; el reenvío es un duplicado, no una rotura', async () => {
  const registros = cadena(['T/1', 'T/2']);
  await agencia.guion('sinRespuesta');
  const corte = new AbortController();
  const pendiente = enviar(mensaje(registros), { senal: corte.signal });
  let visto;
  while (!(visto = (await agencia.recibidos())[0])?.respuesta) await new Promise((r) => setTimeout(r, 20));
  assert.equal(visto.respuesta.retenida, null);
  corte.abort();
  await assert.rejects(pendiente, /abort/i);
  assert.deepEqual(await guardados(), ['T/1', 'T/2']);

  const r = await enviar(mensaje(registros));
  assert.equal(r.estadoEnvio, 'Incorrecto');
  assert.deepEqual(
    r.lineas.map((l) => [l.codigo, l.duplicado]),
    [
      [3000, 'Correcta'],
      [3000, 'Correcta'],
    ],
  );
  const { 1: instalacion } = await agencia.cadena();
  assert.deepEqual([instalacion.roturas, instalacion.duplicados], [[], 2]);
});

test('/parar cierra el servicio, también las conexiones abiertas, y /arrancar lo abre en el mismo puerto', async () => {
  const [t1, t2] = cadena(['T/1', 'T/2']);
  const agente = new https.Agent({ keepAlive: true });
  try {
    assert.equal((await enviar(mensaje([t1]), { agente })).estadoEnvio, 'Correcto');
    await agencia.parar();
    await assert.rejects(enviar(mensaje([t2]), { agente }));
    await assert.rejects(enviar(mensaje([t2])), { code: 'ECONNREFUSED' });
    assert.deepEqual(await agencia.arrancar(), { https: PUERTO, abierto: true });
    assert.equal((await enviar(mensaje([t2]), { agente })).estadoEnvio, 'Correcto');
    assert.deepEqual(await guardados(), ['T/1', 'T/2']);
  } finally {
    agente.destroy();
  }
});

test('un registro que llega tarde pide Incidencia=S en la cabecera', async () => {
  const haceDiezMinutos = new Date(Date.now() - 600_000);
  const casos = [
    { caso: 'tarde y sin Incidencia', generado: haceDiezMinutos, incidencia: undefined, falla: true },
    { caso: 'tarde con Incidencia=N', generado: haceDiezMinutos, incidencia: 'N', falla: true },
    { caso: 'tarde con Incidencia=S', generado: haceDiezMinutos, incidencia: 'S', falla: false },
    { caso: 'a tiempo y sin Incidencia', generado: new Date(), incidencia: undefined, falla: false },
  ];
  for (const c of casos) {
    await agencia.reiniciar();
    const r = await enviar(mensaje([alta({ numero: 'T/1', generado: c.generado })], { incidencia: c.incidencia }));
    assert.equal(r.estadoEnvio, 'Correcto', c.caso);
    const [visto] = await agencia.recibidos();
    assert.equal(visto.incidencia, c.incidencia ?? null, c.caso);
    assert.equal(visto.registros[0].retraso >= 600, c.generado === haceDiezMinutos, c.caso);
    assert.deepEqual(
      visto.registros[0].fallos.map((f) => /Incidencia=S/.test(f)),
      c.falla ? [true] : [],
      c.caso,
    );
  }
});

test('un mensaje hecho por el núcleo de la caja se acepta entero y sin roturas', async (t) => {
  const programa =
    process.env.QUIMBO_MENSAJE_NUCLEO ?? fileURLToPath(new URL('../../build/agencia/mensaje-nucleo', import.meta.url));
  if (!existsSync(programa)) {
    t.skip(`no está ${programa} (make agencia-test lo construye)`);
    return;
  }
  const { stdout } = await ejecutar(programa, [NIF, '7', '3']);
  const r = await enviar(stdout);
  assert.equal(r.estadoEnvio, 'Correcto');
  assert.deepEqual(estados(r), [
    ['T/N/1', 'Correcto', null],
    ['T/N/2', 'Correcto', null],
    ['T/N/3', 'Correcto', null],
  ]);
  assert.deepEqual(await guardados('7'), ['T/N/1', 'T/N/2', 'T/N/3']);
  assert.deepEqual((await agencia.cadena())['7'].roturas, []);
});

test('arranca con una sola línea JSON, hace sus certificados la primera vez y después los reutiliza', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'quimbo-agencia-'));
  // Starts agencia.mjs itself, reads its stdout until it is stopped.
  const arrancar = async (clave) => {
    const programa = fileURLToPath(new URL('./agencia.mjs', import.meta.url));
    const args = [
      programa,
      '--dir',
      dir,
      '--puerto',
      '41903',
      '--control',
      '41904',
      '--clave',
      clave,
      '--nif',
      'B12345674',
    ];
    const proceso = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'ignore'] });
    let salida = '';
    proceso.stdout.on('data', (t) => (salida += t));
    while (!salida.includes('\n') && proceso.exitCode === null) await new Promise((r) => setTimeout(r, 20));
    const fin = new Promise((r) => proceso.once('exit', r));
    proceso.kill('SIGTERM');
    await fin;
    return salida;
  };
  try {
    const salida = await arrancar('una');
    assert.match(salida, /^\{[^\n]*\}\n$/);
    const linea = JSON.parse(salida);
    assert.deepEqual(linea, {
      https: 41903,
      control: 41904,
      dir,
      ca: join(dir, 'ca.pem'),
      p12: join(dir, 'tienda.p12'),
      clave: 'una',
      nif: 'B12345674',
    });
    const ca = readFileSync(linea.ca, 'utf8');
    await arrancar('otra');
    assert.equal(readFileSync(linea.ca, 'utf8'), ca);
    const { stdout } = await ejecutar('openssl', [
      'pkcs12',
      '-in',
      linea.p12,
      '-passin',
      'pass:otra',
      '-nokeys',
      '-clcerts',
    ]);
    assert.match(stdout, /organizationIdentifier\s*=\s*VATES-B12345674/);
    assert.match(stdout, /CN\s*=\s*12345678Z .*\(R: B12345674\)/);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
