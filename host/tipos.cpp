#include "host/tipos.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace quimbo::host {

namespace {

// Text types name their charset: the web view would otherwise guess it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTipos{{
    {"html", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"txt", "text/plain; charset=utf-8"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"wasm", "application/wasm"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"png", "image/png"},
    {"svg", "image/svg+xml"},
    {"ico", "image/x-icon"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"webp", "image/webp"},
    {"gif", "image/gif"},
}};

}  // namespace

std::string_view tipoDeContenido(std::string_view nombre) {
  const auto barra = nombre.rfind('/');
  const auto base = barra == std::string_view::npos ? nombre : nombre.substr(barra + 1);
  const auto punto = base.rfind('.');
  if (punto == std::string_view::npos || punto == 0) return "application/octet-stream";
  std::string extension(base.substr(punto + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [ext, tipo] : kTipos) {
    if (ext == extension) return tipo;
  }
  return "application/octet-stream";
}

}  // namespace quimbo::host
