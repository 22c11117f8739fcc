#pragma once
// Answers the web view's requests for the till's own origin from the content
// table. Pure: no GTK, no file system, so every answer can be checked in a
// plain test.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quimbo::host {

struct Respuesta {
  int estado;  // 200, 404 or 500
  std::string tipo;
  std::string cuerpo;
  // The same on every answer, found or not: the page's security policy and
  // nosniff, so no answer is ever run as something other than its type.
  std::array<std::pair<std::string_view, std::string_view>, 2> cabeceras;
};

// Returns the path an URI asks for on our origin ("quimbo://caja/a/b?x#y"
// gives "/a/b"; query and fragment do not take part), or nothing when the URI
// is not on our origin. The path is returned as written: never decoded.
[[nodiscard]] std::optional<std::string_view> rutaPedida(std::string_view uri);

// Returns the answer to a request for this URI. A path is served only when it
// is exactly an entry's path ("/" stands for the start page); anything else
// gets 404.
[[nodiscard]] Respuesta responder(std::string_view uri);

}  // namespace quimbo::host
