// The day's till as its screen sees it: today's figures from both tills,
// the rows of today's sales, the best sellers, the products to restock, the
// count against the drawer with its colour and notice, the closings'
// history, and which sales are today's around midnight in Madrid.

#include "core/vistas/caja.hpp"

#include <gtest/gtest.h>

#include "core/nucleo.hpp"
#include "core/numero_tecleado.hpp"
#include "core/puente/operaciones.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

class CajaTest : public ::testing::Test {
 protected:
  prueba::Tienda t;
  void SetUp() override {
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), false).ok());
  }

  Producto alta(std::string nombre, double precio, double stock = 50, double stockMin = 6,
                std::string unidad = "ud") {
    Producto p;
    p.nombre = std::move(nombre);
    p.precio = precio;
    p.iva = 21;
    p.stock = stock;
    p.stockMin = stockMin;
    p.unidad = std::move(unidad);
    return operaciones::guardarProducto(t.almacen, {p}).valor();
  }
  // Sells the lines through the till, as the checkout does.
  Venta vender(const std::vector<std::pair<Producto, double>>& lineas,
               const std::string& pago = "efectivo", const std::string& caja = "mostrador",
               std::optional<std::string> clienteId = std::nullopt) {
    for (const auto& [p, cantidad] : lineas) {
      EXPECT_TRUE(operaciones::añadir(t.almacen, {caja, p.id, cantidad}).ok());
    }
    auto r = operaciones::cobrar(t.almacen, {caja, pago, 100, clienteId, clienteId.has_value()});
    EXPECT_TRUE(r.ok());
    return r.valor().venta;
  }
  // Today at hh:mm:ss in Madrid.
  void aLas(int hora, int minuto, int segundo = 0) {
    t.reloj.fijar(msDesdeLocal(t.reloj, 2025, 1, 31, hora, minuto) + segundo * 1000.0);
  }
  // The view with a count typed as the field shows a number ("12,30").
  vistas::VistaCaja caja(std::optional<double> contado = std::nullopt) {
    return vistas::vistaCaja(t.almacen, {contado ? textoCampoDinero(*contado) : ""}).valor();
  }
  // Closes the till as the screen does: the count and the expected cash it shows.
  void cerrar(double contado) {
    ASSERT_TRUE(operaciones::cerrarCaja(t.almacen, {contado, caja(contado).esperado}).ok());
  }
};

TEST_F(CajaTest, EfectivoYTarjetaDeAmbasCajas) {
  const Producto cafe = alta("Café", 4.10);
  const Producto chicle = alta("Chicle", 0.82);
  const Producto vino = alta("Vino", 7.70);
  aLas(9, 5);
  const Venta primera = vender({{cafe, 2}, {chicle, 5}});  // 8,20 + 4,10 in cash
  aLas(9, 30);
  Cliente cliente;
  cliente.nombre = "Bar Pepe";
  cliente.nif = "B12345678";
  const std::string clienteId = operaciones::guardarCliente(t.almacen, {cliente}).valor().id;
  const Venta segunda = vender({{vino, 1}}, "tarjeta", "movil", clienteId);

  auto v = caja();
  EXPECT_EQ(v.vendido, "20,00\u00a0€");
  EXPECT_EQ(v.pie, "2 tickets · medio 10,00\u00a0€");
  EXPECT_EQ(v.efectivo, "12,30\u00a0€");
  EXPECT_EQ(v.tarjeta, "7,70\u00a0€");
  EXPECT_EQ(v.facturas, "1");
  EXPECT_EQ(v.esperado, 12.3);
  EXPECT_EQ(v.tituloVentas, "Ventas de hoy · 2");
  EXPECT_FALSE(v.descuadre);
  ASSERT_EQ(v.ventas.size(), 2u);
  // Newest first, each with its time, lines, till, payment and invoice.
  EXPECT_EQ(v.ventas[0].id, segunda.id);
  EXPECT_EQ(v.ventas[0].numero, "T/2025/0002");
  EXPECT_EQ(v.ventas[0].detalle, "09:30 · 1 líneas · desde el móvil");
  EXPECT_EQ(v.ventas[0].pago, "Tarjeta");
  EXPECT_EQ(v.ventas[0].colorPago, "azul");
  EXPECT_TRUE(v.ventas[0].factura);
  EXPECT_EQ(v.ventas[0].total, "7,70\u00a0€");
  EXPECT_EQ(v.ventas[1].id, primera.id);
  EXPECT_EQ(v.ventas[1].detalle, "09:05 · 2 líneas");
  EXPECT_EQ(v.ventas[1].pago, "Efectivo");
  EXPECT_EQ(v.ventas[1].colorPago, "gris");
  EXPECT_FALSE(v.ventas[1].factura);
  EXPECT_EQ(v.ventas[1].total, "12,30\u00a0€");
}

