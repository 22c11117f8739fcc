/*
 * Tests Almacen through prueba::Tienda, which gives it a clock the tests set and advance. It
 * reports the writes to each store as "store:count" entries and drains them on each call. The
 * fixture opens the test shop with its samples and discards those writes, so each test's
 * escritos() shows only its own changes. The tests cover opening, carts per till, code lookup,
 * charging with and without invoices, series and local-year numbering, receipts, stock, notices,
 * today's takings, load order and what survives borrarTodo.
 */
#include "core/almacen.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/codec.hpp"
#include "core/dinero.hpp"
#include "core/lector.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

using prueba::tiendaDePrueba;

class AlmacenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.almacen.abrirTienda(tiendaDePrueba(), true).ok());
    (void)t.escritos();
  }
  // Looks the product up by name on each call, so checks made after a change read the store's
  // current record.
  const Producto& leche() { return t.producto("Leche entera 1 L"); }
  prueba::Tienda t;
};

TEST_F(AlmacenTest, AbrirTiendaConEjemplos) {
  prueba::Tienda nueva;
  ASSERT_TRUE(nueva.almacen.abrirTienda(tiendaDePrueba(), true).ok());
  // The samples bring 16 products, 3 customers, 3 suppliers and sales T/2025/0001 to 0005, written
  // in this order.
  EXPECT_EQ(nueva.escritos(), "ajustes:1 productos:16 clientes:3 proveedores:3 ventas:5");
  const auto& a = nueva.almacen;
  EXPECT_EQ(a.productos().front().nombre, "Leche entera 1 L");  // table order, not name order
  EXPECT_EQ(a.ventas()[0].numero, "T/2025/0001");               // oldest first, as made
  EXPECT_EQ(a.ventas()[4].numero, "T/2025/0005");
  EXPECT_TRUE(a.compras().empty());
  EXPECT_EQ(a.proveedores().size(), 3u);
  // The shop's own first sale follows the samples.
  nueva.almacen.añadir("mostrador", nueva.producto("Pan de barra"));
  // Numbering continues the sample series, so the shop's first own sale is 0006.
  EXPECT_EQ(nueva.almacen.cobrar({}).valor().venta.numero, "T/2025/0006");
}

TEST_F(AlmacenTest, AbrirTiendaSinEjemplosTraeProveedores) {
  prueba::Tienda nueva;
  ASSERT_TRUE(nueva.almacen.abrirTienda(tiendaDePrueba("otro"), false).ok());
  // Without samples, only the settings and the three suppliers are written.
  EXPECT_EQ(nueva.escritos(), "ajustes:1 proveedores:3");
  EXPECT_TRUE(nueva.almacen.productos().empty());
  EXPECT_TRUE(nueva.almacen.clientes().empty());
  EXPECT_EQ(nueva.almacen.proveedores()[0].id, "p1");
}

TEST_F(AlmacenTest, CarritoSumaYConservaPrecio) {
  auto& a = t.almacen;
  a.añadir("mostrador", leche());
  Producto cara = leche();
  cara.precio = 9.99;
  (void)a.guardarProducto(cara);
  a.añadir("mostrador", leche());
  a.añadir("movil", t.producto("Plátano de Canarias"), 0.125);
  EXPECT_EQ(t.carrito(), "Leche entera 1 L×2@1,15\u00a0€");
  EXPECT_EQ(t.carrito("movil"), "Plátano de Canarias×0,125@1,95\u00a0€");  // not rounded when new
  a.cambiarCantidad("movil", t.producto("Plátano de Canarias").id, 0.125);
  // Changing the quantity rounds it to two decimals: 0,125 becomes 0,13.
  EXPECT_EQ(t.carrito("movil"), "Plátano de Canarias×0,13@1,95\u00a0€");
  // A quantity of 0 drops the line.
  a.cambiarCantidad("movil", t.producto("Plátano de Canarias").id, 0);
  EXPECT_EQ(t.carrito("movil"), "");
  a.quitar("mostrador", leche().id);
  EXPECT_EQ(t.carrito(), "");
  EXPECT_EQ(t.escritos(), "productos:1");  // carts are never stored
}

