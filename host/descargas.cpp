/*
 * Cleans a name the page suggests, then numbers it until the caller's `existe` finds it free. The
 * folder is seen only through that callback.
 */
#include "host/descargas.hpp"

namespace quimbo::host {

std::string nombreLibre(std::string_view sugerido,
                        const std::function<bool(const std::string&)>& existe) {
  const auto barra = sugerido.find_last_of("/\\");
  if (barra != std::string_view::npos) sugerido.remove_prefix(barra + 1);
  std::string base;
  for (unsigned char c : sugerido) {
    if (c >= 0x20 && c != 0x7f) base.push_back(static_cast<char>(c));
  }
  base.erase(0, base.find_first_not_of(". "));
  if (base.empty()) base = "descarga";

  const auto punto = base.rfind('.');
  // For "copia.json" the root is "copia" and the extension ".json", so the second try is "copia
  // (1).json". A name with no dot gets the number at its end, as in "copia (1)".
  const std::string raiz = punto == std::string::npos || punto == 0 ? base : base.substr(0, punto);
  const std::string extension = raiz.size() == base.size() ? "" : base.substr(punto);
  std::string nombre = base;
  for (int n = 1; existe(nombre); ++n) {
    nombre = raiz + " (" + std::to_string(n) + ")" + extension;
  }
  return nombre;
}

}  // namespace quimbo::host
