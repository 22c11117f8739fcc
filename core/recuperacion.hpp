#pragma once
// Bringing the shop back from the device's safety copy: the full copy of a
// generation with its journal replayed on it (diario.hpp), and what to tell
// the shopkeeper about what it leaves out, or about why nothing can be
// brought back.
//
// The copy's keeper holds the last two generations. The newest is checked
// first; only when its full copy cannot be read at all (cut short, emptied,
// not a backup's text) is the one before it checked, and offered as older.
// A journal damaged half way gives the operations before the damage.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contenido.hpp"
#include "core/copia.hpp"
#include "core/reloj.hpp"

namespace quimbo {

// One generation as its keeper found it.
struct GeneracionCopia {
  static constexpr const char* kTipo = "GeneracionCopia";
  std::string fecha;         // when its full copy was written, an ISO instant
  bool anterior = false;     // the older one, checked because the newer could not be read
  bool conDiario = true;     // false when its journal is not there
  bool hayAnterior = false;  // there is an older one to check after this
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("fecha", s.fecha, Falta::kError);
    v("anterior", s.anterior, Falta::kError);
    v("conDiario", s.conDiario, Falta::kError);
    v("hayAnterior", s.hayAnterior, Falta::kError);
  }
};

// What the check of one generation found: a shop to offer, the older
// generation to check next, or nothing.
struct LecturaCopiaSegura {
  static constexpr const char* kTipo = "LecturaCopiaSegura";
  std::optional<ResumenCopia> resumen;  // the shop to offer
  bool probarAnterior = false;          // this one cannot be read: check the older one
  // Nothing can be brought back: what was tried, to tell the shopkeeper.
  // Empty when the copy holds no shop and lost none (a till never opened,
  // or erased).
  std::string ilegible;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("resumen", s.resumen, Falta::kError);
    v("probarAnterior", s.probarAnterior, Falta::kError);
    v("ilegible", s.ilegible, Falta::kError);
  }
};

// The generations of one check already found unreadable, newest first, for
// the words about the next.
struct IntentoCopia {
  std::string cuando;  // "de hoy a las 10:42"
  std::string que;     // "está cortada"
};

struct GeneracionComprobada {
  LecturaCopiaSegura lectura;
  std::optional<Contenido> contenido;  // with lectura.resumen: the shop it brings back
};

// Checks one generation: its full copy's bytes and its journal's text.
// `intentos` holds the newer generations of the same check found
// unreadable; this one is added when it is too.
GeneracionComprobada comprobarGeneracion(std::string_view instantanea, std::string_view diario,
                                         const GeneracionCopia& g,
                                         std::vector<IntentoCopia>& intentos, const Reloj& reloj);

// Returns when an instant was, as the shopkeeper says it: "hoy a las 10:42",
// "ayer a las 18:03", "el 29/01/2025 a las 18:03".
std::string momentoCopia(std::string_view iso, const Reloj& reloj);

}  // namespace quimbo
