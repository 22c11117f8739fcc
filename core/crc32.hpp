#pragma once
// CRC-32 as zlib's crc32() and the PNG and gzip formats compute it (IEEE
// 802.3 polynomial, reflected, starting from and ending with all bits set).
// The core has its own: Debian's Emscripten cannot fetch zlib's port.

#include <cstdint>
#include <string_view>

namespace quimbo {

// Returns the CRC-32 of `bytes`; crc32("123456789") is 0xCBF43926.
std::uint32_t crc32(std::string_view bytes);

}  // namespace quimbo
