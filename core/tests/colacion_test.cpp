// The Spanish name order held against ICU's Spanish collator: the sign of
// every comparison, both through compararNombres and through the sort keys.

#include "core/colacion.hpp"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quimbo {
namespace {

// Reduces any comparison result to -1, 0 or 1, so results of different magnitudes can be compared.
int signo(int x) { return (x > 0) - (x < 0); }

// All tests in the suite share one ICU collator for the "es" locale, created once and released
// after the last test.
class Colacion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UErrorCode estado = U_ZERO_ERROR;
    icu_.reset(icu::Collator::createInstance(icu::Locale("es"), estado));
    ASSERT_TRUE(U_SUCCESS(estado)) << u_errorName(estado);
  }
  static void TearDownTestSuite() { icu_.reset(); }

  // The reference result: ICU's UTF-8 comparison, kept to its sign.
  static int icu(const std::string& a, const std::string& b) {
    UErrorCode estado = U_ZERO_ERROR;
    int r = icu_->compareUTF8(a, b, estado);
    EXPECT_TRUE(U_SUCCESS(estado));
    return signo(r);
  }

  // Compares the claveNombre keys as raw bytes. When one key is a prefix of the other, the shorter
  // sorts first, so the keys must order names exactly as compararNombres does.
  static int porClave(const std::string& a, const std::string& b) {
    std::string ka = claveNombre(a);
    std::string kb = claveNombre(b);
    int r = std::memcmp(ka.data(), kb.data(), std::min(ka.size(), kb.size()));
    if (r == 0) r = (ka.size() > kb.size()) - (ka.size() < kb.size());
    return signo(r);
  }

  // Checks a against b both ways round; returns false at the first mismatch.
  static bool comoIcu(const std::string& a, const std::string& b) {
    int esperado = icu(a, b);
    EXPECT_EQ(signo(compararNombres(a, b)), esperado) << "\"" << a << "\" vs \"" << b << "\"";
    EXPECT_EQ(porClave(a, b), esperado) << "keys of \"" << a << "\" vs \"" << b << "\"";
    // Recomputes both results for the return value, so callers can count mismatches while the
    // EXPECTs report each one.
    return signo(compararNombres(a, b)) == esperado && porClave(a, b) == esperado;
  }

  // Owned by the suite, not by each test.
  static std::unique_ptr<icu::Collator> icu_;
};
std::unique_ptr<icu::Collator> Colacion::icu_;

// Encodes a single code point as UTF-8 through ICU.
std::string utf8(char32_t c) {
  std::string s;
  icu::UnicodeString(static_cast<UChar32>(c)).toUTF8String(s);
  return s;
}

// The characters the names of a Spanish shop are made of.
const std::vector<std::string>& alfabeto() {
  // Built once on first use: printable ASCII, the Latin-1 and Latin Extended-A letters, a block of
  // spaces and punctuation, selected symbols and format characters, combining marks, and a tab.
  static const std::vector<std::string> a = [] {
    std::vector<std::string> a;
    for (char32_t c = 0x20; c < 0x7F; ++c) a.push_back(utf8(c));
    for (char32_t c = 0xA0; c < 0x180; ++c) a.push_back(utf8(c));
    for (char32_t c = 0x2000; c <= 0x202F; ++c) a.push_back(utf8(c));
    for (char32_t c : {0x2060, 0xFEFF, 0x2030, 0x2032, 0x2033, 0x2039, 0x203A, 0x2044, 0x20AC,
                       0x2116, 0x2122, 0x3000, 0x02BC, 0x03BC, 0x0085}) {
      a.push_back(utf8(c));
    }
    for (char32_t c : {0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x030A,
                       0x030B, 0x030C, 0x0323, 0x0326, 0x0327, 0x0328, 0x0335, 0x0338}) {
      a.push_back(utf8(c));
    }
    a.push_back("\t");
    return a;
  }();
  return a;
}

// Compares every ordered pair of characters, about 400 squared, and gives up after more than 20
// mismatches to keep the output readable.
TEST_F(Colacion, CadaCaracterContraCadaCaracter) {
  const auto& a = alfabeto();
  int fallos = 0;
  for (const auto& x : a) {
    for (const auto& y : a) {
      // Because of short-circuiting, only mismatches increment fallos.
      if (!comoIcu(x, y) && ++fallos > 20) return;
    }
  }
}

