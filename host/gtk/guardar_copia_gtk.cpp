/*
 * Handles the page's guardarCopia message: it checks the page's origin and the message, opens a
 * modal GTK save dialog in the last backup's folder, and when the shopkeeper accepts it writes the
 * text to the chosen path and answers the page. While the dialog shows, dialogo_, texto_,
 * respuesta_ and contexto_ are all held. cerrarDialogo lets go of them however the dialog ends:
 * through alResponder, responder, the dialog's destroy handler or the destructor. A message that
 * arrives while a dialog is open is refused.
 */
#include "host/gtk/guardar_copia_gtk.hpp"

#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

#include "host/descargas.hpp"
#include "host/politica.hpp"

namespace quimbo::host {

namespace {

// The handler's name, as the page finds it under window.webkit.messageHandlers.
constexpr char kCanal[] = "guardarCopia";

// Why a file could not be written, as the shopkeeper can act on it.
std::string motivo(const GError* error) {
  // Only these file errors get the shopkeeper's own wording; any other code or error domain falls
  // through to the system's message, quoted.
  if (error->domain == G_FILE_ERROR) {
    switch (error->code) {
      case G_FILE_ERROR_ACCES:
      case G_FILE_ERROR_PERM:
        return "no hay permiso para escribir en esa carpeta";
      case G_FILE_ERROR_ROFS:
        return "ese disco no deja escribir";
      case G_FILE_ERROR_NOSPC:
        return "el disco está lleno";
      case G_FILE_ERROR_NOENT:
      case G_FILE_ERROR_NOTDIR:
        return "esa carpeta no existe";
      case G_FILE_ERROR_ISDIR:
        return "ya hay una carpeta con ese nombre";
      default:
        break;
    }
  }
  return std::string("el sistema dice «") + error->message + "»";
}

// Returns the UTF-8 bytes of the message's text field, or none.
Bytes textoDe(JSCValue* mensaje, const char* campo) {
  // A message that is not an object, or a field that is not a string, gives empty Bytes, and
  // alRecibir then refuses the whole message.
  if (!jsc_value_is_object(mensaje)) return nullptr;
  Ref<JSCValue> v(jsc_value_object_get_property(mensaje, campo));
  if (!jsc_value_is_string(v.get())) return nullptr;
  return Bytes(jsc_value_to_string_as_bytes(v.get()));
}

}  // namespace

GuardarCopiaGtk::GuardarCopiaGtk(WebKitWebView* vista, std::filesystem::path perfil)
    : vista_(vista),
      canal_(vista, kCanal, G_CALLBACK(alRecibir), this),
      perfil_(std::move(perfil)) {}

GuardarCopiaGtk::~GuardarCopiaGtk() { cerrarDialogo(); }

std::string GuardarCopiaGtk::carpetaInicial() const {
  // A missing note file reads as empty and a noted folder that is gone fails the directory test,
  // so both fall back to downloads. The note is written with no trailing newline, so the file's
  // whole content is the path.
  std::ifstream f(perfil_ / kFicheroCarpetaCopias);
  std::string ultima{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (!ultima.empty() && g_file_test(ultima.c_str(), G_FILE_TEST_IS_DIR)) return ultima;
  const char* descargas = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (descargas != nullptr && g_mkdir_with_parents(descargas, 0755) == 0) return descargas;
  return g_get_home_dir();
}

gboolean GuardarCopiaGtk::alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                                    WebKitScriptMessageReply* respuesta, gpointer datos) {
  auto* yo = static_cast<GuardarCopiaGtk*>(datos);
  const char* uri = webkit_web_view_get_uri(yo->vista_);
  if (!atenderGuardarCopia(uri ? uri : "")) {
    webkit_script_message_reply_return_error_message(
        respuesta, "las copias solo se guardan desde la página de la caja");
    return TRUE;
  }
  Bytes nombre = textoDe(mensaje, "nombre");
  Bytes texto = textoDe(mensaje, "texto");
  if (!nombre || !texto) {
    webkit_script_message_reply_return_error_message(respuesta,
                                                     "guardar la copia no entiende ese mensaje");
    return TRUE;
  }
  // The first save's dialog is raised and its held reply and text stay untouched; only this second
  // message is rejected.
  if (yo->dialogo_ != nullptr) {
    gtk_window_present(GTK_WINDOW(yo->dialogo_));
    webkit_script_message_reply_return_error_message(respuesta, "Ya se está guardando una copia.");
    return TRUE;
  }

  GtkWidget* ventana = gtk_widget_get_toplevel(GTK_WIDGET(yo->vista_));
  GtkWidget* dialogo = gtk_file_chooser_dialog_new(
      "Guardar copia de seguridad", GTK_IS_WINDOW(ventana) ? GTK_WINDOW(ventana) : nullptr,
      GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancelar", GTK_RESPONSE_CANCEL, "_Guardar",
      GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialogo), GTK_RESPONSE_ACCEPT);
  gtk_window_set_modal(GTK_WINDOW(dialogo), TRUE);
  GtkFileChooser* selector = GTK_FILE_CHOOSER(dialogo);
  // A name chosen over an existing file is asked about first.
  gtk_file_chooser_set_do_overwrite_confirmation(selector, TRUE);
  gtk_file_chooser_set_create_folders(selector, TRUE);
  gtk_file_chooser_set_current_folder(selector, yo->carpetaInicial().c_str());
  gsize largo = 0;
  const auto* sugerido = static_cast<const char*>(g_bytes_get_data(nombre.get(), &largo));
  // The predicate reports every name as free: an existing file is left to the dialog's overwrite
  // confirmation set above.
  gtk_file_chooser_set_current_name(
      selector, nombreLibre(std::string_view(sugerido, largo), [](const std::string&) {
                  return false;  // an existing file is the dialog's to ask about
                }).c_str());
  GtkFileFilter* copias = gtk_file_filter_new();
  gtk_file_filter_set_name(copias, "Copias de Quimbo (.json)");
  gtk_file_filter_add_pattern(copias, "*.json");
  gtk_file_chooser_add_filter(selector, copias);

