#pragma once
// A number in a field, both ways: what the shopkeeper types read as a
// number, and a number written as a field shows it. Every field where a
// number is typed goes through here, in the browser and in the window alike,
// so "1,5" is one and a half everywhere.
//
// What is read, after spaces (also no-break and thin ones) and one "€" at
// either end are set aside:
//   - an optional sign ("-", "+" or "−") where the field takes negatives;
//   - digits with a comma or a point as the decimal mark: "1,5", "1.5",
//     ",5" and "5," (the mark typed, its decimals not yet) are all read;
//   - thousands points (or spaces) only where they cannot be decimals:
//     before a comma ("1.234,5") or two or more of them ("1.234.567"), every
//     group after the first of exactly three digits.
// A lone point is the decimal mark, also with three digits after it:
// "1.234" is one point two three four. The numeric keypad's decimal key
// types a point, and weights are typed in thousandths ("1.255" kg), so that
// is what a point means at the till; a thousand is "1234" or "1.234,00".
// Anything else ("1,2,3", "1e5", "abc") is refused, naming the field.

#include <optional>
#include <string>
#include <string_view>

#include "core/resultado.hpp"

namespace quimbo {

// Whether a field takes numbers below zero: a stock count or a cash count
// may be negative; a quantity in a cart or the cash tendered may not.
enum class Negativos { kNo, kSi };

// Returns the number typed in the field labelled `etiqueta`, or nothing
// when the text holds nothing but spaces (each field decides what an empty
// field means). Refuses, with a message that starts with the label, text
// that is no number, a negative where the field takes none, and a number
// beyond what the till keeps (limites.hpp).
Resultado<std::optional<double>> leerNumero(std::string_view texto, std::string_view etiqueta,
                                            Negativos negativos);

// Returns x as a money field shows it: "8,30", "1234,50", "0,125" — at least
// two decimals, more only when x has them, no thousands points, so that it
// can be typed over and reads back as x exactly.
std::string textoCampoDinero(double x);

// Returns x as a quantity field shows it: "1,5", "1,255", "36", "-3" — the
// decimals x has and no more, no thousands points; it reads back as x.
std::string textoCampoCantidad(double x);

}  // namespace quimbo
