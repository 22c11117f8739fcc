#pragma once
// QR code symbols (ISO/IEC 18004, Model 2): bytes in byte mode at error
// correction level M, in the smallest version that holds them, with the
// mask of lowest penalty. The core draws the tax QR of its tickets and
// invoices with it, so the paper gets the symbol ready to draw.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quimbo {

struct SimboloQr {
  int version = 1;  // 1 to 40
  int lado = 21;    // modules per side: 17 + 4 × version
  int mascara = 0;  // 0 to 7
  // Row by row, lado × lado, 1 for a dark module. No quiet zone.
  std::vector<std::uint8_t> modulos;

  [[nodiscard]] bool oscuro(int x, int y) const {
    return modulos[static_cast<std::size_t>(y * lado + x)] != 0;
  }
};

// Returns the symbol for `bytes`, or nullopt when they do not fit in
// version 40 (2331 bytes at level M).
[[nodiscard]] std::optional<SimboloQr> codificarQr(std::string_view bytes);

// Returns the dark modules as one SVG path, row by row in runs, one unit
// per module with the symbol's corner at 0,0: "M3 0h4v1h-4z…".
[[nodiscard]] std::string trazoSvg(const SimboloQr& s);

}  // namespace quimbo
