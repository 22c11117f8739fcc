#pragma once
// New identifiers: a random version-4 UUID in lower-case text form, or, where
// the platform gives no random bytes, "id-" + milliseconds since 1970 + "-" +
// a counter that starts at 0 with the program.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/reloj.hpp"

namespace quimbo {

using BytesAleatorios = std::optional<std::array<std::uint8_t, 16>>;

class GeneradorIds {
 public:
  using Fuente = std::function<BytesAleatorios()>;
  // fuente gives 16 random bytes, or nothing when the platform has none.
  GeneradorIds(const Reloj& reloj, Fuente fuente) : reloj_(reloj), fuente_(std::move(fuente)) {}

  [[nodiscard]] std::string nuevo();

 private:
  const Reloj& reloj_;
  Fuente fuente_;
  std::uint64_t contador_ = 0;
};

// Returns the UUID text of 16 random bytes, with the version and variant
// bits set.
std::string textoUuid(std::array<std::uint8_t, 16> bytes);

// The platform's random bytes (the system's entropy natively, the web view's
// crypto in WebAssembly).
BytesAleatorios bytesDelSistema();

}  // namespace quimbo
