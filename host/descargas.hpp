#pragma once
// Where a file the page hands over (a backup) is saved: the user's downloads
// folder, under the name the page suggested, never over an existing file.

#include <functional>
#include <string>
#include <string_view>

namespace quimbo::host {

// Returns the file name to save a download suggested as `sugerido` under:
// its last path part, without control characters or leading dots ("descarga"
// when nothing is left), with " (1)", " (2)"… before the extension while
// `existe` says the name is taken.
[[nodiscard]] std::string nombreLibre(std::string_view sugerido,
                                      const std::function<bool(const std::string&)>& existe);

}  // namespace quimbo::host