TEST_F(CajaTest, UnDiaSinVentas) {
  auto v = caja();
  EXPECT_EQ(v.vendido, "0,00\u00a0€");
  EXPECT_EQ(v.pie, "0 tickets · medio 0,00\u00a0€");
  EXPECT_EQ(v.efectivo, "0,00\u00a0€");
  EXPECT_EQ(v.tarjeta, "0,00\u00a0€");
  EXPECT_EQ(v.facturas, "0");
  EXPECT_EQ(v.esperado, 0);
  EXPECT_TRUE(v.ventas.empty());
  EXPECT_TRUE(v.masVendidos.empty());
  EXPECT_TRUE(v.reponer.empty());
  EXPECT_EQ(v.colorReponer, "verde");
  EXPECT_TRUE(v.cierres.empty());
}

// Yesterday's sale, invoiced and closed, counts in none of today's figures;
// its invoice still counts, and its closing still heads the history.
TEST_F(CajaTest, LoDeAyerSoloDejaSuFacturaYSuCierre) {
  const Producto vino = alta("Vino", 7.70);
  t.reloj.fijar(msDesdeLocal(t.reloj, 2025, 1, 30, 20, 10));
  Cliente cliente;
  cliente.nombre = "Bar Pepe";
  cliente.nif = "B12345678";
  const std::string clienteId = operaciones::guardarCliente(t.almacen, {cliente}).valor().id;
  vender({{vino, 2}}, "efectivo", "mostrador", clienteId);
  t.reloj.fijar(msDesdeLocal(t.reloj, 2025, 1, 30, 20, 15));
  cerrar(15.40);
  aLas(8, 0);

  auto v = caja(15.40);
  EXPECT_EQ(v.vendido, "0,00\u00a0€");
  EXPECT_EQ(v.efectivo, "0,00\u00a0€");
  EXPECT_EQ(v.esperado, 0);
  EXPECT_TRUE(v.ventas.empty());
  EXPECT_TRUE(v.masVendidos.empty());
  EXPECT_EQ(v.facturas, "1");
  EXPECT_EQ(v.descuadre->texto, "+15,40\u00a0€");
  ASSERT_EQ(v.cierres.size(), 1u);
  EXPECT_EQ(v.cierres[0].hora, "20:15");
  EXPECT_EQ(v.cierres[0].linea, "contado 15,40\u00a0€ · cuadra");
}

