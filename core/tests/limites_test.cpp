// One set of limits for what the till stores: every operation refuses,
// before it changes anything, a figure the loader would refuse; the restore
// check refuses files the till could never have written; numbering never
// wraps.

#include "core/limites.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/copia.hpp"
#include "core/dinero.hpp"
#include "core/numeracion.hpp"
#include "core/puente/operaciones.hpp"
#include "core/tests/prueba.hpp"
#include "core/vistas/caja.hpp"
#include "core/vistas/genero.hpp"
#include "core/vistas/productos.hpp"

namespace quimbo {
namespace {

// Reads the arguments as the bridge does and runs the operation; returns
// its refusal, or "" when it went through.
template <class A, class V>
std::string hacer(Almacen& a, Resultado<V> (*f)(Almacen&, const A&), Json argumentos) {
  // Arguments are read first, as the bridge does; a refusal while reading gets the prefix
  // "argumentos: ", which keeps it apart from the operation's own refusal.
  auto leidos = leerArgumentos<A>(argumentos);
  if (!leidos.ok()) return "argumentos: " + leidos.mensaje();
  auto r = f(a, leidos.valor());
  return r.ok() ? "" : r.mensaje();
}

// Returns a copy. Throws when no product has that name, so a missing sample product makes the test
// fail at once.
Producto porNombre(const Almacen& a, const std::string& nombre) {
  for (const auto& p : a.productos()) {
    if (p.nombre == nombre) return p;
  }
  throw std::runtime_error("sin producto " + nombre);
}

// Changes a product straight in the store (no checks of the form).
void cambiar(Almacen& a, const std::string& nombre, const std::function<void(Producto&)>& f) {
  // Edits a copy and saves it back. An ASSERT failure here returns only from cambiar, so the case
  // then goes on.
  Producto p = porNombre(a, nombre);
  f(p);
  ASSERT_TRUE(a.guardarProducto(p).ok());
}

constexpr const char* kLeche = "Leche entera 1 L";
constexpr const char* kPan = "Pan de barra";

Json leche(const Almacen& a) { return aJson(porNombre(a, kLeche)); }

// Goods-in arguments for one line of the milk product, with its own id, code and VAT. A new PVP
// goes in "pvps", keyed by product id, only when one is given.
Json entrada(const Almacen& a, double cantidad, double coste, std::optional<double> pvp = {}) {
  const Producto p = porNombre(a, kLeche);
  Json args = {{"proveedorId", "p1"},
               {"albaran", "ALB-1"},
               {"lineas",
                {{{"productoId", p.id},
                  {"codigo", p.codigo},
                  {"nombre", p.nombre},
                  {"cantidad", cantidad},
                  {"coste", coste},
                  {"iva", p.iva}}}}};
  if (pvp) args["pvps"] = {{p.id, *pvp}};
  return args;
}

Json cobro(const char* pago, double entregado) {
  return {{"caja", "mostrador"}, {"pago", pago}, {"entregado", entregado}};
}

// The shop's tienda record with one field changed.
Json tiendaCon(const char* campo, double valor) {
  Json t = aJson(prueba::tiendaDePrueba());
  t[campo] = valor;
  return t;
}

// One row of the table: state set before the operation, the operation itself, and the text it must
// refuse with.
struct Caso {
  const char* nombre;
  std::function<void(Almacen&)> preparar;
  std::function<std::string(Almacen&)> hacer;
  std::string mensaje;  // "" when it goes through
};

TEST(Limites, CadaOperacionEnElLimiteYMasAlla) {
  using namespace operaciones;
  const auto nada = [](Almacen&) {};
  const auto conStock = [](double stock) {
    return [stock](Almacen& a) { cambiar(a, kLeche, [&](Producto& p) { p.stock = stock; }); };
  };
  const auto enCarrito = [](double precioLeche, double precioPan) {
    return [=](Almacen& a) {
      cambiar(a, kLeche, [&](Producto& p) { p.precio = precioLeche; });
      cambiar(a, kPan, [&](Producto& p) { p.precio = precioPan; });
      a.añadir("mostrador", porNombre(a, kLeche));
      if (precioPan != 0) a.añadir("mostrador", porNombre(a, kPan));
    };
  };
  // Sends the full milk record with one field changed, as the product form would.
  const auto producto = [](const char* campo, double valor) {
    return [=](Almacen& a) {
      Json p = leche(a);
      p[campo] = valor;
      return hacer(a, &guardarProducto, {{"producto", p}});
    };
  };
  const auto recibir = [](double cantidad, double coste, std::optional<double> pvp = {}) {
    return [=](Almacen& a) { return hacer(a, &recibirGenero, entrada(a, cantidad, coste, pvp)); };
  };
  const auto contar = [](double cantidad) {
    return [=](Almacen& a) {
      return hacer(a, &ajustarStock,
                   {{"productoId", porNombre(a, kLeche).id}, {"cantidad", cantidad}});
    };
  };
  const auto cobrarCon = [](const char* pago, double entregado) {
    return [=](Almacen& a) { return hacer(a, &cobrar, cobro(pago, entregado)); };
  };
  // Counted and expected amounts go straight into cerrarCaja, so each one is checked on its own.
  const auto cerrar = [](double contado, double esperado) {
    return [=](Almacen& a) {
      return hacer(a, &cerrarCaja, {{"contado", contado}, {"esperado", esperado}});
    };
  };
  const auto guardarLaTienda = [](const char* campo, double valor) {
    return [=](Almacen& a) {
      return hacer(a, &guardarTienda, {{"tienda", tiendaCon(campo, valor)}});
    };
  };
  // Opens a new shop without samples, with one field of the test shop changed.
  const auto abrirLaTienda = [](const char* campo, double valor) {
    return [=](Almacen& a) {
      return hacer(a, &abrirTienda, {{"tienda", tiendaCon(campo, valor)}, {"conEjemplos", false}});
    };
  };
  // Appended to a field's label, these give the expected refusal, with limits of plus and minus
  // 1.000.000.000.
  const std::string noCabe = ": ese número no cabe en la caja; como mucho 1.000.000.000.";
  const std::string noCabeNegativo = ": ese número no cabe en la caja; como poco -1.000.000.000.";

  // Each limit shows a value exactly at 1e9 or -1e9 that goes through next to values past it.
  // "entrada hasta el límite" is 20 + (1e9 - 20) = 1e9 exactly, while 20 + 1e9 is refused. "cambio
  // de más" pays 1e9 for a sale of -1e9, so the change would be 2e9.
  const Caso casos[] = {
      // The product form.
      {"existencias en el límite", nada, producto("stock", 1e9), ""},
      {"existencias de más", nada, producto("stock", 1e9 + 1), "Existencias" + noCabe},
      {"existencias tecleadas 1e10", nada, producto("stock", 1e10), "Existencias" + noCabe},
      {"existencias de menos", nada, producto("stock", -1e10), "Existencias" + noCabeNegativo},
      {"PVP en el límite", nada, producto("precio", 1e9), ""},
      {"PVP tecleado 1e10", nada, producto("precio", 1e10), "PVP con IVA" + noCabe},
      {"coste tecleado 1e10", nada, producto("coste", 1e10), "Coste sin IVA" + noCabe},
      {"IVA de más", nada, producto("iva", 1e300), "IVA" + noCabe},
      {"mínimo de menos", nada, producto("stockMin", -2e9),
       "Avisar por debajo de" + noCabeNegativo},
      // Goods in.
      {"entrada hasta el límite", conStock(20), recibir(1e9 - 20, 0.5), ""},
      {"entrada que pasa del límite", conStock(20), recibir(1e9, 0.5),
       "Con esa entrada las existencias de «Leche entera 1 L» pasarían de 1.000.000.000."},
      {"entrada que baja del límite", conStock(-20), recibir(-1e9, 0.5),
       "Con esa entrada las existencias de «Leche entera 1 L» bajarían de -1.000.000.000."},
      {"cantidad de entrada de más", conStock(0), recibir(1e10, 0.5),
       "Cantidad de «Leche entera 1 L»" + noCabe},
      {"coste de entrada de más", nada, recibir(1, 1e10),
       "Coste por unidad de «Leche entera 1 L»" + noCabe},
      {"PVP nuevo en el límite", nada, recibir(1, 0.5, 1e9), ""},
      {"PVP nuevo de más", nada, recibir(1, 0.5, 1e10), "PVP nuevo de «Leche entera 1 L»" + noCabe},
      // The stock count.
      {"recuento en el límite", nada, contar(-1e9), ""},
      {"recuento redondeado al límite", nada, contar(1e9 + 0.004), ""},
      {"recuento de menos", nada, contar(-1e9 - 1),
       "Contado de «Leche entera 1 L»" + noCabeNegativo},
      {"recuento de más", nada, contar(1e10), "Contado de «Leche entera 1 L»" + noCabe},
      // Checkout.
      {"venta que deja el stock en el límite",
       [&](Almacen& a) {
         // Selling one milk from -1e9 + 1 leaves exactly -1e9, the lowest stock allowed.
         conStock(-1e9 + 1)(a);
         enCarrito(1.15, 0)(a);
       },
       cobrarCon("tarjeta", 0), ""},
      {"venta que baja el stock del límite",
       [&](Almacen& a) {
         // From -1e9 the same sale would leave -1e9 - 1, so it must be refused.
         conStock(-1e9)(a);
         enCarrito(1.15, 0)(a);
       },
       cobrarCon("tarjeta", 0),
       "Con esta venta las existencias de «Leche entera 1 L» bajarían de -1.000.000.000."},
      {"venta de justo el límite con tarjeta", enCarrito(1e9, 0), cobrarCon("tarjeta", 0), ""},
      {"venta que pasa del límite con tarjeta", enCarrito(1e9, 0.5), cobrarCon("tarjeta", 0),
       "Esta venta suma 1.000.000.000,50\u00a0€ y no cabe en la caja: como mucho 1.000.000.000 €."},
      {"entrega en el límite", enCarrito(1.15, 0), cobrarCon("efectivo", 1e9), ""},
      {"entrega de más", enCarrito(1.15, 0), cobrarCon("efectivo", 1e10), "Entrega" + noCabe},
      {"cambio de más", enCarrito(-1e9, 0), cobrarCon("efectivo", 1e9),
       "Con esa entrega el cambio sería de 2.000.000.000,00\u00a0€ y no cabe en la caja: como "
       "mucho 1.000.000.000 €."},
      // The closing.
      {"cierre en el límite", nada, cerrar(1e9, -1e9), ""},
      {"contado de más", nada, cerrar(1e10, 20), "Contado a mano" + noCabe},
      {"esperado de más", nada, cerrar(20, 2e9), "Debería haber en el cajón" + noCabe},
      // The shop record.
      {"margen en el límite", nada, guardarLaTienda("margen", 1e9), ""},
      {"margen de más", nada, guardarLaTienda("margen", 1e10), "Margen habitual" + noCabe},
      {"IVA de la tienda de menos", nada, guardarLaTienda("iva", -1e10),
       "IVA por defecto" + noCabeNegativo},
      {"tienda nueva con margen de más", nada, abrirLaTienda("margen", 2e9),
       "Margen habitual" + noCabe},
  };
  // A fresh shop for each case, so no case sees what another one left behind.
  for (const auto& c : casos) {
    prueba::Tienda t;
    // Opened with samples, because porNombre needs the milk and bread products.
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
    c.preparar(t.almacen);
    (void)t.escritos();
    // The writes were drained just above, so afterwards escritos shows only what the operation
    // itself wrote.
    const std::string antes = textoCopia(t.almacen);
    const std::string carrito = t.carrito();
    const auto aviso = t.almacen.aviso();
    // Sends the case to the shop and expects its refusal text, or "" when it goes through.
    EXPECT_EQ(c.hacer(t.almacen), c.mensaje) << c.nombre;
    if (c.mensaje.empty()) {
      // What went through is what the next start reads back.
      auto leida = comprobarCopia(textoCopia(t.almacen));
      // Whatever the operation saved must pass the same check that a restore uses.
      EXPECT_TRUE(leida.ok()) << c.nombre << ": " << (leida.ok() ? "" : leida.mensaje());
      continue;
    }
    // A refusal must write nothing and leave the backup text, the cart and the notice just as they
    // were.
    EXPECT_EQ(t.escritos(), "") << c.nombre;
    EXPECT_EQ(textoCopia(t.almacen), antes) << c.nombre;
    EXPECT_EQ(t.carrito(), carrito) << c.nombre;
    EXPECT_EQ(t.almacen.aviso(), aviso) << c.nombre;
  }
}

// A figure typed beyond the limit reaches the views too: they draw without
// it (no hint, no difference, no suggestion) rather than with a number
// that is no number on the wire.
TEST(Limites, LasVistasNoDibujanConLoQueNoCabe) {
  prueba::Tienda t;
  ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
  auto& a = t.almacen;
  // A normal entry gives a hint, so the false results below come from the oversized figure alone.
  EXPECT_TRUE(vistas::pistaMargen(a, {"1,15", "4", "0,5"}).valor());
  // A 301-digit figure, far past the limit.
  const std::string enorme(301, '9');
  // Each set puts the oversized figure in a different field: price, VAT or cost.
  for (const vistas::ArgsPistaMargen& args : {vistas::ArgsPistaMargen{enorme, "4", "0,5"},
                                              vistas::ArgsPistaMargen{"1,15", "10000000000", "0,5"},
                                              vistas::ArgsPistaMargen{"1,15", "4", enorme}}) {
    EXPECT_FALSE(vistas::pistaMargen(a, args).valor()) << args.precio << args.iva << args.coste;
  }
  // A counted 1e9 is within the limit and shows a difference; 1e10 is dropped, so none is shown.
  EXPECT_TRUE(vistas::vistaCaja(a, {"1.000.000.000"}).valor().descuadre);
  EXPECT_FALSE(vistas::vistaCaja(a, {"10.000.000.000"}).valor().descuadre);
  const Producto leche = porNombre(a, kLeche);
  // A cost of 1e308 per unit; the suggested price must fall back to 0.
  const LineaCompra linea{leche.id, leche.codigo, leche.nombre, 1, 1e308, 4, {}};
  const auto recepcion = vistas::vistaRecepcion(a, {{linea}, {}}).valor();
  ASSERT_EQ(recepcion.filas.size(), 1u);
  EXPECT_EQ(recepcion.filas[0].sugerido, 0);
  // No field of the view may be dumped as null.
  EXPECT_TRUE(aJson(recepcion).dump().find("null") == std::string::npos) << aJson(recepcion).dump();
}

// A backup holding a number the till could never have given is refused;
// the highest number it can give is the last one, and then the series
// refuses instead of wrapping.
TEST(Limites, NumerosAbsurdosEnUnaCopia) {
  const std::string dañada = "La copia está dañada y no se ha tocado nada: el registro 1 de ";
  const std::string noPuede =
      " tiene en «numero» un número de documento que la caja no puede "
      "haber dado.";
  struct Caso {
    const char* almacen;
    std::string numero;
    std::string mensaje;  // "" when the file is restored
  };
  // Any number past 999.999.999 in a year series is refused, in any store. Leading zeros are
  // allowed when the value fits, and so is trailing junk after a past-limit number. Text with no
  // digits, or with no "/year/", is not read as a series number.
  const Caso casos[] = {
      {"ventas", "T/2025/18446744073709551615", dañada + "«ventas»" + noPuede},
      {"ventas", "T/2025/18446744073709551616", dañada + "«ventas»" + noPuede},
      {"ventas", "T/2025/99999999999999999999999999999", dañada + "«ventas»" + noPuede},
      {"ventas", "T/2025/1000000000", dañada + "«ventas»" + noPuede},
      {"ventas", "T/2024/5000000000", dañada + "«ventas»" + noPuede},
      {"ventas", "S/1/2025/1000000000x", dañada + "«ventas»" + noPuede},
      {"facturas", "A/2025/1000000000", dañada + "«facturas»" + noPuede},
      {"compras", "E/2025/4294967296", dañada + "«compras»" + noPuede},
      {"ventas", "T/2025/999999999", ""},
      {"ventas", "T/2025/00000000000000000000000000000001", ""},
      {"ventas", "T/2025/abc", ""},
      {"ventas", "99999999999", ""},  // no "/year/": no number of a series
  };
  for (const auto& c : casos) {
    // A minimal backup: the shop setting, with a name only, and one document of the store under
    // test.
    const Json copia = {{"programa", "Quimbo"},
                        {"version", 1},
                        {"contenido",
                         {{"ajustes", {{{"clave", "tienda"}, {"valor", {{"nombre", "X"}}}}}},
                          {c.almacen, {{{"id", "d1"}, {"numero", c.numero}}}}}}};
    auto r = comprobarCopia(copia.dump());
    EXPECT_EQ(r.ok() ? "" : r.mensaje(), c.mensaje) << c.numero;
  }
}

TEST(Limites, LaSerieQueLlegaAlFinalNoVuelveAEmpezar) {
  // Builds a backup with the test shop, product "pan" at price 1, and sale T/2025/0001, plus one
  // document in the given store, then prepares and restores it in that order.
  const auto restaurada = [](const char* almacen, const char* numero) {
    auto t = std::make_unique<prueba::Tienda>();
    const Json copia = {
        {"contenido",
         {{"ajustes", {{{"clave", "tienda"}, {"valor", aJson(prueba::tiendaDePrueba())}}}},
          {"productos", {{{"id", "pan"}, {"nombre", "Pan"}, {"precio", 1}}}},
          {"ventas", {{{"id", "v"}, {"numero", "T/2025/0001"}}}},
          {almacen, {{{"id", "d"}, {"numero", numero}}}}}}};
    auto c = comprobarCopia(copia.dump());
    EXPECT_TRUE(c.ok()) << numero;
    t->almacen.prepararCopia(std::move(c).valor());
    EXPECT_TRUE(t->almacen.restaurarCopia());
    return t;
  };
  const std::string agotada =
      "La serie «T» ya ha dado su último número de 2025 (999.999.999): cambia la serie en "
      "Ajustes para seguir.";
  {
    // A number in series T that belongs to goods in does not move the sales series on, so the next
    // sale is 0002.
    auto t = restaurada("compras", "T/2025/999999998");  // another store: not the sales'
    t->almacen.añadir("mostrador", *t->almacen.porId("pan"));
    EXPECT_EQ(t->almacen.cobrar({}).valor().venta.numero, "T/2025/0002");
  }
  {
    // "arqueos" holds a neutral document, so only the sales decide the next number.
    auto t = restaurada("arqueos", "x");
    auto& a = t->almacen;
    // The last number of the series is given once…
    Contenido c = comprobarCopia(textoCopia(a)).valor();
    c.ventas.push_back(c.ventas.front());
    c.ventas.back().id = "ultima";
    c.ventas.back().numero = "T/2025/999999998";
    a.prepararCopia(std::move(c));
    ASSERT_TRUE(a.restaurarCopia());
    a.añadir("mostrador", *a.porId("pan"));
    EXPECT_EQ(a.cobrar({}).valor().venta.numero, "T/2025/999999999");
    // …and then the series is exhausted: nothing changes.
    a.añadir("mostrador", *a.porId("pan"));
    (void)t->escritos();
    // Snapshot taken after draining the writes, for the check that the refusal changes nothing.
    const std::string antes = textoCopia(a);
    auto r = a.cobrar({});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.mensaje(), agotada);
    EXPECT_EQ(t->escritos(), "");
    EXPECT_EQ(textoCopia(a), antes);
    // The bread stays in the cart, so the sale can be tried again.
    EXPECT_EQ(t->carrito(), "Pan×1@1,00\u00a0€");
    // Another series goes on.
    Tienda tienda = *a.tienda();
    tienda.serieTicket = "T2";
    ASSERT_TRUE(a.guardarTienda(tienda).ok());
    EXPECT_EQ(a.cobrar({}).valor().venta.numero, "T2/2025/0001");
  }
  {
    // Invoices and goods in end the same way.
    auto t = restaurada("facturas", "A/2025/999999999");
    auto& a = t->almacen;
    // Saving an empty client must give it a new id.
    ASSERT_TRUE(a.guardarCliente({}).id.size() > 0);
    const std::string cliente = a.clientes().front().id;
    // Series A has already given 999999999, so invoicing sale "v" is refused.
    auto f = a.facturarVenta("v", cliente);
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.mensaje(),
              "La serie «A» ya ha dado su último número de 2025 (999.999.999): cambia la serie "
              "en Ajustes para seguir.");
    a.añadir("mostrador", *a.porId("pan"));
    // A checkout carrying the client and true as its last argument is refused with the same text,
    // and the cart is kept.
    auto r = a.cobrar({"mostrador", "efectivo", 5, cliente, true});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.mensaje(), f.mensaje());
    EXPECT_EQ(t->carrito(), "Pan×1@1,00\u00a0€");
  }
  {
    // The goods-in series E is exhausted, so recibirGenero is refused and the stock of "pan" stays
    // 0.
    auto t = restaurada("compras", "E/2025/999999999");
    Recepcion r;
    r.proveedorId = "p1";
    r.lineas = {{"pan", "", "Pan", 1, 0.5, 4, {}}};
    auto c = t->almacen.recibirGenero(r);
    ASSERT_FALSE(c.ok());
    EXPECT_EQ(c.mensaje(),
              "Las entradas de género ya han llegado a su último número de 2025 (999.999.999).");
    EXPECT_EQ(t->almacen.porId("pan")->stock, 0);
  }
}

