// The agency's side of the submissions, apart from the network: it reads a
// SOAP message, checks it as the service does, holds the records it accepts,
// follows each installation's chain and answers. What it answers to a good
// message is scripted (a queue of steps, one per message, then the
// default); a message or record that is really wrong is answered as the
// service would, whatever the script says. Everything received is kept for
// the tests to look at.
//
// How the service treats each case comes from the agency's service
// description and validations document: a wrong schema is a SOAP fault for
// the whole message; a record already held is a duplicate unless it comes
// as a correction (Subsanacion=S), and a correction of a record not held is
// rejected; a wrong hash, a first record in a chain that already has
// records, or a generation time ahead of the agency's clock are errors
// that do not reject (AceptadoConErrores). The service does not check that
// each record names the one before it; this stand-in does, and lists every
// break in `roturas` without changing its answer.
import { ERRORES, textoFallo } from './errores.mjs';
import { validarXml } from './esquemas.mjs';
import { horaMadrid } from './fechas.mjs';
import { cadenaAnulacion, huellaAltaValida, huellaDe } from './huella.mjs';
import { NS, nuevoCsv, xmlFallo, xmlRespuesta } from './respuestas.mjs';
import { hijo, hijos, leerXml, reescribir, texto } from './xml.mjs';

/**
 * The script's steps. Each takes one incoming message; with none left, a
 * message is answered as by `correcto`. A step is its name or an object
 * {paso: name, …options}:
 *
 *   correcto            every good record Correcto
 *   parcial             the records at `lineas` (default [0], the first)
 *                       Incorrecto with `codigo` (1100) and `descripcion`,
 *                       not held; the rest Correcto
 *   aceptadoConErrores  every good record AceptadoConErrores with `codigo`
 *                       (2005) and `descripcion`, held
 *   incorrecto          every good record Incorrecto, nothing held, no CSV
 *   espera              TiempoEsperaEnvio is `segundos` from this answer on
 *   falloServidor       HTTP 500, SOAP fault env:Server; nothing is read
 *   falloCliente        HTTP 500, SOAP fault env:Client "Codigo[`codigo`].…"
 *                       (4102, the schema's); nothing is held
 *   sinRespuesta        the message is dealt with and its records held, but
 *                       the answer comes only after `segundos`, or never
 *   cerrar              the connection is dropped once the request is read;
 *                       nothing is held
 *
 * A record that is really wrong (a duplicate, a wrong hash…) is answered as
 * the service would under every step; so is a message that cannot be read.
 */
export const PASOS = [
  'correcto',
  'parcial',
  'aceptadoConErrores',
  'incorrecto',
  'espera',
  'falloServidor',
  'falloCliente',
  'sinRespuesta',
  'cerrar',
];

// The wait between submissions the agency starts with, in seconds.
const ESPERA_INICIAL = 60;

/**
 * A script step in its object form ({paso, …options}) from a name or an
 * object; throws with the reason when it is not one.
 */
export function leerPaso(p) {
  const paso = typeof p === 'string' ? { paso: p } : { ...p };
  const mal = (por) => {
    throw new Error(`paso no válido ${JSON.stringify(p)}: ${por}`);
  };
  if (!PASOS.includes(paso.paso)) mal(`los pasos son ${PASOS.join(', ')}`);
  if (paso.paso === 'espera' && !(Number.isInteger(paso.segundos) && paso.segundos >= 0 && paso.segundos <= 9999)) {
    mal('espera lleva "segundos", un entero de 0 a 9999');
  }
  if (paso.segundos !== undefined && !(typeof paso.segundos === 'number' && paso.segundos >= 0)) {
    mal('"segundos" es un número no negativo');
  }
  if (paso.lineas !== undefined && !(Array.isArray(paso.lineas) && paso.lineas.every(Number.isInteger))) {
    mal('"lineas" es una lista de posiciones (la primera es 0)');
  }
  if (paso.codigo !== undefined && !Number.isInteger(paso.codigo)) mal('"codigo" es un entero');
  if (paso.descripcion !== undefined && typeof paso.descripcion !== 'string') mal('"descripcion" es un texto');
  return paso;
}

