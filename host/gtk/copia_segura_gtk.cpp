#include "host/gtk/copia_segura_gtk.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/politica.hpp"

namespace quimbo::host {

namespace {

// The handler's name, as the page finds it under window.webkit.messageHandlers.
constexpr char kCanal[] = "copiaSegura";

struct SoltarRespuesta {
  void operator()(WebKitScriptMessageReply* r) const { webkit_script_message_reply_unref(r); }
};

// One message of the page, from its arrival on the main thread, through the
// channel's thread, back to the main thread with its answer.
struct Peticion {
  enum class Tipo {
    kLeer,
    kEmpezar,
    kAnotar,
    kComenzar,
    kSeguir,
    kTerminar,
    kDejar
  } tipo = Tipo::kLeer;
  Bytes texto;            // what to write, in UTF-8
  bool anterior = false;  // 'leer' the generation before the newest
  std::unique_ptr<WebKitScriptMessageReply, SoltarRespuesta> respuesta;
  Ref<JSCContext> contexto;  // the message's, where the answer is made
  // Set on the channel's thread.
  std::optional<std::string> fallo;
  std::optional<ContenidoCopia> leido;
};

Resultado<std::unique_ptr<Peticion>> leerMensaje(JSCValue* mensaje) {
  const Fallo noEntiende{"la copia segura no entiende ese mensaje"};
  if (!jsc_value_is_object(mensaje)) return noEntiende;
  Ref<JSCValue> tipo(jsc_value_object_get_property(mensaje, "tipo"));
  if (!jsc_value_is_string(tipo.get())) return noEntiende;
  Texto nombre(jsc_value_to_string(tipo.get()));
  const struct {
    std::string_view nombre;
    Peticion::Tipo tipo;
    const char* campo;  // the text it carries
  } kTipos[] = {{"leer", Peticion::Tipo::kLeer, nullptr},
                {"empezar", Peticion::Tipo::kEmpezar, "instantanea"},
                {"anotar", Peticion::Tipo::kAnotar, "linea"},
                {"comenzar", Peticion::Tipo::kComenzar, "parte"},
                {"seguir", Peticion::Tipo::kSeguir, "parte"},
                {"terminar", Peticion::Tipo::kTerminar, "parte"},
                {"dejar", Peticion::Tipo::kDejar, nullptr}};
  for (const auto& t : kTipos) {
    if (t.nombre != nombre.get()) continue;
    auto p = std::make_unique<Peticion>();
    p->tipo = t.tipo;
    if (t.campo != nullptr) {
      Ref<JSCValue> texto(jsc_value_object_get_property(mensaje, t.campo));
      if (!jsc_value_is_string(texto.get())) {
        return Fallo{std::string("a la copia segura le falta el texto «") + t.campo + "»"};
      }
      // The one copy of the text the host makes: UTF-8, as written.
      p->texto.reset(jsc_value_to_string_as_bytes(texto.get()));
    }
    if (p->tipo == Peticion::Tipo::kLeer) {
      Ref<JSCValue> anterior(jsc_value_object_get_property(mensaje, "anterior"));
      p->anterior = jsc_value_is_boolean(anterior.get()) && jsc_value_to_boolean(anterior.get());
    }
    p->contexto.reset(JSC_CONTEXT(g_object_ref(jsc_value_get_context(mensaje))));
    return p;
  }
  return noEntiende;
}

// Returns a string of the page's made from `texto`, which it takes. Bytes
// that are not UTF-8 (a file damaged on the disk) become U+FFFD, as a
// browser reading the file as text makes them: the page must see that the
// text changed, not get no text at all.
Ref<JSCValue> cadena(JSCContext* contexto, std::string texto) {
  if (!g_utf8_validate(texto.data(), static_cast<gssize>(texto.size()), nullptr)) {
    gchar* valido = g_utf8_make_valid(texto.data(), static_cast<gssize>(texto.size()));
    texto = valido;
    g_free(valido);
  }
  auto* dueno = new std::string(std::move(texto));
  GBytes* bytes = g_bytes_new_with_free_func(
      dueno->data(), dueno->size(), [](gpointer s) { delete static_cast<std::string*>(s); }, dueno);
  Ref<JSCValue> valor(jsc_value_new_string_from_bytes(contexto, bytes));
  g_bytes_unref(bytes);
  return valor;
}

gboolean responder(gpointer datos) {
  std::unique_ptr<Peticion> p(static_cast<Peticion*>(datos));
  if (p->fallo) {
    webkit_script_message_reply_return_error_message(p->respuesta.get(), p->fallo->c_str());
    return G_SOURCE_REMOVE;
  }
  JSCContext* contexto = p->contexto.get();
  Ref<JSCValue> valor;
  if (p->tipo != Peticion::Tipo::kLeer) {
    valor.reset(jsc_value_new_boolean(contexto, TRUE));
  } else if (!p->leido) {
    valor.reset(jsc_value_new_null(contexto));
  } else {
    valor.reset(jsc_value_new_object(contexto, nullptr, nullptr));
    Ref<JSCValue> instantanea = cadena(contexto, std::move(p->leido->instantanea));
    Ref<JSCValue> diario(p->leido->diario ? cadena(contexto, std::move(*p->leido->diario)).release()
                                          : jsc_value_new_null(contexto));
    Ref<JSCValue> fecha(jsc_value_new_number(contexto, p->leido->fecha));
    Ref<JSCValue> hayAnterior(jsc_value_new_boolean(contexto, p->leido->hayAnterior));
    jsc_value_object_set_property(valor.get(), "instantanea", instantanea.get());
    jsc_value_object_set_property(valor.get(), "diario", diario.get());
    jsc_value_object_set_property(valor.get(), "fecha", fecha.get());
    jsc_value_object_set_property(valor.get(), "hayAnterior", hayAnterior.get());
  }
  webkit_script_message_reply_return_value(p->respuesta.get(), valor.get());
  return G_SOURCE_REMOVE;
}

}  // namespace

CanalCopiaSegura::CanalCopiaSegura(WebKitWebView* vista, std::filesystem::path carpeta)
    : vista_(vista),
      canal_(vista, kCanal, G_CALLBACK(alRecibir), this),
      copia_(std::move(carpeta)),
      // One thread: the requests are done one by one, in order. Not
      // exclusive, so it cannot fail to start.
      hilo_(g_thread_pool_new(atender, this, 1, FALSE, nullptr)) {}

CanalCopiaSegura::~CanalCopiaSegura() {
  // Answers still to be sent wait in the main loop, holding only their own
  // request: they never reach back to the channel.
  g_thread_pool_free(hilo_, FALSE, TRUE);
}

gboolean CanalCopiaSegura::alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                                     WebKitScriptMessageReply* respuesta, gpointer datos) {
  auto* canal = static_cast<CanalCopiaSegura*>(datos);
  const char* uri = webkit_web_view_get_uri(canal->vista_);
  if (!atenderCopiaSegura(uri ? uri : "")) {
    webkit_script_message_reply_return_error_message(
        respuesta, "la copia segura solo atiende a la página de la caja");
    return TRUE;
  }
  auto peticion = leerMensaje(mensaje);
  if (!peticion.ok()) {
    webkit_script_message_reply_return_error_message(respuesta, peticion.mensaje().c_str());
    return TRUE;
  }
  Peticion* p = std::move(peticion).valor().release();
  p->respuesta.reset(webkit_script_message_reply_ref(respuesta));
  g_thread_pool_push(canal->hilo_, p, nullptr);
  return TRUE;
}

