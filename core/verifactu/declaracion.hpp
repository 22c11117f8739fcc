#pragma once
// The producer's declaration of the till as an invoicing system
// ("declaración responsable", article 15 of Orden HAC/1177/2024): the items
// a) to l) in the agency's own wording and order, filled in for this build
// of the till. The shop keeps it at hand to show whoever asks; the text
// lives here, the screens only draw it.

#include <string>
#include <vector>

#include "core/verifactu/registro.hpp"

namespace quimbo::verifactu {

// One item: its letter's heading ("1.a) Nombre del sistema informático…")
// and what it declares, in lines.
struct ApartadoDeclaracion {
  std::string titulo;
  std::vector<std::string> lineas;
  bool operator==(const ApartadoDeclaracion&) const = default;
};

// What the build says of the producer beyond its name and NIF.
struct Productor {
  std::string direccion;  // postal address, as one text
  std::string lugar;      // where the declaration is signed
};

// The producer's address and signing place from the build (CMake cache
// variables QUIMBO_PRODUCTOR_DIRECCION and QUIMBO_PRODUCTOR_LUGAR); empty
// where the build gives none.
[[nodiscard]] Productor productorQuimbo();

// Returns the items a) to l) for the system `s` (sistemaQuimbo), signed on
// `fecha` ("16 de diciembre de 2026"). A producer's detail the build left
// empty is said to be missing rather than left blank.
[[nodiscard]] std::vector<ApartadoDeclaracion> declaracionResponsable(const SistemaInformatico& s,
                                                                      const Productor& p,
                                                                      const std::string& fecha);

}  // namespace quimbo::verifactu
