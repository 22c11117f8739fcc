/*
 * Looks up a content type for a file name by its last extension, compared case-insensitively
 * against the included table, with application/octet-stream as the fallback.
 */
#include "host/tipos.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace quimbo::host {

namespace {

// From tipos-contenido.tsv, also read by the browser tests' server.
constexpr std::pair<std::string_view, std::string_view> kTipos[] = {
#include "host/tipos_contenido.inc"
};

}  // namespace

std::string_view tipoDeContenido(std::string_view nombre) {
  const auto barra = nombre.rfind('/');
  // Dropping the directory part first keeps a dot in a folder name, as in "a.b/readme", from being
  // read as an extension.
  const auto base = barra == std::string_view::npos ? nombre : nombre.substr(barra + 1);
  const auto punto = base.rfind('.');
  // A leading dot, as in ".env", counts as no extension.
  if (punto == std::string_view::npos || punto == 0) return "application/octet-stream";
  std::string extension(base.substr(punto + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Linear scan; the first matching table row wins.
  for (const auto& [ext, tipo] : kTipos) {
    if (ext == extension) return tipo;
  }
  return "application/octet-stream";
}

}  // namespace quimbo::host
