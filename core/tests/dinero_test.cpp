/*
 * Pins the money arithmetic to exact figures: cent and whole-number rounding, line amounts and
 * totals, the VAT breakdown by rate, purchase cost with VAT, suggested price and margin. Sale
 * prices include VAT, so bases and quotas are taken out of the gross. Purchase costs are net, and
 * VAT goes on top.
 */
#include "core/dinero.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quimbo {
namespace {

// Sets only quantity, price and VAT rate; every other field keeps its default.
LineaVenta linea(double cantidad, double precio, double iva) {
  LineaVenta l;
  l.cantidad = cantidad;
  l.precio = precio;
  l.iva = iva;
  return l;
}

// The table fixes exact results where doubles sit near a half cent: 1.005 gives 1.01, 10.075 gives
// 10.07 and 0.1 + 0.2 gives 0.3. Negative halves move toward zero, so -0.125 gives -0.12.
TEST(Dinero, RedondeoCentimos) {
  struct Caso {
    double x, esperado;
  };
  const Caso casos[] = {
      {1.005, 1.01},
      {1.255, 1.26},
      {0.285, 0.29},
      {2.675, 2.68},
      {10.075, 10.07},
      {100.005, 100.01},
      {0.1 + 0.2, 0.3},
      {-0.125, -0.12},
      {-1.005, -1.00},
      {0.09999999999999964, 0.1},
      {3.000000000000001, 3},
      {0.125, 0.13},
      {-2.675, -2.67},
      {1234.5, 1234.5},
      {0, 0},
  };
  for (const auto& c : casos) EXPECT_EQ(redondeoCentimos(c.x), c.esperado) << c.x;
}

// Halves go up toward positive infinity, and -0.5 gives negative zero. 0.49999999999999994, the
// largest double below one half, must give 0; adding 0.5 and flooring would give 1.
TEST(Dinero, RedondeoEnteroComoMathRound) {
  struct Caso {
    double y, esperado;
  };
  const Caso casos[] = {{0.5, 1},   {-0.5, -0.0},  {-2.5, -2}, {2.5, 3}, {0.49999999999999994, 0},
                        {-1.5, -1}, {1e300, 1e300}};
  for (const auto& c : casos) {
    const double r = redondeoEntero(c.y);
    EXPECT_EQ(r, c.esperado) << c.y;
    // -0.0 == 0.0: the sign has a check of its own.
    EXPECT_EQ(std::signbit(r), std::signbit(c.esperado)) << c.y;
  }
}

// Each line rounds on its own: 1.5 × 1.05 = 1.575 → 1.58 and 0.5 × 2.05 = 1.025 → 1.03. The total
// rounds the unrounded sum, 2.6, a cent below 1.58 + 1.03.
TEST(Dinero, TotalDesdeImportesSinRedondear) {
  const std::vector<LineaVenta> carro = {linea(1.5, 1.05, 4), linea(0.5, 2.05, 4)};
  EXPECT_EQ(importeLinea(carro[0]), 1.58);
  EXPECT_EQ(importeLinea(carro[1]), 1.03);
  EXPECT_EQ(totalLineas(carro), 2.6);
  EXPECT_EQ(sumaCantidades(carro), 2);
  EXPECT_EQ(totalLineas({}), 0);
}

// Bases come out of the gross. 6 × 0.95 = 5.70 at 21 % gives 5.70 ÷ 1.21 = 4.71 and a quota of
// 0.99. The quotas 0.04 + 0.12 + 0.99 make the 1.15 of total VAT.
TEST(Dinero, DesgloseIvaPorTipoAscendente) {
  // Lines in a mixed order; the breakdown comes out by rate.
  const std::vector<LineaVenta> lineas = {linea(6, 0.95, 21), linea(1, 1.15, 4),
                                          linea(2, 0.65, 10)};
  const std::vector<TramoIva> esperado = {{4, 1.11, 0.04}, {10, 1.18, 0.12}, {21, 4.71, 0.99}};
  EXPECT_EQ(desgloseIva(lineas), esperado);
  EXPECT_EQ(totalIva(lineas), 1.15);
  EXPECT_EQ(totalLineas(lineas), 8.15);
  EXPECT_TRUE(desgloseIva({}).empty());

  // One weighed line: base and quota round apart, their sum is a cent off.
  const std::vector<LineaVenta> una = {linea(1.5, 1.05, 21)};
  EXPECT_EQ(totalLineas(una), 1.58);
  EXPECT_EQ(desgloseIva(una), (std::vector<TramoIva>{{21, 1.30, 0.27}}));
}

TEST(Dinero, CosteTotalConIva) {
  LineaCompra a;
  a.cantidad = 10;
  a.coste = 0.78;
  a.iva = 4;
  LineaCompra b;
  b.cantidad = 3;
  b.coste = 2.2;
  b.iva = 10;
  EXPECT_EQ(costeTotalConIva({a, b}), 15.37);  // 8.112 + 7.26
}

TEST(Dinero, PrecioSugeridoYMargen) {
  struct Precio {
    double coste, margen, iva, esperado;
  };
  const Precio precios[] = {
      {3.6, 60, 21, 6.95}, {2, 50, 21, 3.65}, {1, 50, 21, 1.8}, {0.78, 35, 4, 1.1}, {0, 50, 21, 0},
  };
  for (const auto& p : precios) {
    EXPECT_EQ(precioSugerido(p.coste, p.margen, p.iva), p.esperado) << p.coste;
  }
  struct Margen {
    double precio, iva, coste, esperado;
  };
  const Margen margenes[] = {
      {1.15, 4, 0.78, 42}, {12.95, 21, 4.2, 155}, {1, 21, 1, -17}, {5, 21, 0, 0}, {5, 21, -1, 0},
  };
  for (const auto& m : margenes) {
    EXPECT_EQ(margenPorcentaje(m.precio, m.iva, m.coste), m.esperado) << m.precio;
  }
}

}  // namespace
}  // namespace quimbo
