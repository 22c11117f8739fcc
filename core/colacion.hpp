#pragma once
// Spanish name order ("es" collation): the Unicode collation order with the
// Spanish tailoring — "ñ" sorts as a letter of its own after "n"; accents
// and then case only break ties between otherwise equal names. Written in
// C++ so the order is the same in every place the core runs; the tests hold
// it against ICU's Spanish collator.

#include <string_view>

namespace quimbo {

// Returns <0, 0 or >0 as a sorts before, equal to or after b. Texts are UTF-8.
int compararNombres(std::string_view a, std::string_view b);

}  // namespace quimbo

#include <string>
namespace quimbo {
// Returns a sort key of the name: comparing two keys byte by byte gives the
// same order as compararNombres. Sorting a big catalog compares keys.
std::string claveNombre(std::string_view nombre);
}  // namespace quimbo
