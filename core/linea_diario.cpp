/*
 * Writes and reads the journal's framed lines, and checks the shape of their JSON without building
 * a tree. leerLinea undoes what enmarcarLinea builds, peeling off the length, then the CRC, then
 * checking the payload's size and CRC, and it tells a last line that stops short from a damaged
 * one. The shape checks drive nlohmann's SAX parser through Recorrer, which tracks nesting depth
 * and asks a subclass whether each value, key and closing container is allowed; a handler
 * returning false stops the parse.
 */
#include "core/linea_diario.hpp"

#include <cstdint>
#include <optional>

#include "core/crc32.hpp"
#include "core/json.hpp"
#include "core/sax.hpp"

namespace quimbo {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Reads the decimal digits at the start of `s` (at least one, no leading
// zero, at most ten), taking them off. Returns nothing when there are none
// or they are malformed.
std::optional<std::uint64_t> leerLongitud(std::string_view& s) {
  std::size_t i = 0;
  std::uint64_t n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // An eleventh digit refuses the length; ten digits reach at most 9999999999, well inside 64
    // bits.
    if (i == 10) return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(s[i] - '0');
    ++i;
  }
  // "0" alone is accepted, "012" is not; on failure `s` is left as it was, which leerLinea relies
  // on.
  if (i == 0 || (i > 1 && s[0] == '0')) return std::nullopt;
  s.remove_prefix(i);
  return n;
}

// Reads eight lower-case hexadecimal digits, taking them off.
std::optional<std::uint32_t> leerCrc(std::string_view& s) {
  if (s.size() < 8) return std::nullopt;
  std::uint32_t c = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const char d = s[i];
    // Upper-case digits are refused, matching the lower-case ones enmarcarLinea writes.
    if (d >= '0' && d <= '9') {
      c = c << 4 | static_cast<std::uint32_t>(d - '0');
    } else if (d >= 'a' && d <= 'f') {
      c = c << 4 | static_cast<std::uint32_t>(d - 'a' + 10);
    } else {
      return std::nullopt;
    }
  }
  s.remove_prefix(8);
  return c;
}

// A handler that accepts every event: the checks below stop at what they refuse.
class Recorrer : public nlohmann::json_sax<Json> {
 public:
  // Every scalar but a text counts as kOtro, since only texts, objects and lists are told apart by
  // the checks.
  bool null() override { return valor(Tipo::kOtro); }
  bool boolean(bool) override { return valor(Tipo::kOtro); }
  bool number_integer(number_integer_t) override { return valor(Tipo::kOtro); }
  bool number_unsigned(number_unsigned_t) override { return valor(Tipo::kOtro); }
  bool number_float(number_float_t, const string_t&) override { return valor(Tipo::kOtro); }
  bool string(string_t&) override { return valor(Tipo::kTexto); }
  bool binary(binary_t&) override { return valor(Tipo::kOtro); }
  bool start_object(std::size_t) override {
    // Depth rises only for an accepted container, so a refused one leaves it unchanged.
    if (!valor(Tipo::kObjeto)) return false;
    ++profundidad_;
    return true;
  }
  bool key(string_t& k) override { return clave(k); }
  bool end_object() override { return cerrar(true); }
  bool start_array(std::size_t) override {
    if (!valor(Tipo::kLista)) return false;
    ++profundidad_;
    return true;
  }
  bool end_array() override { return cerrar(false); }
  // Returning false here makes a syntax error fail the whole walk.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 protected:
  enum class Tipo { kObjeto, kLista, kTexto, kOtro };
  // A value begins at depth profundidad_ (0 for the whole text).
  virtual bool valor(Tipo t) = 0;
  virtual bool clave(const std::string&) { return true; }
  // A container at depth profundidad_ - 1 ends.
  virtual bool cerrar(bool) {
    --profundidad_;
    return true;
  }
  int profundidad_ = 0;
};