TEST_F(AlmacenTest, PorCodigoRecortaSoloLaBusqueda) {
  auto& a = t.almacen;
  // Spaces and tabs around the search are trimmed.
  ASSERT_TRUE(a.porCodigo("  8410000010015\t"));
  EXPECT_EQ(a.porCodigo(" 8410000010015 ")->nombre, "Leche entera 1 L");
  Producto raro;
  raro.nombre = "Raro";
  raro.codigo = "84 10";
  (void)a.guardarProducto(raro);
  // Inner spaces stay, so "8410" does not find the code "84 10".
  EXPECT_EQ(a.porCodigo("8410"), nullptr);
  ASSERT_NE(a.porCodigo("84 10"), nullptr);
  EXPECT_EQ(a.porCodigo("84 10")->nombre, "Raro");
  // An unknown code adds nothing and returns null.
  EXPECT_EQ(a.añadirPorCodigo("movil", "nada"), nullptr);
  EXPECT_EQ(t.carrito("movil"), "");
}

TEST_F(AlmacenTest, CobrarEnEfectivoConFactura) {
  auto& a = t.almacen;
  a.añadir("mostrador", leche(), 2);
  a.añadir("mostrador", t.producto("Plátano de Canarias"), 1.5);
  a.añadir("movil", t.producto("Pan de barra"));
  t.reloj.avanzar(123);
  // Charges the mostrador cart with 10 handed in, for customer c1, asking for an invoice. The
  // total is 2 × 1,15 + 1,5 × 1,95 = 5,225, taken as 5,23, so the change is 10 − 5,23.
  auto r = a.cobrar({"mostrador", "efectivo", 10, "c1", true}).valor();
  EXPECT_EQ(r.venta.numero, "T/2025/0006");
  EXPECT_EQ(r.venta.entregado, 10);
  EXPECT_EQ(r.venta.cambio, redondeoCentimos(10 - 5.23));
  EXPECT_EQ(r.venta.origen, "mostrador");
  ASSERT_TRUE(r.factura);
  EXPECT_EQ(r.factura->numero, "A/2025/0001");
  EXPECT_EQ(r.factura->fecha, r.venta.fecha);
  // The clock moved 123 ms past 09:00 UTC, which shows in the milliseconds of both dates.
  EXPECT_EQ(r.factura->fecha, "2025-01-31T09:00:00.123Z");
  EXPECT_EQ(r.venta.facturaId, r.factura->id);
  // The billing records store is written twice with one record each; productos:2 covers the stock
  // of the two products sold.
  EXPECT_EQ(
      t.escritos(),
      "ventas:1 facturas:1 ajustes:1 registrosFacturacion:1 registrosFacturacion:1 productos:2");
  EXPECT_EQ(a.ventas()[0].id, r.venta.id);
  EXPECT_EQ(a.facturas()[0].id, r.factura->id);
  EXPECT_EQ(t.carrito(), "");
  EXPECT_EQ(t.carrito("movil"), "Pan de barra×1@0,95\u00a0€");  // the other till keeps its cart
  // Stock falls by what was sold: milk goes 48 → 46 and bananas 22 → 20,5.
  EXPECT_EQ(leche().stock, 46);
  EXPECT_EQ(t.producto("Plátano de Canarias").stock, 20.5);
}

TEST_F(AlmacenTest, CobrarConTarjetaYSinFactura) {
  auto& a = t.almacen;
  a.añadir("movil", leche(), 50);  // more than the stock: nothing refuses it
  auto r = a.cobrar({"movil", "tarjeta", 1000, "c2", false}).valor();
  // A card sale takes the total, 50 × 1,15 = 57,5, as the amount handed in, with no change,
  // whatever was offered.
  EXPECT_EQ(r.venta.entregado, 57.5);
  EXPECT_EQ(r.venta.cambio, 0);
  EXPECT_EQ(r.venta.clienteId, "c2");
  EXPECT_FALSE(r.venta.facturaId);
  EXPECT_FALSE(r.factura);
  EXPECT_EQ(r.venta.origen, "movil");
  // 48 − 50 = −2.
  EXPECT_EQ(leche().stock, -2);

  a.añadir("mostrador", leche());
  // An invoice asked for without a customer is not made; the sale still takes the next number.
  auto sinCliente = a.cobrar({"mostrador", "efectivo", 5, std::nullopt, true}).valor();
  EXPECT_FALSE(sinCliente.factura);
  EXPECT_EQ(sinCliente.venta.numero, "T/2025/0007");
}

