/*
 * Makes record identifiers. GeneradorIds::nuevo asks its byte source for 16 random bytes and
 * formats them with textoUuid. When the source is empty or yields nothing, it builds a text from
 * the clock and a counter kept per generator. bytesDelSistema is a byte source that reads the web
 * view's crypto under Emscripten and std::random_device elsewhere.
 */
#include "core/identificador.hpp"

#include <cmath>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Fills 16 bytes from the web view's crypto; returns 0 when it has none.
// clang-format off
EM_JS(int, quimbo_bytes_aleatorios, (std::uint8_t * destino), {
  const c = globalThis.crypto;
  if (!c || typeof c.getRandomValues !== 'function') return 0;
  c.getRandomValues(HEAPU8.subarray(destino, destino + 16));
  return 1;
});
// clang-format on
#else
#include <random>
#endif

namespace quimbo {

std::string textoUuid(std::array<std::uint8_t, 16> b) {
  // Sets the version nibble to 4 and the top two bits of byte 8 to binary 10, the variant bits.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  s.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 layout of 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += kHex[b[i] >> 4];
    s += kHex[b[i] & 0x0F];
  }
  return s;
}

BytesAleatorios bytesDelSistema() {
  std::array<std::uint8_t, 16> b{};
#ifdef __EMSCRIPTEN__
  if (!quimbo_bytes_aleatorios(b.data())) return std::nullopt;
#else
  // random_device may throw when no entropy source is available; that case is returned as no
  // bytes.
  try {
    static thread_local std::random_device dispositivo;
    for (std::size_t i = 0; i < b.size(); i += 4) {
      const unsigned v = dispositivo();
      for (std::size_t k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
  } catch (...) {
    return std::nullopt;
  }
#endif
  return b;
}

std::string GeneradorIds::nuevo() {
  if (auto bytes = fuente_ ? fuente_() : std::nullopt) return textoUuid(*bytes);
  char buf[64];
  std::snprintf(buf, sizeof buf, "id-%.0f-%llu", std::floor(reloj_.ahoraMs()),
                static_cast<unsigned long long>(contador_++));
  return buf;
}

}  // namespace quimbo
