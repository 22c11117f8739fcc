/*
 * Converts between milliseconds since 1970 UTC and civil calendar fields using day-count
 * arithmetic, and builds the ISO text writer and reader and the local-time conversions on top of
 * it. civilDesdeMs splits an instant into a day number and a time of day, and msDesdeCivil goes
 * the other way; both rest on the two day-count helpers in the anonymous namespace. Local fields
 * are read by adding the clock's offset in minutes. msDesdeLocal inverts this by trying candidate
 * offsets until one reproduces itself, and diaDeHoy uses both directions to bound today's local
 * day.
 */
#include "core/fecha.hpp"

#include <cmath>
#include <cstdio>

namespace quimbo {

namespace {

// Milliseconds in one day; a double because the instants it divides are doubles.
constexpr double kMsDia = 86400000.0;

// Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
long long diasDesdeCivil(long long y, unsigned m, unsigned d) {
  // Counts years from March so the leap day falls at the end of the year; January and February
  // belong to the year before.
  y -= m <= 2;
  // Rounds the era down for negative years: year -1 gives era -1 and yoe 399, so yoe stays in
  // 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of diasDesdeCivil; day 0 gives year 1970, month 1, day 1.
void civilDesdeDias(long long z, int& anio, int& mes, int& dia) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  anio = static_cast<int>(y + (mes <= 2));
}

// Reads exactly n decimal digits from pos. It fails if the text is too short or any byte is not a
// digit, leaving valor partly built.
bool leerDigitos(std::string_view s, std::size_t pos, std::size_t n, int& valor) {
  if (pos + n > s.size()) return false;
  valor = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    valor = valor * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

FechaCivil civilDesdeMs(double ms) {
  FechaCivil f;
  if (!std::isfinite(ms)) return f;
  // floor keeps the time of day non-negative before 1970: ms = -1 gives dias = -1 and resto =
  // 86399999, which is 23:59:59.999 on 1969-12-31.
  const double dias = std::floor(ms / kMsDia);
  long long resto = static_cast<long long>(ms - dias * kMsDia);
  civilDesdeDias(static_cast<long long>(dias), f.anio, f.mes, f.dia);
  f.milisegundo = static_cast<int>(resto % 1000);
  resto /= 1000;
  f.segundo = static_cast<int>(resto % 60);
  resto /= 60;
  f.minuto = static_cast<int>(resto % 60);
  f.hora = static_cast<int>(resto / 60);
  const long long d = static_cast<long long>(dias);
  // For negative d, d % 7 lies in -6..0, so adding 11 before the last % 7 keeps the result in
  // 0..6. For example, d = 0 gives 4 (Thursday) and d = -1 gives 3.
  f.diaSemana = static_cast<int>(((d % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return f;
}

double msDesdeCivil(int anio, int mes, int dia, int hora, int minuto, int segundo,
                    int milisegundo) {
  // Months out of range carry into the year, as Date.UTC does.
  long long y = anio + (mes - 1) / 12;
  // For mes = 0, (mes - 1) / 12 truncates to 0 and m is -1, so m becomes 11 and the year drops by
  // one: December of the year before.
  int m = (mes - 1) % 12;
  if (m < 0) {
    m += 12;
    --y;
  }
  const double dias =
      static_cast<double>(diasDesdeCivil(y, static_cast<unsigned>(m + 1), 1)) + (dia - 1);
  return dias * kMsDia + ((hora * 60.0 + minuto) * 60.0 + segundo) * 1000.0 + milisegundo;
}

std::string textoIso(double ms) {
  const FechaCivil f = civilDesdeMs(ms);
  char buf[40];
  if (f.anio >= 0 && f.anio <= 9999) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", f.anio, f.mes, f.dia,
                  f.hora, f.minuto, f.segundo, f.milisegundo);
  } else {
    // Years outside 0..9999 use a sign and six digits, so year 10000 is written as +010000.
    std::snprintf(buf, sizeof buf, "%+07d-%02d-%02dT%02d:%02d:%02d.%03dZ", f.anio, f.mes, f.dia,
                  f.hora, f.minuto, f.segundo, f.milisegundo);
  }
  return buf;
}

std::optional<double> leerIso(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS[.sss]Z
  int anio, mes, dia, hora, minuto, segundo, ms = 0;
  // The shortest accepted form, without milliseconds, has 20 characters, so every fixed position
  // checked below exists.
  if (s.size() < 20) return std::nullopt;
  if (!leerDigitos(s, 0, 4, anio) || s[4] != '-' || !leerDigitos(s, 5, 2, mes) || s[7] != '-' ||
      !leerDigitos(s, 8, 2, dia) || s[10] != 'T' || !leerDigitos(s, 11, 2, hora) || s[13] != ':' ||
      !leerDigitos(s, 14, 2, minuto) || s[16] != ':' || !leerDigitos(s, 17, 2, segundo)) {
    return std::nullopt;
  }
  std::size_t pos = 19;
  if (s[pos] == '.') {
    if (!leerDigitos(s, pos + 1, 3, ms)) return std::nullopt;
    pos += 4;
  }
  if (pos + 1 != s.size() || s[pos] != 'Z') return std::nullopt;
  if (mes < 1 || mes > 12 || dia < 1 || dia > 31 || hora > 24 || minuto > 59 || segundo > 59) {
    return std::nullopt;
  }
  return msDesdeCivil(anio, mes, dia, hora, minuto, segundo, ms);
}

FechaCivil civilLocal(double ms, const Reloj& reloj) {
  // Shifts the instant by the zone's offset at that instant, then reads the result as if it were
  // UTC.
  return civilDesdeMs(ms + reloj.desfaseMinutos(ms) * 60000.0);
}

double msDesdeLocal(const Reloj& reloj, int anio, int mes, int dia, int hora, int minuto) {
  const double local = msDesdeCivil(anio, mes, dia, hora, minuto);
  // As JavaScript's Date: a zone changes its offset at most once in a day,
  // so the offsets a day before and a day after are the candidates. Of the
  // instants that read as this local time, the earlier (the repeated hour
  // of autumn gives the first pass); when none does (the hour skipped in
  // spring), the offset in force before the change.
  const int antes = reloj.desfaseMinutos(local - kMsDia);
  const int despues = reloj.desfaseMinutos(local + kMsDia);
  double mejor = 0;
  bool hay = false;
  for (int desfase : {antes, despues}) {
    const double utc = local - desfase * 60000.0;
    if (reloj.desfaseMinutos(utc) == desfase && (!hay || utc < mejor)) {
      mejor = utc;
      hay = true;
    }
  }
  // Neither candidate reproduces its own offset only when the local time does not exist; then the
  // offset of the day before is used.
  return hay ? mejor : local - antes * 60000.0;
}

DiaLocal diaDeHoy(const Reloj& reloj) {
  const FechaCivil hoy = civilLocal(reloj.ahoraMs(), reloj);
  return {msDesdeLocal(reloj, hoy.anio, hoy.mes, hoy.dia),
          msDesdeLocal(reloj, hoy.anio, hoy.mes, hoy.dia + 1)};
}

int anioActual(const Reloj& reloj) { return civilLocal(reloj.ahoraMs(), reloj).anio; }

std::string ahoraIso(const Reloj& reloj) { return textoIso(reloj.ahoraMs()); }

}  // namespace quimbo
