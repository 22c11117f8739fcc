#pragma once
// Text helpers the screens' rules need, as the web platform does them:
// trimming all Unicode white space, capitals and small letters; and the
// removal of invisible format characters from texts that identify.

#include <string>
#include <string_view>

namespace quimbo {

// Returns s without leading and trailing white space (ASCII white space, the
// no-break spaces, the Unicode space separators, line and paragraph
// separators and the byte order mark), as String.prototype.trim.
std::string_view recortar(std::string_view s);

// Returns s in capitals: ASCII, Latin-1 and Latin Extended-A letters ("ñ" →
// "Ñ", "ß" → "SS"); everything else as it is.
std::string mayusculas(std::string_view s);

// Returns s without the Unicode format characters (general category Cf,
// Unicode 15: the bidirectional marks, embeddings, overrides and isolates,
// the zero-width spaces and joiners, the byte order mark, the soft hyphen,
// the tags…). A right-to-left override before a tax number would print it
// backwards; nothing in a tax number or a document series needs them.
std::string sinControlesDeFormato(std::string_view s);

// Returns s in small letters over the same letters ("Ñ" → "ñ", "İ" → "i̇"),
// as String.prototype.toLowerCase does for them; searches compare these.
std::string minusculas(std::string_view s);

}  // namespace quimbo