TEST_F(AlmacenTest, SeriesDeLaTienda) {
  auto& a = t.almacen;
  Tienda tienda = *a.tienda();
  tienda.serieTicket = "S";
  tienda.serieFactura = "";  // an empty series is used as it is
  ASSERT_TRUE(a.guardarTienda(tienda).ok());
  // Changing the series writes only the settings store.
  EXPECT_EQ(t.escritos(), "ajustes:1");
  a.añadir("mostrador", leche());
  auto r = a.cobrar({"mostrador", "efectivo", 5, "c1", true}).valor();
  EXPECT_EQ(r.venta.numero, "S/2025/0001");
  // The empty invoice series leaves just the separator before the year.
  EXPECT_EQ(r.factura->numero, "/2025/0001");
  tienda.serieTicket.reset();  // a missing field falls back to "T"
  ASSERT_TRUE(a.guardarTienda(tienda).ok());
  a.añadir("mostrador", leche());
  // Back on series T, numbering resumes after the samples' 0005, not after S/2025/0001, since each
  // series counts on its own.
  EXPECT_EQ(a.cobrar({}).valor().venta.numero, "T/2025/0006");
}

TEST_F(AlmacenTest, NumeracionEmpiezaCadaAnioLocal) {
  auto& a = t.almacen;
  // 00:30 on 1 January 2026 in Madrid: UTC still says 2025.
  t.reloj.fijar(*leerIso("2025-12-31T23:30:00.000Z"));
  a.añadir("mostrador", leche());
  auto r = a.cobrar({}).valor();
  // The number takes the local year while the stored date stays in UTC.
  EXPECT_EQ(r.venta.numero, "T/2026/0001");
  EXPECT_EQ(r.venta.fecha, "2025-12-31T23:30:00.000Z");
  EXPECT_TRUE(esHoy(r.venta.fecha, t.reloj));
  EXPECT_EQ(textoFecha(r.venta.fecha, t.reloj), "01/01/2026");
}

TEST_F(AlmacenTest, GuardarProductoNuevoYCambiado) {
  auto& a = t.almacen;
  Producto nuevo;
  nuevo.nombre = "Aceitunas";
  nuevo.codigo = "SIN-00000001";
  Producto guardado = a.guardarProducto(nuevo).valor();
  // Saving a product without an id gives it one.
  EXPECT_FALSE(guardado.id.empty());
  EXPECT_EQ(t.escritos(), "productos:1");
  // A new product puts the whole list in name order.
  EXPECT_EQ(a.productos()[0].nombre, "Aceite de oliva virgen extra 1 L");
  EXPECT_EQ(a.productos()[1].nombre, "Aceitunas");
  EXPECT_EQ(a.porCodigo("SIN-00000001")->id, guardado.id);
  // Renaming keeps the place; the code index follows a changed code.
  guardado.nombre = "Zumo";
  guardado.codigo = "123";
  (void)a.guardarProducto(guardado);
  EXPECT_EQ(a.productos()[1].nombre, "Zumo");
  // The old code no longer finds the product.
  EXPECT_EQ(a.porCodigo("SIN-00000001"), nullptr);
  EXPECT_EQ(a.porCodigo("123")->nombre, "Zumo");
  EXPECT_EQ(a.porId(guardado.id)->nombre, "Zumo");
}

TEST_F(AlmacenTest, GuardarCliente) {
  auto& a = t.almacen;
  Cliente c;
  c.nombre = "Ana";
  Cliente guardado = a.guardarCliente(c);
  EXPECT_EQ(a.clientes().back().id, guardado.id);  // appended, not sorted
  guardado.nif = "X1";
  (void)a.guardarCliente(guardado);
  // Saving again with the same id replaces the customer, so there are still 4: the 3 samples plus
  // Ana.
  EXPECT_EQ(a.clientes().size(), 4u);
  EXPECT_EQ(a.clientePorId(guardado.id)->nif, "X1");
  EXPECT_EQ(t.escritos(), "clientes:1 clientes:1");
}

