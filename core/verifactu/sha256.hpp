#pragma once
// SHA-256 (FIPS 180-4), written out in the core so that the native build and
// the WebAssembly module hash the invoicing records with the same code and no
// crypto library. Used for the records' chained fingerprint ("huella").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quimbo::verifactu {

// Incremental hasher: añadir() any number of times, then resumen() once.
class Sha256 {
 public:
  Sha256();
  void añadir(std::string_view datos);
  // Returns the 32-byte digest. The hasher is spent afterwards.
  [[nodiscard]] std::array<std::uint8_t, 32> resumen();

 private:
  void bloque(const std::uint8_t* p);

  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> pendiente_{};
  std::size_t enPendiente_ = 0;
  std::uint64_t longitud_ = 0;  // bytes hashed so far
};

// Returns the digest of the bytes of `datos`.
[[nodiscard]] std::array<std::uint8_t, 32> sha256(std::string_view datos);

// Returns the digest of `datos` as 64 upper-case hexadecimal digits.
[[nodiscard]] std::string sha256Hex(std::string_view datos);

}  // namespace quimbo::verifactu
