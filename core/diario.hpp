#pragma once
// The journal of the safety copy: the records each operation stored, one
// line per operation, as the JSON list of its writes
//
//   [{"almacen":"ventas","registros":[…]},{"almacen":"productos","registros":[…]}]
//
// kept beside a full copy of the shop taken at start-up. Replaying it on
// that copy, record by record under its key as the database does, gives the
// shop as the database last held it.

#include <string_view>

#include "core/contenido.hpp"
#include "core/resultado.hpp"

namespace quimbo {

// Puts every record of the journal into c, replacing the record with the
// same key or adding it. A last line cut short (the device stopped while
// writing it) was never acknowledged and is left out; any other damage
// refuses the whole journal, leaving c as it was.
Resultado<Nada> aplicarDiario(Contenido& c, std::string_view diario);

}  // namespace quimbo
