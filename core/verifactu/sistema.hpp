#pragma once
// The till as an invoicing system: who produces it and which version runs.
// The producer's name and NIF come from the build (CMake cache variables
// QUIMBO_PRODUCTOR_NOMBRE and QUIMBO_PRODUCTOR_NIF), the version from the
// project's version, so a shop's build names its real producer without a
// change to the code.

#include <string>

#include "core/verifactu/registro.hpp"

namespace quimbo::verifactu {

// The product's two-character code, given by its producer.
inline constexpr const char* kIdSistemaInformatico = "QB";
inline constexpr const char* kNombreSistemaInformatico = "Quimbo";

// Returns the till's SistemaInformatico for one installation. The
// installation number must never repeat for the shop's NIF and must stay the
// same across upgrades (a new one starts a new chain).
[[nodiscard]] SistemaInformatico sistemaQuimbo(const std::string& numeroInstalacion);

}  // namespace quimbo::verifactu
