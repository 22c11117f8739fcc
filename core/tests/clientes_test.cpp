// Customers and invoices as their screens see them: the form's checks, the
// two searches, each customer's figures, and invoicing a past sale.

#include "core/vistas/clientes.hpp"

#include <gtest/gtest.h>

#include "core/cadenas.hpp"
#include "core/puente/operaciones.hpp"
#include "core/tests/prueba.hpp"
#include "core/vistas/facturas.hpp"

namespace quimbo {
namespace {

// Fixture for the customer and invoice screens. Each test starts from a freshly opened test shop,
// and its helpers go through the same operations and views that the screens call.
class ClientesTest : public ::testing::Test {
 protected:
  // The per-test harness. The tests use its almacen, its reloj, and escritos(), which reports what
  // was written since it was last read.
  prueba::Tienda t;
  void SetUp() override {
    // The shop must open before anything else runs. The discarded escritos() call that follows
    // clears what opening wrote, so each test's later escritos() checks see only its own writes.
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), false).ok());
    (void)t.escritos();
  }

  // Saves through operaciones::guardarCliente, so the form's checks and NIF normalisation apply.
  // Returns the stored customer with its newly assigned id.
  Cliente alta(std::string nombre, std::string nif, std::string telefono = "",
               std::string email = "", std::string poblacion = "Mérida") {
    Cliente c;
    c.nombre = std::move(nombre);
    c.nif = std::move(nif);
    c.telefono = std::move(telefono);
    c.email = std::move(email);
    c.poblacion = std::move(poblacion);
    auto r = operaciones::guardarCliente(t.almacen, {c});
    EXPECT_TRUE(r.ok()) << r.fallo().mensaje;
    return r.valor();
  }
  // Each call stores a new product "Cosa" at 21 IVA, puts `cantidad` of it on "mostrador" and
  // charges it in cash. clienteId names the buyer, and conFactura asks for an invoice at the till.
  Venta vender(double precio, double cantidad, std::optional<std::string> clienteId = {},
               bool conFactura = false) {
    Producto p;
    p.nombre = "Cosa";
    p.precio = precio;
    p.iva = 21;
    Producto guardado = t.almacen.guardarProducto(p).valor();
    t.almacen.añadir("mostrador", guardado, cantidad);
    return t.almacen.cobrar({"mostrador", "efectivo", 0, clienteId, conFactura}).valor().venta;
  }
  // Searches from offset 0 with room for 100 rows, through either the customers screen or the
  // picker. Returns only the names, in row order.
  std::vector<std::string> nombres(std::string busqueda, bool selector = false) {
    std::vector<std::string> r;
    vistas::ArgsBusqueda a{std::move(busqueda), 0, 100};
    if (selector) {
      auto v = vistas::selectorClientes(t.almacen, a).valor();
      for (auto& f : v.filas) r.push_back(f.nombre);
    } else {
      auto v = vistas::listaClientes(t.almacen, a).valor();
      for (auto& f : v.filas) r.push_back(f.nombre);
    }
    return r;
  }
};

// The name is checked before the NIF, since the first case leaves both blank and reports the name.
// A no-break space and a tab count as blank just like spaces. Failed saves store and write
// nothing.
TEST_F(ClientesTest, ElFormularioPideNombreYNif) {
  struct Caso {
    const char* nombre;
    const char* nif;
    const char* error;
  };
  for (const Caso& c : {Caso{"   ", "", "Falta el nombre o la razón social."},
                        Caso{"\u00a0\t", "B1", "Falta el nombre o la razón social."},
                        Caso{"Ana", "  ", "Sin NIF no se puede emitir una factura a su nombre."}}) {
    Cliente k;
    k.nombre = c.nombre;
    k.nif = c.nif;
    auto r = operaciones::guardarCliente(t.almacen, {k});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fallo().mensaje, c.error);
    EXPECT_EQ(r.fallo().tipo, TipoFallo::kEntrada);
  }
  EXPECT_TRUE(t.almacen.clientes().empty());
  EXPECT_EQ(t.escritos(), "");

  // Saving trims the NIF and uppercases it, so " b12345678 " becomes "B12345678", while the name
  // is kept byte for byte.
  Cliente k = alta("  Reformas Vega SL ", " b12345678 ");
  EXPECT_EQ(k.nif, "B12345678");
  EXPECT_EQ(k.nombre, "  Reformas Vega SL ");  // kept as typed
  EXPECT_FALSE(k.id.empty());
  k.direccion = "C/ Mayor 21";
  // Uppercasing reaches non-ASCII letters ("ñ" becomes "Ñ"). Because the id from alta is kept,
  // this save updates the existing customer instead of adding a second one.
  k.nif = "ñ-1 ";
  auto editado = operaciones::guardarCliente(t.almacen, {k});
  ASSERT_TRUE(editado.ok());
  EXPECT_EQ(editado.valor().nif, "Ñ-1");
  ASSERT_EQ(t.almacen.clientes().size(), 1U);
  EXPECT_EQ(t.almacen.clientes()[0].direccion, "C/ Mayor 21");
}