const claveDe = (id) => `${id.idEmisorFactura}|${id.numSerieFactura}|${id.fechaExpedicionFactura}`;
const describir = (id) => `${id.numSerieFactura} (${id.fechaExpedicionFactura})`;
const mismaFactura = (a, b) =>
  a.idEmisorFactura === b.idEmisorFactura &&
  a.numSerieFactura === b.numSerieFactura &&
  a.fechaExpedicionFactura === b.fechaExpedicionFactura;

function leerAnterior(encadenamiento) {
  const a = hijo(encadenamiento, 'RegistroAnterior');
  if (!a) return null;
  return {
    idEmisorFactura: texto(a, 'IDEmisorFactura'),
    numSerieFactura: texto(a, 'NumSerieFactura'),
    fechaExpedicionFactura: texto(a, 'FechaExpedicionFactura'),
    huella: texto(a, 'Huella'),
  };
}

function leerRegistro(registroFactura) {
  const alta = hijo(registroFactura, 'RegistroAlta');
  const r = alta ?? hijo(registroFactura, 'RegistroAnulacion');
  const encadenamiento = hijo(r, 'Encadenamiento');
  const comun = {
    tipo: alta ? 'Alta' : 'Anulacion',
    refExterna: texto(r, 'RefExterna'),
    rechazoPrevio: texto(r, 'RechazoPrevio'),
    primerRegistro: texto(encadenamiento, 'PrimerRegistro') === 'S',
    anterior: leerAnterior(encadenamiento),
    instalacion: texto(r, 'SistemaInformatico', 'NumeroInstalacion'),
    fechaHoraHusoGenRegistro: texto(r, 'FechaHoraHusoGenRegistro'),
    huella: texto(r, 'Huella'),
  };
  if (alta) {
    const idFactura = {
      idEmisorFactura: texto(r, 'IDFactura', 'IDEmisorFactura'),
      numSerieFactura: texto(r, 'IDFactura', 'NumSerieFactura'),
      fechaExpedicionFactura: texto(r, 'IDFactura', 'FechaExpedicionFactura'),
    };
    const campos = {
      ...idFactura,
      tipoFactura: texto(r, 'TipoFactura'),
      cuotaTotal: texto(r, 'CuotaTotal'),
      importeTotal: texto(r, 'ImporteTotal'),
      huellaAnterior: comun.anterior?.huella,
      fechaHoraHusoGenRegistro: comun.fechaHoraHusoGenRegistro,
      huella: comun.huella,
    };
    return { ...comun, idFactura, subsanacion: texto(r, 'Subsanacion'), huellaValida: huellaAltaValida(campos) };
  }
  const idFactura = {
    idEmisorFactura: texto(r, 'IDFactura', 'IDEmisorFacturaAnulada'),
    numSerieFactura: texto(r, 'IDFactura', 'NumSerieFacturaAnulada'),
    fechaExpedicionFactura: texto(r, 'IDFactura', 'FechaExpedicionFacturaAnulada'),
  };
  const cadena = cadenaAnulacion({
    idEmisorFacturaAnulada: idFactura.idEmisorFactura,
    numSerieFacturaAnulada: idFactura.numSerieFactura,
    fechaExpedicionFacturaAnulada: idFactura.fechaExpedicionFactura,
    huellaAnterior: comun.anterior?.huella,
    fechaHoraHusoGenRegistro: comun.fechaHoraHusoGenRegistro,
  });
  return {
    ...comun,
    idFactura,
    sinRegistroPrevio: texto(r, 'SinRegistroPrevio'),
    huellaValida: huellaDe(cadena) === comun.huella,
  };
}

