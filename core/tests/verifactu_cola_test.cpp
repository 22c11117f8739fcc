// The queue to the agency: which records make the next message and whether
// it carries the incident flag, when it may go, what an answer says of each
// record sent, and which of them get a correction.

#include <gtest/gtest.h>

#include "core/verifactu/cola.hpp"
#include "verifactu_prueba.hpp"

namespace quimbo::verifactu {
namespace {

constexpr double kSeg = 1000;

// The shop's certificate only ever goes to the agency or to this computer.
TEST(Cola, SoloUnaDireccionDeEsteOrdenadorSustituyeALaAgencia) {
  for (const char* d : {"https://127.0.0.1", "https://127.0.0.1:41900/wlpl/x", "https://localhost/",
                        "https://[::1]:8443/a"}) {
    EXPECT_TRUE(esDireccionLocal(d)) << d;
  }
  for (const char* d :
       {"http://127.0.0.1:41900/", "https://127.0.0.1.example.com/", "https://localhost:443.evil/",
        "https://127.0.0.1:/", "https://localhost@example.com/", "https://127.0.0.1/@example.com",
        "https://example.com/?https://127.0.0.1", "", "https://localhostx/"}) {
    EXPECT_FALSE(esDireccionLocal(d)) << d;
  }
}

TEST(Cola, ElLoteSiguiente) {
  const double t = prueba::kAhora;
  const Pendiente aTiempo{t - 10 * kSeg, false};
  const Pendiente fallido{t - 10 * kSeg, true};
  // 60 s of wait plus the 120 s margin: the last moment still on time.
  const Pendiente justo{t - 180 * kSeg, false};
  const Pendiente viejo{t - 180 * kSeg - 1, false};
  const struct {
    const char* caso;
    std::vector<Pendiente> cola;
    int espera;
    std::size_t cuantos;
    bool incidencia;
  } casos[] = {
      {"nada", {}, 60, 0, false},
      {"tres a tiempo", {aTiempo, aTiempo, aTiempo}, 60, 3, false},
      {"justo a tiempo", {justo, aTiempo}, 60, 2, false},
      {"uno viejo delante", {viejo, aTiempo}, 60, 1, true},
      {"los que fallaron van solos", {fallido, fallido, aTiempo}, 60, 2, true},
      {"un fallido detrás corta el lote", {aTiempo, fallido}, 60, 1, false},
      {"una espera larga de la agencia amplía el margen", {viejo}, 600, 1, false},
  };
  for (const auto& c : casos) {
    const Lote l = siguienteLote(c.cola, t, c.espera);
    EXPECT_EQ(l.cuantos, c.cuantos) << c.caso;
    EXPECT_EQ(l.incidencia, c.incidencia) << c.caso;
  }
  EXPECT_EQ(siguienteLote(std::vector<Pendiente>(1500, aTiempo), t, 60).cuantos, 1000u);
  EXPECT_EQ(siguienteLote(std::vector<Pendiente>(1500, fallido), t, 60).cuantos, 1000u);
}

TEST(Cola, CuandoPuedeIrElSiguiente) {
  const double t = prueba::kAhora;
  const struct {
    const char* caso;
    std::optional<double> ultimo;
    int espera;
    std::size_t pendientes;
    std::optional<double> cuando;
  } casos[] = {
      {"nada que enviar", t, 60, 0, std::nullopt},
      {"nunca se envió: ya", std::nullopt, 60, 1, 0},
      {"tras un envío, la espera", t, 60, 999, t + 60 * kSeg},
      {"la espera que dijo la agencia", t, 5, 1, t + 5 * kSeg},
      {"con mil esperando, ya", t, 60, 1000, t},
  };
  for (const auto& c : casos)
    EXPECT_EQ(cuandoEnviar(c.ultimo, c.espera, c.pendientes), c.cuando) << c.caso;
}

TEST(Cola, LoQueDiceLaRespuestaDeCadaRegistro) {
  const std::vector<RegistroAlta> v = prueba::cadena(5);
  auto linea = [&](std::size_t i, const char* estado, const char* codigo = "") {
    return LineaRespuesta{v[i].idFactura,
                          estado,
                          codigo,
                          *codigo ? "El campo ImporteTotal tiene un valor incorrecto." : "",
                          std::nullopt,
                          "",
                          ""};
  };
  LineaRespuesta duplicadoBien = linea(3, "Incorrecto", "3000");
  duplicadoBien.estadoDuplicado = "AceptadaConErrores";
  duplicadoBien.codigoDuplicado = "2005";
  duplicadoBien.descripcionDuplicado = "El campo ImporteTotal tiene un valor incorrecto.";
  LineaRespuesta duplicadoAjeno = linea(4, "Incorrecto", "3000");
  duplicadoAjeno.estadoDuplicado = "Correcta";
  // Out of order, and none for record 2.
  const std::vector<LineaRespuesta> lineas = {linea(1, "AceptadoConErrores", "2005"),
                                              linea(0, "Correcto"), duplicadoAjeno, duplicadoBien};
  const std::vector<Desenlace> d = desenlaces(v, {false, false, false, true, false}, lineas);
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0].estado, "Correcto");
  EXPECT_EQ(d[1].estado, "AceptadoConErrores");
  EXPECT_EQ(d[1].codigo, "2005");
  EXPECT_EQ(d[2].estado, "");
  // Resent after a send without answer: the agency holds it, with its error.
  EXPECT_EQ(d[3].estado, "AceptadoConErrores");
  EXPECT_TRUE(d[3].yaRegistrado);
  EXPECT_EQ(d[3].codigo, "2005");
  // Never sent before: that number is another's.
  EXPECT_EQ(d[4].estado, "Incorrecto");
  EXPECT_TRUE(d[4].duplicado);
  EXPECT_FALSE(d[4].yaRegistrado);

  const std::vector<Correccion> esperadas = {Correccion::kNinguna, Correccion::kSubsanacion,
                                             Correccion::kNinguna, Correccion::kSubsanacion,
                                             Correccion::kNinguna};
  for (std::size_t i = 0; i < d.size(); ++i)
    EXPECT_EQ(correccionPara(v[i], d[i]), esperadas[i]) << i;

  Desenlace rechazo;
  rechazo.estado = "Incorrecto";
  EXPECT_EQ(correccionPara(v[0], rechazo), Correccion::kTrasRechazo);
  RegistroAlta correccion = v[0];
  correccion.subsanacion = "S";
  EXPECT_EQ(correccionPara(correccion, rechazo), Correccion::kNinguna);

  // An invoice sent twice in one message (a correction behind its record):
  // its lines in order.
  const std::vector<RegistroAlta> dos = {v[0], correccion};
  const auto d2 = desenlaces(dos, {false, false},
                             {linea(0, "AceptadoConErrores", "2005"), linea(0, "Correcto")});
  EXPECT_EQ(d2[0].estado, "AceptadoConErrores");
  EXPECT_EQ(d2[1].estado, "Correcto");
}

}  // namespace
}  // namespace quimbo::verifactu
