// Sending the shop's invoicing records to the agency: the next message and
// its request, what an answer or a failure leaves, the corrections, a stop
// mid-send, a stop by the agency, and a restore that keeps what was sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/copia.hpp"
#include "core/tests/prueba.hpp"
#include "core/tests/verifactu_prueba.hpp"
#include "core/verifactu/cola.hpp"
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
  // The same records; ten minutes on they are late, and say so.
  const std::string antes = t.almacen.sobreDeRemision(remision(id));
  std::string ahora = despues.almacen.sobreDeRemision(*otra.valor());
  const std::string tarde =
      "<sf:RemisionVoluntaria><sf:Incidencia>S</sf:Incidencia></sf:RemisionVoluntaria>";
  EXPECT_EQ(antes.find(tarde), std::string::npos);
  const auto s = ahora.find(tarde);
  ASSERT_NE(s, std::string::npos);
  ahora.erase(s, tarde.size());
  EXPECT_EQ(ahora, antes);

  // The agency held it already: its duplicates are registered, not refused.
  Respuesta r{"A-CSV0000000002", "Incorrecto", 60, {}};
  for (const auto& l : otra.valor()->lineas) {
    const auto& alta = registro(l.registro).alta;
    r.lineas.push_back(
        {alta.idFactura, "Incorrecto", "3000", "Registro duplicado", "Correcta", "", ""});
  }
  ASSERT_TRUE(despues.almacen.responderRemision(id, r).ok());
  EXPECT_EQ(vistas::colaEnvio(despues.almacen, {}).valor().rechazados, std::nullopt);
  EXPECT_EQ(vistas::colaEnvio(despues.almacen, {}).valor().pendientes, 0);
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

