#pragma once
// The submission message of the agency's service, RegFactuSistemaFacturacion
// (SuministroLR.xsd): a header naming the issuer (ObligadoEmision) and one
// RegistroFactura/RegistroAlta per record, elements in the schema's order,
// text escaped. The agency takes at most 1000 records in one message, so a
// longer list becomes several messages, in order. The message is the SOAP
// body's content; the sender wraps it.

#include <cstddef>
#include <string>
#include <vector>

#include "core/verifactu/registro.hpp"

namespace quimbo::verifactu {

inline constexpr std::size_t kRegistrosPorMensaje = 1000;

// The issuer of every record of a message.
struct ObligadoEmision {
  std::string nombreRazon;
  std::string nif;
};

// Returns s with &, <, >, " and ' written as XML entities.
[[nodiscard]] std::string escaparXml(const std::string& s);

// Returns the messages for the records, at most `porMensaje` records each,
// in the records' order; no message for no records.
[[nodiscard]] std::vector<std::string> mensajesAlta(const ObligadoEmision& obligado,
                                                    const std::vector<RegistroAlta>& registros,
                                                    std::size_t porMensaje = kRegistrosPorMensaje);

}  // namespace quimbo::verifactu
