/*
 * Fills the till's SistemaInformatico from the producer and version macros the build must define,
 * from the product's constants and from the given installation number.
 */
#include "core/verifactu/sistema.hpp"

#if !defined(QUIMBO_PRODUCTOR_NOMBRE) || !defined(QUIMBO_PRODUCTOR_NIF) || !defined(QUIMBO_VERSION)
#error "the build defines QUIMBO_PRODUCTOR_NOMBRE, QUIMBO_PRODUCTOR_NIF and QUIMBO_VERSION"
#endif

namespace quimbo::verifactu {

SistemaInformatico sistemaQuimbo(const std::string& numeroInstalacion) {
  // The three usage fields keep SistemaInformatico's defaults. The installation number is copied
  // as given, even when empty.
  SistemaInformatico s;
  s.nombreRazon = QUIMBO_PRODUCTOR_NOMBRE;
  s.nif = QUIMBO_PRODUCTOR_NIF;
  s.nombreSistemaInformatico = kNombreSistemaInformatico;
  s.idSistemaInformatico = kIdSistemaInformatico;
  s.version = QUIMBO_VERSION;
  s.numeroInstalacion = numeroInstalacion;
  return s;
}

}  // namespace quimbo::verifactu
