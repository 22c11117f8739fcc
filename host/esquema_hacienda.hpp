#pragma once
// The agency's schema of the submission message, built into the window, so
// a message is checked before it leaves: one that breaks it would only be
// refused whole, and sent again after every "Enviar ahora".

#include <optional>
#include <string>
#include <string_view>

namespace quimbo::host {

// Checks the RegFactuSistemaFacturacion inside a SOAP request against
// SuministroLR.xsd; returns the first fault found, in the schema checker's
// words, or nothing when the message is valid. Safe from any thread.
[[nodiscard]] std::optional<std::string> faltaDeEsquema(std::string_view sobre);

}  // namespace quimbo::host
