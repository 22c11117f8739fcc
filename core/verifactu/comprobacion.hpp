#pragma once
// Checks of invoicing records that the agency's schema does not make, said
// in Spanish. They follow the agency's validation rules where those apply to
// the till's records (tickets F2 and invoices F3 that replace them, VAT at
// the general regime) and catch a chain broken on this machine before the
// agency does.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/verifactu/registro.hpp"

namespace quimbo::verifactu {

// The agency's margin on every sum it checks (quotas, totals, the ticket
// limit): ±10,00 €.
inline constexpr double kMargenSumas = 10.0;
// The most a ticket (F2) may add up to, before the margin.
inline constexpr double kLimiteTicket = 3000.0;
// How far ahead of the till's clock a record's time may be.
inline constexpr double kAdelantoMaximoMs = 60000.0;

// Returns what is wrong with one record, one sentence each, in the order
// checked; empty when nothing is. `anterior` is the record made just before
// it, or null when it is the chain's first; `ahoraMs` is now.
[[nodiscard]] std::vector<std::string> comprobarRegistro(const RegistroAlta& r,
                                                         const RegistroAlta* anterior,
                                                         double ahoraMs);

// Where a chain breaks: the record's position (1 for the first) and why.
struct Rotura {
  std::size_t numero = 0;
  std::string motivo;
  bool operator==(const Rotura&) const = default;
  // "Registro 3 (T/2027/0003): su huella no corresponde al texto guardado."
  [[nodiscard]] std::string texto(const std::vector<RegistroAlta>& registros) const;
};

// Checks a whole chain, first record first: every fingerprint against its
// stored text and against its fields, every link against the record before
// it, and the records' times in order. Returns the first break, or nothing
// when the chain is whole.
[[nodiscard]] std::optional<Rotura> comprobarCadena(const std::vector<RegistroAlta>& registros);

}  // namespace quimbo::verifactu
