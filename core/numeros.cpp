/*
 * Finds the shortest decimal that reads back to a double by parsing fmt's default text into digits
 * and a power of ten. anexarNumeroJs writes NaN, the infinities, zero and the sign itself. It then
 * calls decimalCorto and chooses the plain, fractional or exponent layout from where the decimal
 * point falls.
 */
#include "core/numeros.hpp"

#include <cmath>
#include <iterator>

#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace quimbo {

Decimal decimalCorto(double v) {
  // fmt writes the shortest round-trip form, as "123.45", "1e-07" or
  // "1.2345678901234568e+17": read its digits and exponent back.
  char buf[40];
  const auto fin = fmt::format_to_n(buf, sizeof buf - 1, "{}", std::fabs(v)).out;
  Decimal d;
  int puntoEn = -1;
  int exponente = 0;
  for (const char* p = buf; p != fin; ++p) {
    if (*p == '.') {
      puntoEn = static_cast<int>(d.digitos.size());
    } else if (*p == 'e') {
      const bool negativo = p + 1 != fin && p[1] == '-';
      for (const char* q = p + 1; q != fin; ++q) {
        if (*q >= '0' && *q <= '9') exponente = exponente * 10 + (*q - '0');
      }
      if (negativo) exponente = -exponente;
      break;
    } else {
      d.digitos.push_back(*p);
    }
  }
  const int enteros = puntoEn < 0 ? static_cast<int>(d.digitos.size()) : puntoEn;
  // The exponent moves down by the count of digits after the point: "123.45" gives digits "12345"
  // and point at 3, so the exponent is 0 − (5 − 3) = −2.
  d.exponente = exponente - (static_cast<int>(d.digitos.size()) - enteros);
  // No leading or trailing zeros ("100" is 1 × 10^2, "0.05" is 5 × 10^-2).
  std::size_t inicio = d.digitos.find_first_not_of('0');
  d.digitos.erase(0, inicio);
  while (d.digitos.size() > 1 && d.digitos.back() == '0') {
    d.digitos.pop_back();
    ++d.exponente;
  }
  return d;
}

void anexarNumeroJs(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Infinity" : "Infinity";
    return;
  }
  if (v == 0) {
    out += '0';
    return;
  }
  if (v < 0) out += '-';
  const Decimal d = decimalCorto(v);
  const int k = static_cast<int>(d.digitos.size());
  const int n = k + d.exponente;  // the decimal point stands after n digits
  // Example: 0.1 has k = 1 and exponent −1, so n = 0 and it prints "0.1". 1.5e21 has n = 22, past
  // 21, so it takes the exponent form.
  if (k <= n && n <= 21) {
    out += d.digitos;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(d.digitos, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(d.digitos, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += d.digitos;
  } else {
    // The exponent shown is n − 1: for 1e-7, n = −6 fails −6 < n and prints "1e-7".
    out += d.digitos[0];
    if (k > 1) {
      out += '.';
      out.append(d.digitos, 1);
    }
    out += 'e';
    out += n - 1 < 0 ? '-' : '+';
    out += std::to_string(std::abs(n - 1));
  }
}

}  // namespace quimbo
