// The QR's address: the agency's examples, and series whose characters must
// be encoded exactly once.

#include <gtest/gtest.h>

#include "core/verifactu/qr.hpp"
#include "verifactu_prueba.hpp"

namespace quimbo::verifactu {
namespace {

TEST(Qr, EjemplosDeLaAgencia) {
  EXPECT_EQ(urlQr(Entorno::kPruebas, "89890001K", "12345678&G33", "01-01-2024", "241.4"),
            "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=89890001K&numserie=12345678%26G33"
            "&fecha=01-01-2024&importe=241.4");
  EXPECT_EQ(urlQr(Entorno::kPruebas, "89890001K", "12345678-G33", "01-09-2024", "241.4"),
            "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=89890001K&numserie=12345678-G33"
            "&fecha=01-09-2024&importe=241.4");
  EXPECT_EQ(urlQr(Entorno::kProduccion, "89890001K", "12345678-G33", "01-09-2024", "241.4"),
            "https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR?nif=89890001K"
            "&numserie=12345678-G33&fecha=01-09-2024&importe=241.4");
}

TEST(Qr, CadaValorCodificadoUnaVez) {
  const struct {
    const char* numSerie;
    const char* codificado;
  } casos[] = {
      {"T/2027/0001", "T%2F2027%2F0001"}, {"A&B/1", "A%26B%2F1"}, {"F 2027%1", "F%202027%251"},
      {"A=1?b#c+d", "A%3D1%3Fb%23c%2Bd"}, {"Ñ-1", "%C3%91-1"},    {"x.y_z~", "x.y_z~"},
  };
  for (const auto& c : casos) {
    const std::string url =
        urlQr(Entorno::kProduccion, "B12345674", c.numSerie, "15-01-2027", "22.50");
    EXPECT_EQ(url, std::string("https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR"
                               "?nif=B12345674&numserie=") +
                       c.codificado + "&fecha=15-01-2027&importe=22.50")
        << c.numSerie;
  }
}

TEST(Qr, DeUnRegistro) {
  RegistroAlta r = prueba::ticket("T/2027/0001", prueba::kAhora);
  r.importeTotal = 1.575;
  EXPECT_EQ(urlQr(Entorno::kPruebas, r),
            "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=B12345674"
            "&numserie=T%2F2027%2F0001&fecha=15-01-2027&importe=1.58");
}

}  // namespace
}  // namespace quimbo::verifactu
