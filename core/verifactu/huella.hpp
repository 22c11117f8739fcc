#pragma once
// The fingerprint ("huella") of an invoicing record: SHA-256 over a text of
// name=value pairs joined by "&", in the agency's fixed order, values as
// they appear in the XML with their outer spaces trimmed, no URL encoding,
// the previous record's Huella empty for the chain's first record; written
// as 64 upper-case hexadecimal digits.

#include <string>

#include "core/verifactu/registro.hpp"

namespace quimbo::verifactu {

// Returns the text a registration record is fingerprinted from:
// IDEmisorFactura=…&NumSerieFactura=…&FechaExpedicionFactura=…&TipoFactura=…
// &CuotaTotal=…&ImporteTotal=…&Huella=<previous>&FechaHoraHusoGenRegistro=…
[[nodiscard]] std::string cadenaHuella(const RegistroAlta& r);

// Returns the text a cancellation record is fingerprinted from:
// IDEmisorFacturaAnulada=…&NumSerieFacturaAnulada=…
// &FechaExpedicionFacturaAnulada=…&Huella=<previous>&FechaHoraHusoGenRegistro=…
[[nodiscard]] std::string cadenaHuella(const DatosAnulacion& a);

// Returns the fingerprint of a text: SHA-256, upper-case hexadecimal.
[[nodiscard]] std::string huellaDe(const std::string& cadena);

// Returns the link a record following `anterior` carries.
[[nodiscard]] RegistroAnterior enlaceCon(const RegistroAlta& anterior);

// Fills the record's cadenaHuella and huella from its fields. Everything
// else, the link and FechaHoraHusoGenRegistro included, must be set first.
void sellar(RegistroAlta& r);

}  // namespace quimbo::verifactu