// 12,30 € in cash against counts around it: the difference, its colour and
// what closing with it announces (never a plus sign in the notice).
TEST_F(CajaTest, ElDescuadreSuColorYSuAviso) {
  vender({{alta("Café", 4.10), 3}});  // 12,30 €
  vender({{alta("Vino", 7.70), 1}}, "tarjeta");
  struct Caso {
    double contado;
    const char* texto;
    const char* clase;
    const char* aviso;
  };
  const Caso casos[] = {
      {12.30, "0,00\u00a0€", "cuadra", "Caja cerrada y cuadrada."},
      {10.00, "-2,30\u00a0€", "leve", "Caja cerrada con un descuadre de -2,30\u00a0€."},
      {20.00, "+7,70\u00a0€", "grave", "Caja cerrada con un descuadre de 7,70\u00a0€."},
      {17.30, "+5,00\u00a0€", "grave", "Caja cerrada con un descuadre de 5,00\u00a0€."},
      {7.30, "-5,00\u00a0€", "grave", "Caja cerrada con un descuadre de -5,00\u00a0€."},
      {17.29, "+4,99\u00a0€", "leve", "Caja cerrada con un descuadre de 4,99\u00a0€."},
      {7.31, "-4,99\u00a0€", "leve", "Caja cerrada con un descuadre de -4,99\u00a0€."},
      {12.304, "0,00\u00a0€", "cuadra", "Caja cerrada y cuadrada."},
      {-1, "-13,30\u00a0€", "grave", "Caja cerrada con un descuadre de -13,30\u00a0€."},
  };
  for (const Caso& c : casos) {
    auto v = caja(c.contado);
    EXPECT_EQ(v.efectivo, "12,30\u00a0€");
    ASSERT_TRUE(v.descuadre) << c.contado;
    EXPECT_EQ(v.descuadre->texto, c.texto) << c.contado;
    EXPECT_EQ(v.descuadre->clase, c.clase) << c.contado;
    EXPECT_EQ(v.descuadre->aviso, c.aviso) << c.contado;
  }
}

