// The service's answers as XML text in their SOAP 1.1 envelope: the answer
// to a submission (RespuestaSuministro.xsd) and the SOAP fault. Prefixes are
// the ones the agency's own answers use: env for the envelope, tikR for the
// answer and tik for the shared types.
import { randomInt } from 'node:crypto';
import { escapar } from './xml.mjs';

const BASE = 'https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/tike/cont/ws';
export const NS = {
  soap: 'http://schemas.xmlsoap.org/soap/envelope/',
  lr: `${BASE}/SuministroLR.xsd`,
  info: `${BASE}/SuministroInformacion.xsd`,
  respuesta: `${BASE}/RespuestaSuministro.xsd`,
};

const CARACTERES = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789';

/** A fresh CSV of the shape the agency gives: "A-" and 14 letters or digits. */
export function nuevoCsv() {
  let s = 'A-';
  for (let i = 0; i < 14; i++) s += CARACTERES[randomInt(CARACTERES.length)];
  return s;
}

function sobre(cuerpo) {
  return (
    '<?xml version="1.0" encoding="UTF-8"?>\n' +
    `<env:Envelope xmlns:env="${NS.soap}"><env:Header/><env:Body>${cuerpo}</env:Body></env:Envelope>\n`
  );
}

const e = (prefijo, nombre, valor) =>
  valor === undefined || valor === null ? '' : `<${prefijo}:${nombre}>${valor}</${prefijo}:${nombre}>`;
const t = (prefijo, nombre, valor) => (valor === undefined || valor === null ? '' : e(prefijo, nombre, escapar(valor)));

function linea(l) {
  const id =
    t('tik', 'IDEmisorFactura', l.idFactura.idEmisorFactura) +
    t('tik', 'NumSerieFactura', l.idFactura.numSerieFactura) +
    t('tik', 'FechaExpedicionFactura', l.idFactura.fechaExpedicionFactura);
  const operacion =
    t('tik', 'TipoOperacion', l.tipo) +
    t('tik', 'Subsanacion', l.subsanacion) +
    t('tik', 'RechazoPrevio', l.rechazoPrevio) +
    t('tik', 'SinRegistroPrevio', l.sinRegistroPrevio);
  const d = l.duplicado;
  const duplicado = d
    ? e(
        'tikR',
        'RegistroDuplicado',
        t('tik', 'IdPeticionRegistroDuplicado', d.idPeticion) +
          t('tik', 'EstadoRegistroDuplicado', d.estado) +
          t('tik', 'CodigoErrorRegistro', d.codigo) +
          t('tik', 'DescripcionErrorRegistro', d.descripcion),
      )
    : '';
  return e(
    'tikR',
    'RespuestaLinea',
    e('tikR', 'IDFactura', id) +
      e('tikR', 'Operacion', operacion) +
      t('tikR', 'RefExterna', l.refExterna) +
      t('tikR', 'EstadoRegistro', l.estado) +
      t('tikR', 'CodigoErrorRegistro', l.codigo) +
      t('tikR', 'DescripcionErrorRegistro', l.descripcion) +
      duplicado,
  );
}

/**
 * The answer to a submission. `r`: {csv, nifPresentador, timestamp (both
 * only when not every record was rejected), cabecera (the header already
 * written with the tik prefix), tiempoEsperaEnvio, estadoEnvio, lineas}.
 */
export function xmlRespuesta(r) {
  const presentacion = r.csv
    ? t('tikR', 'CSV', r.csv) +
      e(
        'tikR',
        'DatosPresentacion',
        t('tik', 'NIFPresentador', r.nifPresentador) + t('tik', 'TimestampPresentacion', r.timestamp),
      )
    : '';
  const cuerpo =
    presentacion +
    e('tikR', 'Cabecera', r.cabecera) +
    t('tikR', 'TiempoEsperaEnvio', r.tiempoEsperaEnvio) +
    t('tikR', 'EstadoEnvio', r.estadoEnvio) +
    r.lineas.map(linea).join('');
  return sobre(
    `<tikR:RespuestaRegFactuSistemaFacturacion xmlns:tikR="${NS.respuesta}" xmlns:tik="${NS.info}">${cuerpo}</tikR:RespuestaRegFactuSistemaFacturacion>`,
  );
}

/** A SOAP fault: `quien` is 'Client' (the message is wrong) or 'Server'. */
export function xmlFallo(quien, texto) {
  return sobre(e('env', 'Fault', `<faultcode>env:${quien}</faultcode><faultstring>${escapar(texto)}</faultstring>`));
}
