#include "core/colacion.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the order is built. Every character becomes up to three collation
// elements of three weights: primary (the letter or sign itself), secondary
// (accents) and tertiary (case and variants). Names are compared by all their
// primary weights first, then all their secondaries, then all their
// tertiaries; a weight of zero takes no part at its level. The sort key lays
// the three levels out one after another, separated by a 0x01 byte, so that
// comparing keys byte by byte gives the same order.
//
// The weights follow the root order of the Unicode collation (the order a
// locale library applies in "es", with spaces and punctuation weighed, not
// ignored), with the Spanish change: "ñ" is a letter of its own after "n".
// Only the characters Spanish shop names use are weighed: ASCII, Latin-1,
// Latin Extended-A, the common combining accents and the usual typographic
// signs. Any other character sorts after all of those, by code point.

namespace quimbo {
namespace {

// Tertiary weights, lowest first.
constexpr uint8_t kTerComun = 0x05;        // lower case, signs, digits
constexpr uint8_t kTerEnie = 0x06;         // "Ñ" right after "ñ"
constexpr uint8_t kTerAncho = 0x10;        // ideographic space, micro sign
constexpr uint8_t kTerCompuesta = 0x13;    // tail of ligatures: the "e" of "æ"
constexpr uint8_t kTerFino = 0x18;         // thin spaces, the dots of "…"
constexpr uint8_t kTerMayuscula = 0x1C;    // upper case
constexpr uint8_t kTerVariante = 0x20;     // "Æ", "ŉ", "‑", "″"
constexpr uint8_t kTerCompuestaM = 0x22;   // tail of upper-case ligatures
constexpr uint8_t kTerVolado = 0x24;       // "¹", "²", "³"
constexpr uint8_t kTerNoSeparable = 0x28;  // no-break spaces
constexpr uint8_t kTerOrdinal = 0x2B;      // "ª", "º", "™"
constexpr uint8_t kTerFraccion = 0x33;     // "½"

// Secondary weights, lowest first. kSecComun is the weight of an unaccented
// element; the accents follow in their collation order.
enum Secundario : uint8_t {
  kSecComun = 0x05,
  kSecLigadura,  // "æ", "œ", "ß", "ð" against "ae", "oe", "ss", "d"
  kSecSLarga,    // "ſ"
  kSecAgudo,
  kSecGrave,
  kSecBreve,
  kSecCircunflejo,
  kSecCaron,
  kSecAnillo,
  kSecDieresis,
  kSecDobleAgudo,
  kSecTilde,
  kSecPunto,
  kSecBarraLarga,  // "ø"
  kSecCedilla,
  kSecOgonek,
  kSecMacron,
  kSecBarraCorta,  // "đ", "ħ", "ł"
  kSecPuntoBajo,
  kSecComaBaja,
  kSecPuntoMedio,  // the "·" of "l·l"
};

// The characters that carry a primary weight, lowest first: controls that
// separate, spaces, punctuation, symbols, currency, digits, letters.
constexpr std::u32string_view kOrdenPrimario =
    U"\t\n\v\f\r\u0085\u2028\u2029 "
    U"_\u2017-\u2010\u2012\u2013\u2014\u2015,;:!¡?¿.·"
    U"'\u2018\u2019\u201A\u201B\u2039\u203A\"\u201C\u201D\u201E\u201F«»()[]{}"
    U"\u2016§¶@*/\\&#%\u2030\u2020\u2021\u2022\u2023\u2027\u2032"
    U"`´^¯¨¸°©®+±÷×<=>¬|¦~\u2044"
    U"¤¢$£¥\u20AC"
    U"0123456789"
    U"abcdefghi\u0131jklmnñ\u014Bopq\u0138rst\u0167uvwxyzþ\u02BC";

// The combining accents: secondary weight and canonical combining class.
// Accents weigh in the order written (the text is not normalized); the class
// only decides which accents may stand between an "n" and its tilde.
struct Acento {
  char32_t cp;
  Secundario peso;
  uint8_t clase;
};
constexpr Acento kAcentos[] = {
    {0x0300, kSecGrave, 230},      {0x0301, kSecAgudo, 230},    {0x0302, kSecCircunflejo, 230},
    {0x0303, kSecTilde, 230},      {0x0304, kSecMacron, 230},   {0x0306, kSecBreve, 230},
    {0x0307, kSecPunto, 230},      {0x0308, kSecDieresis, 230}, {0x030A, kSecAnillo, 230},
    {0x030B, kSecDobleAgudo, 230}, {0x030C, kSecCaron, 230},    {0x0323, kSecPuntoBajo, 220},
    {0x0326, kSecComaBaja, 220},   {0x0327, kSecCedilla, 202},  {0x0328, kSecOgonek, 202},
    {0x0335, kSecBarraCorta, 1},   {0x0338, kSecBarraLarga, 1},
};

// Letters with an accent: each letter of `con` is the letter at the same
// place in `sin` followed by the accent. These are the canonical
// decompositions of Latin-1 and Latin Extended-A.
struct Acentuadas {
  char32_t acento;
  std::u32string_view con;
  std::u32string_view sin;
};
constexpr Acentuadas kAcentuadas[] = {
    {0x0300, U"ÀÈÌÒÙàèìòù", U"AEIOUaeiou"},
    {0x0301, U"ÁÉÍÓÚÝáéíóúýĆćĹĺŃńŔŕŚśŹź", U"AEIOUYaeiouyCcLlNnRrSsZz"},
    {0x0302, U"ÂÊÎÔÛâêîôûĈĉĜĝĤĥĴĵŜŝŴŵŶŷ", U"AEIOUaeiouCcGgHhJjSsWwYy"},
    {0x0303, U"ÃÑÕãñõĨĩŨũ", U"ANOanoIiUu"},
    {0x0308, U"ÄËÏÖÜäëïöüÿŸ", U"AEIOUaeiouyY"},
    {0x030A, U"ÅåŮů", U"AaUu"},
    {0x0327, U"ÇçĢģĶķĻļŅņŖŗŞşŢţ", U"CcGgKkLlNnRrSsTt"},
    {0x0304, U"ĀāĒēĪīŌōŪū", U"AaEeIiOoUu"},
    {0x0306, U"ĂăĔĕĞğĬĭŎŏŬŭ", U"AaEeGgIiOoUu"},
    {0x0328, U"ĄąĘęĮįŲų", U"AaEeIiUu"},
    {0x0307, U"ĊċĖėĠġİŻż", U"CcEeGgIZz"},
    {0x030C, U"ČčĎďĚěĽľŇňŘřŠšŤťŽž", U"CcDdEeLlNnRrSsTtZz"},
    {0x030B, U"ŐőŰű", U"OoUu"},
};

// Letters with a stroke weigh as their base letter with a secondary
// difference, but they are letters of their own (no decomposition).
constexpr Acentuadas kTachadas[] = {
    {0x0338, U"Øø", U"Oo"},
    {0x0335, U"ĐđĦħŁł", U"DdHhLl"},
};

// Characters that weigh as another one with a different tertiary weight. A
// `como` of U+03BC (the Greek mu, not weighed here) is a code point primary.
struct Variante {
  char32_t cp;
  char32_t como;
  uint8_t terciario;
};
constexpr Variante kVariantes[] = {
    {0x00A0, U' ', kTerNoSeparable}, {0x2007, U' ', kTerNoSeparable},
    {0x202F, U' ', kTerNoSeparable}, {0x3000, U' ', kTerAncho},
    {0x2011, 0x2010, kTerVariante},  {0x00B9, U'1', kTerVolado},
    {0x00B2, U'2', kTerVolado},      {0x00B3, U'3', kTerVolado},
    {0x00AA, U'a', kTerOrdinal},     {0x00BA, U'o', kTerOrdinal},
    {0x00B5, 0x03BC, kTerAncho},     {U'Ñ', U'ñ', kTerEnie},
    {U'Þ', U'þ', kTerMayuscula},     {0x014A, 0x014B, kTerMayuscula},
    {0x0166, 0x0167, kTerMayuscula},
};

struct Elemento {
  uint32_t primario = 0;  // 0: none; below 0x100 a weight; otherwise a code point
  uint8_t secundario = 0;
  uint8_t terciario = 0;
};

// The elements of one character, after decomposition.
struct Pesos {
  std::array<Elemento, 3> e{};
  uint8_t n = 0;
  bool definido = false;
};

// Characters that expand to several elements.
struct Expansion {
  char32_t cp;
  std::array<char32_t, 3> como;  // characters giving the primaries, 0 when none
  std::array<uint8_t, 3> sec;
  std::array<uint8_t, 3> ter;
};
constexpr Expansion kExpansiones[] = {
    {U'æ', {U'a', U'e'}, {kSecLigadura, kSecComun}, {kTerComun, kTerCompuesta}},
    {U'Æ', {U'a', U'e'}, {kSecLigadura, kSecComun}, {kTerVariante, kTerCompuestaM}},
    {U'œ', {U'o', U'e'}, {kSecLigadura, kSecComun}, {kTerComun, kTerCompuesta}},
    {U'Œ', {U'o', U'e'}, {kSecLigadura, kSecComun}, {kTerVariante, kTerCompuestaM}},
    {U'ß', {U's', U's'}, {kSecLigadura, kSecComun}, {kTerComun, kTerCompuesta}},
    {U'ð', {U'd'}, {kSecLigadura}, {kTerComun}},
    {U'Ð', {U'd'}, {kSecLigadura}, {kTerVariante}},
    {U'ſ', {U's'}, {kSecSLarga}, {kTerComun}},
    {U'ĳ', {U'i', U'j'}, {kSecComun, kSecComun}, {kTerCompuesta, kTerCompuesta}},
    {U'Ĳ', {U'i', U'j'}, {kSecComun, kSecComun}, {kTerCompuestaM, kTerCompuestaM}},
    {U'ŉ', {0x02BC, U'n'}, {kSecComun, kSecComun}, {kTerVariante, kTerCompuesta}},
    {U'ŀ', {U'l', 0}, {kSecComun, kSecPuntoMedio}, {kTerComun, kTerComun}},
    {U'Ŀ', {U'l', 0}, {kSecComun, kSecPuntoMedio}, {kTerMayuscula, kTerComun}},
    {0x2024, {U'.'}, {kSecComun}, {kTerFino}},
    {0x2025, {U'.', U'.'}, {kSecComun, kSecComun}, {kTerFino, kTerFino}},
    {0x2026, {U'.', U'.', U'.'}, {kSecComun, kSecComun, kSecComun}, {kTerFino, kTerFino, kTerFino}},
    {U'¼',
     {U'1', 0x2044, U'4'},
     {kSecComun, kSecComun, kSecComun},
     {kTerFraccion, kTerVariante, kTerFraccion}},
    {U'½',
     {U'1', 0x2044, U'2'},
     {kSecComun, kSecComun, kSecComun},
     {kTerFraccion, kTerVariante, kTerFraccion}},
    {U'¾',
     {U'3', 0x2044, U'4'},
     {kSecComun, kSecComun, kSecComun},
     {kTerFraccion, kTerVariante, kTerFraccion}},
    {0x2033, {0x2032, 0x2032}, {kSecComun, kSecComun}, {kTerVariante, kTerVariante}},
    {0x2122, {U't', U'm'}, {kSecComun, kSecComun}, {kTerOrdinal, kTerOrdinal}},
    {0x2116, {U'n', U'o'}, {kSecComun, kSecComun}, {kTerCompuestaM, kTerCompuesta}},
};

constexpr char32_t kFinLatin = 0x0180;  // the table below covers 0 .. kFinLatin-1

struct Tablas {
  std::array<Pesos, kFinLatin> latin{};
  std::vector<std::pair<char32_t, Pesos>> otros;  // sorted by code point
  // Canonical decomposition of the accented letters: base, accent.
  std::array<std::pair<char32_t, char32_t>, kFinLatin> descompuesta{};

