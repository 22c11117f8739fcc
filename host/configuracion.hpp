#pragma once
// The host's fixed settings, decided when the program is built. The shipped
// program reads no arguments, environment or files of its own; only the
// platform's usual folders (the user's data folder) come from outside.

#include <string_view>

#include "host/politica_contenido.hpp"

namespace quimbo::host {

inline constexpr std::string_view kNombre = "Quimbo";
inline constexpr std::string_view kVersion = QUIMBO_VERSION;

// Names the web view's profile folder, and with it the shop's database. It
// must never change between versions, or the shop would appear empty.
inline constexpr std::string_view kIdentificador = QUIMBO_IDENTIFICADOR;

// The safety copy's folder inside the profile folder, beside the web view's
// own data. It never changes either: a till that lost its database looks
// for the copy here.
inline constexpr std::string_view kCarpetaCopiaSegura = "copia-segura";

// The page's origin. WebKitGTK serves memory only through a custom scheme;
// it is registered as secure (IndexedDB, camera and random UUIDs need a
// secure context) and CORS-enabled (module scripts with crossorigin load from
// it). Like the identifier, the origin never changes: the database lives
// with it.
inline constexpr std::string_view kEsquema = "quimbo";
inline constexpr std::string_view kHost = "caja";
inline constexpr std::string_view kOrigen = "quimbo://caja";
inline constexpr std::string_view kPaginaInicio = "/index.html";

#ifdef QUIMBO_SERVIDOR_DESARROLLO
// Development builds show the interface from Vite's server instead of the
// embedded table, so a change to the interface needs no rebuild of the host.
inline constexpr std::string_view kUriInicio = "http://localhost:5199/index.html";
inline constexpr std::string_view kOrigenPagina = "http://localhost:5199";
#else
inline constexpr std::string_view kUriInicio = "quimbo://caja/index.html";
inline constexpr std::string_view kOrigenPagina = kOrigen;
#endif

struct Medida {
  int ancho;
  int alto;
};

// Logical pixels of the window's inner area. There is no largest size.
inline constexpr Medida kMedidaInicial{1280, 800};
inline constexpr Medida kMedidaMinima{1024, 640};

struct Color {
  unsigned char r, g, b;
};

// What the window shows before the page paints: the page's own background.
inline constexpr Color kFondo{0xCD, 0xC8, 0xB8};

// Sent with every answer. Written once, in politica-contenido.txt, which the
// browser tests' server sends as well. connect-src is only 'self' (the
// fallback barcode reader fetches its module from our own table): the page
// talks to the host through WebKit's script message handlers
// (window.webkit.messageHandlers), which no fetch source governs, so no ipc:
// source or local endpoint is needed.
inline constexpr std::string_view kPoliticaContenido = generado::kPoliticaContenido;

// Run in the page before the interface, in the top frame of our own origin
// only: the interface reads `quimboVentana` to know it runs as the installed
// program (its install hint then says so) and not in a browser.
inline constexpr std::string_view kGuionVentana =
    "Object.defineProperty(window, 'quimboVentana', "
    "{value: Object.freeze({instalada: true}), enumerable: false});";

inline constexpr std::string_view kMensajeSinVentana = "no se ha podido abrir la ventana de Quimbo";

}  // namespace quimbo::host
