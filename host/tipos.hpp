#pragma once
// Content types of the files the interface build holds. Used at build time by
// the table generator; the table then carries each entry's type.

#include <string_view>

namespace quimbo::host {

// Returns the content type for a file name by its extension (case does not
// matter), or "application/octet-stream" for an unknown one; answers carry
// nosniff, so an unknown file is never run as script.
[[nodiscard]] std::string_view tipoDeContenido(std::string_view nombre);

}  // namespace quimbo::host
