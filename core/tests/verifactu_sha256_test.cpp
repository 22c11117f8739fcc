// The core's SHA-256: the NIST examples, and the same digest as OpenSSL over
// inputs of every length up to 300 bytes, a few large ones and UTF-8 text,
// whole or fed in pieces.

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <string>
#include <vector>

#include "core/verifactu/sha256.hpp"

namespace quimbo::verifactu {
namespace {

std::string hexDe(const unsigned char* p, std::size_t n) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (std::size_t i = 0; i < n; ++i) {
    r += kHex[p[i] >> 4];
    r += kHex[p[i] & 15];
  }
  return r;
}

std::string openssl(const std::string& s) {
  unsigned char d[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(s.data()), s.size(), d);
  return hexDe(d, sizeof d);
}

// Text of n bytes mixing ASCII with two-, three- and four-byte UTF-8
// characters, cut wherever n falls.
std::string generado(std::size_t n, unsigned semilla) {
  static const std::vector<std::string> kTrozos = {"a", "Ñ", "€",    "😀",    "&", "=",
                                                   " ", "7", "\x01", "\xff", "ü", "/"};
  std::string s;
  unsigned x = semilla * 2654435761u + 1;
  while (s.size() < n) {
    x = x * 1103515245u + 12345u;
    s += kTrozos[(x >> 16) % kTrozos.size()];
  }
  s.resize(n);
  return s;
}

TEST(Sha256, EjemplosDelNist) {
  const struct {
    std::string entrada;
    const char* resumen;
  } casos[] = {
      {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
      {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
      {std::string(1000000, 'a'),
       "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(sha256Hex(c.entrada), c.resumen) << "longitud " << c.entrada.size();
  }
}

TEST(Sha256, IgualQueOpenSslEnCadaLongitud) {
  std::vector<std::size_t> longitudes;
  for (std::size_t n = 0; n <= 300; ++n) longitudes.push_back(n);
  for (std::size_t n : {1000u, 4095u, 4096u, 65537u, 1048576u + 3u}) longitudes.push_back(n);
  for (std::size_t n : longitudes) {
    const std::string s = generado(n, static_cast<unsigned>(n));
    EXPECT_EQ(sha256Hex(s), openssl(s)) << "longitud " << n;
  }
}

TEST(Sha256, PorTrozosIgualQueDeUnaVez) {
  const std::string s = generado(1000, 7);
  for (std::size_t trozo : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 999u}) {
    Sha256 h;
    for (std::size_t i = 0; i < s.size(); i += trozo)
      h.añadir(std::string_view(s).substr(i, trozo));
    const auto d = h.resumen();
    EXPECT_EQ(hexDe(d.data(), d.size()), openssl(s)) << "trozos de " << trozo;
  }
}

}  // namespace
}  // namespace quimbo::verifactu
