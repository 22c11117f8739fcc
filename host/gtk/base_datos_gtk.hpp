#pragma once
// The page's way to keep a damaged database aside in the GTK window, through
// the message handler "baseDeDatos" (plataforma/ubicacion.ts):
//
//   window.webkit.messageHandlers.baseDeDatos.postMessage({tipo: 'apartar'})
//     → the folder the web view's IndexedDB folder was copied to (apartar.hpp)
//
// or rejects with why not, in Spanish. The page then deletes the damaged
// database and starts a new one. Only a page of our own origin is answered;
// the copy runs on a thread of its own, so the window never waits on it.

#include <webkit2/webkit2.h>

#include <filesystem>

#include "host/gtk/canal_gtk.hpp"
#include "host/gtk/gobjeto.hpp"

namespace quimbo::host {

class BaseDeDatosGtk {
 public:
  // Answers the view's pages about the profile folder `perfil`.
  BaseDeDatosGtk(WebKitWebView* vista, std::filesystem::path perfil);
  ~BaseDeDatosGtk();

  BaseDeDatosGtk(const BaseDeDatosGtk&) = delete;
  BaseDeDatosGtk& operator=(const BaseDeDatosGtk&) = delete;

 private:
  static gboolean alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                            WebKitScriptMessageReply* respuesta, gpointer yo);

  WebKitWebView* vista_;  // owned by the window, which outlives this
  CanalGtk canal_;
  std::filesystem::path perfil_;
};

}  // namespace quimbo::host
