#include "core/nucleo.hpp"

#include <gtest/gtest.h>

#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

class NucleoTest : public ::testing::Test {
 protected:
  Json llamar(const std::string& nombre, const Json& args = Json::object()) {
    return Json::parse(nucleo.llamar(nombre, args.dump()));
  }
  // Returns "store:count" of each write in the answer.
  static std::string escritos(const Json& r) {
    std::string s;
    for (const auto& e : r["escrituras"]) {
      s += (s.empty() ? "" : " ") + e["almacen"].get<std::string>() + ":" +
           std::to_string(e["registros"].size());
    }
    return s;
  }
  Nucleo nucleo{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
};

TEST_F(NucleoTest, ErroresComoValores) {
  EXPECT_EQ(nucleo.llamar("vuela", "{}"), R"({"ok":false,"error":"Operación desconocida: vuela"})");
  EXPECT_EQ(nucleo.llamar("estado", "{no"),
            R"({"ok":false,"error":"Los datos de la llamada no son JSON."})");
  auto r = llamar("abrirTienda", {{"tienda", "no soy un objeto"}});
  EXPECT_FALSE(r["ok"]);
  EXPECT_EQ(r["error"], "«tienda» no es un objeto.");
  EXPECT_EQ(llamar("estado")["valor"]["tienda"], nullptr);
}

TEST_F(NucleoTest, DeLaCargaAlaVenta) {
  EXPECT_TRUE(llamar("estado")["valor"]["cargando"]);
  llamar("cargar", {{"disponible", true}, {"datos", Json::object()}});
  auto abrir = llamar("abrirTienda",
                      {{"tienda", llamar("tiendaDeEjemplo")["valor"]}, {"conEjemplos", true}});
  EXPECT_EQ(escritos(abrir), "ajustes:1 productos:16 clientes:3 proveedores:3 ventas:5");
  auto estado = llamar("estado")["valor"];
  EXPECT_FALSE(estado["cargando"]);
  EXPECT_EQ(estado["tienda"]["nombre"], "Ultramarinos La Esquina");
  auto cabecera = llamar("cabecera")["valor"];
  EXPECT_EQ(cabecera["fechaLarga"], "viernes, 31 de enero");
  EXPECT_EQ(cabecera["cajaDeHoy"], "40,98\u00a0€");
  EXPECT_EQ(cabecera["reponer"], 0);

  auto pan = llamar("añadirPorCodigo", {{"caja", "movil"}, {"codigo", " 8410000010039 "}});
  EXPECT_EQ(pan["valor"]["nombre"], "Pan de barra");
  auto cobro = llamar("cobrar", {{"caja", "movil"},
                                 {"pago", "efectivo"},
                                 {"entregado", 1},
                                 {"clienteId", "c1"},
                                 {"conFactura", true}});
  EXPECT_EQ(cobro["valor"]["venta"]["numero"], "T/2025/0006");
  EXPECT_EQ(cobro["valor"]["factura"]["numero"], "A/2025/0001");
  EXPECT_EQ(escritos(cobro), "ventas:1 facturas:1 productos:1");
  EXPECT_EQ(llamar("cabecera")["valor"]["cajaDeHoy"], "41,93\u00a0€");

  auto nuevo = llamar("guardarProducto", {{"producto", {{"nombre", "Sal"}, {"precio", 0.5}}}});
  EXPECT_EQ(nuevo["valor"]["id"].get<std::string>().rfind("id-", 0), 0u);
  EXPECT_EQ(llamar("porId", {{"id", nuevo["valor"]["id"]}})["valor"]["nombre"], "Sal");
}

TEST_F(NucleoTest, RestaurarEnDosPasos) {
  llamar("cargar", {{"disponible", true}, {"datos", Json::object()}});
  llamar("abrirTienda", {{"tienda", {{"nombre", "Vieja"}}}, {"conEjemplos", false}});
  const std::string copia = nucleo.textoCopia();
  EXPECT_EQ(llamar("nombreCopia")["valor"], "quimbo-2025-01-31.json");

  EXPECT_EQ(Json::parse(nucleo.comprobarCopia("{}"))["error"],
            "Ese fichero no es una copia de Quimbo.");
  EXPECT_FALSE(llamar("aplicarCopia")["ok"]);  // nothing is pending
  EXPECT_EQ(nucleo.comprobarCopia(copia),
            R"({"ok":true,"valor":{"escribirBaseDeDatos":true},"escrituras":[]})");
  llamar("descartarCopia");
  EXPECT_FALSE(llamar("aplicarCopia")["ok"]);

  Json otra = Json::parse(copia);
  otra["contenido"]["ajustes"][0]["valor"]["nombre"] = "Nueva";
  ASSERT_TRUE(Json::parse(nucleo.comprobarCopia(otra.dump()))["ok"]);
  // Until the database step is done the shop is the old one.
  EXPECT_EQ(llamar("estado")["valor"]["tienda"]["nombre"], "Vieja");
  EXPECT_TRUE(llamar("aplicarCopia")["ok"]);
  EXPECT_EQ(llamar("estado")["valor"]["tienda"]["nombre"], "Nueva");
}

TEST_F(NucleoTest, CargaQueNoSePuedeLeer) {
  // A store that cannot be read counts as a failed read: memory only.
  EXPECT_TRUE(llamar("cargar", {{"disponible", true},
                                {"datos", {{"productos", {{{"nombre", "sin id"}}}}}}})["ok"]);
  auto estado = llamar("estado")["valor"];
  EXPECT_FALSE(estado["cargando"]);
  EXPECT_FALSE(estado["guardaEnElAparato"]);
  EXPECT_EQ(estado["aviso"], nullptr);
  EXPECT_EQ(
      nucleo.llamar("cargar", "{\"disponible\":"),
      R"({"ok":false,"error":"Ese fichero no es un JSON válido: hay un error en la línea 1, columna 15."})");
}

TEST_F(NucleoTest, SoloMemoria) {
  llamar("cargar", {{"disponible", false}});
  auto abrir = llamar("abrirTienda", {{"tienda", {{"nombre", "X"}}}, {"conEjemplos", true}});
  EXPECT_TRUE(abrir["escrituras"].empty());
  EXPECT_FALSE(llamar("estado")["valor"]["guardaEnElAparato"]);
  EXPECT_FALSE(
      Json::parse(nucleo.comprobarCopia(nucleo.textoCopia()))["valor"]["escribirBaseDeDatos"]);
}

TEST_F(NucleoTest, EscrituraFallidaDaElAviso) {
  llamar("cargar", {{"disponible", true}, {"datos", Json::object()}});
  llamar("fallaEscritura");
  auto estado = llamar("estado")["valor"];
  EXPECT_FALSE(estado["guardaEnElAparato"]);
  EXPECT_EQ(estado["aviso"],
            "Este navegador no deja guardar en el aparato. Puedes seguir trabajando, pero al "
            "cerrar se perderá: haz una copia de seguridad desde Ajustes.");
  EXPECT_TRUE(llamar("guardarTienda", {{"tienda", {{"nombre", "X"}}}})["escrituras"].empty());
}

}  // namespace
}  // namespace quimbo
