/*
 * Keeps the shop's electronic certificate for the page in the GTK window, through the
 * "certificado" message handler. On start it looks the certificate up in the secret store
 * asynchronously, and "estado" requests that arrive meanwhile wait in esperando_. "abrir" reads
 * and opens a .p12 file and holds it in memory at once. It then tries to keep it in the secret
 * store within a time limit, noting the file's path in the profile when that fails. A shared Vida
 * lets late callbacks find the object gone, and cambios_ lets a result from an older change be
 * recognised.
 */
#include "host/gtk/certificado_gtk.hpp"

#include <libsecret/secret.h>
#include <openssl/crypto.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/configuracion.hpp"
#include "host/politica.hpp"

namespace quimbo::host {

namespace {

// The handler's name, as the page finds it under window.webkit.messageHandlers.
constexpr char kCanal[] = "certificado";

// How long the secret store may take to keep a certificate before it is
// kept in memory only: long enough for a keyring to ask to be unlocked,
// short enough that a desktop without one does not leave the shopkeeper
// waiting.
constexpr guint kSegundosLlavero = 10;

// The secret store's item: one per profile folder.
const SecretSchema* esquema() {
  // Static, so the buffer the schema's name points into lives as long as the schema.
  static const std::string nombre = std::string(kIdentificador) + ".Certificado";
  // The second attribute, with a null name, ends the attribute list.
  static const SecretSchema s = {
      nombre.c_str(),
      SECRET_SCHEMA_NONE,
      {{"perfil", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &s;
}

// The secret kept: the file's bytes in base64, a line break, the password.
std::string secretoDe(const Certificado& c) {
  // Base64 turns the binary file into text the string password call can take. The encoded copy is
  // zeroed before it is freed.
  gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(c.p12.data()), c.p12.size());
  std::string s = std::string(base64) + "\n" + c.clave;
  std::memset(base64, 0, std::strlen(base64));
  g_free(base64);
  return s;
}

Resultado<Certificado> certificadoDe(std::string_view secreto) {
  // Only the first line break splits the secret. g_base64_encode writes no line breaks, so a
  // password that itself contains "\n" comes back whole.
  const auto salto = secreto.find('\n');
  if (salto == std::string_view::npos) return Fallo{"secreto sin forma"};
  const std::string base64(secreto.substr(0, salto));
  gsize largo = 0;
  guchar* bytes = g_base64_decode(base64.c_str(), &largo);
  std::string p12(reinterpret_cast<const char*>(bytes), largo);
  std::memset(bytes, 0, largo);
  g_free(bytes);
  return abrirCertificado(std::move(p12), std::string(secreto.substr(salto + 1)));
}

// The message's text field, or none.
std::optional<std::string> textoDe(JSCValue* mensaje, const char* campo) {
  if (!jsc_value_is_object(mensaje)) return std::nullopt;
  Ref<JSCValue> v(jsc_value_object_get_property(mensaje, campo));
  if (!jsc_value_is_string(v.get())) return std::nullopt;
  gchar* t = jsc_value_to_string(v.get());
  std::string s(t);
  // Zeroed because this field may be the password.
  std::memset(t, 0, s.size());
  g_free(t);
  return s;
}

std::string json(const nlohmann::json& j) {
  // With `replace`, invalid UTF-8 in a holder's name becomes a replacement character instead of
  // making dump throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One store in the secret store on its way: the certificate's file, which
// change of certificate it was, and its time limit.
struct Guardando {
  // Shared with the object: a store that finishes after the object is gone finds `yo` null and
  // does nothing.
  std::shared_ptr<CertificadoGtk::Vida> vida;
  std::string archivo;
  // The value cambios_ had when the store began; alGuardar compares it to recognise a result for a
  // certificate since replaced or forgotten.
  unsigned cambio;
  Ref<GCancellable> cancelar;
  // The time limit's source id, set to 0 once it has fired.
  guint reloj = 0;
};

}  // namespace

CertificadoGtk::CertificadoGtk(WebKitWebView* vista, std::filesystem::path perfil)
    : vista_(vista),
      canal_(vista, kCanal, G_CALLBACK(alRecibir), this),
      perfil_(std::move(perfil)),
      vida_(std::make_shared<Vida>(Vida{this})) {
  // The lookup only starts here; its result arrives later through alEncontrar.
  buscarEnLlavero();
}

CertificadoGtk::~CertificadoGtk() {
  // Pending lookups and stores see `yo` null from now on and touch nothing.
  vida_->yo = nullptr;
  cerrarDialogo();
  if (certificado_) borrarSecretos(*certificado_);
}

void CertificadoGtk::buscarEnLlavero() {
  secret_password_lookup(
      esquema(), nullptr,
      +[](GObject*, GAsyncResult* resultado, gpointer datos) {
        // Owns the heap copy of the shared pointer made for this one call, so it is freed on every
        // path.
        std::unique_ptr<std::shared_ptr<Vida>> vida(static_cast<std::shared_ptr<Vida>*>(datos));
        // Both an error and a missing item give null here.
        gchar* secreto = secret_password_lookup_finish(resultado, nullptr);
        if ((*vida)->yo != nullptr) (*vida)->yo->alEncontrar(secreto);
        if (secreto != nullptr) secret_password_free(secreto);
      },
      new std::shared_ptr<Vida>(vida_), "perfil", perfil_.c_str(), nullptr);
}

void CertificadoGtk::alEncontrar(char* secreto) {
  buscando_ = false;
  // A certificate opened or forgotten meanwhile is the shopkeeper's word.
  if (secreto != nullptr && cambios_ == 0) {
    auto c = certificadoDe(secreto);
    if (c.ok()) {
      certificado_ = std::move(c).valor();
      guardado_ = "llavero";
    }
  }
  const std::string e = estado();
  // Every "estado" request that arrived during the lookup gets the same answer. The list is
  // emptied before any answer is given.
  for (auto& r : std::exchange(esperando_, {})) r.valor(e);
}

std::string CertificadoGtk::estado() const {
  // One of three shapes: the certificate's details with where it is kept ("llavero" or "memoria"),
  // a noted file still missing its password, or JSON null.
  if (certificado_) {
    return json({{"titular", certificado_->titular},
                 {"nif", certificado_->nif},
                 {"caduca", certificado_->caduca},
                 {"guardado", guardado_}});
  }
  const std::string archivo = archivoAnotado();
  if (!archivo.empty()) return json({{"archivo", archivo}, {"falta", "clave"}});
  return "null";
}

gboolean CertificadoGtk::alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                                   WebKitScriptMessageReply* r, gpointer datos) {
  auto* yo = static_cast<CertificadoGtk*>(datos);
  // Made first so that every path answers. If it is dropped unanswered, the page's promise
  // rejects.
  RespuestaGtk respuesta(r, mensaje);
  const char* uri = webkit_web_view_get_uri(yo->vista_);
  if (!atenderHacienda(uri ? uri : "")) {
    respuesta.error("el certificado solo se usa desde la página de la caja");
    return TRUE;
  }
  const auto accion = textoDe(mensaje, "accion");
  // An empty optional never equals a string, so a message without "accion" falls through to the
  // final error.
  if (accion == "estado") {
    // While the startup lookup or a store is pending, the state could still change, so the answer
    // waits for it.
    if (yo->buscando_ || yo->guardando_) {
      yo->esperando_.push_back(std::move(respuesta));
    } else {
      respuesta.valor(yo->estado());
    }
  } else if (accion == "elegir") {
    yo->elegir(std::move(respuesta));
  } else if (accion == "abrir") {
    auto archivo = textoDe(mensaje, "archivo");
    auto clave = textoDe(mensaje, "clave");
    if (!archivo || !clave) {
      respuesta.error("para abrir el certificado faltan «archivo» y «clave»");
      return TRUE;
    }
    yo->abrir(*archivo, std::move(*clave), std::move(respuesta));
  } else if (accion == "olvidar") {
    yo->olvidar();
    respuesta.valor("null");
  } else {
    respuesta.error("el certificado no entiende ese mensaje");
  }
  return TRUE;
}

void CertificadoGtk::elegir(RespuestaGtk respuesta) {
  // Only one chooser at a time: a second request is refused, and the open chooser is brought
  // forward.
  if (dialogo_ != nullptr) {
    gtk_window_present(GTK_WINDOW(dialogo_));
    respuesta.error("Ya se está eligiendo un certificado.");
    return;
  }
  GtkWidget* ventana = gtk_widget_get_toplevel(GTK_WIDGET(vista_));
  GtkWidget* dialogo = gtk_file_chooser_dialog_new(
      "Elegir el certificado electrónico", GTK_IS_WINDOW(ventana) ? GTK_WINDOW(ventana) : nullptr,
      GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancelar", GTK_RESPONSE_CANCEL, "_Abrir", GTK_RESPONSE_ACCEPT,
      nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialogo), GTK_RESPONSE_ACCEPT);
  gtk_window_set_modal(GTK_WINDOW(dialogo), TRUE);
  GtkFileChooser* selector = GTK_FILE_CHOOSER(dialogo);
  // Opens in the folder of the file last noted, or in the home folder when none is noted.
  const std::string anterior = archivoAnotado();
  Texto carpeta(anterior.empty() ? g_strdup(g_get_home_dir())
                                 : g_path_get_dirname(anterior.c_str()));
  gtk_file_chooser_set_current_folder(selector, carpeta.get());
  GtkFileFilter* filtro = gtk_file_filter_new();
  gtk_file_filter_set_name(filtro, "Certificados electrónicos (.p12, .pfx)");
  for (const char* patron : {"*.p12", "*.pfx", "*.P12", "*.PFX"}) {
    gtk_file_filter_add_pattern(filtro, patron);
  }
  gtk_file_chooser_add_filter(selector, filtro);

  // The chooser and its answer are held together. The answer is given in alElegir, or dropped
  // unanswered in cerrarDialogo.
  dialogo_ = dialogo;
  respuestaDialogo_ = std::move(respuesta);
  g_signal_connect(dialogo, "response", G_CALLBACK(alElegir), this);
  // Closed from outside (the window going away): nothing to answer.
  g_signal_connect(dialogo, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer datos) {
                     auto* yo = static_cast<CertificadoGtk*>(datos);
                     // Cleared first so that cerrarDialogo does not destroy the dialog again; it
                     // still drops the pending answer.
                     yo->dialogo_ = nullptr;
                     yo->cerrarDialogo();
                   }),
                   this);
  gtk_widget_show(dialogo);
}

