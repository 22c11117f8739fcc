/*
 * Turns amounts and instants into the single texts the records carry, and reads date texts back to
 * instants, through the core's civil-date conversions (civilDesdeMs, msDesdeCivil). Instants are
 * milliseconds; each writer floors them to a whole millisecond and adds the offset before
 * splitting them into civil fields, so those fields are local time. The one-argument overloads
 * only look up the peninsular offset for that instant and defer to the two-argument ones. The
 * readers check length, separators, digits and ranges strictly and answer nullopt rather than
 * guess.
 */
#include "core/verifactu/formato.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/dinero.hpp"
#include "core/fecha.hpp"
#include "core/reloj.hpp"

namespace quimbo::verifactu {

namespace {

constexpr double kMsMinuto = 60000.0;

// Reads exactly n decimal digits at pos, e.g. "2027" at 0 with n 4 gives 2027; it fails on a short
// string or on any other character, signs and spaces included.
bool digitos(std::string_view s, std::size_t pos, std::size_t n, int& valor) {
  valor = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    valor = valor * 10 + (s[i] - '0');
  }
  return true;
}

// True when day, month and year name a real date.
bool fechaReal(int anio, int mes, int dia) {
  // A day past the month's end is caught only by the round trip: the date is kept when turning it
  // into an instant and back gives the same year, month and day.
  if (mes < 1 || mes > 12 || dia < 1) return false;
  const FechaCivil f = civilDesdeMs(msDesdeCivil(anio, mes, dia));
  return f.anio == anio && f.mes == mes && f.dia == dia;
}

}  // namespace

std::string importeTexto(double x) {
  // Whole cents, exact: the cent rounding gives k / 100 for an integer k.
  const long long centimos = std::llround(redondeoCentimos(x) * 100);
  // The sign is taken apart from the digits because the division truncates toward zero: for -0.05,
  // centimos is -5 and -5 / 100 is 0, which would print "0.-5"; with absoluto 5 it prints "-0.05".
  const long long absoluto = std::llabs(centimos);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", centimos < 0 ? "-" : "", absoluto / 100,
                absoluto % 100);
  return buf;
}

std::string fechaExpedicion(double ms) { return fechaExpedicion(ms, desfaseMadrid(ms)); }

std::string fechaExpedicion(double ms, int desfaseMinutos) {
  // Example: 23:30 UTC on 31 January with offset 60 lands at 00:30 local, giving "01-02-2027".
  const FechaCivil f = civilDesdeMs(std::floor(ms) + desfaseMinutos * kMsMinuto);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", f.dia, f.mes, f.anio);
  return buf;
}

std::string fechaHoraHuso(double ms) { return fechaHoraHuso(ms, desfaseMadrid(ms)); }

std::string fechaHoraHuso(double ms, int desfaseMinutos) {
  const FechaCivil f = civilDesdeMs(std::floor(ms) + desfaseMinutos * kMsMinuto);
  // The offset's sign is written separately and its size split into hours and minutes: -90 gives d
  // 90 and "-01:30".
  const int d = std::abs(desfaseMinutos);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", f.anio, f.mes, f.dia,
                f.hora, f.minuto, f.segundo, desfaseMinutos < 0 ? '-' : '+', d / 60, d % 60);
  return buf;
}

std::optional<double> leerFechaHoraHuso(std::string_view t) {
  int anio, mes, dia, hora, minuto, segundo, dh, dm;
  // The fixed length and separator positions match exactly "2027-01-31T10:00:00+01:00"; no
  // fractions, no "Z", no missing offset.
  if (t.size() != 25 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
      t[16] != ':' || (t[19] != '+' && t[19] != '-') || t[22] != ':') {
    return std::nullopt;
  }
  if (!digitos(t, 0, 4, anio) || !digitos(t, 5, 2, mes) || !digitos(t, 8, 2, dia) ||
      !digitos(t, 11, 2, hora) || !digitos(t, 14, 2, minuto) || !digitos(t, 17, 2, segundo) ||
      !digitos(t, 20, 2, dh) || !digitos(t, 23, 2, dm)) {
    return std::nullopt;
  }
  // Second 60 is rejected; offset hours are limited to 14, so offsets up to ±14:59 are read.
  if (!fechaReal(anio, mes, dia) || hora > 23 || minuto > 59 || segundo > 59 || dh > 14 ||
      dm > 59) {
    return std::nullopt;
  }
  // Local time minus its offset is UTC: "10:00:00+01:00" gives desfase 60 and an instant at 09:00
  // UTC.
  const int desfase = (t[19] == '-' ? -1 : 1) * (dh * 60 + dm);
  return msDesdeCivil(anio, mes, dia, hora, minuto, segundo) - desfase * kMsMinuto;
}

std::optional<double> leerFechaExpedicion(std::string_view t) {
  int anio, mes, dia;
  // Only "DD-MM-AAAA" with no offset, so the result is 00:00 UTC of that day, not local midnight.
  if (t.size() != 10 || t[2] != '-' || t[5] != '-') return std::nullopt;
  if (!digitos(t, 0, 2, dia) || !digitos(t, 3, 2, mes) || !digitos(t, 6, 4, anio)) {
    return std::nullopt;
  }
  if (!fechaReal(anio, mes, dia)) return std::nullopt;
  return msDesdeCivil(anio, mes, dia);
}

// Only the space character is trimmed; tabs and line breaks stay, both in the fingerprint text and
// in the XML.
std::string_view recortar(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace quimbo::verifactu