// A line of a thousand million euros times a thousand million units is no
// sale: its total would not fit the day's figures, which count cents.
TEST(Limites, LineasQueSumanDemasiado) {
  struct Caso {
    Json lineas;
    std::string mensaje;
  };
  const std::string dañada = "La copia está dañada y no se ha tocado nada: el registro 1 de ";
  // The limit applies to the whole total of the lines. 1e9 × 1e9 and 1e9 + 0.01 are refused, and
  // so is -1e9 × 1.5 = -1.5e9. Two lines of +1e18 and -1e18 total 0 and go through.
  const Caso casos[] = {
      {{{{"precio", 1e9}, {"cantidad", 1e9}}},
       dañada + "«ventas» tiene en «lineas» un total fuera de límites."},
      {{{{"precio", 1e9}, {"cantidad", 1}}, {{"precio", 0.01}, {"cantidad", 1}}},
       dañada + "«ventas» tiene en «lineas» un total fuera de límites."},
      {{{{"precio", -1e9}, {"cantidad", 1.5}}},
       dañada + "«ventas» tiene en «lineas» un total fuera de límites."},
      {{{{"precio", 1e9}, {"cantidad", 1}}}, ""},
      {{{{"precio", 1e9}, {"cantidad", 1e9}}, {{"precio", -1e9}, {"cantidad", 1e9}}}, ""},
  };
  for (const auto& c : casos) {
    for (const char* almacen : {"ventas", "facturas"}) {
      const Json copia = {{"contenido",
                           {{"ajustes", {{{"clave", "tienda"}, {"valor", {{"nombre", "X"}}}}}},
                            {almacen, {{{"id", "d"}, {"lineas", c.lineas}}}}}}};
      auto r = comprobarCopia(copia.dump());
      std::string esperado = c.mensaje;
      // Invoices get the same texts, with the store name swapped.
      if (!esperado.empty() && std::string(almacen) == "facturas") {
        esperado.replace(esperado.find("«ventas»"), std::string("«ventas»").size(), "«facturas»");
      }
      EXPECT_EQ(r.ok() ? "" : r.mensaje(), esperado) << almacen << " " << c.lineas.dump();
      // Only a sale that was restored is checked against the day's figures.
      if (!r.ok() || std::string(almacen) != "ventas") continue;
      // Restored, the day's figures hold it whole.
      prueba::Tienda t;
      Contenido contenido = std::move(r).valor();
      // The sale gets a date; the day's figure must then equal totalLineas exactly, for example
      // 1e9 for the single line and 0 for the two lines that cancel.
      contenido.ventas[0].fecha = "2025-01-31T08:00:00.000Z";
      t.almacen.prepararCopia(std::move(contenido));
      ASSERT_TRUE(t.almacen.restaurarCopia());
      EXPECT_EQ(t.almacen.cajaDeHoy(), totalLineas(t.almacen.ventas()[0].lineas));
    }
  }
}

