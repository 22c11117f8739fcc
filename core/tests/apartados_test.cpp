// A record start-up cannot read does not stop the shop: the rest opens, the
// shopkeeper is told, the numbers stay taken, and once set aside the record
// is left out quietly at every later start and in backups.

#include "core/apartados.hpp"

#include <gtest/gtest.h>

#include "core/nucleo.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

Json venta(const char* id, const char* numero, double entregado) {
  return {{"id", id},
          {"numero", numero},
          {"fecha", "2025-01-30T10:00:00.000Z"},
          {"lineas",
           {{{"productoId", "leche"},
             {"nombre", "Leche"},
             {"cantidad", 1},
             {"precio", 1.15},
             {"iva", 4}}}},
          {"pago", "efectivo"},
          {"entregado", entregado},
          {"cambio", 0}};
}

// What the database holds: a shop record, a product and a sale beyond the
// till's limits, and a sale with a number it could never have given.
Json baseDeDatos() {
  return {
      {"ajustes", {{{"clave", "tienda"}, {"valor", {{"nombre", "La Esquina"}, {"iva", 1e10}}}}}},
      {"productos",
       {{{"id", "leche"}, {"codigo", "1"}, {"nombre", "Leche"}, {"precio", 1.15}, {"stock", 24}},
        {{"id", "pan"}, {"codigo", "2"}, {"nombre", "Pan"}, {"precio", 0.6}, {"stock", 2e9}}}},
      {"ventas",
       {venta("v11", "T/2025/0011", 5), venta("v12", "T/2025/0012", 2e9),
        venta("v13", "T/2025/5000000000", 5)}}};
}

class ApartadosTest : public ::testing::Test {
 protected:
  Json llamar(const std::string& nombre, const Json& args = Json::object()) {
    return Json::parse(nucleo->llamar(nombre, args.dump()));
  }
  void cargar(const Json& contenido) {
    nucleo = std::make_unique<Nucleo>(std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid),
                                      nullptr);
    const Json texto = {{"disponible", true}, {"contenido", contenido}};
    ASSERT_TRUE(Json::parse(nucleo->cargar(texto.dump()))["ok"]);
  }
  // The number the next sale of the shop gets.
  std::string siguienteVenta() {
    llamar("añadirPorCodigo", {{"caja", "mostrador"}, {"codigo", "1"}});
    const Json r = llamar("cobrar", {{"caja", "mostrador"}, {"pago", "tarjeta"}, {"entregado", 0}});
    EXPECT_TRUE(r["ok"]) << r.dump();
    return r["valor"]["venta"]["numero"];
  }
  std::unique_ptr<Nucleo> nucleo;
};

TEST_F(ApartadosTest, LaTiendaAbreConLoQueSePuedeLeer) {
  cargar(baseDeDatos());
  const Almacen& a = nucleo->almacen();
  ASSERT_EQ(a.productos().size(), 1u);
  EXPECT_EQ(a.productos()[0].nombre, "Leche");
  ASSERT_EQ(a.ventas().size(), 1u);
  EXPECT_EQ(a.ventas()[0].numero, "T/2025/0011");
  const Json estado = llamar("estado")["valor"];
  EXPECT_EQ(estado["datosDañados"],
            "4 registros no se pueden leer: los datos de la tienda tiene en «iva» un número "
            "fuera de límites.");
  EXPECT_EQ(estado["tiendaDañada"], true);
  EXPECT_EQ(estado["tienda"], nullptr);
  EXPECT_TRUE(estado["guardaEnElAparato"]);
  std::vector<std::string> dañados;
  for (const auto& d : a.dañados()) dañados.push_back(textoDañado(d));
  EXPECT_EQ(dañados, (std::vector<std::string>{
                         "los datos de la tienda tiene en «iva» un número fuera de límites",
                         "el producto «Pan» tiene en «stock» un número fuera de límites",
                         "la venta T/2025/0012 tiene en «entregado» un número fuera de límites",
                         "la venta T/2025/5000000000 tiene en «numero» un número de documento "
                         "que la caja no puede haber dado"}));

  // Setting them aside lists them in the entry "apartados", and only that.
  const Json r = llamar("apartarDañados");
  ASSERT_TRUE(r["ok"]) << r.dump();
  const std::string fecha = "2025-01-31T09:00:00.000Z";
  const Json entrada = {
      {"clave", "apartados"},
      {"valor",
       {{{"almacen", "ajustes"},
         {"clave", "tienda"},
         {"error", "tiene en «iva» un número fuera de límites"},
         {"fecha", fecha}},
        {{"almacen", "productos"},
         {"clave", "pan"},
         {"error", "tiene en «stock» un número fuera de límites"},
         {"fecha", fecha}},
        {{"almacen", "ventas"},
         {"clave", "v12"},
         {"numero", "T/2025/0012"},
         {"error", "tiene en «entregado» un número fuera de límites"},
         {"fecha", fecha}},
        {{"almacen", "ventas"},
         {"clave", "v13"},
         {"numero", "T/2025/5000000000"},
         {"error", "tiene en «numero» un número de documento que la caja no puede haber dado"},
         {"fecha", fecha}}}}};
  EXPECT_EQ(r["escrituras"],
            Json::array({{{"almacen", "ajustes"}, {"registros", Json::array({entrada})}}}));
  EXPECT_EQ(llamar("estado")["valor"]["datosDañados"], nullptr);
  EXPECT_EQ(llamar("estado")["valor"]["tiendaDañada"], true);
  // Nothing more to set aside: nothing written.
  EXPECT_EQ(llamar("apartarDañados")["escrituras"], Json::array());

  // The number of the sale left out stays taken; the absurd one takes none.
  EXPECT_EQ(siguienteVenta(), "T/2025/0013");

  // The next start, with the entry stored: the same records are left out,
  // quietly, and their numbers stay taken.
  Json conEntrada = baseDeDatos();
  conEntrada["ajustes"].push_back(entrada);
  cargar(conEntrada);
  EXPECT_EQ(llamar("estado")["valor"]["datosDañados"], nullptr);
  EXPECT_EQ(llamar("estado")["valor"]["tiendaDañada"], true);
  EXPECT_EQ(nucleo->almacen().productos().size(), 1u);
  EXPECT_EQ(nucleo->almacen().dañados().size(), 4u);
  EXPECT_EQ(siguienteVenta(), "T/2025/0013");

  // A record damaged since then is told again, alone.
  conEntrada["clientes"] = {{{"nombre", "Ana"}}, {{"id", "c1"}, {"nombre", "Luis"}}};
  cargar(conEntrada);
  EXPECT_EQ(llamar("estado")["valor"]["datosDañados"],
            "1 registro no se puede leer: el cliente «Ana» no tiene «id».");
  EXPECT_EQ(nucleo->almacen().clientes().size(), 1u);
}

