#pragma once
// Sending one invoicing message to the tax agency from the GTK window, with
// the shop's certificate (certificado_gtk.hpp). The page reaches it through
// a script message handler with reply (plataforma/hacienda.ts):
//
//   window.webkit.messageHandlers.hacienda.postMessage({sobre, direccion})
//     → {respuesta: {…}}  the agency's answer, as the core's terminarEnvio takes it
//     → {fallo: "red"|"servidor"|"cliente", textoFallo}
//
// as enviar (host/hacienda.hpp) answers, run on a worker thread so the
// window never waits for the network. One message at a time: another while
// one is on its way is answered at once with a "red" failure. `direccion`
// must be https: the certificate never goes over plain HTTP. Only a page of
// our own origin is answered.
//
// Test hook: the environment variable QUIMBO_HACIENDA_CA names a CA file
// trusted instead of the system's (the agency's stand-in in the tests).

#include <webkit2/webkit2.h>

#include <memory>

#include "host/gtk/canal_gtk.hpp"
#include "host/gtk/certificado_gtk.hpp"

namespace quimbo::host {

class HaciendaGtk {
 public:
  // `certificados` outlives this.
  HaciendaGtk(WebKitWebView* vista, const CertificadoGtk& certificados);
  // A message still on its way goes on; its answer finds nobody and is dropped.
  ~HaciendaGtk();

  HaciendaGtk(const HaciendaGtk&) = delete;
  HaciendaGtk& operator=(const HaciendaGtk&) = delete;

  struct Vida {
    HaciendaGtk* yo;
  };

 private:
  static gboolean alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                            WebKitScriptMessageReply* respuesta, gpointer yo);

  WebKitWebView* vista_;  // owned by the window, which outlives this
  const CertificadoGtk& certificados_;
  CanalGtk canal_;
  std::shared_ptr<Vida> vida_;
  bool enCurso_ = false;
};

}  // namespace quimbo::host
