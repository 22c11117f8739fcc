#pragma once
// What the page may do beyond showing itself: where it may navigate, which
// permissions it gets, whether it may use the safety copy. Pure decisions;
// the window backend applies them.

#include <string_view>

namespace quimbo::host {

enum class Navegacion {
  kPermitir,    // stays in the web view
  kAbrirFuera,  // handed to the system's browser or mail program
  kRechazar,
};

// Returns what to do with a navigation of the page (or one of its frames) to
// this URI. Our own origin, its blob: URLs and the in-page about:blank,
// about:srcdoc and data: frames stay; a web or mail link the user followed
// opens outside; everything else — file:, other schemes, or an outside link
// no user asked for — is refused.
[[nodiscard]] Navegacion decidirNavegacion(std::string_view uri, bool gestoDelUsuario);

enum class Permiso {
  kCamara,        // a video stream without audio
  kMicrofono,     // any request that includes audio
  kDispositivos,  // the list of capture devices, with their labels
  kOtro,          // location, notifications, pointer lock, clipboard…
};

// Returns whether the page now showing this URI gets the permission: the
// camera (and the list of cameras that goes with it) for our own origin only,
// nothing else for anyone.
[[nodiscard]] bool concederPermiso(Permiso permiso, std::string_view uriPagina);

// Returns whether the page now showing this URI may read and write the
// shop's safety copy through the host: our own origin only.
[[nodiscard]] bool atenderCopiaSegura(std::string_view uriPagina);

// Returns whether the page now showing this URI may have the host keep a
// damaged database aside: our own origin only.
[[nodiscard]] bool atenderBaseDeDatos(std::string_view uriPagina);

// Returns whether the page now showing this URI may choose the paper the
// window prints on: our own origin only.
[[nodiscard]] bool atenderPapel(std::string_view uriPagina);

// Returns whether the page now showing this URI may have the host save a
// backup where the shopkeeper chooses: our own origin only.
[[nodiscard]] bool atenderGuardarCopia(std::string_view uriPagina);

// Returns whether the page now showing this URI may use the shop's
// electronic certificate: open, keep or forget it, and send the invoicing
// records to the tax agency with it. Our own origin only.
[[nodiscard]] bool atenderHacienda(std::string_view uriPagina);

}  // namespace quimbo::host
