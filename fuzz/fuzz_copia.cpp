// Feeds arbitrary bytes to the restore check, and what it accepts to a
// store, to its backup text and back again: nothing may crash, and an
// accepted file must restore to the same backup text every time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/almacen.hpp"
#include "core/copia.hpp"

namespace {
const quimbo::RelojFijo kReloj(1738314000000.0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  const std::string_view texto(reinterpret_cast<const char*>(datos), n);
  auto c = quimbo::comprobarCopia(texto);
  if (!c.ok()) return 0;
  quimbo::GeneradorIds ids(kReloj, nullptr);
  quimbo::Almacen a(kReloj, ids);
  a.prepararCopia(std::move(c).valor());
  (void)a.restaurarCopia();
  const std::string copia = textoCopia(a);
  auto otra = quimbo::comprobarCopia(copia);
  if (!otra.ok()) std::abort();
  quimbo::Almacen b(kReloj, ids);
  b.prepararCopia(std::move(otra).valor());
  (void)b.restaurarCopia();
  if (textoCopia(b) != copia) std::abort();
  // The indexes answer for what was restored.
  for (const auto& p : b.productos()) {
    if (!b.porId(p.id)) std::abort();
    const bool recortado =
        p.codigo.empty() ||
        (std::string_view(" \t\n\r\f\v").find(p.codigo.front()) == std::string_view::npos &&
         std::string_view(" \t\n\r\f\v").find(p.codigo.back()) == std::string_view::npos);
    if (recortado && !b.porCodigo(p.codigo)) std::abort();
  }
  return 0;
}