// The message inside its envelope, or null when the text is not a
// RegFactuSistemaFacturacion in the body of a SOAP 1.1 envelope.
function leerMensaje(xml) {
  let sobre;
  try {
    sobre = leerXml(xml);
  } catch {
    return null;
  }
  if (sobre.ns !== NS.soap || sobre.nombre !== 'Envelope') return null;
  const cuerpo = sobre.hijos.find((h) => h.ns === NS.soap && h.nombre === 'Body');
  const m = cuerpo?.hijos[0];
  if (!m || cuerpo.hijos.length !== 1 || m.ns !== NS.lr || m.nombre !== 'RegFactuSistemaFacturacion') return null;
  const cabecera = hijo(m, 'Cabecera');
  return {
    cabecera,
    nif: texto(cabecera, 'ObligadoEmision', 'NIF'),
    nombreRazon: texto(cabecera, 'ObligadoEmision', 'NombreRazon'),
    representante: texto(cabecera, 'Representante', 'NIF'),
    incidencia: texto(cabecera, 'RemisionVoluntaria', 'Incidencia') ?? null,
    registros: hijos(m, 'RegistroFactura').map(leerRegistro),
  };
}

function resumen(r) {
  return {
    tipo: r.tipo,
    idFactura: r.idFactura,
    huella: r.huella,
    subsanacion: r.subsanacion ?? null,
    rechazoPrevio: r.rechazoPrevio ?? null,
    primerRegistro: r.primerRegistro,
    anterior: r.anterior,
    instalacion: r.instalacion,
    fechaHoraHusoGenRegistro: r.fechaHoraHusoGenRegistro,
    retraso: null,
    estado: null,
    codigo: null,
    descripcion: null,
    fallos: [],
  };
}

const con = (estado, error, detalle = '') => ({ estado, codigo: error.codigo, descripcion: error.texto + detalle });

export class Agencia {
  /**
   * `margen`: seconds a record may take from its generation to the agency
   * before it counts as late (and its message must say Incidencia=S), and
   * that its generation time may be ahead of the agency's clock.
   * `validar(xml, esquema)`: the schema check (esquemas.mjs by default).
   */
  constructor({ margen = 120, validar = validarXml } = {}) {
    this.margen = margen;
    this.validar = validar;
    this.cola = Promise.resolve();
    this.generacion = 0;
    this.reiniciar();
  }

  /** Forgets everything: records, chains, messages, script and wait time. */
  reiniciar() {
    this.generacion += 1;
    this.guion = [];
    this.tiempoEspera = ESPERA_INICIAL;
    this.mensajes = [];
    this.cadenas = new Map();
    this.registradas = new Map();
  }

  /** Appends steps (names or objects) to the script; all or none. */
  añadirPasos(pasos) {
    const leidos = (Array.isArray(pasos) ? pasos : [pasos]).map(leerPaso);
    this.guion.push(...leidos);
    return this.guion.length;
  }

  /**
   * Takes one message (the request's body) sent with the certificate whose
   * subject and NIF are given, at `ahora`. Answers what to do with the
   * connection: {tipo: 'responder', http, xml}, {tipo: 'callar', segundos,
   * http, xml} (answer after `segundos`, or never when null) or {tipo: 'cerrar'}.
   * Messages are dealt with one at a time, in the order they came.
   */
  recibir({ xml, sujeto = null, nifCertificado = null, ahora = new Date() }) {
    const paso = this.guion.shift() ?? { paso: 'correcto' };
    const entrada = {
      n: this.mensajes.length + 1,
      hora: ahora.toISOString(),
      certificado: sujeto,
      paso,
      incidencia: null,
      cabecera: null,
      respuesta: null,
      fallos: [],
      registros: [],
      xml,
    };
    this.mensajes.push(entrada);
    const generacion = this.generacion;
    const trabajo = this.cola.then(() => this.atender(entrada, paso, nifCertificado, ahora, generacion));
    this.cola = trabajo.catch(() => {});
    return trabajo;
  }