TEST_F(Colacion, CaracteresEnContexto) {
  // Each character between letters, against the same frame around "n", "ñ",
  // a space and a digit: accents and case weigh only after the letters.
  const auto& a = alfabeto();
  const std::vector<std::string> otros = {"n", "ñ", "N", " ", "5", "e", "É", "·", "l"};
  int fallos = 0;
  for (const auto& x : a) {
    for (const auto& y : otros) {
      for (const auto& [antes, despues] :
           std::vector<std::pair<std::string, std::string>>{{"a", "b"}, {"l", "la"}, {"", "Z"}}) {
        if (!comoIcu(antes + x + despues, antes + y + despues) && ++fallos > 20) return;
        // Also compares x with its frame's tail against a bare y, so a longer string is compared
        // with a shorter one.
        if (!comoIcu(x + despues, y) && ++fallos > 20) return;
      }
    }
  }
}

TEST_F(Colacion, NombresDeTienda) {
  // Hand-picked names pair accented and plain spellings, case variants, ñ against n, punctuation,
  // ligatures, composed and decomposed forms, and numbers. Every ordered pair is checked.
  const std::vector<std::string> nombres = {
      "Camiseta básica algodón · S",
      "Camiseta básica algodón · M",
      "Camiseta basica algodon · S",
      "Camiseta básica algodón - S",
      "Camiseta básica algodón S",
      "camiseta básica",
      "Camiseta Básica",
      "Camisetas",
      "Camiseta",
      "Caña de pescar",
      "Cana de pescar",
      "Canapé",
      "Cañas",
      "Canas",
      "Cánula",
      "ñandú",
      "Ñandú",
      "nandu",
      "Nube",
      "Oso",
      "Año nuevo",
      "Ano",
      "Añil",
      "Anís",
      "anis",
      "Anis",
      "ANIS",
      "Pingüino",
      "Pinguino",
      "Piña",
      "Pina colada",
      "Piñata",
      "Açúcar",
      "Azúcar",
      "azucar",
      "Crème brûlée",
      "Creme brulee",
      "Français",
      "Straße",
      "Strasse",
      "Œuvre",
      "Oeuvre",
      "Æble",
      "Aeble",
      "Col·lecció",
      "Collecció",
      "Col-lecció",
      "Col lecció",
      "1ª clase",
      "1a clase",
      "1º premio",
      "2º premio",
      "10 € vale",
      "100 g",
      "1000 g",
      "2 kg",
      "Agua 1,5 l",
      "Agua 1.5 l",
      "Agua 0,5 l",
      "Agua (pack 6)",
      "Agua [pack 6]",
      "Agua pack-6",
      "Agua pack_6",
      "Agua pack/6",
      "Agua \"Font\"",
      "Agua 'Font'",
      "Agua ‘Font’",
      "Agua «Font»",
      "Aceite & vinagre",
      "Aceite + vinagre",
      "Aceite @ casa",
      "Aceite #1",
      "Aceite 50%",
      "Aceite *oferta*",
      "Aceite!",
      "Aceite?",
      "¿Aceite?",
      "¡Aceite!",
      "Aceite…",
      "Aceite...",
      "Aceite;",
      "Aceite:",
      "Aceite,",
      "Aceite",
      "Aceites",
      "aceite",
      "ACEITE",
      " Aceite",
      "Aceite de oliva virgen extra",
      "Aceite de oliva",
      "Aceite de Oliva",
      "Aceite\u00A0de oliva",
      "Pan",
      "pan",
      "PAN",
      "Pán",
      "Pâté",
      "Paté",
      "Pate",
      "Patè",
      "Éclair",
      "Eclair",
      "Ébano",
      "Zumo",
      "zumo",
      "Ýogur",
      "Yogur",
      "Øl",
      "Ol",
      "Łódź",
      "Lodz",
      "Þorn",
      "Zzz",
      "Ðað",
      "Dad",
      "Ĳssel",
      "IJssel",
      "Ijssel",
      "ſtraße",
      "",
      " ",
      "-",
      "·",
      "0",
      "9",
      "a",
      "A",
      "á",
      "Á",
      "à",
      "ä",
      "â",
      "ª",
      "ñ",
      "Ñ",
      "n\u0303",
      "N\u0303",
      "a\u0301",
      "n\u0327\u0303",
      "n\u0301\u0303",
      "ņ\u0303",
      "ñ\u0327",
      "í\u0328",
      "i\u0328\u0301",
      "L·",
      "l·l",
      "ŀl",
      "ç",
      "c\u0327",
      "ß",
      "ss",
      "SS",
      "æ",
      "ae",
      "AE",
      "Æ",
      "Ae",
      "½ kg",
      "1/2 kg",
      "3¾",
      "µg",
      "μg",
      "Vino tinto D.O.",
      "Vino tinto d.o.",
      "Vino tinto",
      "Vino Tinto",
      "Vino rosado",
      "Turrón de Jijona",
      "Turrón de Alicante",
      "Turron",
      "Turrones",
  };
  int fallos = 0;
  for (const auto& x : nombres) {
    for (const auto& y : nombres) {
      if (!comoIcu(x, y) && ++fallos > 20) return;
    }
  }
}

