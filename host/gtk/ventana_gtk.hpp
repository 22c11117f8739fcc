#pragma once
// The GTK 3 + WebKitGTK 4.1 backend of the window. It owns the top-level
// window (and through it the web view), the web context with the profile,
// the channels the page talks to the host through (safety copy, paper,
// database, saving a backup, the shop's certificate and sending to the tax
// agency), and the page shown when the web view keeps
// crashing as it starts.
// Seen by the test harness too, which drives the same window.

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/caidas.hpp"
#include "host/gtk/base_datos_gtk.hpp"
#include "host/gtk/certificado_gtk.hpp"
#include "host/gtk/copia_segura_gtk.hpp"
#include "host/gtk/gobjeto.hpp"
#include "host/gtk/guardar_copia_gtk.hpp"
#include "host/gtk/hacienda_gtk.hpp"
#include "host/gtk/impresion_gtk.hpp"
#include "host/resultado.hpp"
#include "host/ventana.hpp"

namespace quimbo::host {

class VentanaGtk final : public Ventana {
 public:
  // Starts GTK — never reading the command line — and returns the window,
  // shown and loading the start page, or why it could not be made.
  // `antesDeCargar` sees the web view before the start page is asked for
  // (the test harness adds its own scripts there).
  [[nodiscard]] static Resultado<std::unique_ptr<VentanaGtk>> abrir(
      const std::function<void(WebKitWebView*)>& antesDeCargar = {});

  ~VentanaGtk() override;
  VentanaGtk(const VentanaGtk&) = delete;
  VentanaGtk& operator=(const VentanaGtk&) = delete;

  Resultado<void> ejecutar() override;

  GtkWindow* ventana() const { return GTK_WINDOW(ventana_); }
  WebKitWebView* vista() const { return vista_; }

  // Returns the profile folder: the user's data folder plus the identifier.
  [[nodiscard]] static std::string carpetaPerfil();

 private:
  VentanaGtk() = default;

  static void alCambiarCarga(WebKitWebView*, WebKitLoadEvent evento, gpointer yo);
  static void alTerminarProceso(WebKitWebView*, WebKitWebProcessTerminationReason motivo,
                                gpointer yo);
  // Puts, in the view's place, the page that says the till has stopped
  // starting its page again, and why.
  void mostrarAveria(WebKitWebProcessTerminationReason motivo);

  Ref<WebKitWebContext> contexto_;
  GtkWidget* ventana_ = nullptr;  // owned by GTK until destroyed here
  WebKitWebView* vista_ = nullptr;
  // The view once taken out of the window for the failure page: held until
  // everything that uses it has gone.
  Ref<WebKitWebView> vistaApartada_;
  // Goes once the window has (in the destructor's body), before the context.
  std::unique_ptr<CanalCopiaSegura> copia_;
  std::unique_ptr<ImpresionGtk> impresion_;
  std::unique_ptr<BaseDeDatosGtk> base_;
  std::unique_ptr<GuardarCopiaGtk> guardarCopia_;
  std::unique_ptr<CertificadoGtk> certificado_;
  std::unique_ptr<HaciendaGtk> hacienda_;  // uses certificado_: goes first
  bool mostrada_ = false;                  // the start page has loaded once
  Caidas caidas_;
  std::optional<std::string> fallo_;
};

}  // namespace quimbo::host
