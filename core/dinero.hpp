#pragma once
// Money and quantity arithmetic. Amounts are euros held as doubles, never
// integer cents; every rule below works in IEEE-754 double precision in the
// exact order written, because several results depend on that order.

#include <vector>

#include "core/registros.hpp"

namespace quimbo {

// Returns x rounded to cents: ((x + 2^-52) * 100) to the nearest integer,
// ties towards +infinity, divided by 100. 1.005 → 1.01, 10.075 → 10.07,
// −1.005 → −1.00. Also rounds quantities.
[[nodiscard]] double redondeoCentimos(double x);

// Returns the integer nearest to y, ties towards +infinity (JavaScript's
// Math.round). Not std::round (ties away from zero), not floor(y + 0.5)
// (wrong for the double just below 0.5).
[[nodiscard]] double redondeoEntero(double y);

// Returns an amount rounded to cents as redondeoCentimos, and one below
// zero as the same amount above zero, negated: a credit note's lines (their
// quantities below zero) come out to exactly what the same lines sold came
// to, so a return of everything gives back what was paid, to the cent. The
// amounts below are all rounded so.
[[nodiscard]] double redondeoImporte(double x);

// Returns the cent rounding of precio × cantidad.
[[nodiscard]] double importeLinea(const LineaVenta& l);
// Returns the cent rounding of the unrounded sum of precio × cantidad.
[[nodiscard]] double totalLineas(const std::vector<LineaVenta>& lineas);
// Returns the unrounded sum of precio × cantidad, first to last.
[[nodiscard]] double sumaLineas(const std::vector<LineaVenta>& lineas);
// Returns the cent rounding of the sum of the quantities.
[[nodiscard]] double sumaCantidades(const std::vector<LineaVenta>& lineas);

struct TramoIva {
  double tipo = 0;
  double base = 0;
  double cuota = 0;
  bool operator==(const TramoIva&) const = default;
};
// Returns the VAT breakdown of the lines, rates ascending, one entry per
// rate present.
[[nodiscard]] std::vector<TramoIva> desgloseIva(const std::vector<LineaVenta>& lineas);
// Returns the cent rounding of the sum of the breakdown's rounded quotas.
[[nodiscard]] double totalIva(const std::vector<LineaVenta>& lineas);
// Returns the cent rounding of the sum of coste × cantidad × (1 + iva/100).
[[nodiscard]] double costeTotalConIva(const std::vector<LineaCompra>& lineas);
// Returns the sale price for a cost, margin % and VAT %, on a 0.05 step.
[[nodiscard]] double precioSugerido(double coste, double margen, double iva);
// Returns the markup over cost in whole percent (0 when coste ≤ 0).
[[nodiscard]] double margenPorcentaje(double precio, double iva, double coste);

}  // namespace quimbo