// A file from a newer version of the till is refused before anything else;
// one with another program, or a version that is no number, is read.
TEST(Limites, CopiaDeUnaVersionMasNueva) {
  // The smallest content that passes: a shop setting with a name.
  const std::string tienda = R"({"ajustes":[{"clave":"tienda","valor":{"nombre":"X"}}]})";
  struct Caso {
    std::string cabecera;
    std::string contenido;
    std::string mensaje;
  };
  // The version must be a number above 1 to be refused. 99, 2 and 1.5 are refused before the
  // content is read (the first case has unknown stores). With a repeated "version" the last one
  // counts. 1.0, a missing version, null, a string, an array, 0, another program name, or a
  // version nested inside another member are all read.
  const Caso casos[] = {
      {R"("version":99,)", R"({"opciones":[],"articulos":[{"id":"a"}]})", kVersionNueva},
      {R"("version":2,)", tienda, kVersionNueva},
      {R"("version":1.5,)", tienda, kVersionNueva},
      {R"("version":1,"version":2,)", tienda, kVersionNueva},
      {R"("version":2,"version":1,)", tienda, ""},
      {R"("version":1,)", tienda, ""},
      {R"("version":1.0,)", tienda, ""},
      {"", tienda, ""},
      {R"("version":null,)", tienda, ""},
      {R"("version":"2",)", tienda, ""},
      {R"("version":[2],)", tienda, ""},
      {R"("version":0,)", tienda, ""},
      {R"("programa":"Otra caja","version":1,)", tienda, ""},
      {R"("datos":{"version":2},)", tienda, ""},  // only the file's own version counts
  };
  for (const auto& c : casos) {
    // Built by hand, so repeated header members survive.
    const std::string texto = "{" + c.cabecera + R"("contenido":)" + c.contenido + "}";
    auto r = comprobarCopia(texto);
    EXPECT_EQ(r.ok() ? "" : r.mensaje(), c.mensaje) << texto;
  }
}