// "Contado a mano" as a Spanish keyboard types it, against 12,30 € in cash:
// the count a closing would store, or why it cannot close.
TEST_F(CajaTest, ElContadoSeLeeComoSeTeclea) {
  vender({{alta("Café", 4.10), 3}});  // 12,30 €
  const struct {
    const char* texto;
    std::optional<double> contado;
    const char* descuadre;  // or the message
  } casos[] = {
      {"12,30", 12.3, "0,00\u00a0€"},
      {"5,50", 5.5, "-6,80\u00a0€"},
      {"1.234,50", 1234.5, "+1222,20\u00a0€"},
      {"12.3", 12.3, "0,00\u00a0€"},
      {" 20 € ", 20, "+7,70\u00a0€"},
      {"-1", -1, "-13,30\u00a0€"},  // any number can be counted
      {"1,2,3", std::nullopt,
       "Contado a mano: «1,2,3» no es un número; escribe, por ejemplo, 1,5."},
      {"2.000.000.000", std::nullopt,
       "Contado a mano: ese número no cabe en la caja; como mucho 1.000.000.000."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto v = vistas::vistaCaja(t.almacen, {c.texto}).valor();
    EXPECT_EQ(v.contado, c.contado);
    if (c.contado) {
      ASSERT_TRUE(v.descuadre);
      EXPECT_EQ(v.descuadre->texto, c.descuadre);
      EXPECT_FALSE(v.errorContado);
    } else {
      EXPECT_FALSE(v.descuadre);
      EXPECT_EQ(v.errorContado, c.descuadre);
    }
  }
  // Nothing typed: nothing to close with, and nothing wrong.
  const auto vacio = vistas::vistaCaja(t.almacen, {"  "}).valor();
  EXPECT_FALSE(vacio.contado);
  EXPECT_FALSE(vacio.errorContado);
  EXPECT_FALSE(vacio.descuadre);
}

// Every closing of the day expects all of the day's cash; the history shows
// the three latest, newest first, with their time.
TEST_F(CajaTest, CadaCierreEsperaTodoElEfectivoDelDia) {
  const Producto cafe = alta("Café", 4.10);
  aLas(9, 0);
  vender({{cafe, 3}});  // 12,30 €
  aLas(14, 0);
  cerrar(12.30);
  aLas(16, 0);
  vender({{cafe, 1}});  // 4,10 €
  aLas(20, 15);
  cerrar(10);
  aLas(20, 16);
  cerrar(16.40);
  aLas(20, 17);
  cerrar(20);

  const auto& arqueos = t.almacen.arqueos();
  ASSERT_EQ(arqueos.size(), 4u);
  EXPECT_EQ(arqueos[0].esperado, 16.4);
  EXPECT_EQ(arqueos[3].esperado, 12.3);
  auto v = caja();
  ASSERT_EQ(v.cierres.size(), 3u);
  EXPECT_EQ(v.cierres[0].hora, "20:17");
  EXPECT_EQ(v.cierres[0].linea, "contado 20,00\u00a0€ · 3,60\u00a0€");
  EXPECT_EQ(v.cierres[1].hora, "20:16");
  EXPECT_EQ(v.cierres[1].linea, "contado 16,40\u00a0€ · cuadra");
  EXPECT_EQ(v.cierres[2].hora, "20:15");
  EXPECT_EQ(v.cierres[2].linea, "contado 10,00\u00a0€ · -6,40\u00a0€");
}

// Cash sales of 0,10 € and 0,20 € expect 0.30000000000000004: counting
// 0,30 € balances, in the box, in the notice and in the history.
TEST_F(CajaTest, ElRuidoDeLaSumaCuadra) {
  vender({{alta("Chicle", 0.10), 1}});
  vender({{alta("Caramelo", 0.20), 1}});
  auto v = caja(0.30);
  EXPECT_EQ(v.esperado, 0.1 + 0.2);
  EXPECT_NE(v.esperado, 0.3);
  EXPECT_EQ(v.descuadre->clase, "cuadra");
  EXPECT_EQ(v.descuadre->aviso, "Caja cerrada y cuadrada.");
  cerrar(0.30);
  EXPECT_EQ(caja().cierres[0].linea, "contado 0,30\u00a0€ · cuadra");
  cerrar(0.29);
  EXPECT_EQ(caja().cierres[0].linea, "contado 0,29\u00a0€ · -0,01\u00a0€");
}

TEST(LineaDeCierre, CuadraAlCentimo) {
  const struct {
    double contado, esperado;
    const char* linea;
  } casos[] = {
      {0.3, 0.1 + 0.2, "contado 0,30\u00a0€ · cuadra"},
      {40, 40.004, "contado 40,00\u00a0€ · cuadra"},
      {40, 40.006, "contado 40,00\u00a0€ · -0,01\u00a0€"},
      {50, 40, "contado 50,00\u00a0€ · 10,00\u00a0€"},
      {0, 0, "contado 0,00\u00a0€ · cuadra"},
  };
  for (const auto& c : casos) {
    Arqueo a;
    a.contado = c.contado;
    a.esperado = c.esperado;
    EXPECT_EQ(vistas::lineaDeCierre(a), c.linea) << c.contado << " / " << c.esperado;
  }
}

// Grouped by product, not by name; largest amount first, equal amounts in
// the order first met (newest sale first); the first six.
TEST_F(CajaTest, LoQueMasHaSalido) {
  const Producto queso = alta("Queso", 3, 50, 5, "kg");
  const Producto quesoFresco = alta("Queso", 2);  // another product, the same name
  const Producto pan = alta("Pan", 1);
  const Producto leche = alta("Leche", 1);
  std::vector<Producto> sueltos;
  for (const char* n : {"A", "B", "C", "D"}) sueltos.push_back(alta(n, 0.5));
  aLas(9, 0);
  vender({{queso, 0.5}, {pan, 2}, {quesoFresco, 1}});
  aLas(9, 30);
  vender({{leche, 2}, {queso, 1}, {sueltos[0], 1}, {sueltos[1], 1}});
  aLas(10, 0);
  vender({{sueltos[2], 1}, {sueltos[3], 1}});

  auto v = caja();
  std::vector<std::string> filas;
  for (const auto& m : v.masVendidos) {
    filas.push_back(m.nombre + " " + m.unidades + " " + m.importe);
    EXPECT_FALSE(m.productoId.empty());
  }
  EXPECT_EQ(filas, (std::vector<std::string>{
                       "Queso 1,5 ud. 4,50\u00a0€",  // by weight, still "ud."
                       "Leche 2 ud. 2,00\u00a0€",    // met before Pan (newer sale)
                       "Pan 2 ud. 2,00\u00a0€",
                       "Queso 1 ud. 2,00\u00a0€",
                       "C 1 ud. 0,50\u00a0€",
                       "D 1 ud. 0,50\u00a0€",
                   }));
  EXPECT_EQ(v.masVendidos[0].productoId, queso.id);
  EXPECT_EQ(v.masVendidos[3].productoId, quesoFresco.id);
}

// Amounts add up unrounded per line: three lines of 0,333 € make 1,00 €, not 0,99 €.
TEST_F(CajaTest, ElImporteDeUnProductoNoSeRedondeaPorLinea) {
  const Producto clavo = alta("Clavo", 0.333);
  for (int i = 0; i < 3; ++i) vender({{clavo, 1}});
  EXPECT_EQ(caja().masVendidos[0].importe, "1,00\u00a0€");
}

TEST_F(CajaTest, LoQueHayQueReponer) {
  for (int i = 0; i < 12; ++i) {
    alta("Bajo " + std::string(1, static_cast<char>('a' + i)), 1, 6, 6);  // at the minimum counts
  }
  alta("Arroz", 1, 7, 6);
  alta("Plátano", 1, 1.5, 2.5, "kg");

  auto v = caja();
  EXPECT_EQ(v.numeroReponer, 13);
  EXPECT_EQ(v.colorReponer, "ambar");
  ASSERT_EQ(v.reponer.size(), 10u);
  EXPECT_EQ(v.reponer[0].nombre, "Bajo a");
  EXPECT_EQ(v.reponer[0].existencias, "6 / 6 ud");
  EXPECT_EQ(v.reponer[9].nombre, "Bajo j");
  // In name order: "Plátano" after the twelve "Bajo", so out of the first ten.
  ASSERT_TRUE(operaciones::ajustarStock(t.almacen, {t.producto("Bajo a").id, 7}).ok());
  ASSERT_TRUE(operaciones::ajustarStock(t.almacen, {t.producto("Bajo b").id, 7}).ok());
  ASSERT_TRUE(operaciones::ajustarStock(t.almacen, {t.producto("Bajo c").id, 7}).ok());
  v = caja();
  EXPECT_EQ(v.numeroReponer, 10);
  EXPECT_EQ(v.reponer[9].nombre, "Plátano");
  EXPECT_EQ(v.reponer[9].existencias, "1,5 / 2.5 kg");  // the minimum as stored
}

// A new shop's samples come oldest first, and a sale rung up while some of
// them still lie ahead goes to the front: the rows are newest first all
// the same, as after the next start.
TEST(Caja, LasVentasDeHoyVanDeLaMasRecienteALaMasAntigua) {
  prueba::Tienda t;
  ASSERT_TRUE(
      t.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());  // samples from 09:42 to 12:27
  t.almacen.añadir("mostrador", t.almacen.productos()[0]);
  (void)t.almacen.cobrar({});  // at 10:00
  auto v = vistas::vistaCaja(t.almacen, {}).valor();
  std::vector<std::string> numeros;
  for (const auto& f : v.ventas) numeros.push_back(f.numero + " " + f.detalle.substr(0, 5));
  EXPECT_EQ(numeros, (std::vector<std::string>{"T/2025/0005 12:27", "T/2025/0004 11:51",
                                               "T/2025/0003 11:03", "T/2025/0002 10:15",
                                               "T/2025/0006 10:00", "T/2025/0001 09:42"}));
  EXPECT_EQ(v.pie.substr(0, 9), "6 tickets");
}

// Which sales are today's, with the clock at the edges of a day in Madrid:
// the last second before midnight and midnight itself, in winter, at New
// Year and in summer time.
TEST(Caja, HoyALaMedianocheDeMadrid) {
  struct Momento {
    int anio, mes, dia, hora, minuto, segundo;
  };
  const struct {
    Momento ahora;
    Momento venta;
    bool deHoy;
  } casos[] = {
      {{2025, 12, 31, 23, 59, 59}, {2025, 12, 31, 23, 59, 59}, true},
      {{2025, 12, 31, 23, 59, 59}, {2025, 12, 31, 0, 0, 0}, true},
      {{2025, 12, 31, 23, 59, 59}, {2025, 12, 30, 23, 59, 59}, false},
      {{2026, 1, 1, 0, 0, 0}, {2025, 12, 31, 23, 59, 59}, false},
      {{2026, 1, 1, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, true},
      {{2026, 1, 1, 23, 59, 59}, {2026, 1, 1, 0, 0, 0}, true},
      {{2026, 1, 1, 23, 59, 59}, {2026, 1, 2, 0, 0, 0}, false},
      {{2025, 7, 15, 0, 0, 0}, {2025, 7, 14, 23, 59, 59}, false},
      {{2025, 7, 15, 0, 0, 0}, {2025, 7, 15, 0, 0, 0}, true},
      {{2025, 7, 15, 23, 59, 59}, {2025, 7, 15, 23, 59, 59}, true},
  };
  for (const auto& c : casos) {
    prueba::Tienda t;
    const auto ms = [&t](const Momento& m) {
      return msDesdeLocal(t.reloj, m.anio, m.mes, m.dia, m.hora, m.minuto) + m.segundo * 1000.0;
    };
    Producto p;
    p.nombre = "Pan";
    p.precio = 1;
    const Producto pan = t.almacen.guardarProducto(p).valor();
    t.reloj.fijar(ms(c.venta));
    t.almacen.añadir("mostrador", pan);
    const Venta venta = t.almacen.cobrar({}).valor().venta;
    t.reloj.fijar(ms(c.ahora));
    const auto v = vistas::vistaCaja(t.almacen, {}).valor();
    const std::string caso =
        venta.fecha + " visto el " + textoFechaHora(textoIso(ms(c.ahora)), t.reloj);
    EXPECT_EQ(v.ventas.size(), c.deHoy ? 1u : 0u) << caso;
    EXPECT_EQ(v.efectivo, c.deHoy ? "1,00\u00a0€" : "0,00\u00a0€") << caso;
    if (c.deHoy) {
      EXPECT_EQ(v.ventas[0].detalle.substr(0, 5), (c.venta.hora == 0 ? "00:00" : "23:59")) << caso;
    }
  }
}

// What crosses the bridge: the expected cash keeps its noise to the last
// bit, so the closing the screen sends back stores exactly the day's sum.
TEST(Caja, ElEsperadoCruzaElPuenteSinRedondear) {
  Nucleo nucleo{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
  auto llamar = [&nucleo](const std::string& nombre, const Json& args) {
    return Json::parse(nucleo.llamar(nombre, args.dump()));
  };
  ASSERT_TRUE(Json::parse(nucleo.cargar(R"({"disponible":true,"contenido":{}})"))["ok"]);
  for (double precio : {0.1, 0.2}) {
    auto p = llamar("guardarProducto",
                    {{"producto", {{"id", ""}, {"nombre", "P"}, {"precio", precio}}}})["valor"];
    llamar("añadir", {{"caja", "mostrador"}, {"productoId", p["id"]}});
    ASSERT_TRUE(
        llamar("cobrar", {{"caja", "mostrador"}, {"pago", "efectivo"}, {"entregado", 1}})["ok"]);
  }
  auto vista = llamar("vistaCaja", {{"contado", "0,30"}})["valor"];
  EXPECT_EQ(vista["contado"], 0.3);
  EXPECT_EQ(vista["descuadre"]["aviso"], "Caja cerrada y cuadrada.");
  EXPECT_EQ(llamar("vistaCaja", Json::object())["valor"]["descuadre"], nullptr);
  auto cierre =
      llamar("cerrarCaja", {{"contado", vista["contado"]}, {"esperado", vista["esperado"]}});
  ASSERT_TRUE(cierre["ok"]);
  EXPECT_EQ(cierre["escrituras"][0]["registros"][0]["esperado"].get<double>(), 0.1 + 0.2);
  EXPECT_EQ(llamar("vistaCaja", Json::object())["valor"]["cierres"][0]["linea"],
            "contado 0,30\u00a0€ · cuadra");
}

}  // namespace
}  // namespace quimbo
