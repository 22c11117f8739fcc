#pragma once
// The digits of a double, as JavaScript and the locale library see them: the
// shortest decimal that reads back to the same double and, of those, the
// nearest (fmt's Dragonbox). The money and quantity texts round from these
// digits, and the JSON writer lays them out as JavaScript's
// Number.prototype.toString does.

#include <string>

namespace quimbo {

// A positive decimal: digitos × 10^exponente, no leading or trailing zeros.
struct Decimal {
  std::string digitos;
  int exponente = 0;
};

// Returns the shortest round-trip decimal of |v|, for v finite and not 0.
Decimal decimalCorto(double v);

// Appends v as JavaScript writes it: "0.1", "-3", "1e-7", "1.5e+21", "NaN",
// "Infinity".
void anexarNumeroJs(std::string& out, double v);

}  // namespace quimbo
