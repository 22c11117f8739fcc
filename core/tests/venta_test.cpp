// The counter as its screen and the checkout see it: the grid's filters and
// stock lines, the open ticket's texts and steps, the checkout's quick
// amounts, change and refusals, and quantities that must not break a cart.

#include "core/vistas/venta.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "core/dinero.hpp"
#include "core/puente/operaciones.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

// Before each test the fixture opens the test shop in its warehouse. The helpers add products,
// list grid names, read the counter ticket and add single units, all on the "mostrador" cart.
class VentaTest : public ::testing::Test {
 protected:
  prueba::Tienda t;
  void SetUp() override {
    // ASSERT inside SetUp ends the test when the shop cannot be opened, so no step runs against an
    // unopened store.
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), false).ok());
  }
  // Builds a product with stockMin fixed at 3, which sets the "bajo" threshold the stock-line test
  // expects. It saves the product through guardarProducto and returns the stored copy, whose id
  // later calls need.
  Producto alta(std::string nombre, std::string categoria, std::string codigo, double precio,
                double stock = 10, std::string unidad = "ud", double iva = 21) {
    Producto p;
    p.nombre = std::move(nombre);
    p.categoria = std::move(categoria);
    p.codigo = std::move(codigo);
    p.precio = precio;
    p.iva = iva;
    p.stock = stock;
    p.stockMin = 3;
    p.unidad = std::move(unidad);
    return operaciones::guardarProducto(t.almacen, {p}).valor();
  }
  // Asks the grid for offset 0 and at most 100 tiles, and returns the tile names in the grid's
  // order.
  std::vector<std::string> nombres(std::string busqueda, std::string categoria = "todas") {
    auto v = vistas::rejillaVenta(t.almacen, {std::move(busqueda), std::move(categoria), 0, 100});
    std::vector<std::string> r;
    for (auto& p : v.valor().teselas) r.push_back(p.nombre);
    return r;
  }
  vistas::VistaCarrito ticket(std::optional<std::string> cliente = std::nullopt) {
    return vistas::ticketVenta(t.almacen, {"mostrador", std::move(cliente)}).valor();
  }
  // Adds exactly one unit to the counter cart. The ASSERT ends the calling test if the add is
  // refused.
  void añadir(const Producto& p) {
    ASSERT_TRUE(operaciones::añadir(t.almacen, {"mostrador", p.id, 1}).ok());
  }
};

// The expected lists rise and leave out amounts below the total. A round total is offered as is
// (20,00 starts at 20; 0,00 starts at 0), yet 60,00 starts at 70. A large total such as 237,60
// gets a single amount.
TEST(ImportesRapidos, LosDeLaTabla) {
  const std::vector<std::pair<double, std::vector<double>>> casos = {
      {4.50, {5, 10, 20, 50}},    {7.35, {10, 20, 50}}, {12.40, {20, 30, 50}},
      {20.00, {20, 30, 50}},      {23.80, {40, 50}},    {47.20, {50, 60}},
      {60.00, {70, 100}},         {99.95, {100, 110}},  {237.60, {250}},
      {0.00, {0, 5, 10, 20, 50}},
  };
  for (const auto& [total, esperado] : casos) {
    EXPECT_EQ(vistas::importesRapidos(total), esperado) << total;
  }
}

