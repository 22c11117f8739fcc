#pragma once
// Reads JSON text in memory as a stream of events, as nlohmann's sax_parse
// does, for the stores and backups read record by record. A big shop's
// start-up reads a hundred megabytes this way, and nlohmann's lexer, which
// takes its input a character at a time through an adapter, was the larger
// part of the core's time in WebAssembly. This one runs over the bytes
// themselves: texts without escapes are copied whole, and numbers are read
// from where they stand.
//
// It takes and refuses exactly what nlohmann does, with the same events for
// the same text (tested against it). On text it refuses, nlohmann reads it
// again to tell the error: the handler gets nlohmann's own parse_error, at
// its place, after the same events before it.

#include <string_view>

#include "core/json.hpp"

namespace quimbo {

// Returns true when the text is one JSON value (with a UTF-8 byte order
// mark, spaces around it, nothing else) and no handler returned false.
[[nodiscard]] bool recorrerJson(std::string_view texto, nlohmann::json_sax<Json>& sax);

}  // namespace quimbo
