#include "core/cadenas.hpp"

#include <cstdint>

#include "core/utf8.hpp"

namespace quimbo {

namespace {

// Returns the code point at s[i] and its length in bytes; an invalid byte
// reads as itself, one byte long.
std::pair<char32_t, std::size_t> leer(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  auto sigue = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto cont = [&](std::size_t k) { return static_cast<char32_t>(s[i + k] & 0x3F); };
  if (b < 0x80) return {b, 1};
  if ((b & 0xE0) == 0xC0 && sigue(1)) return {((b & 0x1Fu) << 6) | cont(1), 2};
  if ((b & 0xF0) == 0xE0 && sigue(1) && sigue(2)) {
    return {((b & 0x0Fu) << 12) | (cont(1) << 6) | cont(2), 3};
  }
  if ((b & 0xF8) == 0xF0 && sigue(1) && sigue(2) && sigue(3)) {
    return {((b & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3), 4};
  }
  return {b, 1};
}

bool esBlanco(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

// The format characters (general category Cf) of Unicode 15.0, as ranges.
constexpr std::pair<char32_t, char32_t> kFormato[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool esFormato(char32_t c) {
  for (const auto& [desde, hasta] : kFormato) {
    if (c < desde) return false;
    if (c <= hasta) return true;
  }
  return false;
}

// The length of the UTF-8 sequence that ends at s[fin - 1].
std::size_t atras(std::string_view s, std::size_t fin) {
  std::size_t i = fin - 1;
  while (i > 0 && fin - i < 4 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return fin - i;
}

}  // namespace

std::string sinControlesDeFormato(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto [c, n] = leer(s, i);
    // Every format character takes two bytes or more; a lone byte that
    // reads as one is no character at all, and stays.
    if (n == 1 || !esFormato(c)) r.append(s.substr(i, n));
    i += n;
  }
  return r;
}

std::string_view recortar(std::string_view s) {
  std::size_t ini = 0;
  while (ini < s.size()) {
    auto [c, n] = leer(s, ini);
    if (!esBlanco(c)) break;
    ini += n;
  }
  std::size_t fin = s.size();
  while (fin > ini) {
    const std::size_t n = atras(s, fin);
    auto [c, m] = leer(s, fin - n);
    if (m != n || !esBlanco(c)) break;
    fin -= n;
  }
  return s.substr(ini, fin - ini);
}

namespace {

// What a change returns when it has appended a text of its own.
constexpr char32_t kAnexado = 0xFFFFFFFF;

// Returns s with each letter changed by cambiar(c, out), which returns the
// new code point, or appends a text of its own to out and returns kAnexado.
// Bytes that are not UTF-8 stay as they are.
template <class Cambiar>
std::string cambiarLetras(std::string_view s, Cambiar&& cambiar) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto [c, n] = leer(s, i);
    i += n;
    if (n == 1 && c >= 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (char32_t nuevo = cambiar(c, out); nuevo != kAnexado) anexarUtf8(out, nuevo);
  }
  return out;
}

}  // namespace

std::string mayusculas(std::string_view s) {
  return cambiarLetras(s, [](char32_t c, std::string& out) -> char32_t {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c == 0xDF) {
      out += "SS";
      return kAnexado;
    }
    if (c == 0xB5) return 0x39C;  // micro sign → Greek capital mu, as the platform does
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';  // dotless i
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    if (c == 0x17F) return 'S';
    return c;
  });
}

std::string minusculas(std::string_view s) {
  return cambiarLetras(s, [](char32_t c, std::string& out) -> char32_t {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x130) {
      out += "i\xCC\x87";  // capital I with dot: i and a combining dot above
      return kAnexado;
    }
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    return c;
  });
}

}  // namespace quimbo
