#pragma once
// The address of the tax agency's check service that the QR code printed on
// a ticket or invoice holds: the service's address and exactly the four
// parameters nif, numserie, fecha and importe, each value percent-encoded
// once as UTF-8 (letters, digits and "-._~" stay as they are; every other
// byte becomes %XX, upper case).

#include <optional>
#include <string>
#include <string_view>

#include "core/verifactu/registro.hpp"

namespace quimbo::verifactu {

enum class Entorno {
  kProduccion,  // https://www2.agenciatributaria.gob.es/…
  kPruebas,     // the agency's test portal, https://prewww2.aeat.es/…
};

// Returns the service's address for the environment, up to and without "?".
[[nodiscard]] std::string direccionCotejo(Entorno entorno);

// Returns s percent-encoded once.
[[nodiscard]] std::string codificarUrl(std::string_view s);

// Returns the QR's address for an invoice given by its texts: the issuer's
// NIF, the series and number, the issue date (DD-MM-AAAA) and the total as
// written in the record.
[[nodiscard]] std::string urlQr(Entorno entorno, std::string_view nif, std::string_view numSerie,
                                std::string_view fecha, std::string_view importe);

// Returns the QR's address for a record: its invoice and its ImporteTotal.
[[nodiscard]] std::string urlQr(Entorno entorno, const RegistroAlta& r);

// The values an address of the check service carries, decoded.
struct DatosQr {
  Entorno entorno = Entorno::kProduccion;
  std::string nif;
  std::string numSerie;
  std::string fecha;
  std::string importe;
  bool operator==(const DatosQr&) const = default;
};

// Reads an address back: the service's own address of either environment
// (scheme and host in any case), then exactly the four parameters, once
// each, in any order, every value well percent-encoded. Returns nullopt for
// anything else: another address, a missing, repeated or extra parameter
// (the QR never carries the service's optional fifth), a fragment, a broken
// escape.
[[nodiscard]] std::optional<DatosQr> leerUrlQr(std::string_view url);

}  // namespace quimbo::verifactu
