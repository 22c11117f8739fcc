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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/verifactu/formato.hpp"
#include "core/verifactu/huella.hpp"
#include "core/verifactu/mensaje.hpp"
#include "core/verifactu/sistema.hpp"

namespace quimbo::host {
namespace {

namespace fs = std::filesystem;

std::string leerFichero(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// POSTs `cuerpo` to the stand-in's control port.
void controlar(int puerto, const std::string& ruta, const std::string& cuerpo = "") {
  CURL* c = curl_easy_init();
  const std::string url = "http://127.0.0.1:" + std::to_string(puerto) + ruta;
  curl_slist* cab = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, cuerpo.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab);
  curl_easy_setopt(
      c, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t t, std::size_t n, void*) { return t * n; });
  const CURLcode r = curl_easy_perform(c);
  curl_slist_free_all(cab);
  curl_easy_cleanup(c);
  ASSERT_EQ(r, CURLE_OK) << ruta;
}

class Hacienda : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char plantilla[] = "/tmp/quimbo-agencia-XXXXXX";
    ASSERT_NE(g_mkdtemp(plantilla), nullptr);
    carpeta_ = plantilla;
    const gchar* argv[] = {QUIMBO_NODE, QUIMBO_AGENCIA, "--dir", carpeta_.c_str(), "--puerto",
                           "0",         "--control",    "0",     nullptr};
    gint salida = -1;
    GError* error = nullptr;
    ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), nullptr,
                                         G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &agencia_,
                                         nullptr, &salida, nullptr, &error))
        << error->message;
    // One JSON line once it listens.
    FILE* f = fdopen(salida, "r");
    char linea[2048] = "";
    const bool leida = std::fgets(linea, sizeof linea, f) != nullptr;
    std::fclose(f);
    ASSERT_TRUE(leida) << "la agencia de prueba ha terminado sin escuchar";
    inicio_ = nlohmann::json::parse(linea);
  }

  static void TearDownTestSuite() {
    if (agencia_ != 0) {
      kill(agencia_, SIGTERM);
      waitpid(agencia_, nullptr, 0);
      g_spawn_close_pid(agencia_);
    }
    fs::remove_all(carpeta_);
  }

  void SetUp() override {
    controlar(control(), "/reiniciar");
    controlar(control(), "/arrancar");
  }

  static int control() { return inicio_["control"].get<int>(); }

  static Certificado certificado() {
    auto c = abrirCertificado(leerFichero(inicio_["p12"].get<std::string>()),
                              inicio_["clave"].get<std::string>());
    EXPECT_TRUE(c.ok());
    return c.ok() ? c.valor() : Certificado{};
  }

  // A request of `n` chained tickets made now, numbered from `desde`.
  static std::string sobre(int n, int desde = 1) {
    using namespace quimbo::verifactu;
    const double ahora =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
    const std::string nif = inicio_["nif"].get<std::string>();
    std::vector<RegistroAlta> v;
    for (int i = 0; i < n; ++i) {
      RegistroAlta r;
      r.idFactura = {nif, "T/H/" + std::to_string(desde + i), fechaExpedicion(ahora)};
      r.nombreRazonEmisor = "Ultramarinos La Esquina SL";
      r.tipoFactura = "F2";
      r.descripcionOperacion = "Venta en tienda";
      r.desglose = {{"01", "01", "S1", 21, 10.00, 2.10}};
      r.cuotaTotal = 2.10;
      r.importeTotal = 12.10;
      if (!v.empty()) r.registroAnterior = enlaceCon(v.back());
      r.sistemaInformatico = sistemaQuimbo("PRUEBA-HOST-" + std::to_string(desde));
      r.fechaHoraHusoGenRegistro = fechaHoraHuso(ahora);
      sellar(r);
      v.push_back(r);
    }
    return sobreAlta({{"Ultramarinos La Esquina SL", nif}, false}, v);
  }

  static Peticion peticion(const std::string& cuerpo, long segundos = 20) {
    return {"https://127.0.0.1:" + std::to_string(inicio_["https"].get<int>()) +
                "/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP",
            cuerpo, segundos, inicio_["ca"].get<std::string>()};
  }

  static inline std::string carpeta_;
  static inline GPid agencia_ = 0;
  static inline nlohmann::json inicio_;
};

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
  int desde = 100;
  for (const auto& c : casos) {
    controlar(control(), "/guion", c.paso);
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
  controlar(control(), "/reiniciar");
  controlar(control(), "/guion", R"({"paso":"espera","segundos":5})");
  EXPECT_EQ(enviar(certificado(), peticion(sobre(1, 500)))["respuesta"]["tiempoEspera"], 5);
}

TEST_F(Hacienda, UnReenvioTrasQuedarseSinRespuestaEsUnDuplicado) {
  controlar(control(), "/guion", R"({"paso":"sinRespuesta","segundos":30})");
  const std::string s = sobre(2, 200);
  EXPECT_EQ(enviar(certificado(), peticion(s, 2))["fallo"], "red");
  const nlohmann::json r = enviar(certificado(), peticion(s));
  ASSERT_TRUE(r.contains("respuesta")) << r.dump();
  const auto& l = r["respuesta"]["lineas"][0];
  EXPECT_EQ(l["estado"], "Incorrecto");
  EXPECT_EQ(l["estadoDuplicado"], "Correcta");
}

TEST_F(Hacienda, SinServicioOSinConfianzaNoHayRespuesta) {
  controlar(control(), "/parar");
  const nlohmann::json parado = enviar(certificado(), peticion(sobre(1, 300)));
  EXPECT_EQ(parado["fallo"], "red") << parado.dump();
  controlar(control(), "/arrancar");
  // A server the system's CAs do not vouch for is not the agency.
  Peticion sinCa = peticion(sobre(1, 310));
  sinCa.ca.clear();
  const nlohmann::json ajeno = enviar(certificado(), sinCa);
  EXPECT_EQ(ajeno["fallo"], "red") << ajeno.dump();
  // Only https.
  Peticion http = peticion(sobre(1, 320));
  http.url.replace(0, 5, "http");
  EXPECT_EQ(enviar(certificado(), http)["fallo"], "red");
}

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
