#pragma once
// The text of a file as the till reads it: UTF-8, with or without its byte
// order mark, or UTF-16 of either order behind its mark. Anything else (a
// file saved as Latin-1, a damaged character) is refused with a message
// instead of being read as mojibake.

#include <string>
#include <string_view>

#include "core/resultado.hpp"

namespace quimbo {

// Returns the UTF-8 text of the file's bytes: `bytes` itself, checked (a
// UTF-8 mark stays: the JSON reader skips one, and only one), or a view of
// `transcrito`, which receives the text of a UTF-16 file without its mark.
Resultado<std::string_view> textoDeFichero(std::string_view bytes, std::string& transcrito);

// Appends the UTF-8 bytes of the code point c.
void anexarUtf8(std::string& out, char32_t c);

// Returns whether s is well-formed UTF-8 (no overlong forms, no surrogates).
bool esUtf8(std::string_view s);

}  // namespace quimbo