// Searches ignore case even on accented letters and match the name, NIF, phone (spaces included)
// and, on the screen, the e-mail. The picker matches a query spread over name and NIF.
TEST_F(ClientesTest, LasBusquedas) {
  alta("Ángela Ruiz", "11111111H", "612 000 111", "angela@correo.es");
  alta("Talleres ÑANDÚ", "B22", "924 111 222", "", "Badajoz");
  alta("Bar Sol", "B33");
  using V = std::vector<std::string>;
  // An empty query returns every customer in the order they were stored, not sorted by name.
  EXPECT_EQ(nombres(""), (V{"Ángela Ruiz", "Talleres ÑANDÚ", "Bar Sol"}));  // store order
  EXPECT_EQ(nombres("ÁNGELA"), V{"Ángela Ruiz"});
  EXPECT_EQ(nombres("ñandú"), V{"Talleres ÑANDÚ"});
  EXPECT_EQ(nombres("b33"), V{"Bar Sol"});
  EXPECT_EQ(nombres("924 1"), V{"Talleres ÑANDÚ"});
  EXPECT_EQ(nombres("@correo"), V{"Ángela Ruiz"});          // the screen looks at the e-mail
  EXPECT_EQ(nombres("@correo", true), V{});                 // the picker does not
  EXPECT_EQ(nombres("ruiz 1111", true), V{"Ángela Ruiz"});  // across the joined texts
  EXPECT_EQ(nombres("nadie"), V{});

  // Offset 1 and limit 1: total still counts all three matches while only one row comes back. The
  // picker's detalle joins NIF and town with " · ".
  auto opciones = vistas::selectorClientes(t.almacen, {"", 1, 1}).valor();
  EXPECT_EQ(opciones.total, 3);
  ASSERT_EQ(opciones.filas.size(), 1U);
  EXPECT_EQ(opciones.filas[0].detalle, "B22 · Badajoz");

  // A change to a customer shows in the next search.
  Cliente bar = t.almacen.clientes()[2];
  // Index 2 is "Bar Sol" by store order. Renaming it makes the old name unfindable and the new one
  // found.
  bar.nombre = "Bar Luna";
  ASSERT_TRUE(operaciones::guardarCliente(t.almacen, {bar}).ok());
  EXPECT_EQ(nombres("luna"), V{"Bar Luna"});
}

// facturas counts only invoiced sales, while comprado adds every sale that names the customer,
// invoiced or not: 1.05×1.5 + 0.1×3 = 1.875, shown as "1,88 €". A sale naming nobody counts for no
// one.
TEST_F(ClientesTest, FacturasYCompradoDeCadaCliente) {
  Cliente ana = alta("Ana", "A1");
  Cliente luis = alta("Luis", "L1");
  vender(1.05, 1.5, ana.id);     // names her without an invoice
  vender(0.1, 3, ana.id, true);  // with one
  vender(100, 1);                // nobody's
  auto v = vistas::listaClientes(t.almacen, {"", 0, 10}).valor();
  ASSERT_EQ(v.filas.size(), 2U);
  EXPECT_EQ(v.filas[0].facturas, 1);
  EXPECT_EQ(v.filas[0].comprado, "1,88\u00a0€");  // 1.575 + 0.3, rounded once
  // Address, postcode and town are joined as address " · " postcode " " town, so empty parts leave
  // their separators in place.
  EXPECT_EQ(v.filas[0].domicilio, " ·  Mérida");  // no address, no postcode
  EXPECT_EQ(v.filas[1].facturas, 0);
  EXPECT_EQ(v.filas[1].comprado, "0,00\u00a0€");

  // Invoicing a past sale moves the figures at once.
  Venta suelta = t.almacen.ventas()[0];
  // ventas() lists the newest sale first, so index 0 is the 100 € sale that named nobody.
  // Invoicing it to Luis gives him one invoice and its whole total.
  ASSERT_TRUE(operaciones::facturarVenta(t.almacen, {suelta.id, luis.id}).ok());
  v = vistas::listaClientes(t.almacen, {"luis", 0, 10}).valor();
  EXPECT_EQ(v.filas[0].facturas, 1);
  EXPECT_EQ(v.filas[0].comprado, "100,00\u00a0€");
}

