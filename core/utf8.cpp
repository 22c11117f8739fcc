/*
 * Decides how a file's bytes become UTF-8 text. With a UTF-16 byte order mark, desdeUtf16 decodes
 * the units after it, joining surrogate pairs, and writes each code point into the caller's string
 * through anexarUtf8. Without one, esUtf8 checks the bytes and they are returned as they are. The
 * returned view points into `transcrito` or into `bytes`, so that one must outlive it.
 */
#include "core/utf8.hpp"

#include <cstdint>

namespace quimbo {

namespace {

constexpr const char* kNoUtf8 =
    "Ese fichero no está en UTF-8 y no se puede leer sin estropear sus letras: guárdalo como "
    "UTF-8 y vuelve a probar.";

bool desdeUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
  // An odd byte count cannot hold whole UTF-16 units.
  if (bytes.size() % 2 != 0) return false;
  out.clear();
  out.reserve(bytes.size());
  auto unidad = [&](std::size_t i) -> char16_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const char16_t u = unidad(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate needs a whole low unit after it, and i + 3 is the last byte of that unit.
      if (i + 3 >= bytes.size()) return false;
      const char16_t bajo = unidad(i + 2);
      if (bajo < 0xDC00 || bajo > 0xDFFF) return false;
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      anexarUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (bajo - 0xDC00));
      i += 2;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      // A low surrogate with no high one before it is refused.
      return false;
    } else {
      anexarUtf8(out, u);
    }
  }
  return true;
}

}  // namespace

void anexarUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC: the top four bits behind 1110, then two groups of six bits, each
    // behind 10.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool esUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* fin = p + s.size();
  while (p < fin) {
    // Eight ASCII bytes at a time: most of a backup is ASCII.
    if (fin - p >= 8) {
      std::uint64_t ocho;
      __builtin_memcpy(&ocho, p, 8);
      if ((ocho & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int resto;
    unsigned char minimo = 0x80, maximo = 0xBF;  // range of the second byte
    // C0 and C1 could only start overlong forms, and F5 and above start nothing, as does a stray
    // continuation byte. All of these fall to the refusal below.
    if (c >= 0xC2 && c <= 0xDF) {
      resto = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      resto = 2;
      if (c == 0xE0) minimo = 0xA0;  // no overlong forms
      if (c == 0xED) maximo = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      resto = 3;
      if (c == 0xF0) minimo = 0x90;
      if (c == 0xF4) maximo = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    // The lead byte needs `resto` more bytes before the end.
    if (fin - p <= resto) return false;
    if (p[1] < minimo || p[1] > maximo) return false;
    for (int i = 2; i <= resto; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
    }
    p += resto + 1;
  }
  return true;
}

Resultado<std::string_view> textoDeFichero(std::string_view bytes, std::string& transcrito) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    // FE FF is the big-endian mark; substr(2) drops the mark so it never reaches the text.
    const bool bigEndian = bytes[0] == '\xFE';
    if (!desdeUtf16(bytes.substr(2), bigEndian, transcrito)) {
      return Fallo{kNoUtf8, TipoFallo::kFichero};
    }
    return std::string_view(transcrito);
  }
  if (!esUtf8(bytes)) return Fallo{kNoUtf8, TipoFallo::kFichero};
  return bytes;
}

}  // namespace quimbo
