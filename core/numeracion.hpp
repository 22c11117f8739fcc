#pragma once
// Document numbering: series/year/number ("T/2025/0007"). Numbers of a
// series start again at 1 each year; a gap is never filled; the next number
// is one above the highest in use, not one above the count. A series ends at
// kNumeroDocumentoMaximo (limites.hpp): after it there is no next number,
// and a stored number beyond it is one the till never gave.
//
// IndiceNumeros keeps, for every prefix a stored number could answer to, the
// highest value read after it, so the next number of a series is found
// without scanning every sale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quimbo {

// Returns s/y/n with n padded to at least four digits and never cut.
std::string numeroDocumento(std::string_view serie, int anio, std::uint64_t n);

// Returns whether the till could have given `numero`: the number read after
// each "/year/" in it (as the index reads them) is at most
// kNumeroDocumentoMaximo.
bool numeroDocumentoAdmitido(std::string_view numero);

// Returns the next number of series s and year y among the given numbers
// (the plain rule; the store uses IndiceNumeros), or nothing when the series
// has reached its last number that year.
std::optional<std::uint64_t> siguienteNumero(const std::vector<std::string>& numeros,
                                             std::string_view serie, int anio);

class IndiceNumeros {
 public:
  void anotar(std::string_view numero);
  void vaciar();
  // Returns the next number of series s and year y, or nothing when the
  // series has reached its last number that year.
  [[nodiscard]] std::optional<std::uint64_t> siguiente(std::string_view serie, int anio) const;

 private:
  // prefix (everything up to and including a "/") → highest value read
  // after it.
  std::unordered_map<std::string, std::uint64_t> maximo_;
  // Numbers too long to index by every prefix (only a series of hundreds of
  // characters makes one); scanned.
  static constexpr std::size_t kLargoIndexado = 256;
  std::vector<std::string> largos_;
};

}  // namespace quimbo
