// Sending the shop's invoicing records to the agency: the next message and
// its request, what an answer or a failure leaves, the corrections, a stop
// mid-send, a stop by the agency, and a restore that keeps what was sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/copia.hpp"
#include "core/tests/prueba.hpp"
#include "core/tests/verifactu_prueba.hpp"
#include "core/verifactu/comprobacion.hpp"
#include "core/vistas/envio.hpp"

namespace quimbo {
namespace {

using verifactu::LineaRespuesta;
using verifactu::Respuesta;

class Remisiones : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
    t.reloj.fijar(*leerIso("2025-01-31T12:00:00.000Z"));  // after the last sample sale
  }
  void vender(int n = 1) {
    for (int i = 0; i < n; ++i) {
      t.almacen.añadir("mostrador", t.producto("Pan de barra"));
      t.reloj.avanzar(1000);
      ASSERT_TRUE(t.almacen.cobrar({}).ok());
    }
  }
  const RegistroFacturacion& registro(const std::string& id) {
    for (const auto& r : t.almacen.registrosFacturacion()) {
      if (r.id == id) return r;
    }
    throw std::runtime_error("sin registro " + id);
  }
  // The answer `estado` for every record of `m`, with the CSV and the wait.
  Respuesta respuesta(const Remision& m, const char* estado, int espera = 60,
                      const char* codigo = "") {
    Respuesta r{"A-CSV0000000001", "Correcto", espera, {}};
    for (const auto& l : m.lineas) {
      r.lineas.push_back(
          {registro(l.registro).alta.idFactura, estado, codigo, "", std::nullopt, "", ""});
    }
    return r;
  }
  std::string empezar() {
    auto r = t.almacen.empezarRemision();
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.fallo().mensaje);
    return r.ok() ? r.valor()->id : "";
  }
  const Remision& remision(const std::string& id) {
    for (const auto& m : t.almacen.remisiones()) {
      if (m.id == id) return m;
    }
    throw std::runtime_error("sin remisión " + id);
  }
  vistas::VistaEnvio cola() { return vistas::colaEnvio(t.almacen, {}).valor(); }
  prueba::Tienda t;
};

TEST_F(Remisiones, LosRegistrosVanEnOrdenYLaEsperaLaDiceLaAgencia) {
  EXPECT_FALSE(t.almacen.proximaRemision());
  EXPECT_FALSE(t.almacen.empezarRemision().ok());
  vender(3);
  EXPECT_EQ(cola().aviso, "3 registros sin enviar a Hacienda");
  EXPECT_EQ(t.almacen.proximaRemision(), 0);  // nothing sent yet: at once
  (void)t.escritos();
  const std::string id = empezar();
  EXPECT_EQ(t.escritos(), "remisiones:1");
  const Remision& m = remision(id);
  ASSERT_EQ(m.lineas.size(), 3u);
  EXPECT_FALSE(m.incidencia);
  EXPECT_EQ(m.lineas[0].registro, t.almacen.registrosFacturacion()[0].id);
  // In flight: nothing more goes, the count still holds them.
  EXPECT_FALSE(t.almacen.proximaRemision());
  EXPECT_EQ(cola().pendientes, 3);
  EXPECT_EQ(cola().enCurso, id);

  const std::string sobre = t.almacen.sobreDeRemision(m);
  const auto desde = sobre.find("<soapenv:Body>") + 14;
  const std::string cuerpo = sobre.substr(desde, sobre.find("</soapenv:Body>") - desde);
  const auto v = verifactu::prueba::validar(cuerpo, "remision");
  EXPECT_TRUE(v.valido) << v.salida;
  EXPECT_NE(cuerpo.find("<sf:NIF>B06987654</sf:NIF>"), std::string::npos);

  ASSERT_TRUE(t.almacen.responderRemision(id, respuesta(m, "Correcto", 5)).ok());
  EXPECT_EQ(t.escritos(), "remisiones:1");
  EXPECT_EQ(remision(id).csv, "A-CSV0000000001");
  EXPECT_EQ(cola().pendientes, 0);
  EXPECT_FALSE(cola().aviso);
  // The answer said 5 s: the next waits 5 s from this one.
  vender();
  EXPECT_EQ(t.almacen.proximaRemision(), *leerIso(remision(id).fecha) + 5000);
  EXPECT_FALSE(t.almacen.responderRemision(id, respuesta(m, "Correcto")).ok());  // answered already
}

