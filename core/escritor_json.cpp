/*
 * Serialises a Json value into a caller's string by recursive descent. anexarJson switches on the
 * value's type and writes objects and arrays member by member, with commas between them. It hands
 * strings to anexarTextoJson and finite doubles to anexarNumeroJs. Indentation comes from salto:
 * nested calls pass nivel + 1 and the closing bracket goes back to nivel. textoJson is the compact
 * entry point and starts from an empty string.
 */
#include "core/escritor_json.hpp"

#include <cmath>
#include <cstdint>

#include "core/numeros.hpp"

namespace quimbo {

namespace {

// Starts a new line padded with two spaces per level; nivel 3 gives six spaces.
void salto(std::string& out, int nivel) {
  out += '\n';
  out.append(static_cast<std::size_t>(nivel) * 2, ' ');
}

}  // namespace

void anexarTextoJson(std::string& out, const std::string& s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t desde = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Printable bytes other than quote and backslash stay in the pending run, and so do bytes 0x80
    // and above, so UTF-8 sequences are copied unchanged.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Flushes the run of unescaped bytes since desde before the escape is written, then moves
    // desde past the escaped byte.
    out.append(s, desde, i - desde);
    desde = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(s, desde, std::string::npos);
  out += '"';
}

void anexarJson(std::string& out, const Json& v, bool sangrado, int nivel) {
  switch (v.type()) {
    case Json::value_t::object: {
      // Empty containers are written as {} or [] even when indented, with no line break inside.
      if (v.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool primero = true;
      for (const auto& [clave, valor] : v.items()) {
        if (!primero) out += ',';
        primero = false;
        if (sangrado) salto(out, nivel + 1);
        anexarTextoJson(out, clave);
        out += sangrado ? ": " : ":";
        anexarJson(out, valor, sangrado, nivel + 1);
      }
      if (sangrado) salto(out, nivel);
      out += '}';
      return;
    }
    case Json::value_t::array: {
      if (v.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool primero = true;
      for (const auto& valor : v) {
        if (!primero) out += ',';
        primero = false;
        if (sangrado) salto(out, nivel + 1);
        anexarJson(out, valor, sangrado, nivel + 1);
      }
      if (sangrado) salto(out, nivel);
      out += ']';
      return;
    }
    case Json::value_t::string:
      anexarTextoJson(out, v.get_ref<const std::string&>());
      return;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer:
      out += std::to_string(v.get<std::int64_t>());
      return;
    case Json::value_t::number_unsigned:
      out += std::to_string(v.get<std::uint64_t>());
      return;
    case Json::value_t::number_float: {
      const double x = v.get<double>();
      if (std::isfinite(x)) {
        anexarNumeroJs(out, x);
      } else {
        out += "null";  // as JSON.stringify writes NaN and ±Infinity
      }
      return;
    }
    case Json::value_t::null:
    // Binary and discarded values have no JSON form, so they are written as null.
    case Json::value_t::binary:
    case Json::value_t::discarded:
      out += "null";
      return;
  }
}

std::string textoJson(const Json& v) {
  std::string out;
  anexarJson(out, v);
  return out;
}

}  // namespace quimbo
