// Submissions made the way the till makes them, for the stand-in's tests:
// small ticket records (F2, 10,00 € at 21 %) sealed with their hash and
// chained one after another, in a SOAP envelope. The prefixes are those of
// the agency's examples (sum, sum1), not the till's, so the service is seen
// to read namespaces rather than prefixes.
import { fechaMadrid, horaMadrid } from './fechas.mjs';
import { cadenaAlta, cadenaAnulacion, huellaDe } from './huella.mjs';
import { NS } from './respuestas.mjs';
import { escapar } from './xml.mjs';

export const NIF = 'B06987654';
const NOMBRE = 'Ultramarinos La Esquina SL';

const el = (nombre, dentro) => `<sum1:${nombre}>${dentro}</sum1:${nombre}>`;
const campo = (nombre, valor) => (valor === undefined ? '' : el(nombre, escapar(valor)));
const camposId = (id) =>
  campo('IDEmisorFactura', id.idEmisorFactura) +
  campo('NumSerieFactura', id.numSerieFactura) +
  campo('FechaExpedicionFactura', id.fechaExpedicionFactura);

/**
 * A sealed RegistroAlta for ticket `numero`, made at `generado`, after
 * `anterior` (a record made here, or {idFactura, huella}; none for the
 * first). `huella` replaces the right hash, to make a wrong one.
 * Answers {xml, idFactura, huella}.
 */
export function alta({
  numero,
  anterior = null,
  generado = new Date(),
  nif = NIF,
  instalacion = '1',
  subsanacion,
  rechazoPrevio,
  huella,
}) {
  const id = { idEmisorFactura: nif, numSerieFactura: numero, fechaExpedicionFactura: fechaMadrid(generado) };
  const fechaHoraHusoGenRegistro = horaMadrid(generado);
  const importes = { tipoFactura: 'F2', cuotaTotal: '2.10', importeTotal: '12.10' };
  const buena = huellaDe(
    cadenaAlta({ ...id, ...importes, huellaAnterior: anterior?.huella, fechaHoraHusoGenRegistro }),
  );
  const xml = el(
    'RegistroAlta',
    campo('IDVersion', '1.0') +
      el('IDFactura', camposId(id)) +
      campo('NombreRazonEmisor', NOMBRE) +
      campo('Subsanacion', subsanacion) +
      campo('RechazoPrevio', rechazoPrevio) +
      campo('TipoFactura', importes.tipoFactura) +
      campo('DescripcionOperacion', 'Venta en tienda') +
      el(
        'Desglose',
        el(
          'DetalleDesglose',
          campo('Impuesto', '01') +
            campo('ClaveRegimen', '01') +
            campo('CalificacionOperacion', 'S1') +
            campo('TipoImpositivo', '21.00') +
            campo('BaseImponibleOimporteNoSujeto', '10.00') +
            campo('CuotaRepercutida', '2.10'),
        ),
      ) +
      campo('CuotaTotal', importes.cuotaTotal) +
      campo('ImporteTotal', importes.importeTotal) +
      cola({ anterior, instalacion, fechaHoraHusoGenRegistro, huella: huella ?? buena }),
  );
  return { xml, idFactura: id, huella: huella ?? buena };
}

// What every record ends with: its link, the system, when, and its hash.
function cola({ anterior, instalacion, fechaHoraHusoGenRegistro, huella }) {
  const enlace = anterior
    ? el('RegistroAnterior', camposId(anterior.idFactura) + campo('Huella', anterior.huella))
    : campo('PrimerRegistro', 'S');
  return (
    el('Encadenamiento', enlace) +
    el(
      'SistemaInformatico',
      campo('NombreRazon', 'Quimbo') +
        campo('NIF', '89890001K') +
        campo('NombreSistemaInformatico', 'Quimbo') +
        campo('IdSistemaInformatico', 'QB') +
        campo('Version', '0.1.0') +
        campo('NumeroInstalacion', instalacion) +
        campo('TipoUsoPosibleSoloVerifactu', 'S') +
        campo('TipoUsoPosibleMultiOT', 'N') +
        campo('IndicadorMultiplesOT', 'N'),
    ) +
    campo('FechaHoraHusoGenRegistro', fechaHoraHusoGenRegistro) +
    campo('TipoHuella', '01') +
    campo('Huella', huella)
  );
}

/**
 * A sealed RegistroAnulacion of the invoice of record `de`, made at
 * `generado` after `anterior`. Answers {xml, idFactura, huella}.
 */
export function anulacion({ de, anterior, generado = new Date(), instalacion = '1', sinRegistroPrevio }) {
  const id = de.idFactura;
  const fechaHoraHusoGenRegistro = horaMadrid(generado);
  const huella = huellaDe(
    cadenaAnulacion({
      idEmisorFacturaAnulada: id.idEmisorFactura,
      numSerieFacturaAnulada: id.numSerieFactura,
      fechaExpedicionFacturaAnulada: id.fechaExpedicionFactura,
      huellaAnterior: anterior?.huella,
      fechaHoraHusoGenRegistro,
    }),
  );
  const xml = el(
    'RegistroAnulacion',
    campo('IDVersion', '1.0') +
      el(
        'IDFactura',
        campo('IDEmisorFacturaAnulada', id.idEmisorFactura) +
          campo('NumSerieFacturaAnulada', id.numSerieFactura) +
          campo('FechaExpedicionFacturaAnulada', id.fechaExpedicionFactura),
      ) +
      campo('SinRegistroPrevio', sinRegistroPrevio) +
      cola({ anterior, instalacion, fechaHoraHusoGenRegistro, huella }),
  );
  return { xml, idFactura: id, huella };
}

/** Tickets `numeros` chained one after another after `anterior` (none: the first). */
export function cadena(numeros, { anterior = null, ...opciones } = {}) {
  const registros = [];
  for (const numero of numeros) {
    registros.push(alta({ numero, anterior: registros.at(-1) ?? anterior, ...opciones }));
  }
  return registros;
}

/** The body of a SOAP envelope holding `cuerpo`. */
export function sobre(cuerpo) {
  return (
    '<?xml version="1.0" encoding="UTF-8"?>\n' +
    `<soapenv:Envelope xmlns:soapenv="${NS.soap}" xmlns:sum="${NS.lr}" xmlns:sum1="${NS.info}">` +
    `<soapenv:Header/><soapenv:Body>${cuerpo}</soapenv:Body></soapenv:Envelope>\n`
  );
}

/**
 * The submission of `registros` in its envelope; `incidencia` 'S' or 'N'
 * marks the header, `nif` is the obliged issuer's.
 */
export function mensaje(registros, { nif = NIF, incidencia } = {}) {
  const remision = incidencia ? el('RemisionVoluntaria', campo('Incidencia', incidencia)) : '';
  const obligado = el('ObligadoEmision', campo('NombreRazon', NOMBRE) + campo('NIF', nif));
  const cabecera = `<sum:Cabecera>${obligado}${remision}</sum:Cabecera>`;
  const lista = registros.map((r) => `<sum:RegistroFactura>${r.xml}</sum:RegistroFactura>`).join('');
  return sobre(`<sum:RegFactuSistemaFacturacion>${cabecera}${lista}</sum:RegFactuSistemaFacturacion>`);
}
