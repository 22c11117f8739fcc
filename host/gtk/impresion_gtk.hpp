#pragma once
// Printing in the GTK window. window.print() reaches the web view's "print"
// signal, and WebKitGTK then opens GTK's print dialog on the paper of the
// operation's page setup: it takes no page size or margin from the page's
// @page rule. So the print frame also tells the host the page it asks for,
// through the message handler "papel" (plataforma/impresion.ts):
//
//   window.webkit.messageHandlers.papel.postMessage(m)
//     {ancho, alto, margen}  in millimetres: the page of the frame shown
//     null                   no frame: the dialog's own paper
//
// answered true when taken. The "print" handler gives that page to the
// operation as its page setup and lets WebKitGTK open the dialog with it.

#include <webkit2/webkit2.h>

#include <optional>

#include "host/gtk/canal_gtk.hpp"
#include "host/gtk/gobjeto.hpp"
#include "host/papel.hpp"

namespace quimbo::host {

class ImpresionGtk {
 public:
  explicit ImpresionGtk(WebKitWebView* vista);
  ~ImpresionGtk();

  ImpresionGtk(const ImpresionGtk&) = delete;
  ImpresionGtk& operator=(const ImpresionGtk&) = delete;

  // The page the shown print frame asked for, if any.
  [[nodiscard]] const std::optional<Papel>& papel() const { return papel_; }

 private:
  static gboolean alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                            WebKitScriptMessageReply* respuesta, gpointer yo);
  static gboolean alImprimir(WebKitWebView*, WebKitPrintOperation* operacion, gpointer yo);
  static void alCambiarCarga(WebKitWebView*, WebKitLoadEvent evento, gpointer yo);

  // Held, so the handlers can be let go even after the window destroyed it.
  Ref<WebKitWebView> vista_;
  CanalGtk canal_;
  std::optional<Papel> papel_;
};

// Returns the page setup of `papel`: a paper of its size, its margin on
// every side, upright.
[[nodiscard]] Ref<GtkPageSetup> preparacionDePagina(const Papel& papel);

}  // namespace quimbo::host
