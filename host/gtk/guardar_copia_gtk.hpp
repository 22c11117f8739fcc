#pragma once
// Saving a backup from the GTK window. A download would go to the downloads
// folder with nothing said, and as "… (1).json" the second time in a day;
// here the shopkeeper chooses where, in GTK's save dialog, and the page is
// told what became of it. The page reaches it through a script message
// handler with reply (plataforma/descarga.ts):
//
//   window.webkit.messageHandlers.guardarCopia.postMessage({nombre, texto})
//     → {ruta}  the file written, whole, at that path
//     → null    the shopkeeper closed the dialog: nothing written
//
// or rejects with why not, in Spanish ("No se ha podido guardar la copia en
// /…: no hay permiso para escribir en esa carpeta."). The dialog proposes
// `nombre` and opens in the folder of the last backup saved (kept in the
// profile folder, so it holds across restarts), the downloads folder the
// first time. Only a page of our own origin is answered, one save at a time.

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "host/gtk/canal_gtk.hpp"
#include "host/gtk/gobjeto.hpp"

namespace quimbo::host {

// The file in the profile folder that names the last backup's folder.
inline constexpr std::string_view kFicheroCarpetaCopias = "carpeta-de-copias";

class GuardarCopiaGtk {
 public:
  GuardarCopiaGtk(WebKitWebView* vista, std::filesystem::path perfil);
  // Closes a dialog still open; its page gets no answer.
  ~GuardarCopiaGtk();

  GuardarCopiaGtk(const GuardarCopiaGtk&) = delete;
  GuardarCopiaGtk& operator=(const GuardarCopiaGtk&) = delete;

 private:
  static gboolean alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                            WebKitScriptMessageReply* respuesta, gpointer yo);
  static void alResponder(GtkDialog* dialogo, gint respuesta, gpointer yo);
  [[nodiscard]] std::string carpetaInicial() const;
  void responder(JSCValue* valor);
  // Lets go of the dialog and of what it was for; safe to call again.
  void cerrarDialogo();

  WebKitWebView* vista_;  // owned by the window, which outlives this
  CanalGtk canal_;
  std::filesystem::path perfil_;
  // While the dialog is open: it, the text to write and the page's answer.
  GtkWidget* dialogo_ = nullptr;
  Bytes texto_;
  WebKitScriptMessageReply* respuesta_ = nullptr;
  Ref<JSCContext> contexto_;
};

}  // namespace quimbo::host
