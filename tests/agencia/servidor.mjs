// The stand-in's two listeners on loopback: the agency's HTTPS service,
// which asks every client for a certificate from the test CA and refuses
// any other at the TLS handshake, and a plain HTTP control port for the
// tests (script, what was received, the chains, down and up).
import { X509Certificate } from 'node:crypto';
import http from 'node:http';
import https from 'node:https';
import { nifDelSujeto } from './certificados.mjs';

/** The service's path, as in the agency's addresses. */
export const RUTA = '/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP';
const HOST = '127.0.0.1';
// Far above a message of 1,000 records.
const MAXIMO_CUERPO = 32 << 20;

const registrar = (texto) => process.stderr.write(`agencia: ${texto}\n`);

function leerCuerpo(req) {
  return new Promise((resolver, rechazar) => {
    const trozos = [];
    let largo = 0;
    req.on('data', (t) => {
      largo += t.length;
      if (largo > MAXIMO_CUERPO) {
        rechazar(new Error('cuerpo demasiado grande'));
        req.destroy();
      } else trozos.push(t);
    });
    req.on('end', () => resolver(Buffer.concat(trozos).toString('utf8')));
    req.on('error', rechazar);
  });
}

function escuchar(servidor, puerto) {
  return new Promise((resolver, rechazar) => {
    servidor.once('error', rechazar);
    servidor.listen(puerto, HOST, () => {
      servidor.off('error', rechazar);
      resolver(servidor.address().port);
    });
  });
}

/**
 * Starts both listeners. `certificados` from prepararCertificados; ports 0
 * take any free one. Answers {https, control, cerrar()}.
 */
export async function arrancarServidores({ agencia, certificados, puerto = 0, control = 0 }) {
  // Answers held back by the script (sinRespuesta): dropped on reset and stop.
  const retenidas = new Set();
  const soltarRetenidas = () => {
    for (const r of retenidas) {
      clearTimeout(r.temporizador);
      r.res.destroy();
    }
    retenidas.clear();
  };

  async function atender(req, res) {
    if (new URL(req.url, 'https://x').pathname !== RUTA) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('No existe.\n');
      return;
    }
    if (req.method !== 'POST') {
      res.writeHead(405, { Allow: 'POST', 'Content-Type': 'text/plain; charset=utf-8' }).end('Solo POST.\n');
      return;
    }
    let xml;
    try {
      xml = await leerCuerpo(req);
    } catch (e) {
      registrar(`petición ilegible: ${e.message}`);
      return;
    }
    const sujeto = new X509Certificate(req.socket.getPeerCertificate().raw).subject;
    let accion;
    try {
      accion = await agencia.recibir({
        xml,
        sujeto: sujeto.replaceAll('\n', ', '),
        nifCertificado: nifDelSujeto(sujeto),
      });
    } catch (e) {
      registrar(`error al atender: ${e.stack}`);
      res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Error interno.\n');
      return;
    }
    const enviar = () => res.writeHead(accion.http, { 'Content-Type': 'text/xml; charset=utf-8' }).end(accion.xml);
    if (accion.tipo === 'cerrar') {
      req.socket.destroy();
    } else if (accion.tipo === 'callar') {
      const retenida = { res, temporizador: null };
      retenidas.add(retenida);
      res.on('close', () => retenidas.delete(retenida));
      if (accion.segundos !== null) {
        retenida.temporizador = setTimeout(() => {
          retenidas.delete(retenida);
          enviar();
        }, accion.segundos * 1000);
      }
    } else {
      enviar();
    }
  }

  let servicio = null;
  let puertoServicio = puerto;
  async function abrir() {
    if (servicio) return;
    const s = https.createServer(
      {
        key: certificados.keyPem,
        cert: certificados.certPem,
        ca: [certificados.caPem],
        requestCert: true,
        rejectUnauthorized: true,
        minVersion: 'TLSv1.2',
      },
      atender,
    );
    s.on('tlsClientError', (e) => registrar(`conexión rechazada: ${e.code ?? e.message}`));
    puertoServicio = await escuchar(s, puertoServicio);
    servicio = s;
  }
  async function cerrarServicio() {
    if (!servicio) return;
    const s = servicio;
    servicio = null;
    soltarRetenidas();
    await new Promise((r) => {
      s.close(r);
      s.closeAllConnections();
    });
  }

  const json = (res, estado, valor) =>
    res.writeHead(estado, { 'Content-Type': 'application/json; charset=utf-8' }).end(`${JSON.stringify(valor)}\n`);
  const rutas = {
    'POST /guion': async (req) => {
      const pasos = JSON.parse((await leerCuerpo(req)) || '[]');
      return { pendientes: agencia.añadirPasos(pasos) };
    },
    'GET /guion': () => ({ pendientes: agencia.guion }),
    'GET /recibidos': (req) => agencia.recibidos(new URL(req.url, 'http://x').searchParams.get('xml') === '1'),
    'GET /cadena': () => agencia.cadena(),
    'POST /reiniciar': () => {
      soltarRetenidas();
      agencia.reiniciar();
      return {};
    },
    'POST /parar': async () => {
      await cerrarServicio();
      return { https: puertoServicio, abierto: false };
    },
    'POST /arrancar': async () => {
      await abrir();
      return { https: puertoServicio, abierto: true };
    },
  };
  const servidorControl = http.createServer(async (req, res) => {
    const ruta = rutas[`${req.method} ${new URL(req.url, 'http://x').pathname}`];
    if (!ruta) {
      json(res, 404, { error: 'No existe esa orden.' });
      return;
    }
    try {
      json(res, 200, await ruta(req));
    } catch (e) {
      json(res, 400, { error: e.message });
    }
  });

  await abrir();
  const puertoControl = await escuchar(servidorControl, control);
  return {
    https: puertoServicio,
    control: puertoControl,
    async cerrar() {
      await cerrarServicio();
      await new Promise((r) => {
        servidorControl.close(r);
        servidorControl.closeAllConnections();
      });
    },
  };
}
