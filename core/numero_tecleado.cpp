#include "core/numero_tecleado.hpp"

#include <clocale>
#include <cmath>

#include "core/json.hpp"
#include "core/limites.hpp"
#include "core/numeros.hpp"

namespace quimbo {
namespace {

// The spaces a typed number may carry: what a keyboard types, and the
// no-break (U+00A0), thin (U+2009) and narrow no-break (U+202F) spaces that
// come with a figure pasted from a page or a locale's own writing.
constexpr std::string_view kEspacios[] = {" ", "\t", "\u00A0", "\u2009", "\u202F"};

// Returns the length of the space at s[i], or 0 when there is none.
std::size_t espacioEn(std::string_view s, std::size_t i) {
  for (std::string_view e : kEspacios) {
    if (s.substr(i, e.size()) == e) return e.size();
  }
  return 0;
}

std::string_view recortar(std::string_view s) {
  for (;;) {
    if (std::size_t n = espacioEn(s, 0)) {
      s.remove_prefix(n);
      continue;
    }
    bool quitado = false;
    for (std::string_view e : kEspacios) {
      if (s.size() >= e.size() && s.substr(s.size() - e.size()) == e) {
        s.remove_suffix(e.size());
        quitado = true;
        break;
      }
    }
    if (!quitado) return s;
  }
}

bool quitarDelanteDe(std::string_view& s, std::string_view prefijo) {
  if (s.substr(0, prefijo.size()) != prefijo) return false;
  s.remove_prefix(prefijo.size());
  return true;
}

bool quitarDetrasDe(std::string_view& s, std::string_view sufijo) {
  if (s.size() < sufijo.size() || s.substr(s.size() - sufijo.size()) != sufijo) return false;
  s.remove_suffix(sufijo.size());
  return true;
}

bool esCifra(char c) { return c >= '0' && c <= '9'; }

// The integer digits of `s`, whose groups may be parted by the spaces and,
// with `conPuntos`, by points: a single group of any length, or a first
// group of one to three digits and then groups of exactly three. Nothing
// when the groups are not so.
std::optional<std::string> cifrasEnteras(std::string_view s, bool conPuntos) {
  std::string cifras;
  std::size_t grupos = 1;
  std::size_t enGrupo = 0;
  std::size_t primerGrupo = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t separador = conPuntos && s[i] == '.' ? 1 : espacioEn(s, i);
    if (separador > 0) {
      if (grupos == 1) primerGrupo = enGrupo;
      if (enGrupo == 0 || (grupos > 1 && enGrupo != 3)) return std::nullopt;
      ++grupos;
      enGrupo = 0;
      i += separador;
      continue;
    }
    if (!esCifra(s[i])) return std::nullopt;
    cifras.push_back(s[i]);
    ++enGrupo;
    ++i;
  }
  if (grupos > 1 && (primerGrupo > 3 || enGrupo != 3)) return std::nullopt;
  return cifras;
}

// The number written in `s` (no sign, no spaces at its ends) as the C
// library reads it ("1234.5", with the locale's decimal point), or nothing
// when it is none.
std::optional<std::string> numeroEscrito(std::string_view s) {
  std::size_t comas = 0;
  std::size_t puntos = 0;
  for (char c : s) {
    comas += c == ',';
    puntos += c == '.';
  }
  if (comas > 1) return std::nullopt;
  std::string_view entero = s;
  std::string_view decimales;
  bool puntosDeMiles = false;
  if (comas == 1) {
    // The comma is the decimal mark; points before it group thousands.
    const std::size_t marca = s.find(',');
    entero = s.substr(0, marca);
    decimales = s.substr(marca + 1);
    puntosDeMiles = true;
  } else if (puntos == 1) {
    // A lone point is the decimal mark (see the header).
    const std::size_t marca = s.find('.');
    entero = s.substr(0, marca);
    decimales = s.substr(marca + 1);
  } else {
    puntosDeMiles = puntos > 1;
  }
  auto cifras = cifrasEnteras(entero, puntosDeMiles);
  if (!cifras) return std::nullopt;
  for (char c : decimales) {
    if (!esCifra(c)) return std::nullopt;
  }
  if (cifras->empty() && decimales.empty()) return std::nullopt;
  std::string escrito = cifras->empty() ? "0" : *cifras;
  if (!decimales.empty()) escrito += *std::localeconv()->decimal_point + std::string(decimales);
  return escrito;
}

// The text as the message quotes it: trimmed, and cut after 24 characters
// so that a pasted paragraph does not fill the screen.
std::string citado(std::string_view texto) {
  constexpr std::size_t kMaximo = 24;
  texto = recortar(texto);
  std::size_t caracteres = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // A UTF-8 character starts at every byte that is not a continuation.
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80 && ++caracteres > kMaximo) {
      return "«" + std::string(texto.substr(0, i)) + "…»";
    }
  }
  return "«" + std::string(texto) + "»";
}

// Writes |x| with every decimal of its shortest round-trip form and at
// least `minDecimales`, "," for the mark, "-" in front when below zero.
std::string escribirCampo(double x, std::size_t minDecimales) {
  if (!std::isfinite(x)) return "";
  std::string entero = "0";
  std::string decimales;
  if (x != 0) {
    const Decimal d = decimalCorto(std::fabs(x));
    const long cifras = static_cast<long>(d.digitos.size());
    const long antesDeLaMarca = cifras + d.exponente;
    if (d.exponente >= 0) {
      entero = d.digitos + std::string(static_cast<std::size_t>(d.exponente), '0');
    } else if (antesDeLaMarca > 0) {
      entero = d.digitos.substr(0, static_cast<std::size_t>(antesDeLaMarca));
      decimales = d.digitos.substr(static_cast<std::size_t>(antesDeLaMarca));
    } else {
      decimales = std::string(static_cast<std::size_t>(-antesDeLaMarca), '0') + d.digitos;
    }
  }
  if (decimales.size() < minDecimales) decimales.resize(minDecimales, '0');
  std::string texto = x < 0 ? "-" + entero : entero;
  if (!decimales.empty()) texto += "," + decimales;
  return texto;
}

}  // namespace

Resultado<std::optional<double>> leerNumero(std::string_view texto, std::string_view etiqueta,
                                            Negativos negativos) {
  std::string_view s = recortar(texto);
  if (s.empty()) return std::optional<double>();
  if (!quitarDetrasDe(s, "€")) quitarDelanteDe(s, "€");
  s = recortar(s);
  bool menos = quitarDelanteDe(s, "-") || quitarDelanteDe(s, "\u2212");
  if (!menos) quitarDelanteDe(s, "+");
  s = recortar(s);
  const auto escrito = numeroEscrito(s);
  if (!escrito) {
    return Fallo{std::string(etiqueta) + ": " + citado(texto) +
                 " no es un número; escribe, por ejemplo, 1,5."};
  }
  if (menos && negativos == Negativos::kNo) {
    return Fallo{std::string(etiqueta) + ": aquí no vale un número negativo."};
  }
  char* fin = nullptr;
  double x = leerNumeroDecimal(escrito->c_str(), &fin);
  // "-0" is 0, not the double −0.
  if (menos && x != 0) x = -x;
  if (!numeroAdmitido(x)) return Fallo{textoNoCabe(std::string(etiqueta), x)};
  return std::optional<double>(x);
}

std::string textoCampoDinero(double x) { return escribirCampo(x, 2); }

std::string textoCampoCantidad(double x) { return escribirCampo(x, 0); }

}  // namespace quimbo
