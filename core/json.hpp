#pragma once
// The JSON value of the core: members keep the order they were written in,
// as the records, the backup file and JavaScript's objects do.

#include <nlohmann/json.hpp>

namespace quimbo {

using Json = nlohmann::ordered_json;

// Reads the decimal number at `texto` (already checked to be a JSON number)
// as strtod does, ending `*fin` after it. Most numbers of a shop (prices,
// amounts, quantities) are read exactly with one multiplication or
// division; only the rest go to strtod, which in WebAssembly works in
// software-emulated long doubles.
double leerNumeroDecimal(const char* texto, char** fin);

}  // namespace quimbo

// nlohmann's reader over text in memory (the settings, the bridge's
// arguments, and a refused text read again for its error; the stores and
// backups go through recorrerJson) reads its decimal numbers with
// leerNumeroDecimal too. GCC wants the
// reader's own attribute repeated; Clang does not take it here.
#if defined(__GNUC__) && !defined(__clang__)
#define QUIMBO_COMO_EL_LECTOR __attribute__((nonnull(2)))
#else
#define QUIMBO_COMO_EL_LECTOR
#endif
template <>
QUIMBO_COMO_EL_LECTOR inline void nlohmann::detail::lexer<quimbo::Json, nlohmann::detail::iterator_input_adapter<const char*>>::strtof(
    double& f, const char* str, char** endptr) noexcept {
  f = quimbo::leerNumeroDecimal(str, endptr);
}
#undef QUIMBO_COMO_EL_LECTOR
