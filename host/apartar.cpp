/*
 * Copies a folder whole into a fresh folder that only the user can open, named with the moment,
 * and returns its path. The copy is written under the chosen name plus ".tmp" and renamed only
 * once it has ended without error.
 */
#include "host/apartar.hpp"

#include <sys/stat.h>

#include <system_error>

namespace quimbo::host {

namespace fs = std::filesystem;

Resultado<fs::path> apartarCarpeta(const fs::path& origen, const fs::path& destino,
                                   std::string_view momento) {
  std::error_code error;
  if (!fs::is_directory(origen, error)) {
    return Fallo{"no hay base de datos que apartar en «" + origen.string() + "»"};
  }
  fs::create_directories(destino, error);
  if (error) return Fallo{"no se ha podido crear «" + destino.string() + "»: " + error.message()};
  ::chmod(destino.c_str(), 0700);

  const std::string base = "indexeddb-" + std::string(momento);
  fs::path final = destino / base;
  // When "indexeddb-X" is taken, tries "indexeddb-X (2)", then "(3)" and on until a name is free.
  for (int n = 2; fs::exists(final, error); ++n) {
    final = destino / (base + " (" + std::to_string(n) + ")");
  }
  const fs::path temporal = destino / (final.filename().string() + ".tmp");
  fs::remove_all(temporal, error);
  fs::copy(origen, temporal, fs::copy_options::recursive, error);
  if (error) {
    // Kept before the cleanup below, which reuses and overwrites `error`.
    const std::string por = error.message();
    fs::remove_all(temporal, error);
    return Fallo{"no se ha podido copiar la base de datos a «" + temporal.string() + "»: " + por};
  }
  fs::rename(temporal, final, error);
  if (error) return Fallo{"no se ha podido guardar «" + final.string() + "»: " + error.message()};
  return final;
}

}  // namespace quimbo::host
