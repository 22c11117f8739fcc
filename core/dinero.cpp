/*
 * Rounding and totals for money and quantities. Everything rounds through redondeoEntero, which
 * redondeoCentimos scales to cents, and redondeoImporte mirrors below zero. Line amounts are
 * summed unrounded and rounded once. VAT is split out of gross prices and rounded per rate after
 * summing.
 */
#include "core/dinero.hpp"

#include <cmath>
#include <map>

namespace quimbo {

namespace {
constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52
}

double redondeoEntero(double y) {
  if (!std::isfinite(y)) return y;
  double r = std::floor(y);
  // y − r is exact for every double, so the tie test is exact too.
  if (y - r >= 0.5) r += 1;
  // Math.round gives −0 for −0.5 ≤ y < 0; keep that so later arithmetic
  // matches the interface's own.
  if (r == 0 && std::signbit(y)) return -0.0;
  return r;
}

double redondeoCentimos(double x) { return redondeoEntero((x + kEpsilon) * 100) / 100; }

// −1.005 gives −1.01 here, as 1.005 gives 1.01, while redondeoCentimos(−1.005) gives −1.00.
double redondeoImporte(double x) { return x < 0 ? -redondeoCentimos(-x) : redondeoCentimos(x); }

double importeLinea(const LineaVenta& l) { return redondeoImporte(l.precio * l.cantidad); }

double sumaLineas(const std::vector<LineaVenta>& lineas) {
  double suma = 0;
  for (const auto& l : lineas) suma += l.precio * l.cantidad;
  return suma;
}

double totalLineas(const std::vector<LineaVenta>& lineas) {
  return redondeoImporte(sumaLineas(lineas));
}

double sumaCantidades(const std::vector<LineaVenta>& lineas) {
  double suma = 0;
  for (const auto& l : lineas) suma += l.cantidad;
  return redondeoCentimos(suma);
}

std::vector<TramoIva> desgloseIva(const std::vector<LineaVenta>& lineas) {
  struct Acumulado {
    double base = 0;
    double cuota = 0;
  };
  // Rates compare as numbers; std::map keeps them ascending.
  std::map<double, Acumulado> porTipo;
  for (const auto& l : lineas) {
    double bruto = l.precio * l.cantidad;
    // Prices include VAT, so the base is taken out of the gross amount: 12.10 at 21 % gives a base
    // of about 10 and a quota of about 2.10.
    double base = bruto / (1 + l.iva / 100);
    double cuota = bruto - base;
    auto& a = porTipo[l.iva == 0 ? 0.0 : l.iva];  // −0 and 0 are one rate
    a.base += base;
    a.cuota += cuota;
  }
  std::vector<TramoIva> tramos;
  tramos.reserve(porTipo.size());
  for (const auto& [tipo, a] : porTipo) {
    // Each rate is rounded once, after its lines are summed; totalIva then adds these rounded
    // quotas.
    tramos.push_back({tipo, redondeoImporte(a.base), redondeoImporte(a.cuota)});
  }
  return tramos;
}

double totalIva(const std::vector<LineaVenta>& lineas) {
  double suma = 0;
  for (const auto& t : desgloseIva(lineas)) suma += t.cuota;
  return redondeoImporte(suma);
}

double costeTotalConIva(const std::vector<LineaCompra>& lineas) {
  double suma = 0;
  for (const auto& l : lineas) suma += l.coste * l.cantidad * (1 + l.iva / 100);
  return redondeoCentimos(suma);
}

double precioSugerido(double coste, double margen, double iva) {
  double n = coste * (1 + margen / 100) * (1 + iva / 100);
  // With cost 1, margin 30 and VAT 21, n = 1.573, and 31.46 rounds to 31, which gives 31 / 20 =
  // 1.55.
  return redondeoCentimos(redondeoEntero(n * 20) / 20);
}

double margenPorcentaje(double precio, double iva, double coste) {
  // This also avoids dividing by a zero cost.
  if (coste <= 0) return 0;
  double neto = precio / (1 + iva / 100);
  // With price 1.55, VAT 21 and cost 1, the net is about 1.281, which gives 28.
  return redondeoEntero((neto - coste) / coste * 100);
}

}  // namespace quimbo