TEST_F(AlmacenTest, RecibirGenero) {
  auto& a = t.almacen;
  const std::string lecheId = leche().id, panId = t.producto("Pan de barra").id;
  Recepcion r;
  r.proveedorId = "p1";
  r.albaran = "sin número";
  LineaCompra l1{lecheId, "", "Leche entera 1 L", 12, 0.8, 4};
  LineaCompra l2{panId, "", "Pan de barra", 10.004, 0, 4};
  r.lineas = {l1, l2};
  // Gives bread a price of 0 and a price to a product not in the receipt; only the two received
  // products are written.
  r.pvps = {{lecheId, 1.25}, {panId, 0}, {"otro", 3}};
  Compra c = a.recibirGenero(r).valor();
  EXPECT_EQ(c.numero, "E/2025/0001");
  EXPECT_EQ(c.lineas[1].cantidad, 10.004);  // the receipt keeps what was typed
  EXPECT_EQ(t.escritos(), "compras:1 productos:2");
  // Milk: 48 + 12 = 60, with the cost taken from the line and the price from pvps.
  EXPECT_EQ(leche().stock, 60);
  EXPECT_EQ(leche().coste, 0.8);
  EXPECT_EQ(leche().precio, 1.25);
  // Bread's stock shows 40, while the receipt line keeps 10,004.
  EXPECT_EQ(t.producto("Pan de barra").stock, 40);
  EXPECT_EQ(t.producto("Pan de barra").coste, 0);      // a cost of 0 replaces too
  EXPECT_EQ(t.producto("Pan de barra").precio, 0.95);  // a price of 0 leaves it
  // Receipts have their own series E, which counts on to 0002.
  EXPECT_EQ(a.recibirGenero(r).valor().numero, "E/2025/0002");
}

TEST_F(AlmacenTest, AjustarStock) {
  auto& a = t.almacen;
  // An unknown product is accepted and writes nothing.
  ASSERT_TRUE(a.ajustarStock("no-existe", 3).ok());
  EXPECT_EQ(t.escritos(), "");
  ASSERT_TRUE(a.ajustarStock(leche().id, 7.126).ok());
  // The stock is set, not added to, and rounded to two decimals: 7,126 becomes 7,13.
  EXPECT_EQ(leche().stock, 7.13);
  EXPECT_EQ(t.escritos(), "productos:1");
}

TEST_F(AlmacenTest, FacturarVenta) {
  auto& a = t.almacen;
  // A copy, so the sale's lines can be compared after the store replaces it.
  const Venta venta = a.ventas()[2];
  t.reloj.fijar(*leerIso("2026-02-01T10:00:00.000Z"));
  auto f = a.facturarVenta(venta.id, "c3");
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.valor().numero, "A/2026/0001");  // the year of issue
  EXPECT_EQ(f.valor().fecha, "2026-02-01T10:00:00.000Z");
  EXPECT_EQ(f.valor().lineas, venta.lineas);
  // The invoice and the updated sale are both written.
  EXPECT_EQ(t.escritos(), "facturas:1 ventas:1");
  EXPECT_EQ(a.ventas()[2].facturaId, f.valor().id);  // replaced in place
  EXPECT_EQ(a.ventas()[2].clienteId, "c3");

  // Refused, and nothing changes, for a sale already invoiced or unknown.
  auto otra = a.facturarVenta(venta.id, "c1");
  EXPECT_FALSE(otra.ok());
  // The refusal names the sale and the invoice it already has.
  EXPECT_EQ(otra.mensaje(), "La venta T/2025/0003 ya tiene su factura A/2026/0001.");
  EXPECT_FALSE(a.facturarVenta("nada", "c1").ok());
  EXPECT_EQ(a.facturas().size(), 1u);
  // Neither refusal writes anything.
  EXPECT_EQ(t.escritos(), "");
}

TEST_F(AlmacenTest, CerrarCajaAvisarBloquear) {
  auto& a = t.almacen;
  ASSERT_TRUE(a.cerrarCaja(20, 19.9).ok());
  EXPECT_EQ(a.arqueos()[0].contado, 20);
  EXPECT_EQ(a.arqueos()[0].esperado, 19.9);
  EXPECT_EQ(t.escritos(), "arqueos:1");
  a.avisar("Hola");
  EXPECT_EQ(a.aviso(), "Hola");
  // An empty text clears the notice.
  a.avisar("");
  EXPECT_FALSE(a.aviso());
  a.bloquear("Devoluciones y abonos");
  EXPECT_EQ(a.bloqueada(), "Devoluciones y abonos");
}

TEST_F(AlmacenTest, AvisoDePeligroHastaQueOtroLoSustituye) {
  auto& a = t.almacen;
  struct Paso {
    const char* que;
    std::function<void()> hacer;
    bool hayAviso;
    bool peligro;
  };
  // The steps run in order on one store. borrarTodo keeps a danger notice, and a plain notice
  // replaces it. fallaEscritura posts its own danger notice, and after clearing, a new notice
  // carries no danger flag.
  const Paso pasos[] = {
      {"confirmación", [&] { a.avisar("Ajustes guardados"); }, true, false},
      {"fallo", [&] { a.avisar("No se ha podido crear la copia.", true); }, true, true},
      {"borrar todo lo conserva", [&] { a.borrarTodo(); }, true, true},
      {"otro aviso lo sustituye", [&] { a.avisar("Copia guardada"); }, true, false},
      {"escritura fallida", [&] { a.fallaEscritura(); }, true, true},
      {"cerrado", [&] { a.avisar(""); }, false, false},
      {"cerrar un fallo no deja rastro", [&] { a.avisar("Hola"); }, true, false},
  };
  for (const auto& p : pasos) {
    p.hacer();
    EXPECT_EQ(a.aviso().has_value(), p.hayAviso) << p.que;
    EXPECT_EQ(a.avisoDePeligro(), p.peligro) << p.que;
  }
  EXPECT_EQ(a.aviso(), "Hola");
}