  fallo(entrada, quien, texto) {
    entrada.respuesta = { http: 500, fallo: `env:${quien}`, texto };
    return { tipo: 'responder', http: 500, xml: xmlFallo(quien, texto) };
  }

  async atender(entrada, paso, nifCertificado, ahora, generacion) {
    const mensaje = leerMensaje(entrada.xml);
    if (mensaje) {
      entrada.cabecera = { nif: mensaje.nif, nombreRazon: mensaje.nombreRazon };
      entrada.incidencia = mensaje.incidencia;
      entrada.registros = mensaje.registros.map(resumen);
    }
    if (paso.paso === 'cerrar') {
      entrada.respuesta = { cerrada: true };
      return { tipo: 'cerrar' };
    }
    if (paso.paso === 'falloServidor' || generacion !== this.generacion) {
      return this.fallo(
        entrada,
        'Server',
        paso.descripcion ?? 'Error interno del servicio. Vuelva a enviar el mensaje más tarde.',
      );
    }
    const v = await this.validar(entrada.xml, 'peticion.xsd');
    if (generacion !== this.generacion) return this.fallo(entrada, 'Server', 'Error interno del servicio.');
    if (!v.valido || !mensaje) {
      const por = v.valido ? ['el cuerpo no es un RegFactuSistemaFacturacion dentro de un sobre SOAP 1.1'] : v.errores;
      entrada.fallos.push(...por.slice(0, 10));
      return this.fallo(entrada, 'Client', textoFallo(ERRORES.esquema.codigo, `${ERRORES.esquema.texto} ${por[0]}`));
    }
    if (nifCertificado !== mensaje.nif && nifCertificado !== mensaje.representante) {
      entrada.fallos.push(
        `el certificado es de ${nifCertificado ?? 'nadie'}, no del obligado ${mensaje.nif} ni de su representante`,
      );
      return this.fallo(entrada, 'Client', textoFallo(ERRORES.certificado.codigo, ERRORES.certificado.texto));
    }
    if (paso.paso === 'falloCliente') {
      return this.fallo(
        entrada,
        'Client',
        textoFallo(paso.codigo ?? ERRORES.esquema.codigo, paso.descripcion ?? ERRORES.esquema.texto),
      );
    }
    if (paso.paso === 'espera') this.tiempoEspera = paso.segundos;

    const idPeticion = nuevoCsv().slice(2);
    const lineas = mensaje.registros.map((r, i) =>
      this.registrar(r, entrada.registros[i], { i, mensaje, paso, ahora, idPeticion }),
    );
    const estados = new Set(lineas.map((l) => l.estado));
    const estadoEnvio =
      estados.size === 1 && estados.has('Correcto')
        ? 'Correcto'
        : estados.size === 1 && estados.has('Incorrecto')
          ? 'Incorrecto'
          : 'ParcialmenteCorrecto';
    const csv = estadoEnvio === 'Incorrecto' ? null : nuevoCsv();
    const xml = xmlRespuesta({
      csv,
      nifPresentador: nifCertificado,
      timestamp: horaMadrid(ahora),
      cabecera: mensaje.cabecera.hijos.map((h) => reescribir(h, 'tik')).join(''),
      tiempoEsperaEnvio: this.tiempoEspera,
      estadoEnvio,
      lineas,
    });
    entrada.respuesta = { http: 200, estadoEnvio, csv, tiempoEsperaEnvio: this.tiempoEspera };
    if (paso.paso === 'sinRespuesta') {
      entrada.respuesta.retenida = paso.segundos ?? null;
      return { tipo: 'callar', segundos: paso.segundos ?? null, http: 200, xml };
    }
    return { tipo: 'responder', http: 200, xml };
  }

  cadenaDe(instalacion, nif) {
    if (!this.cadenas.has(instalacion)) {
      this.cadenas.set(instalacion, { nif, enlaces: [], porHuella: new Map(), roturas: [], duplicados: 0 });
    }
    return this.cadenas.get(instalacion);
  }

