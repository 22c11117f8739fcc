#include "core/json.hpp"

#include <cstdint>
#include <cstdlib>

namespace quimbo {

namespace {

bool esCifra(char c) { return c >= '0' && c <= '9'; }

// The powers of ten a double holds exactly.
constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

double leerNumeroDecimal(const char* texto, char** fin) {
  const char* p = texto;
  const bool negativo = *p == '-';
  if (negativo) ++p;
  std::uint64_t cifras = 0;
  int cuantas = 0;
  int exponente = 0;
  while (esCifra(*p)) {
    cifras = cifras * 10 + static_cast<std::uint64_t>(*p++ - '0');
    ++cuantas;
  }
  // The decimal point is whatever the reader put there (its locale's).
  if (*p != '\0' && *p != 'e' && *p != 'E') {
    ++p;
    while (esCifra(*p)) {
      cifras = cifras * 10 + static_cast<std::uint64_t>(*p++ - '0');
      ++cuantas;
      --exponente;
    }
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    const bool menos = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int e = 0;
    while (esCifra(*p)) {
      if (e < 100000) e = e * 10 + (*p - '0');
      ++p;
    }
    exponente += menos ? -e : e;
  }
  // Exact when the digits fit a double whole (2^53) and the power of ten is
  // exact too: one correctly rounded operation then gives the nearest double.
  constexpr std::uint64_t kEnteroExacto = std::uint64_t{1} << 53;
  if (cuantas <= 19 && cifras <= kEnteroExacto && exponente >= -22 && exponente <= 22) {
    double x = static_cast<double>(cifras);
    x = exponente < 0 ? x / kPotencias[-exponente] : x * kPotencias[exponente];
    *fin = const_cast<char*>(p);
    return negativo ? -x : x;
  }
  return std::strtod(texto, fin);
}

}  // namespace quimbo