// The database keeps numeric keys as doubles: two integers that are one
// double are one key, and a file holding both is refused as any other
// repeated key.
TEST(Limites, ClavesIgualesComoDoubles) {
  const std::string tienda = R"({"clave":"tienda","valor":{"nombre":"X"}})";
  struct Caso {
    std::string ajustes;
    std::string mensaje;
  };
  const std::string repetida =
      "La copia está dañada y no se ha tocado nada: «ajustes» trae dos "
      "registros con la clave «";
  // 2^53 and 2^53 + 1 give the same double, and so do the two values near 2^64, so they clash; the
  // text names the second key. 2^53 + 2 is a different double, and a string never clashes with a
  // number.
  const Caso casos[] = {
      {R"({"clave":9007199254740992},{"clave":9007199254740993})",
       repetida + "9007199254740993», y solo se puede guardar uno."},
      {R"({"clave":9007199254740993},{"clave":9007199254740992})",
       repetida + "9007199254740992», y solo se puede guardar uno."},
      {R"({"clave":-9007199254740993},{"clave":-9007199254740992})",
       repetida + "-9007199254740992», y solo se puede guardar uno."},
      {R"({"clave":18446744073709551615},{"clave":18446744073709551614})",
       repetida + "18446744073709551614», y solo se puede guardar uno."},
      {R"({"clave":9007199254740992},{"clave":9007199254740994})", ""},
      {R"({"clave":9007199254740992},{"clave":"9007199254740992"})", ""},
  };
  for (const auto& c : casos) {
    const std::string texto = R"({"contenido":{"ajustes":[)" + tienda + "," + c.ajustes + "]}}";
    auto r = comprobarCopia(texto);
    EXPECT_EQ(r.ok() ? "" : r.mensaje(), c.mensaje) << c.ajustes;
  }
  // mismaClave itself: equal as doubles counts as one key, but a number and a string with the same
  // digits do not.
  EXPECT_TRUE(mismaClave(Json::parse("9007199254740992"), Json::parse("9007199254740993")));
  EXPECT_FALSE(mismaClave(Json::parse("1"), Json::parse("\"1\"")));
  EXPECT_TRUE(mismaClave(Json::parse("\"a\""), Json::parse("\"a\"")));
}

}  // namespace
}  // namespace quimbo
