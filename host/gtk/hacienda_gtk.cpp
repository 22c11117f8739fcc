/*
 * Answers the page's "hacienda" script messages: each is checked for the page's address, a string
 * "sobre", no send already running, an https "direccion" and a current certificate, and is
 * answered at once with an error or failure JSON if any check fails. Otherwise a GTask worker
 * thread runs enviar on its own copy of the certificate and request. The completion callback, back
 * on the thread that made the task, clears enCurso_ and replies with the result's JSON. The shared
 * Vida lets that callback see that the object has been destroyed, because the destructor nulls its
 * pointer.
 */
#include "host/gtk/hacienda_gtk.hpp"

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "host/politica.hpp"

namespace quimbo::host {

namespace {

// The handler's name, as the page finds it under window.webkit.messageHandlers.
constexpr char kCanal[] = "hacienda";

// The whole exchange's limit, as the agency's service is asked to keep.
constexpr long kSegundos = 60;

// What the worker thread works on, owned by its task: a copy of the
// certificate, the request, and what came of it.
struct Envio {
  Certificado certificado;
  Peticion peticion;
  nlohmann::json fin;
  // The copy's secrets are wiped when the task frees this data, once the send has finished or been
  // dropped.
  ~Envio() { borrarSecretos(certificado); }
};

// What waits on the window's thread for the worker: who to tell, and the
// page's answer.
struct Espera {
  // Shares the object's vida_, so the callback can still read it after the HaciendaGtk is gone.
  std::shared_ptr<HaciendaGtk::Vida> vida;
  RespuestaGtk respuesta;
};

// Returns nullopt if the message is not an object or the field is not a string: a number 5 gives
// nullopt, not "5".
std::optional<std::string> textoDe(JSCValue* mensaje, const char* campo) {
  if (!jsc_value_is_object(mensaje)) return std::nullopt;
  Ref<JSCValue> v(jsc_value_object_get_property(mensaje, campo));
  if (!jsc_value_is_string(v.get())) return std::nullopt;
  Texto t(jsc_value_to_string(v.get()));
  return std::string(t.get());
}

// With the replace handler, invalid UTF-8 in texto, which can come from the page's direccion, is
// replaced instead of making dump throw.
std::string fallo(const char* clase, const std::string& texto) {
  return nlohmann::json{{"fallo", clase}, {"textoFallo", texto}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool esHttps(const std::string& direccion) {
  // Interned and in lower case.
  const char* esquema = g_uri_peek_scheme(direccion.c_str());
  // A string without a scheme, such as "", gives a null scheme and so false.
  return esquema != nullptr && std::strcmp(esquema, "https") == 0;
}

}  // namespace

HaciendaGtk::HaciendaGtk(WebKitWebView* vista, const CertificadoGtk& certificados)
    : vista_(vista),
      certificados_(certificados),
      canal_(vista, kCanal, G_CALLBACK(alRecibir), this),
      vida_(std::make_shared<Vida>(Vida{this})) {
  prepararHacienda();
}

// A callback still pending finds yo null and drops its answer.
HaciendaGtk::~HaciendaGtk() { vida_->yo = nullptr; }

gboolean HaciendaGtk::alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                                WebKitScriptMessageReply* r, gpointer datos) {
  auto* yo = static_cast<HaciendaGtk*>(datos);
  RespuestaGtk respuesta(r, mensaje);
  const char* uri = webkit_web_view_get_uri(yo->vista_);
  // Other pages and malformed messages get a script error; the checks after this answer with a
  // failure object as the value.
  if (!atenderHacienda(uri ? uri : "")) {
    respuesta.error("los envíos a Hacienda solo salen desde la página de la caja");
    return TRUE;
  }
  auto sobre = textoDe(mensaje, "sobre");
  if (!sobre) {
    respuesta.error("el envío a Hacienda no entiende ese mensaje");
    return TRUE;
  }
  if (yo->enCurso_) {
    respuesta.valor(fallo("red", "Ya hay un envío en curso."));
    return TRUE;
  }
  // A missing direccion becomes "" and fails the https check, so the failure text ends with
  // nothing after the colon.
  const std::string direccion = textoDe(mensaje, "direccion").value_or("");
  if (!esHttps(direccion)) {
    respuesta.valor(fallo("cliente", "La dirección del servicio no es https: " + direccion));
    return TRUE;
  }
  const Certificado* certificado = yo->certificados_.actual();
  if (certificado == nullptr) {
    respuesta.valor(fallo("red", "Falta el certificado electrónico de la tienda."));
    return TRUE;
  }

  // An empty ca leaves the system's trust in place unless the environment variable names a file.
  auto* envio = new Envio{*certificado, Peticion{direccion, std::move(*sobre), kSegundos, ""}, {}};
  if (const char* ca = std::getenv("QUIMBO_HACIENDA_CA"); ca != nullptr && *ca != '\0') {
    envio->peticion.ca = ca;
  }
  // Set only after every check has passed, so a rejected message never blocks the next one.
  yo->enCurso_ = true;
  auto* espera = new Espera{yo->vida_, std::move(respuesta)};
  GTask* tarea = g_task_new(
      nullptr, nullptr,
      +[](GObject*, GAsyncResult* resultado, gpointer datos) {
        // The unique_ptr frees the Espera on every path, the early return included.
        std::unique_ptr<Espera> espera(static_cast<Espera*>(datos));
        HaciendaGtk* yo = espera->vida->yo;
        if (yo == nullptr) return;  // the window has gone: nobody to tell
        yo->enCurso_ = false;
        auto* envio = static_cast<Envio*>(g_task_get_task_data(G_TASK(resultado)));
        espera->respuesta.valor(
            envio->fin.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      },
      espera);
  // The task owns the Envio and deletes it when the task itself is freed, after the callback has
  // read fin.
  g_task_set_task_data(tarea, envio, [](gpointer e) { delete static_cast<Envio*>(e); });
  g_task_run_in_thread(
      tarea, +[](GTask* t, gpointer, gpointer datos, GCancellable*) {
        auto* envio = static_cast<Envio*>(datos);
        envio->fin = enviar(envio->certificado, envio->peticion);
        g_task_return_boolean(t, TRUE);
      });
  // While the thread runs, GTask holds its own reference, so dropping this one does not end the
  // send.
  g_object_unref(tarea);
  return TRUE;
}

}  // namespace quimbo::host