// A first invoice takes the first number of series A and sets the store's notice. It writes one
// invoice, updates the sale and adds one billing record.
TEST_F(ClientesTest, FacturarUnaVentaPasada) {
  Cliente ana = alta("Ana Gil", "A1");
  Venta venta = vender(2, 1);
  (void)t.escritos();
  auto f = operaciones::facturarVenta(t.almacen, {venta.id, ana.id});
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.valor().numero, "A/2025/0001");
  EXPECT_EQ(t.almacen.aviso(), "Factura A/2025/0001 emitida a nombre de Ana Gil.");
  EXPECT_EQ(t.escritos(), "facturas:1 ventas:1 registrosFacturacion:1");

  // Twice for one sale, an unknown customer or sale: refused, nothing numbered.
  auto otra = operaciones::facturarVenta(t.almacen, {venta.id, ana.id});
  ASSERT_FALSE(otra.ok());
  EXPECT_EQ(otra.fallo().mensaje, "La venta " + venta.numero + " ya tiene su factura A/2025/0001.");
  EXPECT_EQ(operaciones::facturarVenta(t.almacen, {venta.id, "nadie"}).fallo().mensaje,
            "Ese cliente no está en la caja.");
  EXPECT_EQ(operaciones::facturarVenta(t.almacen, {"nada", ana.id}).fallo().mensaje,
            "Esa venta no está en la caja.");
  EXPECT_EQ(t.escritos(), "");
  EXPECT_EQ(t.almacen.facturas().size(), 1U);

  // The arguments are offset 0 and limit 10. The row takes the customer's name and NIF and the
  // sale's ticket number and total.
  auto lista = vistas::listaFacturas(t.almacen, {0, 10}).valor();
  EXPECT_EQ(lista.resumen, "Serie A · numeración correlativa · 1 emitidas");
  ASSERT_EQ(lista.filas.size(), 1U);
  EXPECT_EQ(lista.filas[0].cliente, "Ana Gil");
  EXPECT_EQ(lista.filas[0].nif, "A1");
  EXPECT_EQ(lista.filas[0].ticket, venta.numero);
  EXPECT_EQ(lista.filas[0].fecha, "31/01/2025");
  EXPECT_EQ(lista.filas[0].total, "2,00\u00a0€");
}

// Lists at most 20 uninvoiced sales, newest first: of 25 sales, tickets 0025 down to 0006 are
// offered. detalle joins date and time, line count and payment method.
TEST_F(ClientesTest, VentasQueSePuedenFacturar) {
  EXPECT_TRUE(vistas::ventasPorFacturar(t.almacen, {}).valor().empty());
  for (int i = 0; i < 24; ++i) vender(1, 1);
  t.reloj.avanzar(86'400'000);  // a sale of the next day is offered like the others
  vender(1.5, 2);
  auto v = vistas::ventasPorFacturar(t.almacen, {}).valor();
  ASSERT_EQ(v.size(), 20U);
  EXPECT_EQ(v[0].numero, "T/2025/0025");
  EXPECT_EQ(v[0].detalle, "01/02/2025 10:00 · 1 líneas · efectivo");
  // The newest sale was 2 units at 1.5, so 3,00 €.
  EXPECT_EQ(v[0].total, "3,00\u00a0€");
  EXPECT_EQ(v[19].numero, "T/2025/0006");
  Cliente ana = alta("Ana", "A1");
  ASSERT_TRUE(operaciones::facturarVenta(t.almacen, {v[0].id, ana.id}).ok());
  // An invoiced sale leaves the list at once, so ticket 0024 moves to the top.
  EXPECT_EQ(vistas::ventasPorFacturar(t.almacen, {}).valor()[0].numero, "T/2025/0024");
}

// minusculas lowercases beyond ASCII. "İ" becomes "i" followed by a combining dot above, a sign
// such as "×" is left alone, and digits and spaces pass unchanged.
TEST(Cadenas, Minusculas) {
  for (auto [de, a] : {std::pair{"ÁÉÍÓÚ ÑÜ Ç", "áéíóú ñü ç"}, std::pair{"ĄĆĘŁŃŚŹŻ", "ąćęłńśźż"},
                       std::pair{"ŸİI×", "ÿi\u0307i×"}, std::pair{"abc 123", "abc 123"}}) {
    EXPECT_EQ(minusculas(de), a);
  }
}

}  // namespace
}  // namespace quimbo
