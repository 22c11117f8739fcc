#pragma once
// The host's errors are the core's: one Resultado and one Fallo for both
// (core/resultado.hpp), named here in the host's namespace.

#include "core/resultado.hpp"

namespace quimbo::host {

using quimbo::Fallo;
using quimbo::Resultado;

}  // namespace quimbo::host
