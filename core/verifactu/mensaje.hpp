#pragma once
// The submission message of the agency's service, RegFactuSistemaFacturacion
// (SuministroLR.xsd): a header naming the issuer (ObligadoEmision) and one
// RegistroFactura/RegistroAlta per record, elements in the schema's order,
// text escaped. The agency takes at most 1000 records in one message, so a
// longer list becomes several messages, in order (the export); what is sent
// is one message in a SOAP envelope (sobreAlta).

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

// What heads a message sent to the agency: its issuer, and whether its
// records go late because sending them failed or could not be done in time
// (RemisionVoluntaria/Incidencia "S").
struct Cabecera {
  ObligadoEmision obligado;
  bool incidencia = false;
};

// Returns s with &, <, >, " and ' written as XML entities.
[[nodiscard]] std::string escaparXml(const std::string& s);

// Returns the messages for the records, at most `porMensaje` records each,
// in the records' order; no message for no records.
[[nodiscard]] std::vector<std::string> mensajesAlta(const ObligadoEmision& obligado,
                                                    const std::vector<RegistroAlta>& registros,
                                                    std::size_t porMensaje = kRegistrosPorMensaje);

// Returns the SOAP 1.1 request the agency's service takes: one message of
// the first 1000 records at most, in the envelope's body.
[[nodiscard]] std::string sobreAlta(const Cabecera& cabecera,
                                    const std::vector<RegistroAlta>& registros);

}  // namespace quimbo::verifactu
