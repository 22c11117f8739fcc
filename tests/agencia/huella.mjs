// The invoicing records' hash ("huella") as the agency recomputes it: the
// record's fields in a fixed order as "name=value" joined by "&", values
// trimmed, a missing value written empty ("Huella=" for the first record),
// SHA-256 of the UTF-8 text in 64 upper-case hex digits. The same sum as
// tests/cortes/cadena.mjs, taken here from the fields of a message instead
// of the text the till keeps.
import { createHash } from 'node:crypto';

function unir(pares) {
  return pares.map(([nombre, valor]) => `${nombre}=${(valor ?? '').trim()}`).join('&');
}

/** The hash text of a RegistroAlta. */
export function cadenaAlta(r) {
  return unir([
    ['IDEmisorFactura', r.idEmisorFactura],
    ['NumSerieFactura', r.numSerieFactura],
    ['FechaExpedicionFactura', r.fechaExpedicionFactura],
    ['TipoFactura', r.tipoFactura],
    ['CuotaTotal', r.cuotaTotal],
    ['ImporteTotal', r.importeTotal],
    ['Huella', r.huellaAnterior],
    ['FechaHoraHusoGenRegistro', r.fechaHoraHusoGenRegistro],
  ]);
}

/** The hash text of a RegistroAnulacion. */
export function cadenaAnulacion(r) {
  return unir([
    ['IDEmisorFacturaAnulada', r.idEmisorFacturaAnulada],
    ['NumSerieFacturaAnulada', r.numSerieFacturaAnulada],
    ['FechaExpedicionFacturaAnulada', r.fechaExpedicionFacturaAnulada],
    ['Huella', r.huellaAnterior],
    ['FechaHoraHusoGenRegistro', r.fechaHoraHusoGenRegistro],
  ]);
}

/** SHA-256 of the text, 64 upper-case hex digits. */
export function huellaDe(cadena) {
  return createHash('sha256').update(cadena, 'utf8').digest('hex').toUpperCase();
}

// The agency takes an amount with one or two decimals, trailing zeros or
// not, as the same value for the hash: "12.1", "12.10". So a hash made over
// any of those texts is good.
function formasDelImporte(texto) {
  const t = (texto ?? '').trim();
  const m = /^(-?\d+)(?:\.(\d{1,2}))?$/.exec(t);
  if (!m) return [t];
  const decimales = (m[2] ?? '').padEnd(2, '0');
  const sinCeros = decimales.replace(/0+$/, '');
  const formas = [t, `${m[1]}.${decimales}`, sinCeros ? `${m[1]}.${sinCeros}` : m[1]];
  if (decimales[1] === '0') formas.push(`${m[1]}.${decimales[0]}`);
  return [...new Set(formas)];
}

/**
 * Whether `r.huella` is the hash of the RegistroAlta's fields, with its
 * amounts written in any of their equal forms.
 */
export function huellaAltaValida(r) {
  for (const cuota of formasDelImporte(r.cuotaTotal)) {
    for (const importe of formasDelImporte(r.importeTotal)) {
      const cadena = cadenaAlta({ ...r, cuotaTotal: cuota, importeTotal: importe });
      if (huellaDe(cadena) === r.huella) return true;
    }
  }
  return false;
}
