#pragma once
// Keeping a damaged database aside. When the web view cannot open the
// shop's database any more, the till starts a new one; before the web view
// deletes the old one, the host copies the web view's whole IndexedDB folder
// into a folder of its own named with the moment, for a technician to look
// at. Nothing is ever deleted here, and a folder already there is never
// written over.

#include <filesystem>
#include <string_view>

#include "host/resultado.hpp"

namespace quimbo::host {

// The web view's IndexedDB folder inside the profile folder.
inline constexpr std::string_view kCarpetaIndexedDB = "databases/indexeddb";
// Where the damaged databases go, inside the profile folder.
inline constexpr std::string_view kCarpetaApartadas = "apartadas";

// Copies `origen` whole into `destino`/"indexeddb-<momento>" (momento as
// "2026-12-16-140500", the local time) and returns that folder; when it is
// there already, a " (2)", " (3)"… is added. The copy is made under a
// temporary name and renamed when whole, so a folder of that name always
// holds a whole copy. Only the user can read it.
[[nodiscard]] Resultado<std::filesystem::path> apartarCarpeta(const std::filesystem::path& origen,
                                                              const std::filesystem::path& destino,
                                                              std::string_view momento);

}  // namespace quimbo::host