  // Stored before the signals are connected and the dialog is shown, because alResponder and the
  // destroy handler read these fields.
  yo->dialogo_ = dialogo;
  yo->texto_ = std::move(texto);
  yo->respuesta_ = webkit_script_message_reply_ref(respuesta);
  yo->contexto_.reset(JSC_CONTEXT(g_object_ref(jsc_value_get_context(mensaje))));
  g_signal_connect(dialogo, "response", G_CALLBACK(alResponder), yo);
  // Closed from outside (the window going away): nothing to answer.
  g_signal_connect(dialogo, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer datos) {
                     static_cast<GuardarCopiaGtk*>(datos)->dialogo_ = nullptr;
                     static_cast<GuardarCopiaGtk*>(datos)->cerrarDialogo();
                   }),
                   yo);
  gtk_widget_show(dialogo);
  return TRUE;
}

void GuardarCopiaGtk::alResponder(GtkDialog*, gint respuesta, gpointer datos) {
  auto* yo = static_cast<GuardarCopiaGtk*>(datos);
  JSCContext* contexto = yo->contexto_.get();
  // Any response other than accept, such as cancel or closing the dialog, answers null.
  if (respuesta != GTK_RESPONSE_ACCEPT) {
    Ref<JSCValue> nada(jsc_value_new_null(contexto));
    yo->responder(nada.get());
    return;
  }
  Texto ruta(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(yo->dialogo_)));
  // A choice with no local file path is answered as if the dialog had been closed.
  if (!ruta) {
    Ref<JSCValue> nada(jsc_value_new_null(contexto));
    yo->responder(nada.get());
    return;
  }
  // Written here, on the window's thread: the shopkeeper has just chosen and
  // waits for the word. Under a temporary name and renamed once on the
  // disk, so the path never holds half a copy.
  gsize largo = 0;
  const auto* bytes = static_cast<const gchar*>(g_bytes_get_data(yo->texto_.get(), &largo));
  GError* error = nullptr;
  // DURABLE flushes the temporary file before the rename, so a success answer means the copy is on
  // the disk.
  if (!g_file_set_contents_full(ruta.get(), bytes, static_cast<gssize>(largo),
                                static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                                   G_FILE_SET_CONTENTS_DURABLE),
                                0644, &error)) {
    // For example: "No se ha podido guardar la copia en /media/usb/copia.json: el disco está
    // lleno." The dialog closes as well, so the shopkeeper starts a new save.
    const std::string porque = std::string("No se ha podido guardar la copia en ") + ruta.get() +
                               ": " + motivo(error) + ".";
    g_error_free(error);
    webkit_script_message_reply_return_error_message(yo->respuesta_, porque.c_str());
    yo->cerrarDialogo();
    return;
  }
  Texto carpeta(g_path_get_dirname(ruta.get()));
  // Where the next dialog opens; a folder not noted only costs that.
  g_file_set_contents((yo->perfil_ / kFicheroCarpetaCopias).c_str(), carpeta.get(), -1, nullptr);
  Ref<JSCValue> valor(jsc_value_new_object(contexto, nullptr, nullptr));
  Ref<JSCValue> camino(jsc_value_new_string(contexto, ruta.get()));
  jsc_value_object_set_property(valor.get(), "ruta", camino.get());
  yo->responder(valor.get());
}

// The reply is answered exactly once here; cerrarDialogo then drops it, so respuesta_ must not be
// used afterwards.
void GuardarCopiaGtk::responder(JSCValue* valor) {
  webkit_script_message_reply_return_value(respuesta_, valor);
  cerrarDialogo();
}

void GuardarCopiaGtk::cerrarDialogo() {
  if (dialogo_ != nullptr) {
    // Removing the handlers before destroying the widget keeps the destroy handler from
    // re-entering cerrarDialogo.
    g_signal_handlers_disconnect_by_data(dialogo_, this);
    gtk_widget_destroy(dialogo_);
    dialogo_ = nullptr;
  }
  texto_.reset();
  // When the dialog was closed from outside, the reply is released without any answer having been
  // sent.
  if (respuesta_ != nullptr) webkit_script_message_reply_unref(respuesta_);
  respuesta_ = nullptr;
  contexto_.reset();
}

}  // namespace quimbo::host
