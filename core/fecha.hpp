#pragma once
// Calendar arithmetic for the `fecha` texts of the records: ISO 8601 UTC
// texts with milliseconds ("2025-01-31T08:42:00.000Z"), read and written, and
// their local calendar fields under a clock's zone. Proleptic Gregorian
// calendar, as JavaScript's Date.

#include <optional>
#include <string>
#include <string_view>

#include "core/reloj.hpp"

namespace quimbo {

struct FechaCivil {
  int anio = 1970;
  int mes = 1;  // 1..12
  int dia = 1;  // 1..31
  int hora = 0;
  int minuto = 0;
  int segundo = 0;
  int milisegundo = 0;
  int diaSemana = 4;  // 0 = domingo … 6 = sábado
  bool operator==(const FechaCivil&) const = default;
};

// Returns the calendar fields of an instant given as milliseconds since 1970
// UTC, read in UTC.
FechaCivil civilDesdeMs(double ms);
// Returns the milliseconds since 1970 UTC of calendar fields read in UTC.
double msDesdeCivil(int anio, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0,
                    int milisegundo = 0);

// Returns the ISO text of an instant: 2025-01-31T08:42:00.000Z.
std::string textoIso(double ms);
// Reads an ISO 8601 instant; nullopt when the text is not one. Accepts the
// form textoIso writes, with or without milliseconds.
std::optional<double> leerIso(std::string_view texto);

// Returns the local calendar fields of an instant under the clock's zone.
FechaCivil civilLocal(double ms, const Reloj& reloj);
// Returns the instant of local calendar fields under the clock's zone (as
// JavaScript's new Date(y, m, d, h, mi)).
double msDesdeLocal(const Reloj& reloj, int anio, int mes, int dia, int hora = 0, int minuto = 0);

// Today's local day as an interval of instants, [desde, hasta): a `fecha`
// is today's when its instant falls inside. Worked out once, then compared
// with any number of records without looking at the zone again.
struct DiaLocal {
  double desde = 0;
  double hasta = 0;
  [[nodiscard]] bool contiene(double ms) const { return ms >= desde && ms < hasta; }
};
DiaLocal diaDeHoy(const Reloj& reloj);

// Returns the current local year.
int anioActual(const Reloj& reloj);
// Returns now as an ISO text.
std::string ahoraIso(const Reloj& reloj);

}  // namespace quimbo