TEST_F(VentaTest, LaRejillaFiltraPorCategoriaYTextoSinRecortar) {
  EXPECT_EQ(nombres(""), std::vector<std::string>{});
  auto vacia = vistas::rejillaVenta(t.almacen, {"", "todas", 0, 10}).valor();
  ASSERT_EQ(vacia.categorias.size(), 1u);
  EXPECT_EQ(vacia.categorias[0].texto, "Todo");

  alta("Leche entera pack 6", "Lácteos", "84100000100", 6);
  alta("Pan", "Panadería", "84100000200", 1);
  alta("Yogur natural", "Lácteos", "PACK-9", 2);
  alta("Zumo pack", "Bebidas", "84100000300", 3);
  auto v = vistas::rejillaVenta(t.almacen, {"", "todas", 0, 10}).valor();
  std::vector<std::string> categorias;
  for (auto& c : v.categorias) categorias.push_back(c.valor);
  // "todas" comes first, then the families in the order their products were added (Lácteos,
  // Panadería, Bebidas), not sorted.
  EXPECT_EQ(categorias, (std::vector<std::string>{"todas", "Lácteos", "Panadería", "Bebidas"}));

  using N = std::vector<std::string>;
  EXPECT_EQ(nombres("84100000100"), N{"Leche entera pack 6"});  // by code
  // Matching ignores case ("PACK" finds "pack 6") and also looks at the code ("PACK-9" finds the
  // yogurt). The category then narrows the result.
  EXPECT_EQ(nombres("PACK", "Lácteos"), (N{"Leche entera pack 6", "Yogur natural"}));
  EXPECT_EQ(nombres("pan", "Lácteos"), N{});
  EXPECT_EQ(nombres("lácteos"), N{});  // the family is not searched here
  // Not trimmed: the code closes the text, so nothing follows "pack-9".
  EXPECT_EQ(nombres(" pack"), (N{"Leche entera pack 6", "Yogur natural", "Zumo pack"}));
  EXPECT_EQ(nombres("pack-9"), N{"Yogur natural"});
  EXPECT_EQ(nombres("pack-9 "), N{});

  // With offset 1 and size 2, total still counts all four matches, and the first tile is the
  // second of the full list.
  auto ventana = vistas::rejillaVenta(t.almacen, {"", "todas", 1, 2}).valor();
  EXPECT_EQ(ventana.total, 4);
  ASSERT_EQ(ventana.teselas.size(), 2u);
  EXPECT_EQ(ventana.teselas[0].nombre,
            vistas::rejillaVenta(t.almacen, {"", "todas", 0, 4}).valor().teselas[1].nombre);
}

// The search texts are kept between changes: a sale keeps them, an edit
// or a new product renews what it touched.
TEST_F(VentaTest, LaBusquedaSigueLosCambiosDelCatalogo) {
  Producto leche = alta("Leche", "Lácteos", "1", 1);
  alta("Pan", "Panadería", "2", 1);
  using N = std::vector<std::string>;
  EXPECT_EQ(nombres("lech"), N{"Leche"});
  (void)operaciones::añadirPorCodigo(t.almacen, {"mostrador", "1"});
  ASSERT_TRUE(
      operaciones::cobrar(t.almacen, {"mostrador", "tarjeta", 0, std::nullopt, false}).ok());
  EXPECT_EQ(nombres("lech"), N{"Leche"});
  leche.nombre = "Batido";
  leche.categoria = "Bebidas";
  // Renaming and moving the product drops its old search text and family, and the new name is
  // found under Bebidas.
  ASSERT_TRUE(operaciones::guardarProducto(t.almacen, {leche}).ok());
  EXPECT_EQ(nombres("lech"), N{});
  EXPECT_EQ(nombres("batido", "Bebidas"), N{"Batido"});
  alta("Lechuga", "Huerta", "3", 1);
  EXPECT_EQ(nombres("lech"), N{"Lechuga"});
  std::vector<std::string> categorias;
  // A window of size 0 still returns the category chips.
  const auto v = vistas::rejillaVenta(t.almacen, {"", "todas", 0, 0}).valor();
  for (auto& c : v.categorias) categorias.push_back(c.valor);
  EXPECT_EQ(categorias.size(), 4u);  // todas, and the three families now in use
  // Lácteos disappears once no product uses it.
  EXPECT_EQ(std::count(categorias.begin(), categorias.end(), "Lácteos"), 0);
}

// With stockMin 3, a stock of 0 or below (even −2) reads "sin existencias"/"agotado". 3 and 1,5
// count as low, and 40 as normal. Quantities show the decimal comma and the product's unit.
TEST_F(VentaTest, LaLineaDeExistenciasDeCadaTesela) {
  alta("Agotado", "A", "1", 1, 0);
  alta("Debe", "A", "2", 1, -2);
  alta("Justo", "A", "3", 1, 3);
  alta("Queso", "A", "4", 1, 1.5, "kg");
  alta("Mucho", "A", "5", 1, 40);
  auto v = vistas::rejillaVenta(t.almacen, {"", "todas", 0, 10}).valor();
  const std::map<std::string, std::pair<std::string, std::string>> esperado = {
      {"Agotado", {"sin existencias", "agotado"}}, {"Debe", {"sin existencias", "agotado"}},
      {"Justo", {"quedan 3 ud", "bajo"}},          {"Queso", {"quedan 1,5 kg", "bajo"}},
      {"Mucho", {"quedan 40 ud", "normal"}},
  };
  // Each tile name must be one of the map's keys, since at() throws for any other.
  ASSERT_EQ(v.teselas.size(), esperado.size());
  for (const auto& tesela : v.teselas) {
    EXPECT_EQ(tesela.existencias, esperado.at(tesela.nombre).first) << tesela.nombre;
    EXPECT_EQ(tesela.estado, esperado.at(tesela.nombre).second) << tesela.nombre;
  }
  EXPECT_EQ(v.teselas[0].precio, "1,00\u00a0€");
}