void CertificadoGtk::alElegir(GtkDialog* dialogo, gint respuesta, gpointer datos) {
  auto* yo = static_cast<CertificadoGtk*>(datos);
  Texto ruta(respuesta == GTK_RESPONSE_ACCEPT
                 ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialogo))
                 : nullptr);
  // Moved out before cerrarDialogo, which would otherwise drop it unanswered.
  RespuestaGtk r = std::move(yo->respuestaDialogo_);
  yo->cerrarDialogo();
  // Cancelling gives null. Only the path is returned: opening it takes a separate "abrir" with the
  // password.
  r.valor(ruta ? json({{"archivo", ruta.get()}}) : "null");
}

void CertificadoGtk::cerrarDialogo() {
  if (dialogo_ != nullptr) {
    // Disconnected first so that destroying the dialog does not call back into this object.
    g_signal_handlers_disconnect_by_data(dialogo_, this);
    gtk_widget_destroy(dialogo_);
    dialogo_ = nullptr;
  }
  respuestaDialogo_ = RespuestaGtk();
}

void CertificadoGtk::abrir(const std::string& archivo, std::string clave, RespuestaGtk respuesta) {
  // Only one store at a time, since respuestaAbrir_ holds a single answer.
  if (guardando_) {
    respuesta.error("Ya se está abriendo un certificado.");
    return;
  }
  gchar* contenido = nullptr;
  gsize largo = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(archivo.c_str(), &contenido, &largo, &error)) {
    // A missing file gets its own message; other read errors carry GLib's text.
    const bool falta = error->domain == G_FILE_ERROR && error->code == G_FILE_ERROR_NOENT;
    respuesta.error(falta ? "No se encuentra el archivo " + archivo + "."
                          : "No se ha podido leer " + archivo + ": " + error->message + ".");
    g_error_free(error);
    return;
  }
  std::string p12(contenido, largo);
  std::memset(contenido, 0, largo);
  g_free(contenido);
  auto abierto = abrirCertificado(std::move(p12), std::move(clave));
  if (!abierto.ok()) {
    respuesta.error(abierto.mensaje());
    return;
  }
  if (certificado_) borrarSecretos(*certificado_);
  certificado_ = std::move(abierto).valor();
  // Usable from memory at once, whatever the secret store later does.
  guardado_ = "memoria";
  // A pending startup lookup now ignores what it finds, and this store carries the new number.
  ++cambios_;
  guardando_ = true;
  respuestaAbrir_ = std::move(respuesta);

  auto* g = new Guardando{vida_, archivo, cambios_, Ref<GCancellable>(g_cancellable_new())};
  // If the store has not finished within kSegundosLlavero seconds, the timer cancels it and the
  // finish callback sees a failure.
  g->reloj = g_timeout_add_seconds(
      kSegundosLlavero,
      +[](gpointer datos) {
        auto* g = static_cast<Guardando*>(datos);
        g->reloj = 0;
        g_cancellable_cancel(g->cancelar.get());
        return G_SOURCE_REMOVE;
      },
      g);
  std::string secreto = secretoDe(*certificado_);
  const std::string etiqueta =
      "Certificado electrónico de " + std::string(kNombre) + " (" + certificado_->titular + ")";
  secret_password_store(
      esquema(), SECRET_COLLECTION_DEFAULT, etiqueta.c_str(), secreto.c_str(), g->cancelar.get(),
      +[](GObject*, GAsyncResult* resultado, gpointer datos) {
        std::unique_ptr<Guardando> g(static_cast<Guardando*>(datos));
        // Removes the timer unless it has already fired, so it never runs on a freed Guardando.
        if (g->reloj != 0) g_source_remove(g->reloj);
        const bool guardado = secret_password_store_finish(resultado, nullptr);
        if (g->vida->yo == nullptr) return;
        CertificadoGtk* yo = g->vida->yo;
        // Not in the store: the file's path is noted in the profile, so estado can later report
        // that file as waiting for its password.
        if (!guardado) yo->anotarArchivo(g->archivo);
        yo->alGuardar(guardado, g->cambio);
      },
      g, "perfil", perfil_.c_str(), nullptr);
  // The temporary text holding the encoded file and password is wiped as soon as the call returns.
  OPENSSL_cleanse(secreto.data(), secreto.size());
}

