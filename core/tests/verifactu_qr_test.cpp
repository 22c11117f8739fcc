// The QR's address: the agency's examples, series whose characters must be
// encoded exactly once, and the address read back.

#include <gtest/gtest.h>

#include "core/verifactu/qr.hpp"
#include "verifactu_prueba.hpp"

namespace quimbo::verifactu {
namespace {

// "&" in the series becomes %26, "-" is kept, and the amount text goes in as given. The
// environment chooses only the host.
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

// Every character outside letters, digits and "-._~" is percent-encoded exactly once. For example,
// "%" becomes %25 and is not left as it is, a space becomes %20 and not "+", and "Ñ" becomes its
// two UTF-8 bytes, %C3%91.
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
  // The amount is taken from the record and rounded as in the amounts test, 1.575 giving "1.58";
  // the date is the record's issue date.
  r.importeTotal = 1.575;
  EXPECT_EQ(urlQr(Entorno::kPruebas, r),
            "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=B12345674"
            "&numserie=T%2F2027%2F0001&fecha=15-01-2027&importe=1.58");
}

// Reading back any written address gives the same environment and the same values, with the series
// decoded exactly.
TEST(Qr, SeLeeLoQueSeEscribe) {
  const char* series[] = {"T/2027/0001", "A&B/1", "F 2027%1", "A=1?b#c+d", "Ñ-1", "x.y_z~"};
  for (Entorno entorno : {Entorno::kProduccion, Entorno::kPruebas}) {
    for (const char* numSerie : series) {
      const auto d = leerUrlQr(urlQr(entorno, "B12345674", numSerie, "15-01-2027", "22.50"));
      ASSERT_TRUE(d) << numSerie;
      EXPECT_EQ(*d, (DatosQr{entorno, "B12345674", numSerie, "15-01-2027", "22.50"})) << numSerie;
    }
  }
}

// An address is accepted only when all four parameters appear once each and nothing else does.
// Scheme and host may be in any case, the parameters in any order, and escapes in lower case. Any
// extra, duplicate, missing or empty parameter is rejected, as is a stray "&", a fragment, a
// broken or truncated escape, another path, scheme or host, or something that is not an address at
// all.
TEST(Qr, SoloLaDireccionDelServicioConSusCuatroParametros) {
  const std::string kBase = "https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR";
  const std::string kCuatro = "nif=B12345674&numserie=T%2F1&fecha=15-01-2027&importe=2.42";
  const struct {
    std::string url;
    bool leida;
  } kCasos[] = {
      {kBase + "?" + kCuatro, true},
      // Scheme and host in any case, the parameters in any order.
      {"HTTPS://WWW2.AgenciaTributaria.gob.es/wlpl/TIKE-CONT/ValidarQR?" + kCuatro, true},
      {kBase + "?importe=2.42&fecha=15-01-2027&numserie=T%2f1&nif=B12345674", true},
      // The service's optional fifth parameter never goes in a QR.
      {kBase + "?" + kCuatro + "&formato=json", false},
      {kBase + "?" + kCuatro + "&nif=B12345674", false},
      {kBase + "?nif=B12345674&numserie=T%2F1&fecha=15-01-2027", false},
      {kBase + "?" + kCuatro + "&", false},
      {kBase + "?&" + kCuatro, false},
      {kBase + "?" + kCuatro + "#arriba", false},
      {kBase + "?nif&numserie=T%2F1&fecha=15-01-2027&importe=2.42", false},
      {kBase + "?nif=B12345674&numserie=T%2&fecha=15-01-2027&importe=2.42", false},
      {kBase + "?nif=B12345674&numserie=T%G1&fecha=15-01-2027&importe=2.42", false},
      {kBase + "?nif=B12345674&numserie=T%2F1&fecha=15-01-2027&importe=2.4%", false},
      {kBase + "NoVerifactu?" + kCuatro, false},
      {"http://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR?" + kCuatro, false},
      {"https://example.com/wlpl/TIKE-CONT/ValidarQR?" + kCuatro, false},
      {kBase, false},
      {"8410000010039", false},
  };
  for (const auto& c : kCasos) EXPECT_EQ(leerUrlQr(c.url).has_value(), c.leida) << c.url;
}

}  // namespace
}  // namespace quimbo::verifactu
