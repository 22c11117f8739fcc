#!/usr/bin/env node
// A stand-in for the tax agency's VERI*FACTU submission service, on
// loopback, for the till's tests (there is no internet here):
//
//   node tests/agencia/agencia.mjs --dir FOLDER [--puerto N] [--control N]
//        [--clave PASS] [--nif NIF] [--razon NAME] [--margen SECONDS]
//
//   --dir     where the certificates are made on first start and reused
//             (certificados.mjs lists them)
//   --puerto  the HTTPS service's port; 0 (the default) takes any free one
//   --control the plain HTTP control port; 0 (the default) takes any free one
//   --clave   the password of the .p12 files (prueba)
//   --nif     the shop's NIF in its certificate (B06987654, the sample shop's)
//   --razon   the shop's name in its certificate (ULTRAMARINOS LA ESQUINA SL)
//   --margen  seconds after its generation for a record to count as late,
//             and that its generation time may run ahead of the agency's (120)
//
// The service is https://127.0.0.1:PORT/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP
// and takes SOAP messages RegFactuSistemaFacturacion from a client with a
// certificate of the test CA. Once both ports listen it prints one JSON line
// on stdout, {"https", "control", "dir", "ca", "p12", "clave", "nif"}, and
// then writes only to stderr. SIGTERM or SIGINT stop it.
//
// The control port (JSON in and out):
//   POST /guion      appends steps to the script: a name or {"paso": name, …}
//                    or a list of them (servicio.mjs, PASOS)
//   GET  /guion      the steps still to come
//   GET  /recibidos  every message received (?xml=1 with its text)
//   GET  /cadena     per installation: records held, roturas, duplicados
//   POST /reiniciar  forgets everything
//   POST /parar      closes the HTTPS listener (connections are refused)
//   POST /arrancar   opens it again on the same port
import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { prepararCertificados } from './certificados.mjs';
import { Agencia } from './servicio.mjs';
import { arrancarServidores } from './servidor.mjs';

function leerOpciones() {
  const { values: v } = parseArgs({
    options: {
      dir: { type: 'string' },
      puerto: { type: 'string', default: '0' },
      control: { type: 'string', default: '0' },
      clave: { type: 'string', default: 'prueba' },
      nif: { type: 'string', default: 'B06987654' },
      razon: { type: 'string', default: 'ULTRAMARINOS LA ESQUINA SL' },
      margen: { type: 'string', default: '120' },
    },
  });
  const entero = (nombre) => {
    const n = Number(v[nombre]);
    if (!Number.isInteger(n) || n < 0) throw new Error(`--${nombre} debe ser un entero no negativo`);
    return n;
  };
  if (!v.dir) throw new Error('falta --dir, la carpeta de los certificados');
  if (!/^[0-9A-Z]{9}$/.test(v.nif)) throw new Error('--nif debe tener nueve letras o cifras');
  return { ...v, dir: resolve(v.dir), puerto: entero('puerto'), control: entero('control'), margen: entero('margen') };
}

async function principal() {
  const o = leerOpciones();
  const certificados = await prepararCertificados(o);
  const agencia = new Agencia({ margen: o.margen });
  const servidores = await arrancarServidores({ agencia, certificados, puerto: o.puerto, control: o.control });
  const linea = {
    https: servidores.https,
    control: servidores.control,
    dir: o.dir,
    ca: certificados.ca,
    p12: certificados.p12,
    clave: o.clave,
    nif: o.nif,
  };
  process.stdout.write(`${JSON.stringify(linea)}\n`);
  process.stderr.write(
    `agencia: escuchando en https://127.0.0.1:${servidores.https}, control en ${servidores.control}\n`,
  );
  const terminar = () => servidores.cerrar().then(() => process.exit(0));
  process.once('SIGTERM', terminar);
  process.once('SIGINT', terminar);
}

principal().catch((e) => {
  process.stderr.write(`agencia: ${e.message}\n`);
  process.exit(1);
});