void CanalCopiaSegura::atender(gpointer datos, gpointer canal) {
  auto* p = static_cast<Peticion*>(datos);
  CopiaSegura& copia = static_cast<CanalCopiaSegura*>(canal)->copia_;
  std::vector<Bytes>& partes = static_cast<CanalCopiaSegura*>(canal)->partes_;
  const auto vista = [](GBytes* b) {
    gsize largo = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(b, &largo));
    return std::string_view(bytes, largo);
  };
  std::string_view texto;
  if (p->texto) texto = vista(p->texto.get());
  switch (p->tipo) {
    case Peticion::Tipo::kComenzar:
    case Peticion::Tipo::kDejar:
      partes.clear();
      if (p->texto) partes.push_back(std::move(p->texto));
      break;
    case Peticion::Tipo::kSeguir:
      partes.push_back(std::move(p->texto));
      break;
    case Peticion::Tipo::kTerminar: {
      std::vector<std::string_view> todas;
      for (const auto& b : partes) todas.push_back(vista(b.get()));
      todas.push_back(texto);
      auto r = copia.empezar(todas);
      if (!r.ok()) p->fallo = r.mensaje();
      partes.clear();
      break;
    }
    case Peticion::Tipo::kLeer: {
      auto r = copia.leer(p->anterior);
      if (r.ok()) {
        p->leido = std::move(r).valor();
      } else {
        p->fallo = r.mensaje();
      }
      break;
    }
    case Peticion::Tipo::kEmpezar:
    case Peticion::Tipo::kAnotar: {
      if (p->tipo == Peticion::Tipo::kEmpezar) partes.clear();
      auto r = p->tipo == Peticion::Tipo::kEmpezar ? copia.empezar(texto) : copia.anotar(texto);
      if (!r.ok()) p->fallo = r.mensaje();
      break;
    }
  }
  p->texto.reset();  // a big shop's copy need not wait for the main loop
  // Always through the main loop, even while the window is closing: the
  // page's values live on the main thread only.
  g_idle_add_full(G_PRIORITY_DEFAULT, responder, p, nullptr);
}

}  // namespace quimbo::host
