/*
 * Decides, from the URI string alone, where the page may navigate, which permissions it gets and
 * which host services it may use. Every check on our own origin rests on one prefix test of the
 * raw, unparsed URI.
 */
#include "host/politica.hpp"

#include <string>

#include "host/configuracion.hpp"

namespace quimbo::host {

namespace {

// The origin must be followed by '/', so the bare origin is refused, and so is a URI whose host
// merely begins with the origin's text.
bool deNuestroOrigen(std::string_view uri) {
  return uri.starts_with(kOrigenPagina) && uri.size() > kOrigenPagina.size() &&
         uri[kOrigenPagina.size()] == '/';
}

bool empiezaSinMayusculas(std::string_view uri, std::string_view prefijo) {
  if (uri.size() < prefijo.size()) return false;
  for (std::size_t i = 0; i < prefijo.size(); ++i) {
    char c = uri[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefijo[i]) return false;
  }
  return true;
}

}  // namespace

Navegacion decidirNavegacion(std::string_view uri, bool gestoDelUsuario) {
  if (deNuestroOrigen(uri)) return Navegacion::kPermitir;
  // A blob: URL counts as ours when the text after "blob:" passes the same origin test.
  if (uri.starts_with("blob:") && deNuestroOrigen(uri.substr(5))) return Navegacion::kPermitir;
  // These are compared case-sensitively, unlike the outside schemes checked below.
  if (uri == "about:blank" || uri == "about:srcdoc" || uri.starts_with("data:")) {
    return Navegacion::kPermitir;
  }
  const bool fuera = empiezaSinMayusculas(uri, "https://") ||
                     empiezaSinMayusculas(uri, "http://") || empiezaSinMayusculas(uri, "mailto:");
  if (fuera && gestoDelUsuario) return Navegacion::kAbrirFuera;
  return Navegacion::kRechazar;
}

bool concederPermiso(Permiso permiso, std::string_view uriPagina) {
  // kMicrofono and kOtro are refused whatever the origin.
  const bool camara = permiso == Permiso::kCamara || permiso == Permiso::kDispositivos;
  return camara && deNuestroOrigen(uriPagina);
}

bool atenderCopiaSegura(std::string_view uriPagina) { return deNuestroOrigen(uriPagina); }

bool atenderBaseDeDatos(std::string_view uriPagina) { return deNuestroOrigen(uriPagina); }

bool atenderPapel(std::string_view uriPagina) { return deNuestroOrigen(uriPagina); }

bool atenderGuardarCopia(std::string_view uriPagina) { return deNuestroOrigen(uriPagina); }

bool atenderHacienda(std::string_view uriPagina) { return deNuestroOrigen(uriPagina); }

}  // namespace quimbo::host
