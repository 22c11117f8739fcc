/*
 * Computes SHA-256 incrementally. añadir collects input into 64-byte blocks in pendiente_ and
 * passes each full block to bloque, which folds it into the eight-word state h_. resumen adds the
 * padding and the length through añadir itself, then writes h_ out big-endian. longitud_ counts
 * every byte given to añadir, padding included. sha256 and sha256Hex each wrap a single hasher for
 * one string.
 */
#include "core/verifactu/sha256.hpp"

#include <algorithm>
#include <cstring>

namespace quimbo::verifactu {

namespace {

// One constant per round; bloque adds kK[t] at round t.
constexpr std::array<std::uint32_t, 64> kK = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be between 1 and 31: a shift by 32 is undefined. The calls here use values from 2 to 25.
constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256()
    : h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::bloque(const std::uint8_t* p) {
  std::array<std::uint32_t, 64> w;
  for (int t = 0; t < 16; ++t) {
    // Input bytes are read as big-endian 32-bit words.
    w[t] = (std::uint32_t{p[4 * t]} << 24) | (std::uint32_t{p[4 * t + 1]} << 16) |
           (std::uint32_t{p[4 * t + 2]} << 8) | std::uint32_t{p[4 * t + 3]};
  }
  // Extends the 16 input words to 64; each new word depends on four earlier ones.
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3];
  std::uint32_t e = h_[4], f = h_[5], g = h_[6], h = h_[7];
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t t1 =
        h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kK[t] + w[t];
    const std::uint32_t t2 =
        (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The block's result is added to the state, not stored over it, so every block depends on all
  // the blocks before it.
  h_[0] += a;
  h_[1] += b;
  h_[2] += c;
  h_[3] += d;
  h_[4] += e;
  h_[5] += f;
  h_[6] += g;
  h_[7] += h;
}

void Sha256::añadir(std::string_view datos) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(datos.data());
  std::size_t n = datos.size();
  longitud_ += n;
  // Fills any partial block first. If the input cannot complete it, the call returns with the
  // bytes still waiting.
  if (enPendiente_ > 0) {
    const std::size_t toma = std::min(n, 64 - enPendiente_);
    std::memcpy(pendiente_.data() + enPendiente_, p, toma);
    enPendiente_ += toma;
    p += toma;
    n -= toma;
    if (enPendiente_ < 64) return;
    bloque(pendiente_.data());
    enPendiente_ = 0;
  }
  // Full blocks are hashed straight from the input without copying; the tail of fewer than 64
  // bytes is kept. After each call, enPendiente_ is below 64.
  for (; n >= 64; p += 64, n -= 64) bloque(p);
  std::memcpy(pendiente_.data(), p, n);
  enPendiente_ = n;
}

std::array<std::uint8_t, 32> Sha256::resumen() {
  // Read before padding, because añadir also counts the padding bytes in longitud_.
  const std::uint64_t bits = longitud_ * 8;
  // 0x80, zeros up to 56 bytes into the last block, then the length in bits.
  static constexpr std::uint8_t kRelleno[64] = {0x80};
  // Pads so that 8 bytes remain in the last block. With 55 bytes waiting, 1 byte (0x80) is added,
  // making 56. With 56 waiting, 64 bytes are added, making 120, and the length then closes a
  // second block. The pad is always between 1 and 64 bytes, which fits kRelleno.
  const std::size_t relleno = enPendiente_ < 56 ? 56 - enPendiente_ : 120 - enPendiente_;
  añadir(std::string_view(reinterpret_cast<const char*>(kRelleno), relleno));
  std::uint8_t largo[8];
  // The bit length is written big-endian, as the 8 bytes that complete the final block.
  for (int i = 0; i < 8; ++i) largo[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  añadir(std::string_view(reinterpret_cast<const char*>(largo), 8));
  std::array<std::uint8_t, 32> r;
  for (int i = 0; i < 8; ++i) {
    r[4 * i] = static_cast<std::uint8_t>(h_[i] >> 24);
    r[4 * i + 1] = static_cast<std::uint8_t>(h_[i] >> 16);
    r[4 * i + 2] = static_cast<std::uint8_t>(h_[i] >> 8);
    r[4 * i + 3] = static_cast<std::uint8_t>(h_[i]);
  }
  return r;
}

std::array<std::uint8_t, 32> sha256(std::string_view datos) {
  Sha256 s;
  s.añadir(datos);
  return s.resumen();
}

std::string sha256Hex(std::string_view datos) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(64);
  // Upper-case hex, two digits per byte, giving the 64-digit form that RegistroAlta::huella holds.
  for (std::uint8_t b : sha256(datos)) {
    r += kHex[b >> 4];
    r += kHex[b & 15];
  }
  return r;
}

}  // namespace quimbo::verifactu