  // Puts a record that the agency sees for the first time at the end of its
  // installation's chain; answers the breaks found.
  enlazar(cadena, r) {
    const nombre = describir(r.idFactura);
    const ultimo = cadena.enlaces.at(-1);
    const roturas = [];
    const antes = r.anterior && describir(r.anterior);
    const aqui = 'de esta instalación';
    if (r.primerRegistro) {
      if (ultimo) roturas.push(`${nombre} dice ser el primer registro, pero ya hay ${cadena.enlaces.length} ${aqui}`);
    } else if (!ultimo) {
      roturas.push(`${nombre} enlaza con ${antes}, que no ha llegado: no hay registro anterior ${aqui}`);
    } else if (!mismaFactura(r.anterior, ultimo.idFactura)) {
      roturas.push(`${nombre} enlaza con ${antes}, pero el último recibido ${aqui} es ${describir(ultimo.idFactura)}`);
    } else if (r.anterior.huella !== ultimo.huella) {
      roturas.push(`${nombre} da como huella anterior ${r.anterior.huella}, que no es la de ${antes}`);
    }
    if (!r.huellaValida) roturas.push(`${nombre} lleva una huella que no es la de sus datos`);
    const enlace = {
      idFactura: r.idFactura,
      tipo: r.tipo,
      huella: r.huella,
      subsanacion: r.subsanacion ?? null,
      estado: null,
    };
    cadena.enlaces.push(enlace);
    cadena.porHuella.set(r.huella, enlace);
    cadena.roturas.push(...roturas);
    return { enlace, roturas, primeroSobrante: r.primerRegistro && Boolean(ultimo) };
  }

