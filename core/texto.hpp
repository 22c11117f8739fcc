#pragma once
// The es-ES texts of the till: money, quantities, dates and times. Written in
// C++ so that the core gives the same text everywhere it runs; the tests hold
// them against tables produced once by a locale library.

#include <string>
#include <string_view>

#include "core/reloj.hpp"

namespace quimbo {

// Returns the euro text of x after cent rounding: "0,95 €", "1234,50 €",
// "12.345,50 €", "-3,00 €" (no-break space before the sign). Thousands are
// grouped only from five integer digits on. A value that rounds to zero is
// written without a minus.
std::string textoDinero(double x);

// Returns the number text of x, unrounded, with 0 to 3 decimals (half away
// from zero at the third), "," for decimals and the same grouping rule:
// "1", "1,4", "0,125", "1234", "12.345".
std::string textoCantidad(double x);

// Date text (31/01/2025), time text (09:42) and date-and-time text
// (31/01/2025 09:42) of a `fecha`, in local time. An unreadable `fecha` gives
// an empty text.
std::string textoFecha(std::string_view fecha, const Reloj& reloj);
std::string textoHora(std::string_view fecha, const Reloj& reloj);
std::string textoFechaHora(std::string_view fecha, const Reloj& reloj);

// The long date of the desktop header for the instant ms: weekday, day and
// month in Spanish ("viernes, 31 de enero").
std::string textoFechaLarga(double ms, const Reloj& reloj);
// The date of the instant ms as a letter writes it: "16 de diciembre de 2026".
std::string textoFechaEscrita(double ms, const Reloj& reloj);

// Returns true when `fecha` falls on today's local date.
bool esHoy(std::string_view fecha, const Reloj& reloj);

}  // namespace quimbo
