#pragma once
// The till's one window, "main": a native window holding a web view that
// shows the content table under our origin. Each platform has its backend
// behind this interface (GTK + WebKitGTK in gtk/; a WebView2 one for Windows
// would sit beside it), so the program's entry knows none of them.

#include <memory>

#include "host/resultado.hpp"

namespace quimbo::host {

class Ventana {
 public:
  virtual ~Ventana() = default;

  // Runs the window's event loop until the user closes the window. Returns
  // the cause when the web view died before it could show the page.
  [[nodiscard]] virtual Resultado<void> ejecutar() = 0;
};

// Returns the window, shown, focused and loading the start page, or the
// cause why the window or its web view could not be made.
[[nodiscard]] Resultado<std::unique_ptr<Ventana>> abrirVentana();

}  // namespace quimbo::host
