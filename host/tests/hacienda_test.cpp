// The sender against the stand-in for the agency's service (tests/agencia/,
// started with Node.js on free ports): the shop's certificate opened, a
// request the core's own record pieces make answered, and every way an
// exchange can end read as the page's core takes it.

#include "host/hacienda.hpp"

#include <curl/curl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/agencia_prueba.hpp"

namespace quimbo::host {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string leerFichero(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// POSTs `cuerpo` to the stand-in's control port; a test stops when it cannot.
void ordenar(const prueba::Agencia& a, const std::string& ruta, const std::string& cuerpo = "") {
  ASSERT_TRUE(prueba::controlar(a, ruta, cuerpo)) << ruta;
}

class Hacienda : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string porque = prueba::arrancarAgencia(agencia_);
    ASSERT_EQ(porque, "");
    inicio_ = agencia_.inicio;
  }

  static void TearDownTestSuite() { prueba::pararAgencia(agencia_); }

  void SetUp() override {
    ordenar(agencia_, "/reiniciar");
    ordenar(agencia_, "/arrancar");
  }

  static const prueba::Agencia& control() { return agencia_; }

  // On failure this records a non-fatal error and returns an empty Certificado, so the test goes
  // on and fails at its own checks.
  static Certificado certificado() {
    auto c = abrirCertificado(leerFichero(inicio_["p12"].get<std::string>()),
                              inicio_["clave"].get<std::string>());
    EXPECT_TRUE(c.ok());
    return c.ok() ? c.valor() : Certificado{};
  }

  // A request of `n` chained tickets made now, numbered from `desde`.
  static std::string sobre(int n, int desde = 1) {
    return prueba::sobreDePrueba(inicio_["nif"].get<std::string>(), n, desde);
  }

  static Peticion peticion(const std::string& cuerpo, long segundos = 20) {
    return {agencia_.direccion(), cuerpo, segundos, inicio_["ca"].get<std::string>()};
  }

  static inline prueba::Agencia agencia_;
  static inline nlohmann::json inicio_;
};

// A wrong password and a file that is not a certificate must give two different messages.
TEST_F(Hacienda, ElCertificadoDeLaTienda) {
  const Certificado c = certificado();
  EXPECT_EQ(c.nif, "B06987654");
  EXPECT_NE(c.titular.find("(R: B06987654)"), std::string::npos) << c.titular;
  EXPECT_EQ(c.caduca.size(), 20u) << c.caduca;
  const std::string p12 = leerFichero(inicio_["p12"].get<std::string>());
  const auto mal = abrirCertificado(p12, "otra");
  ASSERT_FALSE(mal.ok());
  EXPECT_EQ(mal.fallo().mensaje, "La contraseña no abre ese certificado.");
  const auto noEs = abrirCertificado("esto no es un certificado", "prueba");
  ASSERT_FALSE(noEs.ok());
  EXPECT_EQ(noEs.fallo().mensaje, "Ese archivo no es un certificado electrónico (.p12 o .pfx).");
}

// Three tickets numbered from 1 give three answer lines, read in the same order as the tickets.
TEST_F(Hacienda, UnEnvioContestadoLineaALinea) {
  const nlohmann::json r = enviar(certificado(), peticion(sobre(3, 1)));
  ASSERT_TRUE(r.contains("respuesta")) << r.dump();
  const auto& a = r["respuesta"];
  EXPECT_EQ(a["estadoEnvio"], "Correcto");
  EXPECT_EQ(a["csv"].get<std::string>().size(), 16u);
  EXPECT_EQ(a["tiempoEspera"], 60);
  ASSERT_EQ(a["lineas"].size(), 3u);
  EXPECT_EQ(a["lineas"][0]["numSerieFactura"], "T/H/1");
  EXPECT_EQ(a["lineas"][2]["estado"], "Correcto");
  EXPECT_EQ(a["lineas"][0]["idEmisorFactura"], "B06987654");
}

// A message the agency's schema refuses does not leave: the client's
// fault, with the reason, and nothing reaches the service.
TEST_F(Hacienda, LoQueNoCumpleElEsquemaNoSale) {
  const std::string bueno = sobre(1, 400);
  struct Caso {
    std::string que, por;
  };
  for (const Caso& c : std::vector<Caso>{
           {"<sf:TipoFactura>F2</sf:TipoFactura>", "<sf:TipoFactura>Z9</sf:TipoFactura>"},
           {"<sf:ImporteTotal>", "<sf:Importe>"},
           {"RegFactuSistemaFacturacion", "OtraCosa"}}) {
    std::string malo = bueno;
    const auto i = malo.find(c.que);
    ASSERT_NE(i, std::string::npos) << c.que;
    malo.replace(i, c.que.size(), c.por);
    // Renaming only the opening tag would leave the XML malformed. The closing tag is renamed too,
    // so the message is well formed but outside the schema.
    if (c.que == "<sf:ImporteTotal>") {
      const auto j = malo.find("</sf:ImporteTotal>");
      malo.replace(j, std::strlen("</sf:ImporteTotal>"), "</sf:Importe>");
    }
    const nlohmann::json r = enviar(certificado(), peticion(malo));
    EXPECT_EQ(r["fallo"], "cliente") << r.dump();
    EXPECT_TRUE(r["textoFallo"].get<std::string>().starts_with(
        "El mensaje no cumple el esquema de Hacienda: "))
        << r.dump();
  }
  // No received requests shows the refusals happened before sending. The good message then going
  // through shows the connection itself was fine.
  EXPECT_EQ(prueba::consultar(control(), "/recibidos").size(), 0u);
  EXPECT_TRUE(enviar(certificado(), peticion(bueno)).contains("respuesta"));
}