// 2 × 1,20 = 2,40 plus 0,5 × 12,99 = 6,495, shown as 6,50, gives 8,90. The 0,68 VAT matches 2,40 −
// 2,40/1,04 ≈ 0,09 plus 6,50 − 6,50/1,10 ≈ 0,59. The article count adds quantities: 2 + 0,5 = 2,5.
TEST_F(VentaTest, ElTicketCuentaArticulosEIvaYDaLosPasos) {
  auto vacio = ticket();
  EXPECT_EQ(vacio.titulo, "Ticket en curso · 0 art.");
  EXPECT_EQ(vacio.total, "0,00\u00a0€");

  const Producto pan = alta("Pan", "P", "1", 1.20, 10, "ud", 4);
  const Producto queso = alta("Queso", "Q", "2", 12.99, 5, "kg", 10);
  añadir(pan);
  añadir(pan);
  añadir(queso);
  ASSERT_TRUE(operaciones::cambiarCantidad(t.almacen, {"mostrador", queso.id, 0.5}).ok());
  auto v = ticket();
  EXPECT_EQ(v.titulo, "Ticket en curso · 2,5 art.");
  EXPECT_EQ(v.pie, "IVA incluido 0,68\u00a0€ · 2,5 artículos");
  EXPECT_EQ(v.total, "8,90\u00a0€");
  ASSERT_EQ(v.lineas.size(), 2u);  // one line per product, whatever the presses
  EXPECT_EQ(v.lineas[0].detalle, "2 ud × 1,20\u00a0€ · IVA 4 %");
  EXPECT_EQ(v.lineas[0].importe, "2,40\u00a0€");
  // For a unit line the step targets are one below and one above the quantity (2 → 1 and 3).
  EXPECT_EQ(v.lineas[0].menos, 1);
  EXPECT_EQ(v.lineas[0].mas, 3);
  EXPECT_EQ(v.lineas[0].cantidad, "2");
  EXPECT_EQ(v.lineas[1].detalle, "0,5 kg × 12,99\u00a0€ · IVA 10 %");
  EXPECT_EQ(v.lineas[1].importe, "6,50\u00a0€");  // 6,495 rounds up
  EXPECT_EQ(v.lineas[1].cantidad, "0,5");         // the field's text, Spanish
  EXPECT_FALSE(v.cliente);

  // A weighed line: 1 → "Uno más" 1.1 → "Uno menos" twice 0.9; 1.125 keeps cents.
  auto cantidad = [&] { return t.almacen.carrito("mostrador")[1].cantidad; };
  (void)operaciones::cambiarCantidad(t.almacen, {"mostrador", queso.id, 1});
  (void)operaciones::cambiarCantidad(t.almacen, {"mostrador", queso.id, ticket().lineas[1].mas});
  EXPECT_EQ(cantidad(), 1.1);
  (void)operaciones::cambiarCantidad(t.almacen, {"mostrador", queso.id, ticket().lineas[1].menos});
  (void)operaciones::cambiarCantidad(t.almacen, {"mostrador", queso.id, ticket().lineas[1].menos});
  EXPECT_EQ(cantidad(), 0.9);
  (void)operaciones::cambiarCantidad(t.almacen, {"mostrador", queso.id, 1.125});
  // 1.125 is stored as 1.13, so quantities are held to two decimals with the half rounded up.
  EXPECT_EQ(cantidad(), 1.13);
  (void)operaciones::cambiarCantidad(t.almacen, {"mostrador", queso.id, 0.1});
  (void)operaciones::cambiarCantidad(t.almacen, {"mostrador", queso.id, ticket().lineas[1].menos});
  EXPECT_EQ(ticket().lineas.size(), 1u);  // 0.1 kg less than nothing: gone

  Cliente c;
  c.nombre = "Reformas Vega SL";
  c.nif = "B12345678";
  // The ticket turns the stored customer's id into "name · NIF". An id that matches no customer
  // gives no customer line.
  const Cliente guardado = operaciones::guardarCliente(t.almacen, {c}).valor();
  EXPECT_EQ(ticket(guardado.id).cliente, "Reformas Vega SL · B12345678");
  EXPECT_FALSE(ticket("desconocido").cliente);
}

