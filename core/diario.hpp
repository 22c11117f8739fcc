#pragma once
// The journal of the safety copy: the records each operation stored, one
// line per operation (linea_diario.hpp gives the line's form), kept beside
// a full copy of the shop taken at start-up. Replaying it on that copy,
// record by record under its key as the database does, gives the shop as
// the database last held it.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/contenido.hpp"

namespace quimbo {

// What replaying a journal did.
struct InformeDiario {
  enum class Parada {
    kNinguna,    // every line was applied
    kCortada,    // the last line stops short: the device stopped while writing it
    kDañada,     // a line's bytes changed, or it does not say what to store
    kRechazada,  // a line holds a record the till does not take
  };
  std::size_t anotadas = 0;   // the operations noted: the journal's lines
  std::size_t aplicadas = 0;  // the first lines applied; the next one stopped the replay
  Parada parada = Parada::kNinguna;
  // Why the line stopped it, in the record reader's words for a record
  // refused ("un producto tiene en «precio» un número fuera de límites").
  std::string motivo;
};

// Puts the records of the journal into c a line at a time, in order, each
// replacing the record with the same key or added, and then takes out the
// records whose keys a write lists in "borrados": every line up to the
// first that cannot be applied whole, which is left out with all after it
// (they may build on it). A line is applied whole or not at all. Returns
// what was applied and why it stopped.
InformeDiario aplicarDiario(Contenido& c, std::string_view diario);

}  // namespace quimbo