TEST_F(Colacion, NombresAlAzar) {
  // A few thousand names of 0 to 8 characters drawn from the alphabet with a
  // fixed seed, weighted towards letters, spaces and the middle dot. Sorted
  // by ICU, each name must compare with the next as ICU says; as both orders
  // are total, that makes them the same order.
  const auto& a = alfabeto();
  const std::vector<std::string> frecuentes = {
      "a", "n", "ñ", "Ñ", "N", "l", "L", " ", "·", "e",      "é",      "E",      "É",     "0",
      "1", "-", ".", "s", "ß", "i", "I", "í", "ü", "\u0303", "\u0301", "\u0327", "\u0335"};
  std::mt19937 azar(20250131);
  std::vector<std::string> nombres;
  for (int k = 0; k < 4000; ++k) {
    std::string s;
    // Lengths 0 to 8. Each character comes half the time from frecuentes and half from the full
    // alphabet.
    int largo = static_cast<int>(azar() % 9);
    for (int i = 0; i < largo; ++i) {
      s += (azar() % 2 == 0) ? frecuentes[azar() % frecuentes.size()] : a[azar() % a.size()];
    }
    nombres.push_back(s);
  }
  // stable_sort only needs ICU's "less than"; the neighbour checks below then cover the whole
  // order.
  std::stable_sort(nombres.begin(), nombres.end(),
                   [](const std::string& x, const std::string& y) { return icu(x, y) < 0; });
  int fallos = 0;
  for (size_t i = 0; i + 1 < nombres.size(); ++i) {
    if (!comoIcu(nombres[i], nombres[i + 1]) && ++fallos > 20) return;
  }
  // Random far-apart pairs add checks the neighbour pass alone would not make.
  for (int k = 0; k < 20000; ++k) {
    const auto& x = nombres[azar() % nombres.size()];
    const auto& y = nombres[azar() % nombres.size()];
    if (!comoIcu(x, y) && ++fallos > 20) return;
  }
}

TEST_F(Colacion, TextoNoValidoNoRompeElOrden) {
  // Malformed UTF-8 reads as U+FFFD byte by byte; characters not weighed
  // sort after every weighed one, by code point.
  const std::vector<std::string> raros = {
      "\xFF",
      "\xC3",
      "a\xC3",
      "\xC3\x28",
      "\xE2\x82",
      "\xED\xA0\x80",
      "\xF4\x90\x80\x80",
      "\xC0\xAF",
      "\xF0\x9F\x8D\x9E pan",
      "漢字",
      "αβγ",
      "zzz",
      "þ",
      std::string("a\0b", 3),
  };
  for (const auto& x : raros) {
    for (const auto& y : raros) {
      int r = compararNombres(x, y);
      // The exact value, not just its sign, must be the negation of the reversed comparison. The
      // key must agree with it, and keys must be repeatable.
      EXPECT_EQ(r, -compararNombres(y, x)) << "\"" << x << "\" vs \"" << y << "\"";
      EXPECT_EQ(signo(r), porClave(x, y)) << "\"" << x << "\" vs \"" << y << "\"";
      EXPECT_EQ(claveNombre(x), claveNombre(x));
    }
  }
  // Characters ICU does not weigh here, such as Han and Greek, come after Latin letters, and among
  // themselves follow code point order.
  EXPECT_LT(compararNombres("zzz", "漢字"), 0);
  EXPECT_LT(compararNombres("þ", "αβγ"), 0);
  EXPECT_LT(compararNombres("αβγ", "漢字"), 0);
}

}  // namespace
}  // namespace quimbo

namespace quimbo {
namespace {

// A name of a million bytes is keyed in one pass: every "ñ" of it, written
// whole or as "n" and a combining tilde, once.
TEST(ColacionLarga, UnNombreDeUnMegaEnUnaPasada) {
  // Each "ñ" is 2 bytes whole and 3 bytes split, so the split name reaches 1,050,000 bytes.
  std::string entera, partida;
  for (int i = 0; i < 350000; ++i) {
    entera += "ñ";
    partida += "n\u0303";
  }
  EXPECT_GT(partida.size(), 1000000u);
  // Composed and decomposed spellings must key identically.
  EXPECT_EQ(claveNombre(entera), claveNombre(partida));
  // A name sorts before itself with a letter appended.
  EXPECT_LT(compararNombres(entera, entera + "a"), 0);
}

}  // namespace
}  // namespace quimbo