  Pesos* entrada(char32_t cp) {
    if (cp < kFinLatin) return &latin[cp];
    auto it = std::lower_bound(otros.begin(), otros.end(), cp,
                               [](const auto& p, char32_t c) { return p.first < c; });
    if (it == otros.end() || it->first != cp) it = otros.insert(it, {cp, Pesos{}});
    return &it->second;
  }
  const Pesos* buscar(char32_t cp) const {
    if (cp < kFinLatin) return latin[cp].definido ? &latin[cp] : nullptr;
    auto it = std::lower_bound(otros.begin(), otros.end(), cp,
                               [](const auto& p, char32_t c) { return p.first < c; });
    return it != otros.end() && it->first == cp && it->second.definido ? &it->second : nullptr;
  }
  void poner(char32_t cp, std::initializer_list<Elemento> es) {
    Pesos* p = entrada(cp);
    p->n = 0;
    for (const Elemento& e : es) p->e[p->n++] = e;
    p->definido = true;
  }
  Elemento base(char32_t cp) const {
    const Pesos* p = buscar(cp);
    return p ? p->e[0] : Elemento{cp, kSecComun, kTerComun};
  }
};

char32_t mayuscula(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  return c;
}

const Tablas& tablas() {
  static const Tablas t = [] {
    Tablas t;
    // C0 and C1 controls weigh nothing unless they are in the primary order.
    for (char32_t c = 0; c < 0x20; ++c) t.poner(c, {});
    for (char32_t c = 0x7F; c < 0xA0; ++c) t.poner(c, {});
    // Soft hyphen, zero-width spaces and joiners, direction marks, BOM.
    for (char32_t c : {0x00AD, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C,
                       0x202D, 0x202E, 0x2060, 0x2061, 0x2062, 0x2063, 0x2064, 0xFEFF}) {
      t.poner(c, {});
    }
    uint32_t peso = 1;
    for (char32_t c : kOrdenPrimario) {
      t.poner(c, {{peso, kSecComun, kTerComun}});
      if (c >= U'a' && c <= U'z') t.poner(mayuscula(c), {{peso, kSecComun, kTerMayuscula}});
      ++peso;
    }
    for (char32_t c = 0x2000; c <= 0x200A; ++c) {
      if (c != 0x2007) t.poner(c, {{t.base(U' ').primario, kSecComun, kTerFino}});
    }
    for (const Variante& v : kVariantes) {
      Elemento e = t.base(v.como);
      e.terciario = v.terciario;
      t.poner(v.cp, {e});
    }
    for (const Acento& a : kAcentos) t.poner(a.cp, {{0, a.peso, kTerComun}});
    for (const Acentuadas& g : kAcentuadas) {
      for (size_t i = 0; i < g.con.size(); ++i) t.descompuesta[g.con[i]] = {g.sin[i], g.acento};
    }
    for (const Acentuadas& g : kTachadas) {
      Elemento marca = t.base(g.acento);
      for (size_t i = 0; i < g.con.size(); ++i) t.poner(g.con[i], {t.base(g.sin[i]), marca});
    }
    for (const Expansion& x : kExpansiones) {
      Pesos* p = t.entrada(x.cp);
      p->n = 0;
      for (size_t i = 0; i < 3 && x.sec[i] != 0; ++i) {
        uint32_t primario = x.como[i] != 0 ? t.base(x.como[i]).primario : 0;
        p->e[p->n++] = {primario, x.sec[i], x.ter[i]};
      }
      p->definido = true;
    }
    return t;
  }();
  return t;
}

uint8_t claseCombinacion(char32_t c) {
  static const auto clases = [] {
    std::array<uint8_t, 0x40> r{};
    for (const Acento& a : kAcentos) r[a.cp - 0x0300] = a.clase;
    return r;
  }();
  return c >= 0x0300 && c < 0x0340 ? clases[c - 0x0300] : 0;
}

// Reads the code point at i and moves i past it. UTF-8 is read leniently:
// each byte that does not start a well-formed sequence reads as U+FFFD.
char32_t siguiente(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  if (b < 0x80) {
    ++i;
    return b;
  }
  size_t largo = 0;
  char32_t cp = 0;
  char32_t minimo = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    largo = 2, cp = b & 0x1F, minimo = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    largo = 3, cp = b & 0x0F, minimo = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    largo = 4, cp = b & 0x07, minimo = 0x10000;
  }
  bool bien = largo > 0 && i + largo <= s.size();
  for (size_t k = 1; bien && k < largo; ++k) {
    bien = (byte(i + k) & 0xC0) == 0x80;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (!bien || cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += largo;
  return cp;
}

struct Trabajo {
  std::vector<char32_t> cps;
  std::vector<Elemento> elementos;
};

// Decomposes the accented letters and turns the text into collation
// elements.
void elementosDe(std::string_view nombre, Trabajo& w) {
  const Tablas& t = tablas();
  w.cps.clear();
  w.elementos.clear();
  for (size_t i = 0; i < nombre.size();) {
    char32_t c = siguiente(nombre, i);
    if (c < kFinLatin && t.descompuesta[c].first != 0) {
      w.cps.push_back(t.descompuesta[c].first);
      c = t.descompuesta[c].second;
    }
    w.cps.push_back(c);
  }
  std::vector<char32_t>& cps = w.cps;
  // A tilde taken into its "ñ" is marked, not erased: erasing from the
  // middle of a long name would cost its length each time.
  constexpr char32_t kTomada = 0xFFFFFFFF;
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    if (c == kTomada) continue;
    // Spanish "ñ": an "n" followed by a tilde, even with accents of lower
    // class between them.
    if (c == U'n' || c == U'N') {
      for (size_t j = i + 1; j < cps.size(); ++j) {
        uint8_t clase = claseCombinacion(cps[j]);
        if (clase == 0) break;
        if (cps[j] == 0x0303) {
          cps[j] = kTomada;
          c = c == U'n' ? U'ñ' : U'Ñ';
          break;
        }
        if (clase >= 230) break;
      }
    }
    // "l·l": the middle dot after an "l" weighs as an accent of the "l".
    if ((c == U'l' || c == U'L') && i + 1 < cps.size() && cps[i + 1] == 0x00B7) {
      ++i;
      c = c == U'l' ? U'ŀ' : U'Ŀ';
    }
    const Pesos* p = t.buscar(c);
    if (p == nullptr) {
      w.elementos.push_back({c, kSecComun, kTerComun});
    } else {
      w.elementos.insert(w.elementos.end(), p->e.begin(), p->e.begin() + p->n);
    }
  }
}

void escribirClave(const std::vector<Elemento>& es, std::string& clave) {
  size_t largo = 2;
  for (const Elemento& e : es) {
    largo += (e.primario == 0      ? 0
              : e.primario < 0x100 ? 1
                                   : 4) +
             (e.secundario != 0) + (e.terciario != 0);
  }
  clave.resize(largo);
  char* p = clave.data();
  for (const Elemento& e : es) {
    if (e.primario == 0) continue;
    if (e.primario < 0x100) {
      *p++ = static_cast<char>(e.primario + 2);
    } else {
      // Characters not weighed here: after every weight above, by code point.
      *p++ = static_cast<char>(0xFF);
      *p++ = static_cast<char>(e.primario >> 16);
      *p++ = static_cast<char>((e.primario >> 8) & 0xFF);
      *p++ = static_cast<char>(e.primario & 0xFF);
    }
  }
  *p++ = '\x01';
  for (const Elemento& e : es) {
    if (e.secundario != 0) *p++ = static_cast<char>(e.secundario);
  }
  *p++ = '\x01';
  for (const Elemento& e : es) {
    if (e.terciario != 0) *p++ = static_cast<char>(e.terciario);
  }
}

static_assert(kOrdenPrimario.size() + 2 < 0xFF, "primary weights must fit in a byte below 0xFF");

}  // namespace

std::string claveNombre(std::string_view nombre) {
  thread_local Trabajo w;
  std::string clave;
  elementosDe(nombre, w);
  escribirClave(w.elementos, clave);
  return clave;
}

int compararNombres(std::string_view a, std::string_view b) {
  thread_local Trabajo w;
  thread_local std::string ca;
  thread_local std::string cb;
  elementosDe(a, w);
  escribirClave(w.elementos, ca);
  elementosDe(b, w);
  escribirClave(w.elementos, cb);
  int r = ca.compare(cb);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace quimbo