// Each step of the stand-in's script, and what the page's core is handed.
TEST_F(Hacienda, CadaFinalPosible) {
  const struct {
    const char* paso;
    const char* fallo;        // or null for an answer
    const char* estadoLinea;  // the answer's first line
  } casos[] = {
      {R"({"paso":"aceptadoConErrores"})", nullptr, "AceptadoConErrores"},
      {R"({"paso":"incorrecto"})", nullptr, "Incorrecto"},
      {R"({"paso":"espera","segundos":5})", nullptr, "Correcto"},
      {R"({"paso":"falloServidor"})", "servidor", nullptr},
      {R"({"paso":"falloCliente"})", "cliente", nullptr},
      {R"({"paso":"cerrar"})", "red", nullptr},
      {R"({"paso":"sinRespuesta","segundos":30})", "red", nullptr},
  };
  // Adding 10 each round gives every one-ticket request its own number.
  int desde = 100;
  for (const auto& c : casos) {
    ordenar(control(), "/guion", c.paso);
    // The 3-second timeout is shorter than the 30-second sinRespuesta step, so that step ends as
    // "red". The espera step still answers in time.
    const nlohmann::json r = enviar(certificado(), peticion(sobre(1, desde), 3));
    desde += 10;
    if (c.fallo) {
      ASSERT_TRUE(r.contains("fallo")) << c.paso << " " << r.dump();
      EXPECT_EQ(r["fallo"], c.fallo) << c.paso;
      EXPECT_FALSE(r["textoFallo"].get<std::string>().empty()) << c.paso;
    } else {
      ASSERT_TRUE(r.contains("respuesta")) << c.paso << " " << r.dump();
      EXPECT_EQ(r["respuesta"]["lineas"][0]["estado"], c.estadoLinea) << c.paso;
    }
  }
  // The wait the agency asked for reaches the page.
  ordenar(control(), "/reiniciar");
  ordenar(control(), "/guion", R"({"paso":"espera","segundos":5})");
  EXPECT_EQ(enviar(certificado(), peticion(sobre(1, 500)))["respuesta"]["tiempoEspera"], 5);
}

TEST_F(Hacienda, UnReenvioTrasQuedarseSinRespuestaEsUnDuplicado) {
  ordenar(control(), "/guion", R"({"paso":"sinRespuesta","segundos":30})");
  const std::string s = sobre(2, 200);
  EXPECT_EQ(enviar(certificado(), peticion(s, 2))["fallo"], "red");
  const nlohmann::json r = enviar(certificado(), peticion(s));
  ASSERT_TRUE(r.contains("respuesta")) << r.dump();
  const auto& l = r["respuesta"]["lineas"][0];
  EXPECT_EQ(l["estado"], "Incorrecto");
  EXPECT_EQ(l["estadoDuplicado"], "Correcta");
}

TEST_F(Hacienda, SinServicioOSinConfianzaNoHayRespuesta) {
  // With the service stopped, the connection fails and the page is told "red" rather than a client
  // fault.
  ordenar(control(), "/parar");
  const nlohmann::json parado = enviar(certificado(), peticion(sobre(1, 300)));
  EXPECT_EQ(parado["fallo"], "red") << parado.dump();
  ordenar(control(), "/arrancar");
  // A server the system's CAs do not vouch for is not the agency.
  Peticion sinCa = peticion(sobre(1, 310));
  sinCa.ca.clear();
  const nlohmann::json ajeno = enviar(certificado(), sinCa);
  EXPECT_EQ(ajeno["fallo"], "red") << ajeno.dump();
  // Only https.
  Peticion http = peticion(sobre(1, 320));
  // Swaps the URL's leading "https" for "http", which must be refused.
  http.url.replace(0, 5, "http");
  EXPECT_EQ(enviar(certificado(), http)["fallo"], "red");
}

// leerRespuesta is checked with no network. A non-SOAP 502 and an empty 200 are "red", to send
// again. A SOAP Fault with env:Client is "cliente", with its faultstring as textoFallo.
TEST(HaciendaRespuesta, LoQueNoEsUnaRespuestaSeReenvia) {
  EXPECT_EQ(leerRespuesta(502, "<html>Bad gateway</html>")["fallo"], "red");
  EXPECT_EQ(leerRespuesta(200, "")["fallo"], "red");
  const auto fault = leerRespuesta(
      500,
      R"(<env:Envelope xmlns:env="http://schemas.xmlsoap.org/soap/envelope/"><env:Body><env:Fault>)"
      R"(<faultcode>env:Client</faultcode><faultstring>Codigo[4102].El XML no cumple el esquema.</faultstring>)"
      R"(</env:Fault></env:Body></env:Envelope>)");
  EXPECT_EQ(fault["fallo"], "cliente");
  EXPECT_EQ(fault["textoFallo"], "Codigo[4102].El XML no cumple el esquema.");
}

}  // namespace
}  // namespace quimbo::host