  // Checks one record, follows its chain, decides its answer line and holds
  // it when accepted. `visto` is the record's entry in the message's summary.
  registrar(r, visto, { i, mensaje, paso, ahora, idPeticion }) {
    const clave = claveDe(r.idFactura);
    const tenida = this.registradas.get(clave);
    const duplicado = () => ({
      ...con('Incorrecto', ERRORES.duplicado),
      duplicado: {
        idPeticion: tenida.idPeticion,
        estado: tenida.estado,
        codigo: tenida.codigo ?? undefined,
        descripcion: tenida.descripcion ?? undefined,
      },
    });

    // What rejects the record, from its fields and what is held already.
    let veredicto = null;
    if (r.idFactura.idEmisorFactura !== mensaje.nif) {
      veredicto = con('Incorrecto', ERRORES.emisorNoEsObligado);
    } else if (r.tipo === 'Alta') {
      const conRechazo = r.rechazoPrevio === 'X' || r.rechazoPrevio === 'S';
      const corrige = r.subsanacion === 'S' && r.rechazoPrevio !== 'X';
      if (conRechazo && r.subsanacion !== 'S') veredicto = con('Incorrecto', ERRORES.campo, 'RechazoPrevio');
      else if (corrige && !tenida) veredicto = con('Incorrecto', ERRORES.noExiste);
      else if (!corrige && tenida) veredicto = duplicado();
    } else if (r.sinRegistroPrevio === 'S' ? tenida : !tenida) {
      veredicto = tenida ? duplicado() : con('Incorrecto', ERRORES.noExiste);
    }

    // The chain: a record seen before (the same hash) is a resend.
    const cadena = this.cadenaDe(r.instalacion, r.idFactura.idEmisorFactura);
    let enlace = cadena.porHuella.get(r.huella);
    let primeroSobrante = false;
    if (enlace) {
      if (enlace.estado === 'Incorrecto' && !veredicto && r.subsanacion !== 'S') {
        visto.fallos.push(
          'vuelve tal cual tras ser rechazado: debía venir como subsanación (Subsanacion=S, RechazoPrevio=X)',
        );
      }
    } else {
      const hecho = this.enlazar(cadena, r);
      enlace = hecho.enlace;
      primeroSobrante = hecho.primeroSobrante;
      visto.fallos.push(...hecho.roturas);
    }

    // Errors that do not reject.
    const generado = Date.parse(r.fechaHoraHusoGenRegistro);
    const retraso = (ahora.getTime() - generado) / 1000;
    if (!veredicto) {
      if (!r.huellaValida) veredicto = con('AceptadoConErrores', ERRORES.huella);
      else if (primeroSobrante) veredicto = con('AceptadoConErrores', ERRORES.primerRegistro);
      else if (-retraso > this.margen)
        veredicto = con('AceptadoConErrores', ERRORES.fechaGeneracionFutura, `${this.margen} segundos.`);
    }

    // The script decides for the records with nothing wrong.
    if (!veredicto) {
      const rechazar = paso.paso === 'incorrecto' || (paso.paso === 'parcial' && (paso.lineas ?? [0]).includes(i));
      if (rechazar) {
        veredicto = {
          estado: 'Incorrecto',
          codigo: paso.codigo ?? ERRORES.campo.codigo,
          descripcion: paso.descripcion ?? `${ERRORES.campo.texto}DescripcionOperacion`,
        };
      } else if (paso.paso === 'aceptadoConErrores') {
        veredicto = {
          estado: 'AceptadoConErrores',
          codigo: paso.codigo ?? ERRORES.importeTotal.codigo,
          descripcion: paso.descripcion ?? ERRORES.importeTotal.texto,
        };
      } else {
        veredicto = { estado: 'Correcto' };
      }
    }

    if (veredicto.duplicado) cadena.duplicados += 1;
    else enlace.estado = veredicto.estado;
    if (veredicto.estado !== 'Incorrecto') {
      const aceptado = veredicto.estado === 'Correcto';
      this.registradas.set(clave, {
        enlace,
        estado: r.tipo === 'Anulacion' ? 'Anulada' : aceptado ? 'Correcta' : 'AceptadaConErrores',
        codigo: veredicto.codigo ?? null,
        descripcion: veredicto.descripcion ?? null,
        idPeticion,
      });
    }
    if (retraso > this.margen && mensaje.incidencia !== 'S') {
      visto.fallos.push(`llega ${Math.round(retraso)} s después de generarse y la cabecera no dice Incidencia=S`);
    }
    Object.assign(visto, {
      retraso: Math.round(retraso),
      estado: veredicto.estado,
      codigo: veredicto.codigo ?? null,
      descripcion: veredicto.descripcion ?? null,
    });
    return {
      idFactura: r.idFactura,
      tipo: r.tipo,
      subsanacion: r.subsanacion,
      rechazoPrevio: r.rechazoPrevio,
      sinRegistroPrevio: r.sinRegistroPrevio,
      refExterna: r.refExterna,
      ...veredicto,
    };
  }

  /** Every message received, in order; with its text when `conXml`. */
  recibidos(conXml = false) {
    return this.mensajes.map(({ xml, ...m }) => (conXml ? { ...m, xml } : m));
  }

  /**
   * Per installation: the records the agency holds, in the order they came
   * (a correction stands in its own place and its original leaves), the
   * chain's breaks and how many records were answered as duplicates.
   */
  cadena() {
    const salida = {};
    for (const [instalacion, c] of this.cadenas) {
      const registros = c.enlaces
        .filter((e) => this.registradas.get(claveDe(e.idFactura))?.enlace === e)
        .map((e) => ({
          idFactura: e.idFactura,
          tipo: e.tipo,
          huella: e.huella,
          subsanacion: e.subsanacion,
          estado: this.registradas.get(claveDe(e.idFactura)).estado,
        }));
      salida[instalacion] = { nif: c.nif, registros, roturas: c.roturas, duplicados: c.duplicados };
    }
    return salida;
  }
}