TEST_F(AlmacenTest, CifrasDeCabecera) {
  auto& a = t.almacen;
  // The five sample sales, all dated today by the test clock.
  EXPECT_EQ(a.cajaDeHoy(), 4.9 + 12.25 + 7 + 8.48 + 8.35);
  ASSERT_TRUE(a.ajustarStock(leche().id, 6).ok());
  // Setting milk to 6 leaves one product to restock.
  EXPECT_EQ(a.porReponer(), 1u);
  // Tomorrow the samples are no longer today's.
  t.reloj.avanzar(86400000.0);
  EXPECT_EQ(a.cajaDeHoy(), 0);
}

// Today's takings look at today's sales and at the few out of order ahead
// of them: a sale dated later than now must not make later sales invisible.
TEST(Almacen, CajaDeHoyConVentasPosterioresAAhora) {
  prueba::Tienda t;
  auto venta = [](const char* id, const char* fecha, double precio) {
    Venta v;
    v.id = id;
    v.fecha = fecha;
    v.lineas.push_back({"p", "", "x", 1, precio, 21, "ud"});
    return v;
  };
  Contenido c;
  // In Madrid, today runs from 2025-01-30T23:00Z to 2025-01-31T22:59:59.999Z. Only luego (1) and
  // temprano (2) fall inside it, giving 3; mañana is tomorrow, and ayer and antiguo are before.
  c.ventas = {venta("mañana", "2025-02-01T09:00:00.000Z", 1000),
              venta("luego", "2025-01-31T22:59:59.999Z", 1),     // 23:59:59 in Madrid
              venta("temprano", "2025-01-30T23:00:00.000Z", 2),  // 00:00 today
              venta("ayer", "2025-01-30T22:59:59.999Z", 400),
              venta("antiguo", "2024-06-01T10:00:00.000Z", 300)};
  // true: there is a database, so the content loads as if read from it.
  t.almacen.cargar(true, std::move(c));
  EXPECT_EQ(t.almacen.cajaDeHoy(), 3);
  Producto p;
  p.id = "q";
  p.nombre = "Queso";
  p.precio = 10;
  (void)t.almacen.guardarProducto(p);
  for (int i = 0; i < 3; ++i) {
    t.almacen.añadir("mostrador", *t.almacen.porId("q"));
    (void)t.almacen.cobrar({});
  }
  // New sales go in front even though mañana is dated later.
  EXPECT_EQ(t.almacen.ventas()[0].fecha, "2025-01-31T09:00:00.000Z");  // newest first no more
  // Three sales of 10 today: 3 + 30 = 33.
  EXPECT_EQ(t.almacen.cajaDeHoy(), 33);
  t.reloj.fijar(*leerIso("2025-02-01T12:00:00.000Z"));
  // On 1 February only mañana counts as today's.
  EXPECT_EQ(t.almacen.cajaDeHoy(), 1000);
}

TEST_F(AlmacenTest, SoloMemoriaTrasUnaEscrituraFallida) {
  auto& a = t.almacen;
  a.fallaEscritura();
  EXPECT_FALSE(a.guardaEnElAparato());
  EXPECT_EQ(a.aviso(), kAvisoSinGuardar);
  EXPECT_TRUE(a.avisoDePeligro());
  a.añadir("mostrador", leche());
  auto r = a.cobrar({}).valor();
  EXPECT_EQ(t.escritos(), "");              // nothing more is written…
  EXPECT_EQ(a.ventas()[0].id, r.venta.id);  // …but memory keeps every change
  // 48 − 1.
  EXPECT_EQ(leche().stock, 47);
}

