/*
 * Turns a URI on the till's origin into a path, looks it up in the content table and serves it
 * decompressed with the fixed headers. A URI off the origin or an unknown path gets 404, and a
 * failed decompression gets 500 with its message.
 */
#include "host/servidor.hpp"

#include "host/configuracion.hpp"
#include "host/contenido.hpp"

namespace quimbo::host {

namespace {

Respuesta respuesta(int estado, std::string_view tipo, std::string cuerpo) {
  return {
      estado,
      std::string(tipo),
      std::move(cuerpo),
      {{{"Content-Security-Policy", kPoliticaContenido}, {"X-Content-Type-Options", "nosniff"}}}};
}

}  // namespace

std::optional<std::string_view> rutaPedida(std::string_view uri) {
  constexpr std::string_view kPrefijo = "quimbo://caja/";
  // Ties the prefix to kOrigen at compile time, so the two cannot drift apart.
  static_assert(kPrefijo.substr(0, kPrefijo.size() - 1) == kOrigen);
  if (!uri.starts_with(kPrefijo)) return std::nullopt;
  std::string_view ruta = uri.substr(kPrefijo.size() - 1);
  return ruta.substr(0, ruta.find_first_of("?#"));
}

Respuesta responder(std::string_view uri) {
  const auto ruta = rutaPedida(uri);
  const auto entrada = !ruta ? std::nullopt : buscarEntrada(*ruta == "/" ? kPaginaInicio : *ruta);
  if (!entrada) return respuesta(404, "text/plain; charset=utf-8", "No encontrado");
  auto plano = descomprimir(*entrada);
  if (!plano.ok()) return respuesta(500, "text/plain; charset=utf-8", plano.mensaje());
  return respuesta(200, entrada->tipo, std::move(plano).valor());
}

}  // namespace quimbo::host
