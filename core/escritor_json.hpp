#pragma once
// Writes JSON text as JavaScript's JSON.stringify does: numbers in their
// shortest round-trip form laid out as JavaScript writes them, texts with
// only the escapes JSON needs (non-ASCII characters as themselves), and,
// when indented, two spaces per level. One writer for everything the core
// hands out: the backup file and the answers to the interface.
//
// The text grows by appending (amortised linear): a backup of hundreds of
// thousands of records is written in one pass.

#include <string>

#include "core/json.hpp"

namespace quimbo {

// Appends the JSON text of v. With `sangrado`, indented as it stands
// `nivel` levels deep (JSON.stringify(v, null, 2) inside an object indented
// that far); without it, compact.
void anexarJson(std::string& out, const Json& v, bool sangrado = false, int nivel = 0);

// Appends s as a JSON string, quotes included.
void anexarTextoJson(std::string& out, const std::string& s);

// Returns the compact JSON text of v.
std::string textoJson(const Json& v);

}  // namespace quimbo
