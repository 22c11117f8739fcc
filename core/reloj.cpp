#include "core/reloj.hpp"

#include "core/fecha.hpp"

namespace quimbo {

namespace {
// Returns the instant of the last Sunday of a month at 01:00 UTC.
double ultimoDomingo(int anio, int mes) {
  const int siguiente = mes == 12 ? 1 : mes + 1;
  const double primeroSiguiente = msDesdeCivil(mes == 12 ? anio + 1 : anio, siguiente, 1);
  const FechaCivil f = civilDesdeMs(primeroSiguiente - 86400000.0);  // last day of the month
  const double ultimoDia = primeroSiguiente - 86400000.0;
  return ultimoDia - f.diaSemana * 86400000.0 + 3600000.0;
}
}  // namespace

int desfaseMadrid(double utcMs) {
  const int anio = civilDesdeMs(utcMs).anio;
  const bool verano = utcMs >= ultimoDomingo(anio, 3) && utcMs < ultimoDomingo(anio, 10);
  return verano ? 120 : 60;
}

}  // namespace quimbo
