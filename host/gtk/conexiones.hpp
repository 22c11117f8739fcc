#pragma once
// The parts of the GTK backend that the window wires into its web context and
// web view. One file each: esquema_gtk.cpp, politica_gtk.cpp,
// descargas_gtk.cpp.

#include <webkit2/webkit2.h>

namespace quimbo::host {

// Registers our scheme on the context, as secure and CORS-enabled, answering
// from the content table.
void servirContenido(WebKitWebContext* contexto);

// Saves the page's downloads into the user's downloads folder.
void gestionarDescargas(WebKitWebContext* contexto);

// Applies the navigation and permission policy, and trims the context menu
// to editing.
void aplicarPolitica(WebKitWebView* vista);

}  // namespace quimbo::host