// The header's count shows only while something needs the shopkeeper's
// eye, and keeps up with sales and answers.
TEST_F(Remisiones, ElAvisoDeLaCabeceraSoloCuandoHaceFalta) {
  const auto cabecera = [&] { return vistas::avisoSinEnviar(t.almacen); };
  vender(2);
  EXPECT_EQ(cabecera(), std::nullopt);  // waiting their turn
  t.reloj.avanzar(181'000);             // beyond 60 s + the 120 s margin
  EXPECT_EQ(cabecera(), "2 registros sin enviar a Hacienda");
  std::string id = empezar();
  EXPECT_EQ(cabecera(), "2 registros sin enviar a Hacienda");
  ASSERT_TRUE(t.almacen.responderRemision(id, respuesta(remision(id), "Correcto")).ok());
  EXPECT_EQ(cabecera(), std::nullopt);
  vender();
  EXPECT_EQ(t.almacen.sinRespuesta().cuantos, 1u);
  EXPECT_EQ(cabecera(), std::nullopt);
  id = empezar();
  ASSERT_TRUE(t.almacen.fallarRemision(id, "red", "sin conexión").ok());
  EXPECT_EQ(cabecera(), "1 registro sin enviar a Hacienda");  // at once: the send failed
  vender();
  EXPECT_EQ(cabecera(), "2 registros sin enviar a Hacienda");
  EXPECT_EQ(cola().pendientes, 2);
}

// A record that fails the till's own checks would be corrected with the
// same fault: the agency's objection is shown, and nothing more is sent.
TEST_F(Remisiones, LoQueNoPasaLasComprobacionesPropiasNoSeCorrigeSolo) {
  t.almacen.añadir("mostrador", t.producto("Pan de barra"), 4000);  // a ticket over 3,000 €
  t.reloj.avanzar(1000);
  ASSERT_TRUE(t.almacen.cobrar({}).ok());
  vender();
  const std::string id = empezar();
  Respuesta r = respuesta(remision(id), "AceptadoConErrores", 60, "1234");
  ASSERT_TRUE(t.almacen.responderRemision(id, r).ok());
  const auto& lineas = remision(id).lineas;
  ASSERT_EQ(lineas.size(), 2u);
  EXPECT_TRUE(lineas[0].sinCorregir);  // the big ticket
  EXPECT_FALSE(lineas[0].correccion);
  EXPECT_FALSE(lineas[1].sinCorregir);  // the other is corrected as usual
  EXPECT_TRUE(lineas[1].correccion);
  EXPECT_EQ(cola().pendientes, 1);  // only the correction waits
  const auto reparos = cola().reparos;
  ASSERT_EQ(reparos.size(), 1u);
  EXPECT_EQ(reparos[0].numero, registro(lineas[0].registro).alta.idFactura.numSerieFactura);
  EXPECT_TRUE(reparos[0].texto.starts_with("Aceptado con errores: 1234")) << reparos[0].texto;
  EXPECT_NE(reparos[0].texto.find("No se corrige solo: "), std::string::npos) << reparos[0].texto;
}

// Where messages go: the agency, its test service, or a stand-in on this
// computer, which nothing from outside the computer may replace.
TEST_F(Remisiones, LaDireccionDelServicio) {
  EXPECT_EQ(cola().direccion, verifactu::kServicioProduccion);
  ASSERT_TRUE(t.almacen.usarEntornoDePruebas(true).ok());
  EXPECT_EQ(cola().direccion, verifactu::kServicioPruebas);
  ASSERT_TRUE(vistas::usarDireccionDeEnvio(t.almacen, {" https://127.0.0.1:41900/x "}).ok());
  EXPECT_EQ(cola().direccion, "https://127.0.0.1:41900/x");
  auto mal = vistas::usarDireccionDeEnvio(t.almacen, {"https://ejemplo.es/x"});
  ASSERT_FALSE(mal.ok());
  EXPECT_NE(mal.fallo().mensaje.find("«https://ejemplo.es/x» no lo es"), std::string::npos);
  EXPECT_EQ(cola().direccion, "https://127.0.0.1:41900/x");
  ASSERT_TRUE(vistas::usarDireccionDeEnvio(t.almacen, {""}).ok());
  EXPECT_EQ(cola().direccion, verifactu::kServicioPruebas);
  EXPECT_FALSE(t.almacen.tienda()->verifactuDireccion);
}

// What the settings say of the certificate: holder, NIF, expiry, and a
// warning 30 days before it expires, once expired, or for another NIF.
TEST_F(Remisiones, LosAvisosDelCertificado) {
  const std::string nif = *t.almacen.tienda()->nif;
  struct Caso {
    const char* caduca;
    std::string nif;
    std::vector<std::string> empiezan;  // how each warning starts
    bool valido;
  };
  const std::vector<Caso> casos = {
      {"2025-03-15T10:00:00Z", nif, {}, true},
      {"2025-03-01T12:00:00Z", nif, {"El certificado caduca el 01/03/2025"}, true},
      {"2025-01-31T11:59:59Z", nif, {"El certificado caducó el 31/01/2025"}, false},
      {"2026-01-01T00:00:00Z", "A00000000", {"El NIF del certificado (A00000000)"}, true},
  };
  for (const Caso& c : casos) {
    auto v = vistas::vistaCertificado(t.almacen, {"EMPRESA DE PRUEBA", c.nif, c.caduca});
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.valor().nif, "NIF " + c.nif);
    EXPECT_EQ(v.valor().valido, c.valido) << c.caduca;
    ASSERT_EQ(v.valor().avisos.size(), c.empiezan.size()) << c.caduca;
    for (std::size_t i = 0; i < c.empiezan.size(); ++i) {
      EXPECT_TRUE(v.valor().avisos[i].starts_with(c.empiezan[i])) << v.valor().avisos[i];
    }
  }
  EXPECT_EQ(vistas::vistaCertificado(t.almacen, {"X", nif, "2025-03-15T10:00:00Z"}).valor().caduca,
            "Caduca el 15/03/2025");
}

}  // namespace
}  // namespace quimbo