// Quantities above 100.000, infinite or NaN are all refused with one message, and the line keeps
// quantity 1. Adding those amounts is refused too, as is adding −1. Exactly 100.000 is accepted:
// 100.000 × 1,20 = 120.000,00.
TEST_F(VentaTest, CantidadesQueNoCabenDejanElCarritoComoEstaba) {
  const Producto pan = alta("Pan", "P", "1", 1.20);
  añadir(pan);
  const double absurdas[] = {1e12, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 100000.01};
  for (double q : absurdas) {
    auto r = operaciones::cambiarCantidad(t.almacen, {"mostrador", pan.id, q});
    EXPECT_FALSE(r.ok()) << q;
    EXPECT_EQ(r.fallo().mensaje, "Esa cantidad no cabe en una línea: como mucho 100.000.");
    EXPECT_EQ(t.almacen.carrito("mostrador")[0].cantidad, 1) << q;
    EXPECT_FALSE(operaciones::añadir(t.almacen, {"mostrador", pan.id, q}).ok()) << q;
  }
  EXPECT_FALSE(operaciones::añadir(t.almacen, {"mostrador", pan.id, -1}).ok());
  ASSERT_TRUE(operaciones::cambiarCantidad(t.almacen, {"mostrador", pan.id, 100000}).ok());
  EXPECT_EQ(ticket().total, "120.000,00\u00a0€");
  // A negative quantity removes the line: never a negative total.
  ASSERT_TRUE(operaciones::cambiarCantidad(t.almacen, {"mostrador", pan.id, -5}).ok());
  EXPECT_TRUE(t.almacen.carrito("mostrador").empty());
}

