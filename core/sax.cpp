#include "core/sax.hpp"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.hpp"

namespace quimbo {

namespace {

using Sax = nlohmann::json_sax<Json>;

// Bytes that stand for themselves inside a text: printable ASCII but the
// quote and the backslash.
constexpr std::array<bool, 256> kSimples = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
  return t;
}();

bool esCifra(char c) { return c >= '0' && c <= '9'; }

int valorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hands on nothing but the error of nlohmann's reading.
class SoloElError final : public Sax {
 public:
  explicit SoloElError(Sax& destino) : destino_(destino) {}
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t posicion, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    vista_ = true;
    return destino_.parse_error(posicion, token, e);
  }
  bool vista() const { return vista_; }

 private:
  Sax& destino_;
  bool vista_ = false;
};

class Recorrido {
 public:
  enum class Paso { kSigue, kParado, kMal };

  Recorrido(std::string_view texto, Sax& sax)
      : p_(texto.data()), fin_(texto.data() + texto.size()), sax_(sax) {}

  Paso recorrer();
  // Where reading stopped: at the byte it refused, for a message.
  std::size_t posicion(std::string_view texto) const {
    return static_cast<std::size_t>(p_ - texto.data());
  }

 private:
  void espacios() {
    while (p_ < fin_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool ver(char c) const { return p_ < fin_ && *p_ == c; }
  Paso valor();
  Paso texto();
  Paso escape();
  Paso multibyte();
  Paso numero();
  Paso literal(std::string_view palabra);
  Paso clave();

  const char* p_;
  const char* fin_;
  Sax& sax_;
  std::string texto_;       // the last text or key read
  std::vector<bool> pila_;  // the open containers, innermost last: true for an object
  std::string numero_;      // room for a number read by strtod
  std::string sinTexto_;    // number_float's text, which nobody here reads
};

#define QUIMBO_PASO(x)                       \
  do {                                       \
    const Paso paso_ = (x);                  \
    if (paso_ != Paso::kSigue) return paso_; \
  } while (false)

Recorrido::Paso Recorrido::recorrer() {
  // A UTF-8 byte order mark is skipped; a first byte that begins one and is
  // not one is an error.
  if (p_ < fin_ && static_cast<unsigned char>(*p_) == 0xEF) {
    if (fin_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB ||
        static_cast<unsigned char>(p_[2]) != 0xBF) {
      return Paso::kMal;
    }
    p_ += 3;
  }
  for (;;) {
    const std::size_t abiertos = pila_.size();
    QUIMBO_PASO(valor());
    // A container opened, not empty: its first value comes next.
    if (pila_.size() > abiertos) continue;
    // After a value: a comma and the next, or the end of its container.
    for (;;) {
      espacios();
      // nlohmann ends the text at a NUL byte outside a string, as at its end.
      if (pila_.empty()) return p_ == fin_ || *p_ == '\0' ? Paso::kSigue : Paso::kMal;
      if (p_ == fin_) return Paso::kMal;
      const bool objeto = pila_.back();
      if (*p_ == ',') {
        ++p_;
        if (objeto) QUIMBO_PASO(clave());
        break;
      }
      if (*p_ != (objeto ? '}' : ']')) return Paso::kMal;
      ++p_;
      pila_.pop_back();
      if (!(objeto ? sax_.end_object() : sax_.end_array())) return Paso::kParado;
    }
  }
}

// One value; an object or a list is only opened (and closed, when empty).
Recorrido::Paso Recorrido::valor() {
  espacios();
  if (p_ == fin_) return Paso::kMal;
  switch (*p_) {
    case '{':
      ++p_;
      if (!sax_.start_object(std::numeric_limits<std::size_t>::max())) return Paso::kParado;
      espacios();
      if (ver('}')) {
        ++p_;
        return sax_.end_object() ? Paso::kSigue : Paso::kParado;
      }
      pila_.push_back(true);
      return clave();
    case '[':
      ++p_;
      if (!sax_.start_array(std::numeric_limits<std::size_t>::max())) return Paso::kParado;
      espacios();
      if (ver(']')) {
        ++p_;
        return sax_.end_array() ? Paso::kSigue : Paso::kParado;
      }
      pila_.push_back(false);
      return Paso::kSigue;
    case '"':
      QUIMBO_PASO(texto());
      return sax_.string(texto_) ? Paso::kSigue : Paso::kParado;
    case 't':
      QUIMBO_PASO(literal("true"));
      return sax_.boolean(true) ? Paso::kSigue : Paso::kParado;
    case 'f':
      QUIMBO_PASO(literal("false"));
      return sax_.boolean(false) ? Paso::kSigue : Paso::kParado;
    case 'n':
      QUIMBO_PASO(literal("null"));
      return sax_.null() ? Paso::kSigue : Paso::kParado;
    default:
      if (*p_ == '-' || esCifra(*p_)) return numero();
      return Paso::kMal;
  }
}

// A member's name and its colon; the value comes next.
Recorrido::Paso Recorrido::clave() {
  espacios();
  if (!ver('"')) return Paso::kMal;
  QUIMBO_PASO(texto());
  if (!sax_.key(texto_)) return Paso::kParado;
  espacios();
  if (!ver(':')) return Paso::kMal;
  ++p_;
  return Paso::kSigue;
}

Recorrido::Paso Recorrido::literal(std::string_view palabra) {
  if (static_cast<std::size_t>(fin_ - p_) < palabra.size() ||
      std::string_view(p_, palabra.size()) != palabra) {
    return Paso::kMal;
  }
  p_ += palabra.size();
  return Paso::kSigue;
}

// A text from its opening quote into texto_. Runs of plain bytes are copied
// whole; escapes and UTF-8 sequences are checked as nlohmann checks them.
Recorrido::Paso Recorrido::texto() {
  ++p_;
  texto_.clear();
  for (;;) {
    const char* desde = p_;
    while (p_ < fin_ && kSimples[static_cast<unsigned char>(*p_)]) ++p_;
    texto_.append(desde, p_);
    if (p_ == fin_) return Paso::kMal;
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      ++p_;
      return Paso::kSigue;
    }
    if (c == '\\') {
      QUIMBO_PASO(escape());
    } else if (c < 0x20) {
      return Paso::kMal;
    } else {
      QUIMBO_PASO(multibyte());
    }
  }
}

Recorrido::Paso Recorrido::escape() {
  ++p_;
  if (p_ == fin_) return Paso::kMal;
  const char c = *p_++;
  if (c != 'u') {
    // The one-letter escapes, and what each stands for.
    constexpr std::string_view kEscapes = "\"\\/bfnrt";
    constexpr std::string_view kValores = "\"\\/\b\f\n\r\t";
    const std::size_t i = kEscapes.find(c);
    if (i == std::string_view::npos) return Paso::kMal;
    texto_ += kValores[i];
    return Paso::kSigue;
  }
  auto cuatro = [this](std::uint32_t& u) {
    if (fin_ - p_ < 4) return false;
    u = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = valorHex(p_[i]);
      if (h < 0) return false;
      u = u * 16 + static_cast<std::uint32_t>(h);
    }
    p_ += 4;
    return true;
  };
  std::uint32_t u = 0;
  if (!cuatro(u)) return Paso::kMal;
  if (u >= 0xDC00 && u <= 0xDFFF) return Paso::kMal;
  if (u >= 0xD800 && u <= 0xDBFF) {
    // A high surrogate needs its low one, escaped, right after it.
    std::uint32_t baja = 0;
    if (fin_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return Paso::kMal;
    p_ += 2;
    if (!cuatro(baja) || baja < 0xDC00 || baja > 0xDFFF) return Paso::kMal;
    u = 0x10000 + ((u - 0xD800) << 10) + (baja - 0xDC00);
  }
  anexarUtf8(texto_, u);
  return Paso::kSigue;
}

// One UTF-8 sequence of two to four bytes, well formed: no overlong forms,
// no surrogates, nothing past U+10FFFF.
Recorrido::Paso Recorrido::multibyte() {
  const auto b = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
  const auto c = b(0);
  int largo = 0;
  unsigned char bajo = 0x80;
  unsigned char alto = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    largo = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    largo = 3;
    if (c == 0xE0) bajo = 0xA0;
    if (c == 0xED) alto = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    largo = 4;
    if (c == 0xF0) bajo = 0x90;
    if (c == 0xF4) alto = 0x8F;
  } else {
    return Paso::kMal;
  }
  if (fin_ - p_ < largo) return Paso::kMal;
  if (b(1) < bajo || b(1) > alto) return Paso::kMal;
  for (int i = 2; i < largo; ++i) {
    if (b(i) < 0x80 || b(i) > 0xBF) return Paso::kMal;
  }
  texto_.append(p_, static_cast<std::size_t>(largo));
  p_ += largo;
  return Paso::kSigue;
}

