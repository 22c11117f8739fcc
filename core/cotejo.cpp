/*
 * Builds the tax QR text of a ticket, invoice or credit note from the invoicing record filed under
 * that document's number, and reads a scanned address back into a sale id. The three qr functions
 * share qrDe, which looks the record up by number and hands it to a test that checks that the
 * record's ids and type belong to this document. ventaDelQr trims the text and lets plain product
 * codes through as none. For an address, it accepts a record only if the NIF, number, date and
 * amount all match; otherwise it picks which notice to show.
 */
#include "core/cotejo.hpp"

#include "core/verifactu/formato.hpp"

namespace quimbo {

namespace {

// Returns whether s starts like an address, a scheme and "://"
// ("https://…", "ftp://…"): no product code does.
bool pareceDireccion(std::string_view s) {
  // The scheme before "://" must be non-empty: "://x" is refused here.
  const std::size_t fin = s.find("://");
  if (fin == std::string_view::npos || fin == 0) return false;
  for (std::size_t i = 0; i < fin; ++i) {
    const char c = s[i];
    const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool otro = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letra && !(i > 0 && otro)) return false;
  }
  return true;
}

// A NIF as the agency compares it: trimmed, its letters in capitals.
std::string nifComparable(std::string_view nif) {
  std::string r(verifactu::recortar(nif));
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

// The QR of a document given by its number, when its record is the one
// `propio` says is this document's.
template <class Propio>
std::optional<std::string> qrDe(const Almacen& a, const std::string& numero, Propio propio) {
  const RegistroFacturacion* r = a.registroPorNumero(numero);
  // A number can name another kind of document's record, such as an invoice's record when a ticket
  // is asked for; the test refuses it. Without a shop there is no environment to choose, so no QR
  // is made.
  if (!r || !propio(*r) || !a.tienda()) return std::nullopt;
  return verifactu::urlQr(entornoDe(*a.tienda()), r->alta);
}

}  // namespace

verifactu::Entorno entornoDe(const Tienda& tienda) {
  return tienda.verifactuPruebas.value_or(false) ? verifactu::Entorno::kPruebas
                                                 : verifactu::Entorno::kProduccion;
}

std::optional<std::string> qrDelTicket(const Almacen& a, const Venta& venta) {
  return qrDe(a, venta.numero, [&](const RegistroFacturacion& r) {
    // Records made for an invoice or a credit note also carry the sale's id, so only a record with
    // no invoice id is the ticket's own.
    return r.ventaId == venta.id && !r.facturaId && r.alta.tipoFactura == "F2";
  });
}

std::optional<std::string> qrDeLaFactura(const Almacen& a, const Factura& factura) {
  return qrDe(a, factura.numero, [&](const RegistroFacturacion& r) {
    return r.facturaId == factura.id && r.alta.tipoFactura == "F3";
  });
}

std::optional<std::string> qrDelAbono(const Almacen& a, const Abono& abono) {
  return qrDe(a, abono.numero, [&](const RegistroFacturacion& r) {
    return r.abonoId == abono.id && r.alta.tipoFactura == "R5";
  });
}

std::optional<Resultado<std::string>> ventaDelQr(const Almacen& a, std::string_view texto) {
  texto = verifactu::recortar(texto);
  if (!pareceDireccion(texto)) return std::nullopt;
  const auto datos = verifactu::leerUrlQr(texto);
  // A link that parses as an address but not as a tax QR still gets a notice instead of none.
  if (!datos) return Resultado<std::string>(Fallo{kQrAjeno});
  const std::string nif = nifComparable(datos->nif);
  if (const RegistroFacturacion* r = a.registroPorNumero(verifactu::recortar(datos->numSerie))) {
    const verifactu::IdFactura& id = r->alta.idFactura;
    const bool suyo = nifComparable(id.idEmisorFactura) == nif &&
                      verifactu::recortar(id.fechaExpedicionFactura) == datos->fecha &&
                      verifactu::importeTexto(r->alta.importeTotal) == datos->importe;
    if (suyo) {
      // This covers every matching record kind, since credit note and invoice records also carry
      // the sale's id.
      if (!a.ventas().porId(r->ventaId)) return Resultado<std::string>(Fallo{kQrSinVenta});
      return Resultado<std::string>(r->ventaId);
    }
  }
  // A NIF that matches the shop's, with the number, date or amount off, is reported as not from
  // this till rather than from another shop.
  const std::string nifTienda = a.tienda() ? nifComparable(a.tienda()->nif.value_or("")) : "";
  return Resultado<std::string>(Fallo{nif != nifTienda ? kQrDeOtraTienda : kQrAjeno});
}

}  // namespace quimbo