TEST_F(VentaTest, ElCobroDaCambioDesgloseYLasDosNegativas) {
  alta("Pan", "P", "1", 1.20, 10, "ud", 4);
  alta("Vino", "V", "2", 6.15, 10, "ud", 21);
  (void)operaciones::añadirPorCodigo(t.almacen, {"mostrador", "1"});
  (void)operaciones::añadirPorCodigo(t.almacen, {"mostrador", "2"});
  // Wraps vistaCobro with payment method, amount as typed, optional customer id and the invoice
  // flag.
  auto cobro = [&](std::string pago, std::string entrega, std::optional<std::string> cliente,
                   bool factura) {
    return vistas::vistaCobro(t.almacen, {"mostrador", pago, entrega, cliente, factura}).valor();
  };
  auto v = cobro("efectivo", "7,35", std::nullopt, false);
  EXPECT_EQ(v.total, 7.35);
  EXPECT_EQ(v.textoTotal, "7,35\u00a0€");
  EXPECT_EQ(v.totalCampo, "7,35");
  EXPECT_EQ(v.entregado, 7.35);
  // 1,20 at 4 % holds 1,20 − 1,20/1,04 ≈ 0,046, shown as 0,05. 6,15 at 21 % holds 6,15 − 6,15/1,21
  // ≈ 1,067, shown as 1,07.
  EXPECT_EQ(v.desglose, "IVA 4 %: 0,05\u00a0€  ·  IVA 21 %: 1,07\u00a0€");
  // For 7,35 these are importesRapidos' 10, 20 and 50. Each has a label with the euro sign and a
  // field text with two decimals.
  ASSERT_EQ(v.rapidos.size(), 3u);
  EXPECT_EQ(v.rapidos[0].texto, "10 €");
  EXPECT_EQ(v.rapidos[0].campo, "10,00");
  EXPECT_EQ(v.cambio, "0,00\u00a0€");
  EXPECT_FALSE(v.aviso);
  EXPECT_EQ(v.cliente, "Se elige el cliente al marcar");
  EXPECT_EQ(
      v.notaTarjeta,
      "Teclea 7,35\u00a0€ en el datáfono y espera la confirmación. Con el datáfono conectado el "
      "importe salta solo —eso no entra en esta primera versión—.");

  EXPECT_EQ(cobro("efectivo", "20", std::nullopt, false).cambio, "12,65\u00a0€");
  // "10.004" is read as 10,004, not ten thousand and four: 10,004 − 7,35 = 2,654, shown as 2,65.
  EXPECT_EQ(cobro("efectivo", "10.004", std::nullopt, false).cambio, "2,65\u00a0€");
  EXPECT_EQ(cobro("efectivo", "10.004", std::nullopt, false).entregado, 10.004);  // as typed
  EXPECT_EQ(cobro("efectivo", "7,34", std::nullopt, false).aviso,
            "Lo entregado no llega al total.");
  EXPECT_EQ(cobro("efectivo", "0", std::nullopt, false).cambio, "0,00\u00a0€");  // never below 0
  // Cash beyond what the till keeps gives no change, and is told.
  auto demasiado = cobro("efectivo", "5.000.000.000", std::nullopt, false);
  EXPECT_EQ(demasiado.cambio, "0,00\u00a0€");
  EXPECT_EQ(demasiado.aviso, "Entrega: ese número no cabe en la caja; como mucho 1.000.000.000.");
  // Paying by card ignores the amount field, so an empty field raises no warning.
  EXPECT_FALSE(cobro("tarjeta", "", std::nullopt, false).aviso);
  // Short cash is told before the missing customer.
  EXPECT_EQ(cobro("efectivo", "1", std::nullopt, true).aviso, "Lo entregado no llega al total.");
  // A card invoice with no customer warns and sets faltaCliente, which tells the screen a customer
  // is missing.
  auto sinCliente = cobro("tarjeta", "", std::nullopt, true);
  EXPECT_EQ(sinCliente.aviso, "Para emitir factura hace falta un cliente con NIF.");
  EXPECT_TRUE(sinCliente.faltaCliente);

  Cliente c;
  c.nombre = "Reformas Vega SL";
  c.nif = "B12345678";
  const std::string id = operaciones::guardarCliente(t.almacen, {c}).valor().id;
  // With a saved customer the invoice goes through, and the customer line gains the "A nombre de"
  // prefix.
  auto conCliente = cobro("tarjeta", "", id, true);
  EXPECT_FALSE(conCliente.aviso);
  EXPECT_EQ(conCliente.cliente, "A nombre de Reformas Vega SL · B12345678");
}

// The amount tendered as a Spanish keyboard types it, on a total of 9,10 €:
// what `cobrar` would be given, the change, and what confirming would say.
TEST_F(VentaTest, LaEntregaSeLeeComoSeTeclea) {
  // Each tendered text, typed as a Spanish keyboard would, is checked against a single 9,10
  // product. "10 €" tolerates the sign. "1,2,3" and "-20" are refused with entregado 0. Empty
  // counts as 0 and falls short.
  alta("Queso", "Q", "1", 9.10);
  (void)operaciones::añadirPorCodigo(t.almacen, {"mostrador", "1"});
  const struct {
    const char* entrega;
    double entregado;
    const char* cambio;
    const char* aviso;  // none when confirming would charge
  } casos[] = {
      {"20,5", 20.5, "11,40\u00a0€", nullptr},
      {"5,50", 5.5, "0,00\u00a0€", "Lo entregado no llega al total."},
      {"1.234,50", 1234.5, "1225,40\u00a0€", nullptr},
      {"10 €", 10, "0,90\u00a0€", nullptr},
      {"9.1", 9.1, "0,00\u00a0€", nullptr},
      {"", 0, "0,00\u00a0€", "Lo entregado no llega al total."},
      {"1,2,3", 0, "0,00\u00a0€", "Entrega: «1,2,3» no es un número; escribe, por ejemplo, 1,5."},
      {"-20", 0, "0,00\u00a0€", "Entrega: aquí no vale un número negativo."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrega);
    // The request leaves out customer and invoice, so only method and amount vary here.
    const auto v = vistas::vistaCobro(t.almacen, {"mostrador", "efectivo", c.entrega}).valor();
    EXPECT_EQ(v.entregado, c.entregado);
    EXPECT_EQ(v.cambio, c.cambio);
    // A null text in the table stands for no warning expected.
    EXPECT_EQ(v.aviso, c.aviso ? std::optional<std::string>(c.aviso) : std::nullopt);
    // A card is charged whatever the field holds.
    EXPECT_FALSE(vistas::vistaCobro(t.almacen, {"mostrador", "tarjeta", c.entrega}).valor().aviso);
  }
}