TEST(Almacen, CargaOrdenaYMarcaElModo) {
  prueba::Tienda t;  // loaded with empty stores
  EXPECT_FALSE(t.almacen.cargando());
  EXPECT_TRUE(t.almacen.guardaEnElAparato());
  EXPECT_FALSE(t.almacen.tienda());

  RelojFijo reloj(prueba::kAhora);
  GeneradorIds ids(reloj, nullptr);
  Almacen a(reloj, ids);
  // A bare Almacen counts as loading until cargar is called.
  EXPECT_TRUE(a.cargando());
  Json datos = {
      {"ajustes",
       {{{"clave", "otra"}, {"valor", 1}}, {{"clave", "tienda"}, {"valor", {{"nombre", "X"}}}}}},
      {"productos",
       {{{"id", "b"}, {"nombre", "ñu"}},
        {{"id", "a"}, {"nombre", "Nube"}},
        {{"id", "c"}, {"nombre", "oso"}}}},
      {"clientes", {{{"id", "2"}, {"nombre", "Zoe"}}, {{"id", "1"}, {"nombre", "ana"}}}},
      {"proveedores", {{{"id", "p2"}, {"nombre", "B"}}, {{"id", "p1"}, {"nombre", "A"}}}},
      {"ventas",
       {{{"id", "v1"}, {"numero", "T/2025/0001"}, {"fecha", "2025-01-30T10:00:00.000Z"}},
        {{"id", "v2"}, {"numero", "T/2025/0002"}, {"fecha", "2025-01-31T08:00:00.000Z"}},
        {{"id", "v3"}, {"numero", "T/2025/0003"}, {"fecha", "2025-01-30T10:00:00.000Z"}}}},
  };
  // The JSON goes through leerAlmacenes as text, so reading by store name is exercised too.
  a.cargar(true, leerAlmacenes(Json{{"datos", datos}}.dump(), "datos").contenido);
  EXPECT_FALSE(a.cargando());
  // The shop comes from the ajustes entry keyed tienda, and the other key does not disturb it.
  EXPECT_EQ(a.tienda()->nombre, "X");
  // Products sort by name with ñ after n, giving Nube, ñu, oso; in byte order ñu would come last.
  EXPECT_EQ(a.productos()[0].nombre, "Nube");
  EXPECT_EQ(a.productos()[1].nombre, "ñu");
  // Case does not count: ana comes before Zoe, which byte order would put first.
  EXPECT_EQ(a.clientes()[0].nombre, "ana");
  EXPECT_EQ(a.proveedores()[0].id, "p2");  // as read
  // Sales are newest first by date; v1 and v3 share a date and keep their read order.
  EXPECT_EQ(a.ventas()[0].id, "v2");
  EXPECT_EQ(a.ventas()[1].id, "v1");  // equal dates keep their order
  EXPECT_EQ(a.ventas()[2].id, "v3");
  EXPECT_EQ(a.ventas().porId("v3")->numero, "T/2025/0003");

  Almacen sinBase(reloj, ids);
  // false: no database, so the store keeps everything in memory.
  sinBase.cargar(false, std::nullopt);
  EXPECT_FALSE(sinBase.guardaEnElAparato());
  EXPECT_FALSE(sinBase.cargando());
  Almacen fallo(reloj, ids);
  // A database whose read failed also leaves the store in memory only.
  fallo.cargar(true, std::nullopt);
  EXPECT_FALSE(fallo.guardaEnElAparato());
  EXPECT_FALSE(fallo.aviso());  // no notice for a failed read
}

TEST_F(AlmacenTest, BorrarTodoConservaAvisoYModo) {
  auto& a = t.almacen;
  const std::string idAntes = leche().id;
  a.añadir("movil", leche());
  a.avisar("Copia hecha");
  a.borrarTodo();
  EXPECT_FALSE(a.tienda());
  EXPECT_TRUE(a.productos().empty());
  EXPECT_TRUE(a.ventas().empty());
  EXPECT_TRUE(a.proveedores().empty());
  EXPECT_EQ(t.carrito("movil"), "");
  EXPECT_EQ(a.aviso(), "Copia hecha");
  // The code index is cleared along with the products.
  EXPECT_EQ(a.porCodigo("8410000010015"), nullptr);
  // A second sample shop: same customer and supplier ids, new product ids.
  ASSERT_TRUE(a.abrirTienda(tiendaDePrueba(), true).ok());
  // Reopening brings back the same customer and supplier ids.
  EXPECT_EQ(a.clientes()[0].id, "c1");
  EXPECT_EQ(a.proveedores()[2].id, "p3");
  EXPECT_NE(leche().id, idAntes);
}

}  // namespace
}  // namespace quimbo