// A number as nlohmann takes it: a whole number is unsigned, or signed when
// negative, while it fits 64 bits; anything else is a double, which must be
// finite.
Recorrido::Paso Recorrido::numero() {
  const char* inicio = p_;
  const bool negativo = *p_ == '-';
  if (negativo) ++p_;
  if (p_ == fin_ || !esCifra(*p_)) return Paso::kMal;
  if (*p_ == '0') {
    ++p_;
  } else {
    while (p_ < fin_ && esCifra(*p_)) ++p_;
  }
  const char* finEntero = p_;
  bool entero = true;
  if (ver('.')) {
    ++p_;
    if (p_ == fin_ || !esCifra(*p_)) return Paso::kMal;
    while (p_ < fin_ && esCifra(*p_)) ++p_;
    entero = false;
  }
  if (ver('e') || ver('E')) {
    ++p_;
    if (ver('+') || ver('-')) ++p_;
    if (p_ == fin_ || !esCifra(*p_)) return Paso::kMal;
    while (p_ < fin_ && esCifra(*p_)) ++p_;
    entero = false;
  }
  if (entero) {
    std::uint64_t n = 0;
    bool cabe = true;
    for (const char* q = inicio + (negativo ? 1 : 0); q < finEntero && cabe; ++q) {
      cabe = !__builtin_mul_overflow(n, 10u, &n) &&
             !__builtin_add_overflow(n, static_cast<std::uint64_t>(*q - '0'), &n);
    }
    if (cabe && !negativo) return sax_.number_unsigned(n) ? Paso::kSigue : Paso::kParado;
    constexpr std::uint64_t kMenor = std::uint64_t{1} << 63;  // the magnitude of INT64_MIN
    if (cabe && n <= kMenor) {
      const auto v = static_cast<std::int64_t>(std::uint64_t{0} - n);
      return sax_.number_integer(v) ? Paso::kSigue : Paso::kParado;
    }
  }
  // As nlohmann does: the decimal point becomes the locale's before strtod.
  numero_.assign(inicio, p_);
  const char punto = *std::localeconv()->decimal_point;
  for (char& c : numero_) {
    if (c == '.') c = punto;
  }
  char* fin = nullptr;
  const double d = leerNumeroDecimal(numero_.c_str(), &fin);
  if (!std::isfinite(d)) return Paso::kMal;
  return sax_.number_float(d, sinTexto_) ? Paso::kSigue : Paso::kParado;
}

#undef QUIMBO_PASO

}  // namespace

bool recorrerJson(std::string_view texto, Sax& sax) {
  Recorrido recorrido(texto, sax);
  switch (recorrido.recorrer()) {
    case Recorrido::Paso::kSigue:
      return true;
    case Recorrido::Paso::kParado:
      return false;
    case Recorrido::Paso::kMal:
      break;
  }
  // The events before the error were the same: nlohmann's reading, told only
  // its error, gives the handler the same error as reading with it alone.
  SoloElError solo(sax);
  const char* inicio = texto.data();
  if (Json::sax_parse(inicio, inicio + texto.size(), &solo) || !solo.vista()) {
    // Not to be reached: the tests hold both readers to the same texts.
    const std::size_t donde = recorrido.posicion(texto) + 1;
    sax.parse_error(donde, {},
                    nlohmann::detail::parse_error::create(101, donde, "unexpected token",
                                                          static_cast<const Json*>(nullptr)));
  }
  return false;
}

}  // namespace quimbo
