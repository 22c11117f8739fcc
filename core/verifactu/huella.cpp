/*
 * Builds the texts that records are fingerprinted from and hashes them. Every pair goes through
 * par, which trims its value, and amounts go through importeTexto, so the text matches what the
 * XML writer puts in the elements. sellar stores both the text and its hash on the record, for the
 * chain checks to compare.
 */
#include "core/verifactu/huella.hpp"

#include <string_view>

#include "core/verifactu/formato.hpp"
#include "core/verifactu/sha256.hpp"

namespace quimbo::verifactu {

namespace {

void par(std::string& s, std::string_view nombre, std::string_view valor) {
  // "&" goes only between pairs, so the first pair has none; values are trimmed but not escaped,
  // so "A&B" enters raw.
  if (!s.empty()) s += '&';
  s += nombre;
  s += '=';
  s += recortar(valor);
}

}  // namespace

std::string cadenaHuella(const RegistroAlta& r) {
  std::string s;
  par(s, "IDEmisorFactura", r.idFactura.idEmisorFactura);
  par(s, "NumSerieFactura", r.idFactura.numSerieFactura);
  par(s, "FechaExpedicionFactura", r.idFactura.fechaExpedicionFactura);
  par(s, "TipoFactura", r.tipoFactura);
  par(s, "CuotaTotal", importeTexto(r.cuotaTotal));
  par(s, "ImporteTotal", importeTexto(r.importeTotal));
  // A first record has no link and writes "Huella=" with an empty value.
  par(s, "Huella", r.registroAnterior ? r.registroAnterior->huella : std::string());
  par(s, "FechaHoraHusoGenRegistro", r.fechaHoraHusoGenRegistro);
  return s;
}

std::string cadenaHuella(const DatosAnulacion& a) {
  std::string s;
  par(s, "IDEmisorFacturaAnulada", a.idEmisorFacturaAnulada);
  par(s, "NumSerieFacturaAnulada", a.numSerieFacturaAnulada);
  par(s, "FechaExpedicionFacturaAnulada", a.fechaExpedicionFacturaAnulada);
  par(s, "Huella", a.huellaAnterior);
  par(s, "FechaHoraHusoGenRegistro", a.fechaHoraHusoGenRegistro);
  return s;
}

std::string huellaDe(const std::string& cadena) { return sha256Hex(cadena); }

RegistroAnterior enlaceCon(const RegistroAlta& anterior) {
  return RegistroAnterior{anterior.idFactura.idEmisorFactura, anterior.idFactura.numSerieFactura,
                          anterior.idFactura.fechaExpedicionFactura, anterior.huella};
}

void sellar(RegistroAlta& r) {
  // The text is stored first and the hash taken from that stored text, so the two on a record
  // always agree at sealing time.
  r.cadenaHuella = cadenaHuella(r);
  r.huella = huellaDe(r.cadenaHuella);
}

}  // namespace quimbo::verifactu
