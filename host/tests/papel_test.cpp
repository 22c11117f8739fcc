#include "host/papel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quimbo::host {
namespace {

TEST(PapelPedido, ElDeLaCajaConMedidasDePapel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::optional<Papel> nada;
  const struct {
    const char* pagina;
    double ancho, alto, margen;
    std::optional<Papel> papel;
  } kCasos[] = {
      {"quimbo://caja/index.html", 72, 143.5, 0, Papel{72, 143.5, 0}},
      {"quimbo://caja/index.html", 210, 297, 14, Papel{210, 297, 14}},
      // A ticket too long for any page prints on several.
      {"quimbo://caja/index.html", 72, 9000, 0, Papel{72, kAltoMaximo, 0}},
      {"https://example.com/", 72, 143.5, 0, nada},
      {"quimbo://caja/index.html", nan, 143.5, 0, nada},
      {"quimbo://caja/index.html", 72, INFINITY, 0, nada},
      {"quimbo://caja/index.html", 5, 143.5, 0, nada},
      {"quimbo://caja/index.html", 900, 143.5, 0, nada},
      {"quimbo://caja/index.html", 72, 0, 0, nada},
      {"quimbo://caja/index.html", 72, 143.5, -1, nada},
      {"quimbo://caja/index.html", 72, 143.5, 19, nada},
  };
  // Both sides are optionals, so a nada case passes only when papelPedido returns nothing at all.
  for (const auto& c : kCasos) {
    EXPECT_EQ(papelPedido(c.pagina, c.ancho, c.alto, c.margen), c.papel)
        << c.pagina << " " << c.ancho << "×" << c.alto << " " << c.margen;
  }
}

}  // namespace
}  // namespace quimbo::host