// [{"almacen": "…", "registros": [{…}, …]}, …]
class ListaDeEscrituras final : public Recorrer {
  bool valor(Tipo t) override {
    // Depth 0 is the whole text, 1 each write object, 2 a write's member values, 3 the elements of
    // those members.
    switch (profundidad_) {
      case 0:
        return t == Tipo::kLista;
      case 1:
        // Each write object starts with neither member seen, so a missing one is caught when it
        // closes.
        almacen_ = registros_ = false;
        return t == Tipo::kObjeto;
      case 2:
        if (clave_ == "almacen") return almacen_ = t == Tipo::kTexto;
        if (clave_ == "registros") return enRegistros_ = registros_ = t == Tipo::kLista;
        return true;
      case 3:
        // Only the elements of "registros" must be objects; other members' contents pass.
        return !enRegistros_ || t == Tipo::kObjeto;
      default:
        return true;
    }
  }
  bool clave(const std::string& k) override {
    if (profundidad_ == 2) clave_ = k;
    return true;
  }
  bool cerrar(bool objeto) override {
    --profundidad_;
    // The "registros" list itself has closed back to depth 2, so deeper values stop counting as
    // records.
    if (profundidad_ == 2 && !objeto) enRegistros_ = false;
    // A write object closing without a text "almacen" and a list "registros" fails the walk.
    return profundidad_ != 1 || (almacen_ && registros_);
  }

  std::string clave_;
  bool almacen_ = false;
  bool registros_ = false;
  bool enRegistros_ = false;
};

// {…, "contenido": {…}, …}
class TextoDeCopia final : public Recorrer {
 public:
  bool conContenido() const { return contenido_; }

 private:
  bool valor(Tipo t) override {
    if (profundidad_ == 0) return t == Tipo::kObjeto;
    // With "contenido" named twice, each value overwrites, so the last one decides.
    if (profundidad_ == 1 && enContenido_) contenido_ = t == Tipo::kObjeto;
    return true;
  }
  bool clave(const std::string& k) override {
    if (profundidad_ == 1) enContenido_ = k == "contenido";
    return true;
  }

  bool enContenido_ = false;
  bool contenido_ = false;
};

}  // namespace

std::string enmarcarLinea(std::string_view json) {
  const std::uint32_t c = crc32(json);
  std::string linea = "#" + std::to_string(json.size()) + " ";
  // Nibbles go from the highest down, zero-padded: a CRC of 0x1a is written "0000001a".
  for (int i = 7; i >= 0; --i) linea += kHex[(c >> (4 * i)) & 0xFu];
  linea += ' ';
  linea += json;
  return linea;
}

LineaLeida leerLinea(std::string_view linea, bool terminada) {
  using E = LineaLeida::Estado;
  // An unframed line is returned whole before any frame check.
  if (linea.starts_with('[')) return {E::kSinMarco, linea};
  // What a line stopped short of its end looks like, when nothing follows it.
  const LineaLeida corta{terminada ? E::kDañada : E::kCortada, {}};
  const LineaLeida mala{E::kDañada, {}};
  if (!linea.starts_with('#')) return mala;
  std::string_view resto = linea.substr(1);
  const auto bytes = leerLongitud(resto);
  // A bare "#" is cut short; digits that are there but malformed are damage.
  if (!bytes) return resto.empty() ? corta : mala;
  if (resto.empty()) return corta;
  if (resto[0] != ' ') return mala;
  resto.remove_prefix(1);
  const auto crc = leerCrc(resto);
  if (!crc) {
    // Only what is there counts: eight digits cut short are still digits.
    for (char d : resto) {
      if (!((d >= '0' && d <= '9') || (d >= 'a' && d <= 'f'))) return mala;
    }
    return corta;
  }
  if (resto.empty()) return corta;
  if (resto[0] != ' ') return mala;
  resto.remove_prefix(1);
  // Fewer payload bytes than announced means cut short; more bytes, or a CRC mismatch, means
  // damage.
  if (resto.size() < *bytes) return corta;
  if (resto.size() > *bytes || crc32(resto) != *crc) return mala;
  return {E::kEnmarcada, resto};
}

bool esListaDeEscrituras(std::string_view json) {
  ListaDeEscrituras l;
  return recorrerJson(json, l);
}

bool esTextoDeCopia(std::string_view texto) {
  TextoDeCopia t;
  // A walk that succeeds is not enough: the "contenido" member must also have been an object.
  return recorrerJson(texto, t) && t.conContenido();
}

}  // namespace quimbo
