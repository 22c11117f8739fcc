// A record's amounts from sale lines: the breakdown per rate and the total
// the paper prints, ticket or invoice.

#include <gtest/gtest.h>

#include "core/verifactu/formato.hpp"
#include "core/verifactu/importes.hpp"

namespace quimbo::verifactu {
namespace {

// Builds a sale line from its quantity, price and VAT rate in percent.
LineaVenta linea(double cantidad, double precio, double iva) {
  LineaVenta l;
  l.cantidad = cantidad;
  l.precio = precio;
  l.iva = iva;
  return l;
}

// "21.00:1.30+0.27 | …  cuota 0.27 total 1.58"
std::string resumen(const Importes& i) {
  std::string s;
  for (const auto& d : i.desglose) {
    s += (s.empty() ? "" : " | ") + importeTexto(d.tipoImpositivo) + ":" +
         importeTexto(d.baseImponibleOimporteNoSujeto) + "+" + importeTexto(d.cuotaRepercutida);
  }
  return s + "  cuota " + importeTexto(i.cuotaTotal) + " total " + importeTexto(i.importeTotal);
}

// 1.5 × 1.05 = 1.575 gives a base of 1.30 and a tax of 0.27 either way. The ticket's total is the
// rounded price, 1.58, while the invoice's is base plus tax, 1.57. The breakdown comes sorted by
// rate whatever the line order, and a return keeps the sign on every figure.
TEST(Importes, DeLasLineas) {
  const struct {
    const char* caso;
    std::vector<LineaVenta> lineas;
    const char* tipo;
    const char* esperado;
  } casos[] = {
      {"1,5 kg a 1,05 € en ticket",
       {linea(1.5, 1.05, 21)},
       "F2",
       "21.00:1.30+0.27  cuota 0.27 total 1.58"},
      {"1,5 kg a 1,05 € en factura",
       {linea(1.5, 1.05, 21)},
       "F3",
       "21.00:1.30+0.27  cuota 0.27 total 1.57"},
      {"tres tipos, desordenados",
       {linea(1, 12.10, 21), linea(2, 5.20, 4), linea(1, 1.10, 10)},
       "F2",
       "4.00:10.00+0.40 | 10.00:1.00+0.10 | 21.00:10.00+2.10  cuota 2.60 total 23.60"},
      {"devolución", {linea(-1, 3.10, 21)}, "F2", "21.00:-2.56+-0.54  cuota -0.54 total -3.10"},
      {"sin líneas", {}, "F2", "  cuota 0.00 total 0.00"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(resumen(importesDe(c.lineas, c.tipo)), c.esperado) << c.caso;
}

}  // namespace
}  // namespace quimbo::verifactu