TEST_F(ApartadosTest, LosNumerosApartadosSiguenTrasRestaurar) {
  Json conEntrada = baseDeDatos();
  cargar(conEntrada);
  llamar("apartarDañados");
  // The shop record is mended, and a backup is made: it carries the entry,
  // not the records left out.
  ASSERT_TRUE(llamar("guardarTienda", {{"tienda", {{"nombre", "La Esquina"}}}})["ok"]);
  const std::string copia = nucleo->textoCopia();
  EXPECT_EQ(Json::parse(copia)["contenido"]["ventas"].size(), 1u);
  cargar(Json::object());
  ASSERT_TRUE(Json::parse(nucleo->comprobarCopia(copia))["ok"]);
  ASSERT_TRUE(llamar("aplicarCopia")["ok"]);
  EXPECT_EQ(siguienteVenta(), "T/2025/0013");
  // The entry goes on into the next backup.
  EXPECT_TRUE(esEntrada(Json::parse(nucleo->textoCopia())["contenido"]["ajustes"][1], "apartados"));
}

// The device's safety copy is taken from the database as it is, damaged
// records and all: the ones its own entry lists are left out of a restore,
// any other refuses it.
TEST_F(ApartadosTest, UnaCopiaConSuListaDeApartados) {
  Json db = baseDeDatos();
  db["ajustes"][0]["valor"].erase("iva");
  const Json lista = {{"clave", "apartados"},
                      {"valor",
                       {{{"almacen", "productos"}, {"clave", "pan"}},
                        {{"almacen", "ventas"}, {"clave", "v12"}, {"numero", "T/2025/0012"}},
                        {{"almacen", "ventas"}, {"clave", "v13"}}}}};
  const auto copia = [](const Json& contenido) {
    return Json{{"programa", "Quimbo"}, {"version", 1}, {"contenido", contenido}}.dump();
  };
  auto r = comprobarCopia(copia(db));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.mensaje(),
            "La copia está dañada y no se ha tocado nada: el registro 2 de «productos» tiene en "
            "«stock» un número fuera de límites.");
  db["ajustes"].push_back(lista);
  r = comprobarCopia(copia(db));
  ASSERT_TRUE(r.ok()) << r.mensaje();
  EXPECT_EQ(r.valor().productos.size(), 1u);
  EXPECT_EQ(r.valor().ventas.size(), 1u);
  // Listed under another store, or a shop record: refused all the same.
  Json otra = db;
  otra["ajustes"][1]["valor"][0]["almacen"] = "clientes";
  EXPECT_FALSE(comprobarCopia(copia(otra)).ok());
  Json sinTienda = db;
  sinTienda["ajustes"][0]["valor"] = "hola";
  sinTienda["ajustes"][1]["valor"].push_back({{"almacen", "ajustes"}, {"clave", "tienda"}});
  EXPECT_EQ(comprobarCopia(copia(sinTienda)).mensaje(),
            "La copia está dañada y no se ha tocado nada: los datos de la tienda no son un "
            "objeto.");
}

// Keys compare as the database compares them: a number listed as a double.
TEST(Apartados, ClavesComoLasComparaLaBaseDeDatos) {
  const std::vector<Json> ajustes = {Json{{"clave", "apartados"},
                                          {"valor",
                                           {{{"almacen", "ajustes"}, {"clave", 9007199254740993u}},
                                            {{"almacen", "productos"}, {"clave", "p1"}},
                                            {{"clave", "sin almacén"}},
                                            7}}}};
  const auto lista = apartadosDe(ajustes);
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_TRUE(estaApartado(lista, "ajustes", Json(9007199254740992.0)));
  EXPECT_FALSE(estaApartado(lista, "ajustes", Json("9007199254740992")));
  EXPECT_TRUE(estaApartado(lista, "productos", Json("p1")));
  EXPECT_FALSE(estaApartado(lista, "clientes", Json("p1")));
  EXPECT_FALSE(estaApartado(lista, "productos", Json()));
}

}  // namespace
}  // namespace quimbo
