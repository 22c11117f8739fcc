#pragma once
// The texts of amounts, dates and instants as the tax agency's records carry
// them. The fingerprint is taken over the values as they appear in the XML,
// so each value has exactly one text and every writer goes through here.
//
// Amounts: cent rounding (dinero.hpp), then "." and always two decimals, a
// minus only when the rounded amount is below zero: "12.35", "-3.10", "0.00".
// Dates and instants are read in Spain's peninsular time (desfaseMadrid):
// CET, +01:00, and CEST, +02:00, from 01:00 UTC on the last Sunday of March
// to 01:00 UTC on the last Sunday of October.

#include <optional>
#include <string>
#include <string_view>

namespace quimbo::verifactu {

// Returns the amount text of x: "12.35", "-3.10", "0.00".
[[nodiscard]] std::string importeTexto(double x);

// Returns the issue date of an instant: its peninsular date, "31-01-2027".
[[nodiscard]] std::string fechaExpedicion(double ms);
// The same under a given offset, in minutes east of UTC (the till's clock).
[[nodiscard]] std::string fechaExpedicion(double ms, int desfaseMinutos);

// Returns the record's generation instant, whole seconds, in peninsular time
// with its offset: "2027-01-31T10:00:00+01:00", "2027-07-31T10:00:00+02:00".
[[nodiscard]] std::string fechaHoraHuso(double ms);
// The same under a given offset, in minutes east of UTC.
[[nodiscard]] std::string fechaHoraHuso(double ms, int desfaseMinutos);

// Reads "AAAA-MM-DDThh:mm:ss±hh:mm" back to an instant; nullopt when the
// text is not of that form or names no real date.
[[nodiscard]] std::optional<double> leerFechaHoraHuso(std::string_view texto);
// Reads "DD-MM-AAAA" to the instant of that day's 00:00 UTC; nullopt when
// the text is not of that form or names no real date.
[[nodiscard]] std::optional<double> leerFechaExpedicion(std::string_view texto);

// Returns s without the spaces at its start and end (the fingerprint takes
// values trimmed).
[[nodiscard]] std::string_view recortar(std::string_view s);

}  // namespace quimbo::verifactu
