/*
 * Checks that recorrerJson, given a nlohmann json_sax handler, produces exactly the events and
 * result that nlohmann's own sax_parse does. Registro writes each event as a line of text, so
 * comparing two logs compares event order, number kind, a double's exact bits, and an error's byte
 * position and exception id. conNlohmann and conElNuestro run the same text through each reader
 * and add "ok" or "no" at the end. The tests compare the two on a fixed list of hard inputs, on
 * thousands of random and spoiled texts, and with a handler that refuses a chosen event.
 */
#include "core/sax.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace quimbo {
namespace {

// Every event as a line of text, numbers with their kind and a double's
// bits, an error with nlohmann's place and number. It can stop after a
// given number of events, as a handler that refuses one does.
class Registro final : public nlohmann::json_sax<Json> {
 public:
  // The default of -1 never matches, because eventos_ counts up from 1, so a default Registro
  // accepts every event.
  explicit Registro(int pararEn = -1) : pararEn_(pararEn) {}
  std::string log;

  bool null() override { return anotar("null"); }
  bool boolean(bool v) override { return anotar(v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return anotar("i" + std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return anotar("u" + std::to_string(v)); }
  bool number_float(number_float_t v, const string_t&) override {
    // The raw bits are logged instead of a decimal form, so two readers that round the same text
    // differently give different logs.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return anotar("d" + std::to_string(bits));
  }
  bool string(string_t& v) override { return anotar("s" + v); }
  bool binary(binary_t&) override { return anotar("binary"); }
  bool start_object(std::size_t) override { return anotar("{"); }
  bool key(string_t& k) override { return anotar("k" + k); }
  bool end_object() override { return anotar("}"); }
  bool start_array(std::size_t) override { return anotar("["); }
  bool end_array() override { return anotar("]"); }
  // Only the position and the exception id are logged, not the message text. Returning false stops
  // both readers at the first error.
  bool parse_error(std::size_t posicion, const std::string&,
                   const nlohmann::detail::exception& e) override {
    log += "error " + std::to_string(posicion) + " " + std::to_string(e.id) + "\n";
    return false;
  }

 private:
  // The event is counted before the comparison. With pararEn 3, the third event is logged and then
  // refused, so the reader must stop right there and report "no".
  bool anotar(const std::string& evento) {
    log += evento + "\n";
    return ++eventos_ != pararEn_;
  }
  int pararEn_;
  int eventos_ = 0;
};

std::string conNlohmann(const std::string& texto, int pararEn = -1) {
  Registro r(pararEn);
  // sax_parse returns false both on a syntax error and when the handler refuses an event, so the
  // trailing "ok"/"no" compares the outcome as well as the events.
  const bool ok = Json::sax_parse(texto.data(), texto.data() + texto.size(), &r);
  return r.log + (ok ? "ok" : "no");
}

std::string conElNuestro(const std::string& texto, int pararEn = -1) {
  Registro r(pararEn);
  const bool ok = recorrerJson(texto, r);
  return r.log + (ok ? "ok" : "no");
}

TEST(RecorrerJson, ComoNlohmannEnLosCasosDificiles) {
  // Cases cover byte-order marks whole and cut short, bad structure, misspelled literals, numbers
  // at the integer and double limits, escapes and lone surrogates, UTF-8 at its boundaries,
  // overlong and truncated forms, and NUL bytes. The NUL cases are built with explicit lengths,
  // since a C string would end at the NUL.
  const std::vector<std::string> casos = {
      "",
      " ",
      "[1]",
      " \t\n\r[ 1 , 2 ]\r\n",
      "\xEF\xBB\xBF[1]",
      "\xEF\xBB[1]",
      "\xEF",
      "[\xEF\xBB\xBF]",
      "{}",
      "[]",
      "[[[]],{}]",
      "{\"a\":{\"b\":[]}}",
      "{\"a\":1,\"a\":2}",
      // Structure that is wrong.
      "[1,]",
      "{\"a\":1,}",
      "{,}",
      "{\"a\" 1}",
      "{\"a\":}",
      "{1:2}",
      "[1 2]",
      "[1] x",
      "[1]]",
      "{]",
      "[",
      "{",
      "\"",
      "[\"a\"",
      "{\"a\"",
      "{\"a\":1",
      "1 1",
      "[1,,2]",
      // Literals.
      "true",
      "false",
      "null",
      "tru",
      "nul",
      "fals",
      "truex",
      "[true false]",
      "[null,nul]",
      "True",
      // Numbers.
      "0",
      "-0",
      "01",
      "-01",
      "00",
      "-",
      "+1",
      ".5",
      "1.",
      "1.e5",
      "1e",
      "1e+",
      "1E-2",
      "1.5e3",
      "-0.0",
      "1e400",
      "-1e400",
      "1e-400",
      "4.9e-324",
      "2.2250738585072011e-308",
      "1.7976931348623157e308",
      "1.7976931348623159e308",
      "18446744073709551615",
      "18446744073709551616",
      "99999999999999999999",
      "-9223372036854775808",
      "-9223372036854775809",
      "9007199254740993",
      "0.1",
      "123456789012345678901234567890",
      "[0.30000000000000004,1e23,5e-324]",
      "1.0",
      "-1.5",
      "[-]",
      "[1.2.3]",
      "[0x10]",
      // Texts.
      "\"\"",
      "\"a\\\"b\"",
      "\"\\\\\\/\\b\\f\\n\\r\\t\"",
      "\"\\u00e9\\u20AC\"",
      "\"\\u0000\"",
      "\"\\ud83d\\ude00\"",
      "\"\\ud83d\"",
      "\"\\ud83dx\"",
      "\"\\ud83d\\u0041\"",
      "\"\\ude00\"",
      "\"\\u12\"",
      "\"\\u12g4\"",
      "\"\\x\"",
      "\"\\\"",
      "\"a\x01\"",
      "\"a\x1f\"",
      "\"a\x7f\"",
      "\"tab\tin\"",
      "\"new\nline\"",
      "\"Artículo de prueba · 3 € “ok”\"",
      "\"\xC3\xA9\"",
      "\"\xC0\x80\"",
      "\"\xC1\xBF\"",
      "\"\xC2\x80\"",
      "\"\xE0\x9F\x80\"",
      "\"\xE0\xA0\x80\"",
      "\"\xED\x9F\xBF\"",
      "\"\xED\xA0\x80\"",
      "\"\xEF\xBF\xBF\"",
      "\"\xF0\x8F\xBF\xBF\"",
      "\"\xF0\x90\x80\x80\"",
      "\"\xF4\x8F\xBF\xBF\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\xFF\"",
      "\"\x80\"",
      "\"\xC3\"",
      "\"\xE2\x82\"",
      "\"\xE2\x82\xAC",
      "\"\xC3\x28\"",
      std::string("\"a\0b\"", 5),
      std::string("[1,\0]", 5),
      std::string("[1]\0", 4),
      "{\"cl\\u00e1ve\":\"v\",\"otra\":[1,-2,3.5,true,null,{\"x\":\"\"}]}",
  };
  // Each whole log is compared, and the failure message prints the input that differed.
  for (const auto& texto : casos) {
    EXPECT_EQ(conElNuestro(texto), conNlohmann(texto)) << "texto: " << texto;
  }
}

// Random JSON in its many forms, mostly well formed, then spoiled in a byte
// or three: both readers must give the same events, the same error at the
// same place, or take the same text.
class Azar {
 public:
  explicit Azar(unsigned semilla) : g_(semilla) {}
  // Returns a value from 0 to n-1 inclusive, so n must be at least 1.
  int uno(int n) { return std::uniform_int_distribution<int>(0, n - 1)(g_); }

  std::string espacio() {
    // Three of the seven entries are empty, so most gaps get no whitespace at all.
    static const char* kEspacios[] = {"", "", "", " ", "\n  ", "\t", "\r\n"};
    return kEspacios[uno(7)];
  }

  std::string texto() {
    static const char* kTrozos[] = {"a",       "Z",
                                    "7",       " ",
                                    "\\\"",    "\\\\",
                                    "\\/",     "\\n",
                                    "\\t",     "\\u00f1",
                                    "\\u20ac", "\\ud83d\\ude00",
                                    "í",       "€",
                                    "·",       "😀",
                                    "“",       "\\b",
                                    "\\f",     "\\r",
                                    "\\u0000", "mucho texto seguido sin nada raro"};
    std::string s = "\"";
    // Appends between 0 and 7 pieces. The 22 passed to uno matches the 22 entries, so every piece,
    // raw or escaped, can be drawn.
    for (int i = uno(8); i > 0; --i) s += kTrozos[uno(22)];
    return s + "\"";
  }

  std::string numero() {
    static const char* kNumeros[] = {"0",
                                     "-0",
                                     "1",
                                     "42",
                                     "-7",
                                     "3.5",
                                     "-0.25",
                                     "1e3",
                                     "2E-4",
                                     "1.5e+2",
                                     "0.1",
                                     "12.34",
                                     "9007199254740993",
                                     "18446744073709551615",
                                     "18446744073709551616",
                                     "-9223372036854775808",
                                     "-9223372036854775809",
                                     "1e308",
                                     "1e309",
                                     "5e-324",
                                     "123456.789"};
    // About a third of the numbers are plain integers from 0 to 99999; the rest come from the
    // table of edge values.
    if (uno(3) == 0) return std::to_string(uno(100000));
    return kNumeros[uno(21)];
  }

  std::string valor(int profundidad) {
    // Past depth 4 only kinds 0 to 5 are drawn, so no new array or object opens and the recursion
    // ends. At depth 5, for example, uno(6) can never give 6 or 7.
    const int tipo = uno(profundidad > 4 ? 6 : 8);
    switch (tipo) {
      case 0:
        return "null";
      case 1:
        return uno(2) ? "true" : "false";
      case 2:
      case 3:
        return numero();
      case 4:
      case 5:
        return texto();
      case 6: {
        std::string s = "[" + espacio();
        // Zero to four elements are added. A comma follows an element only while more remain, so
        // the unspoiled text stays well formed.
        for (int i = uno(5); i > 0; --i) {
          s += valor(profundidad + 1) + espacio();
          if (i > 1) s += "," + espacio();
        }
        return s + "]";
      }
      default: {
        std::string s = "{" + espacio();
        for (int i = uno(5); i > 0; --i) {
          // Keys come from texto(), so they carry the same escapes and multibyte characters as
          // values.
          s += texto() + espacio() + ":" + espacio() + valor(profundidad + 1) + espacio();
          if (i > 1) s += "," + espacio();
        }
        return s + "}";
      }
    }
  }

  // Up to three bytes changed, put in or taken out.
  std::string estropear(std::string s) {
    static const char kBytes[] = {'"',    '\\',   ',',    ':',    '[',    ']',    '{',    '}',
                                  '-',    '.',    'e',    '0',    '1',    ' ',    'u',    'n',
                                  't',    'f',    '\0',   '\x01', '\x7f', '\x80', '\xbf', '\xc3',
                                  '\xe2', '\xed', '\xef', '\xf0', '\xf4', '\xff'};
    // Makes zero to three edits and stops early if an erase leaves the string empty. A later edit
    // may land on an earlier one.
    for (int n = uno(4); n > 0 && !s.empty(); --n) {
      // donde is always below the size, so an insert goes before an existing byte and never after
      // the last one.
      const auto donde = static_cast<std::size_t>(uno(static_cast<int>(s.size())));
      // kBytes is a brace list with no terminating NUL, so sizeof gives its 30 entries, and '\0'
      // is drawn only as the listed entry.
      const char b = kBytes[uno(static_cast<int>(sizeof kBytes))];
      switch (uno(3)) {
        case 0:
          s[donde] = b;
          break;
        case 1:
          s.insert(s.begin() + static_cast<std::ptrdiff_t>(donde), b);
          break;
        default:
          s.erase(donde, 1);
      }
    }
    return s;
  }

 private:
  std::mt19937 g_;
};

TEST(RecorrerJson, ComoNlohmannEnTextosAlAzar) {
  // A fixed seed draws the same texts on every run, so any failure can be repeated.
  Azar azar(20261216);
  int tomados = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string texto = azar.espacio() + azar.valor(0) + azar.espacio();
    // One text in four stays intact; the other three are spoiled.
    if (i % 4 != 0) texto = azar.estropear(texto);
    const std::string nuestro = conElNuestro(texto);
    // ASSERT ends the test at the first mismatch instead of reporting every later one.
    ASSERT_EQ(nuestro, conNlohmann(texto)) << "texto: " << texto;
    // Counts the texts that both readers accepted, since by this point the two logs match.
    tomados += nuestro.ends_with("ok");
  }
  // Both kinds are well represented.
  EXPECT_GT(tomados, 4000);
  // Together these bounds fail if a change to Azar makes nearly every text valid or nearly every
  // text broken.
  EXPECT_LT(tomados, 16000);
}

TEST(RecorrerJson, UnManejadorQueDiceBastaLoParaEnElMismoSitio) {
  Azar azar(7);
  for (int i = 0; i < 2000; ++i) {
    // The text is left unspoiled. pararEn ranges from 1 to 8, so when it is larger than the number
    // of events both readers finish with "ok".
    const std::string texto = azar.valor(0);
    const int pararEn = 1 + azar.uno(8);
    ASSERT_EQ(conElNuestro(texto, pararEn), conNlohmann(texto, pararEn)) << "texto: " << texto;
  }
}

}  // namespace
}  // namespace quimbo
