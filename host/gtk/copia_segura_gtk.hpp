#pragma once
// The page's way to the safety copy in the GTK window. WebKitGTK gives the
// page no private file system it can write and flush, so the host keeps the
// copy (copia_segura.hpp) and the page reaches it through a script message
// handler with reply, whose promise takes the host's answer
// (plataforma/copiaSegura.ts):
//
//   window.webkit.messageHandlers.copiaSegura.postMessage(m)
//     {tipo: 'leer', anterior?: boolean}      → {instantanea, diario (null when lost),
//                                                  fecha (ms), hayAnterior} or null
//     {tipo: 'empezar', instantanea: string}  → true
//     {tipo: 'anotar', linea: string}         → true
//
// A big shop's full copy may also come in parts, sent while start-up reads
// the shop instead of all at once when it ends:
//
//     {tipo: 'comenzar', parte: string}       → true  (drops parts kept before)
//     {tipo: 'seguir', parte: string}         → true
//     {tipo: 'terminar', parte: string}       → true  (the last: as 'empezar' with all of them)
//     {tipo: 'dejar'}                         → true  (drops the parts kept)
//
// or rejects with why not, in Spanish: a full copy or a journal line the
// copy does not take (copia_segura.hpp) is refused so. Only a page of our
// own origin is answered. The texts cross as strings: WebKitGTK copies a
// typed array element by element, far too slowly for a big shop's copy.
//
// The files are written on a thread of the channel's own, one request at a
// time in the order they came, so the window never waits on the disk; each
// answer goes back on the main thread once its request is done.

#include <webkit2/webkit2.h>

#include <filesystem>
#include <vector>

#include "host/copia_segura.hpp"
#include "host/gtk/canal_gtk.hpp"
#include "host/gtk/gobjeto.hpp"

namespace quimbo::host {

class CanalCopiaSegura {
 public:
  // Answers the view's pages with the copy kept in `carpeta`.
  CanalCopiaSegura(WebKitWebView* vista, std::filesystem::path carpeta);
  // Stops answering, and returns once the requests already taken are done:
  // a journal line the page sent before the window closed still gets to the
  // disk.
  ~CanalCopiaSegura();

  CanalCopiaSegura(const CanalCopiaSegura&) = delete;
  CanalCopiaSegura& operator=(const CanalCopiaSegura&) = delete;

 private:
  static gboolean alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                            WebKitScriptMessageReply* respuesta, gpointer canal);
  static void atender(gpointer peticion, gpointer canal);

  WebKitWebView* vista_;  // owned by the window, which outlives the channel
  CanalGtk canal_;
  CopiaSegura copia_;          // used on the thread only
  std::vector<Bytes> partes_;  // of a full copy coming in parts; on the thread only
  GThreadPool* hilo_ = nullptr;
};

}  // namespace quimbo::host