void CertificadoGtk::alGuardar(bool enLlavero, unsigned cambio) {
  guardando_ = false;
  if (cambio != cambios_) {
    // Forgotten while it was being kept: out of the store again.
    if (enLlavero) {
      secret_password_clear(esquema(), nullptr, nullptr, nullptr, "perfil", perfil_.c_str(),
                            nullptr);
    }
    borrarArchivoAnotado();
  } else {
    guardado_ = enLlavero ? "llavero" : "memoria";
    // In the store, the file's path is not needed to find it again.
    if (enLlavero) borrarArchivoAnotado();
  }
  const std::string e = estado();
  // Answers the "abrir" that started this store.
  respuestaAbrir_.valor(e);
  // While the startup lookup is still pending, its own answer will serve the waiting requests.
  if (!buscando_) {
    for (auto& r : std::exchange(esperando_, {})) r.valor(e);
  }
}

void CertificadoGtk::olvidar() {
  if (certificado_) borrarSecretos(*certificado_);
  certificado_.reset();
  guardado_.clear();
  ++cambios_;
  borrarArchivoAnotado();
  // Asks the store to remove the item without waiting for the result.
  secret_password_clear(esquema(), nullptr, nullptr, nullptr, "perfil", perfil_.c_str(), nullptr);
}

std::string CertificadoGtk::archivoAnotado() const {
  // A missing file reads as empty, which estado takes as no file noted.
  std::ifstream f(perfil_ / kFicheroCertificado);
  return std::string{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void CertificadoGtk::anotarArchivo(const std::string& archivo) const {
  g_mkdir_with_parents(perfil_.c_str(), 0700);
  g_file_set_contents((perfil_ / kFicheroCertificado).c_str(), archivo.c_str(),
                      static_cast<gssize>(archivo.size()), nullptr);
}

void CertificadoGtk::borrarArchivoAnotado() const {
  std::error_code error;
  // The error is ignored: a file that is not there is already the wanted outcome.
  std::filesystem::remove(perfil_ / kFicheroCertificado, error);
}

}  // namespace quimbo::host