TEST_F(Remisiones, SinRespuestaVuelvenConIncidenciaYElDuplicadoCuentaComoRegistrado) {
  vender(2);
  const std::string id = empezar();
  t.reloj.avanzar(30'000);
  ASSERT_TRUE(t.almacen.fallarRemision(id, "red", "No se ha podido conectar.").ok());
  EXPECT_EQ(cola().pendientes, 2);
  EXPECT_EQ(t.almacen.proximaRemision(), *leerIso(remision(id).fecha) + 60'000);
  vender();  // a new one goes in a message of its own, on time
  t.reloj.avanzar(60'000);
  const std::string otra = empezar();
  const Remision& m = remision(otra);
  EXPECT_TRUE(m.incidencia);
  ASSERT_EQ(m.lineas.size(), 2u);
  EXPECT_NE(t.almacen.sobreDeRemision(m).find("<sf:Incidencia>S</sf:Incidencia>"),
            std::string::npos);
  // The first send reached the agency after all.
  Respuesta r = respuesta(m, "Incorrecto", 60, "3000");
  r.lineas[0].estadoDuplicado = "Correcta";
  r.lineas[1].estadoDuplicado = "Correcta";
  ASSERT_TRUE(t.almacen.responderRemision(otra, r).ok());
  EXPECT_EQ(remision(otra).lineas[0].estado, "Correcto");
  EXPECT_TRUE(remision(otra).lineas[0].yaRegistrado);
  EXPECT_EQ(cola().pendientes, 1);
  EXPECT_FALSE(cola().rechazados);
  // The one made since was never late.
  t.reloj.avanzar(60'000);
  EXPECT_FALSE(remision(empezar()).incidencia);
}

TEST_F(Remisiones, LoRechazadoYLoAceptadoConErroresSeCorrigenUnaVez) {
  vender(2);
  const std::string id = empezar();
  const Remision& m = remision(id);
  Respuesta r = respuesta(m, "Correcto");
  r.estadoEnvio = "ParcialmenteCorrecto";
  r.lineas[0].estado = "AceptadoConErrores";
  r.lineas[0].codigo = "2005";
  r.lineas[1].estado = "Incorrecto";
  r.lineas[1].codigo = "1100";
  (void)t.escritos();
  ASSERT_TRUE(t.almacen.responderRemision(id, r).ok());
  EXPECT_EQ(t.escritos(), "registrosFacturacion:1 registrosFacturacion:1 remisiones:1");
  const auto& regs = t.almacen.registrosFacturacion();
  ASSERT_EQ(regs.size(), 4u);
  // Same invoices, marked, chained after the last record, sealed anew.
  EXPECT_EQ(regs[2].alta.idFactura, regs[0].alta.idFactura);
  EXPECT_EQ(regs[2].alta.subsanacion, "S");
  EXPECT_FALSE(regs[2].alta.rechazoPrevio);
  EXPECT_EQ(regs[3].alta.idFactura, regs[1].alta.idFactura);
  EXPECT_EQ(regs[3].alta.rechazoPrevio, "X");
  std::vector<verifactu::RegistroAlta> altas;
  for (const auto& x : regs) altas.push_back(x.alta);
  EXPECT_EQ(verifactu::comprobarCadena(altas), std::nullopt);
  EXPECT_EQ(remision(id).lineas[0].correccion, regs[2].id);
  EXPECT_EQ(cola().pendientes, 2);
  EXPECT_FALSE(cola().rechazados);  // their corrections are on their way

  t.reloj.avanzar(60'000);
  const std::string segunda = empezar();
  const Remision& m2 = remision(segunda);
  ASSERT_EQ(m2.lineas.size(), 2u);
  ASSERT_TRUE(t.almacen.responderRemision(segunda, respuesta(m2, "Incorrecto", 60, "1100")).ok());
  // A correction refused is shown, not corrected again.
  EXPECT_EQ(t.almacen.registrosFacturacion().size(), 4u);
  EXPECT_EQ(cola().rechazados, "Hacienda ha puesto reparos a 2 registros: míralos en Ajustes.");
}

TEST_F(Remisiones, UnMensajeEnCursoAlPararseSeEnviaOtraVezTalCual) {
  vender(2);
  const std::string id = empezar();
  auto c = comprobarCopia(textoCopia(t.almacen));
  ASSERT_TRUE(c.ok()) << c.mensaje();
  prueba::Tienda despues;
  despues.reloj.fijar(*leerIso("2025-01-31T12:10:00.000Z"));
  despues.almacen.prepararCopia(std::move(c).valor());
  ASSERT_TRUE(despues.almacen.restaurarCopia());
  auto otra = despues.almacen.empezarRemision();
  ASSERT_TRUE(otra.ok());
  EXPECT_EQ(otra.valor()->id, id);
  EXPECT_EQ(despues.almacen.sobreDeRemision(*otra.valor()),
            t.almacen.sobreDeRemision(remision(id)));
}

TEST_F(Remisiones, UnMensajeRechazadoEnteroParaElEnvioHastaEnviarAhora) {
  vender();
  const std::string id = empezar();
  ASSERT_TRUE(t.almacen.fallarRemision(id, "cliente", "4102 El XML no cumple el esquema").ok());
  EXPECT_EQ(cola().detenido,
            "Hacienda no ha aceptado el último envío: 4102 El XML no cumple el esquema.");
  EXPECT_FALSE(t.almacen.proximaRemision());
  EXPECT_FALSE(t.almacen.empezarRemision().ok());
  EXPECT_FALSE(t.almacen.fallarRemision(id, "cliente", "otra vez").ok());
  ASSERT_TRUE(vistas::enviarAhora(t.almacen, {}).ok());
  EXPECT_FALSE(cola().detenido);
  EXPECT_EQ(t.almacen.proximaRemision(), 0);
  EXPECT_TRUE(remision(empezar()).incidencia);
  EXPECT_FALSE(t.almacen.fallarRemision(id, "otro", "").ok());
}

// A restore of an older backup keeps what this device sent: nothing
// answered goes again, and a message answered since keeps its answer.
TEST_F(Remisiones, UnaCopiaAntiguaNoVuelveAEnviarLoRespondido) {
  vender(2);
  const std::string id = empezar();
  const std::string antigua = textoCopia(t.almacen);  // the message still in flight there
  ASSERT_TRUE(t.almacen.responderRemision(id, respuesta(remision(id), "Correcto")).ok());
  auto c = comprobarCopia(antigua);
  ASSERT_TRUE(c.ok()) << c.mensaje();
  t.almacen.prepararCopia(std::move(c).valor());
  ASSERT_TRUE(t.almacen.restaurarCopia());
  EXPECT_EQ(remision(id).estado, "respondida");
  EXPECT_EQ(cola().pendientes, 0);
  EXPECT_EQ(vistas::remisionesQueSeQuedan(t.almacen, {}).valor().size(), 1u);
}

}  // namespace
}  // namespace quimbo