TEST_F(VentaTest, ElMovilLlevaSuTicketYVeElDelMostrador) {
  auto movil = [&] { return vistas::ventaMovil(t.almacen, {}).valor(); };
  auto vacio = movil();
  EXPECT_EQ(vacio.titulo, "Ticket · 0 líneas");
  // An empty catalog gives no quick tiles, and the counter summary reads 0 lines for 0,00.
  EXPECT_TRUE(vacio.rapidos.empty());  // an empty catalog
  EXPECT_EQ(vacio.mostrador,
            "Cada código que leas se añade al ticket del ordenador. Ahí están 0 líneas por "
            "0,00\u00a0€.");

  std::vector<std::string> nombres;
  // Nine products at 1,00 with codes CODIGO-n and alta's default 21 % VAT, so the catalog has more
  // than the eight quick tiles.
  for (int i = 1; i <= 9; ++i) {
    nombres.push_back("Producto " + std::to_string(i));
    alta(nombres.back(), "Varios", "CODIGO-" + std::to_string(i), 1);
  }
  const Producto queso = alta("Queso al corte", "Charcutería", "2200001", 12.5, 4, "kg", 10);
  const Producto pan = t.producto("Producto 1");
  // The value of añadirPorCodigo is whether the code matched a product; "NADA" matches none and
  // gives false.
  ASSERT_TRUE(operaciones::añadirPorCodigo(t.almacen, {"movil", "CODIGO-1"}).valor());
  ASSERT_TRUE(operaciones::añadirPorCodigo(t.almacen, {"movil", "CODIGO-1"}).valor());
  ASSERT_TRUE(operaciones::añadirPorCodigo(t.almacen, {"movil", "2200001"}).valor());
  // This unit goes to the counter cart, which the mobile view only summarises.
  ASSERT_TRUE(operaciones::añadirPorCodigo(t.almacen, {"mostrador", "CODIGO-2"}).valor());
  EXPECT_FALSE(operaciones::añadirPorCodigo(t.almacen, {"movil", "NADA"}).valor());

  auto v = movil();
  EXPECT_EQ(v.titulo, "Ticket · 2 líneas");
  ASSERT_EQ(v.lineas.size(), 2u);
  // Scanned twice, one line of 2; by weight, whole units too.
  EXPECT_EQ(v.lineas[0].productoId, pan.id);
  EXPECT_EQ(v.lineas[0].cantidad, "2");
  EXPECT_EQ(v.lineas[0].importe, "2,00\u00a0€");
  EXPECT_EQ(v.lineas[1].productoId, queso.id);
  EXPECT_EQ(v.lineas[1].cantidad, "1");
  EXPECT_EQ(v.lineas[1].menos, 0);
  EXPECT_EQ(v.lineas[1].mas, 2);
  EXPECT_EQ(v.total, "14,50\u00a0€");
  EXPECT_EQ(v.iva, "IVA 1,49\u00a0€");  // 0,35 of 2 × 1 at 21 % and 1,14 of 12,50 at 10 %
  // The counter's cart, with "líneas" also for one.
  EXPECT_EQ(v.mostrador,
            "Cada código que leas se añade al ticket del ordenador. Ahí están 1 líneas por "
            "1,00\u00a0€.");
  // The catalog's first eight in the store's order, not a ranking.
  std::vector<std::string> rapidos;
  for (const auto& r : v.rapidos) rapidos.push_back(r.nombre);
  std::vector<std::string> primeros;
  // With ten products, the ninth and tenth are left out of the quick tiles.
  for (std::size_t i = 0; i < 8; ++i) primeros.push_back(t.almacen.productos()[i].nombre);
  EXPECT_EQ(rapidos, primeros);
  EXPECT_EQ(v.rapidos[0].precio, textoDinero(t.almacen.productos()[0].precio));
}

}  // namespace
}  // namespace quimbo
