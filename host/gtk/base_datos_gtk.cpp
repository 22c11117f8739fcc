/*
 * Answers the page's request to set a damaged database aside. alRecibir checks the page's address
 * and the message, then packs both paths, the local time and a held reply into an Apartado. It
 * starts a thread that copies the IndexedDB folder with apartarCarpeta. The thread hands the
 * Apartado back to the main loop through g_idle_add, where responder answers the page and frees
 * it.
 */
#include "host/gtk/base_datos_gtk.hpp"

#include <memory>
#include <optional>
#include <string>

#include "host/apartar.hpp"
#include "host/politica.hpp"

namespace quimbo::host {

namespace {

constexpr char kCanal[] = "baseDeDatos";

struct SoltarRespuesta {
  void operator()(WebKitScriptMessageReply* r) const { webkit_script_message_reply_unref(r); }
};

// One request, from the main thread to the copying thread and back.
struct Apartado {
  std::filesystem::path origen;
  std::filesystem::path destino;
  std::string momento;
  // Holds its own reference, so the reply outlives the handler's return until responder uses it.
  std::unique_ptr<WebKitScriptMessageReply, SoltarRespuesta> respuesta;
  Ref<JSCContext> contexto;
  std::optional<Resultado<std::filesystem::path>> hecho;  // set on the thread
};

// The local time as "2026-12-16-140500".
std::string momentoLocal() {
  GDateTime* ahora = g_date_time_new_now_local();
  Texto texto(g_date_time_format(ahora, "%Y-%m-%d-%H%M%S"));
  g_date_time_unref(ahora);
  return texto.get();
}

gboolean responder(gpointer datos) {
  // Takes ownership back from the thread, so the Apartado is freed once the page is answered.
  std::unique_ptr<Apartado> a(static_cast<Apartado*>(datos));
  if (!a->hecho->ok()) {
    webkit_script_message_reply_return_error_message(a->respuesta.get(),
                                                     a->hecho->mensaje().c_str());
  } else {
    Ref<JSCValue> ruta(jsc_value_new_string(a->contexto.get(), a->hecho->valor().string().c_str()));
    webkit_script_message_reply_return_value(a->respuesta.get(), ruta.get());
  }
  // Removing the source makes responder run exactly once per request.
  return G_SOURCE_REMOVE;
}

gpointer copiar(gpointer datos) {
  auto* a = static_cast<Apartado*>(datos);
  a->hecho = apartarCarpeta(a->origen, a->destino, a->momento);
  // The page's values live on the main thread only.
  g_idle_add(responder, a);
  return nullptr;
}

}  // namespace

BaseDeDatosGtk::BaseDeDatosGtk(WebKitWebView* vista, std::filesystem::path perfil)
    : vista_(vista),
      canal_(vista, kCanal, G_CALLBACK(alRecibir), this),
      perfil_(std::move(perfil)) {}

BaseDeDatosGtk::~BaseDeDatosGtk() {}

gboolean BaseDeDatosGtk::alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                                   WebKitScriptMessageReply* respuesta, gpointer datos) {
  auto* yo = static_cast<BaseDeDatosGtk*>(datos);
  const char* uri = webkit_web_view_get_uri(yo->vista_);
  if (!atenderBaseDeDatos(uri ? uri : "")) {
    webkit_script_message_reply_return_error_message(
        respuesta, "la base de datos solo atiende a la página de la caja");
    return TRUE;
  }
  Ref<JSCValue> tipo(jsc_value_is_object(mensaje) ? jsc_value_object_get_property(mensaje, "tipo")
                                                  : nullptr);
  Texto nombre(tipo && jsc_value_is_string(tipo.get()) ? jsc_value_to_string(tipo.get()) : nullptr);
  if (!nombre || std::string(nombre.get()) != "apartar") {
    webkit_script_message_reply_return_error_message(respuesta,
                                                     "la base de datos no entiende ese mensaje");
    return TRUE;
  }
  // Ownership passes to the copying thread and then to responder; nothing on this path frees it.
  auto* a = new Apartado{
      yo->perfil_ / kCarpetaIndexedDB, yo->perfil_ / kCarpetaApartadas, momentoLocal(), {}, {}, {}};
  a->respuesta.reset(webkit_script_message_reply_ref(respuesta));
  a->contexto.reset(JSC_CONTEXT(g_object_ref(jsc_value_get_context(mensaje))));
  // The thread is never joined: dropping this reference lets it be freed when copiar returns.
  // Returning TRUE tells WebKit the reply will be given later.
  g_thread_unref(g_thread_new("apartar-base", copiar, a));
  return TRUE;
}

}  // namespace quimbo::host
