#pragma once
// The shop's electronic certificate in the GTK window: chosen in a file
// dialog, opened with its password, kept in memory for the sender
// (hacienda_gtk.hpp) and in the desktop's secret store (libsecret), so the
// next start finds it again. The page reaches it through a script message
// handler with reply (plataforma/certificado.ts):
//
//   window.webkit.messageHandlers.certificado.postMessage({accion, …})
//     {accion: "estado"}  → null (none)
//                         | {titular, nif, caduca, guardado: "llavero"|"memoria"}
//                         | {archivo, falta: "clave"}  (its file is known, its
//                           password is asked once per start)
//     {accion: "elegir"}  → {archivo} chosen in GTK's open dialog, or null
//     {accion: "abrir", archivo, clave} → as "estado", or rejects with why
//                           not ("La contraseña no abre ese certificado.")
//     {accion: "olvidar"} → null, the certificate gone from memory, the
//                           secret store and the profile folder
//
// "llavero": the file's bytes and the password are in the secret store,
// under the profile folder's path, so two tills on one desktop keep their
// own. "memoria": no secret store answered; only the file's path is written
// (to the profile folder), never the password. At start the store is asked
// in the background; "estado" answers once it has said. Only a page of our
// own origin is answered.

#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/gtk/canal_gtk.hpp"
#include "host/gtk/gobjeto.hpp"
#include "host/hacienda.hpp"

namespace quimbo::host {

// The file in the profile folder that names the certificate's file when the
// secret store could not keep it.
inline constexpr std::string_view kFicheroCertificado = "certificado";

class CertificadoGtk {
 public:
  CertificadoGtk(WebKitWebView* vista, std::filesystem::path perfil);
  // Closes a dialog still open and lets go of the certificate; the secret
  // store's answers still on their way find nobody.
  ~CertificadoGtk();

  CertificadoGtk(const CertificadoGtk&) = delete;
  CertificadoGtk& operator=(const CertificadoGtk&) = delete;

  // Returns the certificate open now, or null.
  [[nodiscard]] const Certificado* actual() const {
    return certificado_ ? &*certificado_ : nullptr;
  }

  // What outlives this object for the secret store's answers: who to tell.
  struct Vida {
    CertificadoGtk* yo;
  };

 private:
  static gboolean alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                            WebKitScriptMessageReply* respuesta, gpointer yo);
  static void alElegir(GtkDialog* dialogo, gint respuesta, gpointer yo);

  void buscarEnLlavero();
  void alEncontrar(char* secreto);  // the secret store's value, or null
  void elegir(RespuestaGtk respuesta);
  void abrir(const std::string& archivo, std::string clave, RespuestaGtk respuesta);
  void alGuardar(bool enLlavero, unsigned cambio);
  void olvidar();
  void cerrarDialogo();

  // The "estado" answer, as JSON text.
  [[nodiscard]] std::string estado() const;
  [[nodiscard]] std::string archivoAnotado() const;
  void anotarArchivo(const std::string& archivo) const;
  void borrarArchivoAnotado() const;

  WebKitWebView* vista_;  // owned by the window, which outlives this
  CanalGtk canal_;
  std::filesystem::path perfil_;
  std::shared_ptr<Vida> vida_;

  std::optional<Certificado> certificado_;
  std::string guardado_;  // "llavero" or "memoria", while certificado_ is open
  bool buscando_ = true;  // the secret store has not answered the start's lookup
  bool guardando_ = false;
  unsigned cambios_ = 0;  // certificates opened or forgotten since the start
  // Answers held until the lookup or the store ends.
  std::vector<RespuestaGtk> esperando_;
  RespuestaGtk respuestaAbrir_;
  // While the open dialog shows: it, and the page's answer.
  GtkWidget* dialogo_ = nullptr;
  RespuestaGtk respuestaDialogo_;
};

}  // namespace quimbo::host
