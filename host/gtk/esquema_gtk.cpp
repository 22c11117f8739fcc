// Serves quimbo://caja from the content table. WebKit calls the handler on the
// main thread; an entry is decompressed there, which takes a few milliseconds
// for the largest script.

#include <string>

#include "host/configuracion.hpp"
#include "host/gtk/conexiones.hpp"
#include "host/gtk/gobjeto.hpp"
#include "host/servidor.hpp"

namespace quimbo::host {

namespace {

void alPedir(WebKitURISchemeRequest* peticion, gpointer) {
  auto* respuesta = new Respuesta(responder(webkit_uri_scheme_request_get_uri(peticion)));
  // The bytes stay in the Respuesta until the stream lets go of them.
  GBytes* bytes = g_bytes_new_with_free_func(
      respuesta->cuerpo.data(), respuesta->cuerpo.size(),
      [](gpointer r) { delete static_cast<Respuesta*>(r); }, respuesta);
  Ref<GInputStream> flujo(g_memory_input_stream_new_from_bytes(bytes));
  const auto tamano = static_cast<gint64>(g_bytes_get_size(bytes));
  g_bytes_unref(bytes);

  Ref<WebKitURISchemeResponse> r(webkit_uri_scheme_response_new(flujo.get(), tamano));
  webkit_uri_scheme_response_set_status(r.get(), respuesta->estado, nullptr);
  webkit_uri_scheme_response_set_content_type(r.get(), respuesta->tipo.c_str());
  SoupMessageHeaders* cabeceras = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Also as a header, where the page's fetch() can read it.
  soup_message_headers_append(cabeceras, "Content-Type", respuesta->tipo.c_str());
  for (const auto& [nombre, valor] : respuesta->cabeceras) {
    soup_message_headers_append(cabeceras, std::string(nombre).c_str(), std::string(valor).c_str());
  }
  webkit_uri_scheme_response_set_http_headers(r.get(), cabeceras);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(peticion, r.get());
}

}  // namespace

void servirContenido(WebKitWebContext* contexto) {
  const std::string esquema(kEsquema);
  webkit_web_context_register_uri_scheme(contexto, esquema.c_str(), alPedir, nullptr, nullptr);
  WebKitSecurityManager* seguridad = webkit_web_context_get_security_manager(contexto);
  webkit_security_manager_register_uri_scheme_as_secure(seguridad, esquema.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(seguridad, esquema.c_str());
}

}  // namespace quimbo::host
