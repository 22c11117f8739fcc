// The catalog as its screen and the product form see it: the heading's
// figures, the filters and their orders, each row's texts, the form's
// starting values, its two checks and the generated code, the margin hint.

#include "core/vistas/productos.hpp"

#include <gtest/gtest.h>

#include "core/fecha.hpp"
#include "core/puente/operaciones.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

// Each test gets a fresh prueba::Tienda. SetUp opens it with margin 35 and VAT 10, and the form's
// default VAT and the margin hint's expectations depend on those two values.
class ProductosTest : public ::testing::Test {
 protected:
  prueba::Tienda t;
  void SetUp() override {
    Tienda tienda = prueba::tiendaDePrueba();
    tienda.margen = 35;
    tienda.iva = 10;
    // false leaves the catalog empty. Tests rely on that: productos() is checked empty, and the
    // form's family defaults to "General".
    ASSERT_TRUE(t.almacen.abrirTienda(tienda, false).ok());
  }
  // Saves through guardarProducto with the record alone and no typed texts, always at VAT 21, and
  // returns the stored product. That lets callers see the generated code and the trimmed name. It
  // uses EXPECT rather than ASSERT because gtest's ASSERT needs a void function.
  Producto alta(std::string nombre, std::string categoria, double stock, double stockMin,
                double coste = 1, double precio = 2, std::string codigo = "") {
    Producto p;
    p.nombre = std::move(nombre);
    p.categoria = std::move(categoria);
    p.stock = stock;
    p.stockMin = stockMin;
    p.coste = coste;
    p.precio = precio;
    p.iva = 21;
    p.codigo = std::move(codigo);
    auto r = operaciones::guardarProducto(t.almacen, {p});
    EXPECT_TRUE(r.ok()) << r.fallo().mensaje;
    return r.valor();
  }
  // Names in catalog order. cuantos is raised to 100 so the page size (10 in the other calls)
  // never cuts the list.
  std::vector<std::string> nombres(vistas::ArgsCatalogo args) {
    args.cuantos = 100;
    auto v = vistas::catalogo(t.almacen, args).valor();
    std::vector<std::string> r;
    for (auto& f : v.filas) r.push_back(f.nombre);
    return r;
  }
};

TEST_F(ProductosTest, ElFormularioEmpiezaComoToca) {
  auto nuevo = vistas::formularioProducto(t.almacen, {}).valor();
  EXPECT_EQ(nuevo.producto.categoria, "General");  // empty catalog
  EXPECT_EQ(nuevo.producto.iva, 10);               // the shop's rate
  // A new product starts with a minimum stock of 6.
  EXPECT_EQ(nuevo.producto.stockMin, 6);
  EXPECT_EQ(nuevo.producto.unidad, "ud");
  EXPECT_EQ(nuevo.producto.precio, 0);
  // The numbers as the fields show them.
  EXPECT_EQ(nuevo.textos.coste, "0,00");
  EXPECT_EQ(nuevo.textos.iva, "10");
  EXPECT_EQ(nuevo.textos.precio, "0,00");
  EXPECT_EQ(nuevo.textos.stock, "0");
  EXPECT_EQ(nuevo.textos.stockMin, "6");

  alta("Yogur", "lácteos", 5, 6);
  alta("Leche", "Zumos", 5, 6);
  alta("Agua", "Bebidas", 5, 6);
  // Arguments are {product id to edit, scanned code}: no id means a new product with the code
  // prefilled.
  auto v = vistas::formularioProducto(t.almacen, {std::nullopt, "8410000010015"}).valor();
  // Plain character order: an accented or small initial goes after "Z".
  EXPECT_EQ(v.familias, (std::vector<std::string>{"Bebidas", "Zumos", "lácteos"}));
  // The default family is the first in that plain order.
  EXPECT_EQ(v.producto.categoria, "Bebidas");
  EXPECT_EQ(v.producto.codigo, "8410000010015");
  const Producto yogur = t.producto("Yogur");
  const auto edicion = vistas::formularioProducto(t.almacen, {yogur.id, std::nullopt}).valor();
  // Editing hands back the stored record unchanged, with its numbers written as the fields show
  // them: money with two decimals ("1,00"), VAT and stock as plain quantities ("21", "5").
  EXPECT_EQ(edicion.producto, yogur);
  EXPECT_EQ(edicion.textos.coste, "1,00");
  EXPECT_EQ(edicion.textos.precio, "2,00");
  EXPECT_EQ(edicion.textos.iva, "21");
  EXPECT_EQ(edicion.textos.stock, "5");
}

// The form's numbers as a Spanish keyboard types them: what is stored, or
// the first field, in the form's order, that cannot be read.
TEST_F(ProductosTest, GuardarLeeLosNumerosComoSeTeclean) {
  // The texts go in field order coste, IVA, precio, stock, stockMin, as the messages' field names
  // show (Coste sin IVA, PVP con IVA, Existencias, Avisar por debajo de).
  struct Caso {
    CamposProducto textos;
    const char* error;  // or "coste precio stock stockMin" stored
  };
  // A blank coste or stockMin is stored as 0, and stock and stockMin may be negative. A blank or
  // negative price gets the zero-price message rather than a reader refusal, and thousands points
  // are read as in "1.234,50" → 1234,5.
  const Caso casos[] = {
      {{"0,78", "4", "1,15", "36", "6"}, "0,78 1,15 36 6"},
      {{"1.234,50", "21", "1.999,95", "1,255", ""}, "1234,5 1999,95 1,255 0"},
      {{"", "21", "5,50", "-3", "-1"}, "0 5,5 -3 -1"},  // stock may fall below zero
      {{"1,2,3", "21", "5,50", "1", "1"},
       "Coste sin IVA: «1,2,3» no es un número; escribe, por ejemplo, 1,5."},
      {{"1", "21", "abc", "1", "1"},
       "PVP con IVA: «abc» no es un número; escribe, por ejemplo, 1,5."},
      {{"1", "21", "", "1", "1"}, "El precio de venta no puede ser cero."},
      {{"1", "21", "-2", "1", "1"}, "El precio de venta no puede ser cero."},
      {{"1", "21", "2", "1e5", "1"},
       "Existencias: «1e5» no es un número; escribe, por ejemplo, 1,5."},
      {{"1", "21", "2", "2.000.000.000", "1"},
       "Existencias: ese número no cabe en la caja; como mucho 1.000.000.000."},
      {{"1", "21", "2", "1", "6,5,"},
       "Avisar por debajo de: «6,5,» no es un número; escribe, por ejemplo, 1,5."},
  };
  for (const Caso& c : casos) {
    // The price and cost are traced because they are the fields that differ most between rows.
    SCOPED_TRACE(c.textos.precio + " / " + c.textos.coste);
    Producto p;
    p.nombre = "Pan";
    p.precio = 99;  // the record's own numbers are not looked at
    p.stock = 99;
    // Passing the texts makes them, not the record's 99s, the source of the stored numbers.
    auto r = operaciones::guardarProducto(t.almacen, {p, c.textos});
    // On success, formats the stored values with textoCantidad, which drops trailing zeros (1234.5
    // → "1234,5"). On failure, takes the first message.
    const std::string obtenido =
        r.ok() ? textoCantidad(r.valor().coste) + " " + textoCantidad(r.valor().precio) + " " +
                     textoCantidad(r.valor().stock) + " " + textoCantidad(r.valor().stockMin)
               : r.mensaje();
    EXPECT_EQ(obtenido, c.error);
  }
  // A name missing is told first, whatever the numbers.
  Producto sinNombre;
  auto r =
      operaciones::guardarProducto(t.almacen, {sinNombre, CamposProducto{"x", "", "", "", ""}});
  EXPECT_EQ(r.mensaje(), "Ponle nombre: es lo que sale en el ticket.");
}

TEST_F(ProductosTest, GuardarPideNombreYPrecioYDaCodigo) {
  struct Caso {
    const char* nombre;
    double precio;
    const char* error;
  };
  // A name of only spaces counts as missing. Prices of 0 and -1 both get the zero-price message.
  for (const Caso& c : {Caso{"  ", 0, "Ponle nombre: es lo que sale en el ticket."},
                        Caso{"Pan", 0, "El precio de venta no puede ser cero."},
                        Caso{"Pan", -1, "El precio de venta no puede ser cero."}}) {
    Producto p;
    p.nombre = c.nombre;
    p.precio = c.precio;
    auto r = operaciones::guardarProducto(t.almacen, {p});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.fallo().mensaje, c.error);
  }
  // Failed saves write no product.
  EXPECT_TRUE(t.almacen.productos().empty());

  t.reloj.fijar(*leerIso("2025-01-01T00:00:00.000Z"));  // 1735689600000 ms
  Producto sin = alta("  Pan  ", "", 0, 0, 0, 1, "   ");
  // The code matches the last eight digits of the clock's milliseconds: 1735689600000 →
  // "89600000". The name and the all-space code were trimmed.
  EXPECT_EQ(sin.codigo, "SIN-89600000");
  EXPECT_EQ(sin.nombre, "Pan");
  t.reloj.fijar(*leerIso("2025-01-02T00:00:00.000Z"));
  // A day later: 1735689600000 + 86400000 = 1735776000000, so the code ends "76000000".
  EXPECT_EQ(alta("Otro pan", "", 0, 0, 0, 1).codigo, "SIN-76000000");
  // A given code is kept, trimmed of its spaces.
  EXPECT_EQ(alta("Con código", "", 0, 0, 0, 1, " 84 ").codigo, "84");
}

TEST_F(ProductosTest, ElCatalogoFiltraYEscribeCadaFila) {
  alta("Yogur natural", "Lácteos", 6, 6, 1, 2.5, "111");  // at its minimum
  alta("Agua", "Bebidas", 0, 6, 0.2, 0.5);                // none left
  alta("Queso", "Lácteos", 10, 2, 0, 3);                  // cost 0
  alta("Vino", "Bebidas", 10, 2, 5, 5);                   // sold below cost
  auto v = vistas::catalogo(t.almacen, {"", "todas", false, 0, 10}).valor();
  // Stock value at cost: 6×1 + 0×0,2 + 10×0 + 10×5 = 56,00.
  EXPECT_EQ(v.resumen, "4 referencias · 56,00\u00a0€ en almacén a precio de coste");
  EXPECT_EQ(v.familias, (std::vector<std::string>{"Bebidas", "Lácteos"}));  // first in name order
  // Two below minimum: Yogur sits exactly at its minimum of 6, which counts, and Agua has 0.
  EXPECT_EQ(v.bajoMinimo, 2);
  using V = std::vector<std::string>;
  EXPECT_EQ(nombres({"", "todas", false}), (V{"Agua", "Queso", "Vino", "Yogur natural"}));
  EXPECT_EQ(nombres({"lácteos", "todas", false}), (V{"Queso", "Yogur natural"}));
  EXPECT_EQ(nombres({"lacteos", "todas", false}), V{});  // accents are not folded
  // The product code is searched as well as names and families.
  EXPECT_EQ(nombres({"111", "todas", false}), V{"Yogur natural"});
  EXPECT_EQ(nombres({"", "Bebidas", false}), (V{"Agua", "Vino"}));
  // The third argument keeps only the rows below minimum. Combined with a family filter, it
  // narrows further.
  EXPECT_EQ(nombres({"", "todas", true}), (V{"Agua", "Yogur natural"}));
  EXPECT_EQ(nombres({"", "Bebidas", true}), V{"Agua"});
  // Every text is searched on its own: nothing matches across two of them.
  EXPECT_EQ(nombres({std::string("bebidas\0queso", 13), "todas", false}), V{});
  EXPECT_EQ(nombres({"lácteosvino", "todas", false}), V{});
  // A renamed product is found by its new name; the others as before.
  Producto agua = t.producto("Agua");
  agua.nombre = "Agua con gas";
  ASSERT_TRUE(operaciones::guardarProducto(t.almacen, {agua}).ok());
  EXPECT_EQ(nombres({"con gas", "todas", false}), V{"Agua con gas"});
  EXPECT_EQ(nombres({"queso", "todas", false}), V{"Queso"});

  struct Fila {
    const char* margen;
    const char* color;
    const char* estado;
  };
  // In name order (Agua, Queso, Vino, Yogur). The margin is the VAT-free price over cost: Yogur
  // 2,5 / 1,21 = 2,066 against cost 1 → 107 %. Vino 5 / 1,21 = 4,13 against cost 5 → -17 %. Queso,
  // with cost 0, shows "0 %" in amber. Stock 0 is "agotado", and stock at its minimum is "bajo".
  const std::vector<Fila> esperadas{{"107 %", "verde", "agotado"},
                                    {"0 %", "ambar", "normal"},
                                    {"-17 %", "rojo", "normal"},
                                    {"107 %", "verde", "bajo"}};
  auto filas = vistas::catalogo(t.almacen, {"", "todas", false, 0, 10}).valor().filas;
  ASSERT_EQ(filas.size(), esperadas.size());
  for (std::size_t i = 0; i < filas.size(); ++i) {
    EXPECT_EQ(filas[i].margen, esperadas[i].margen) << filas[i].nombre;
    EXPECT_EQ(filas[i].colorMargen, esperadas[i].color) << filas[i].nombre;
    EXPECT_EQ(filas[i].estado, esperadas[i].estado) << filas[i].nombre;
  }
  // filas[3] is Yogur natural, the last row by name.
  EXPECT_EQ(filas[3].iva, "21 %");
  EXPECT_EQ(filas[3].existencias, "6 ud");
  EXPECT_EQ(filas[3].precio, "2,50\u00a0€");
}

TEST_F(ProductosTest, LaPistaDelMargen) {
  // Texts are {price, VAT, cost}. A zero, blank or unreadable cost, or an unreadable price, yields
  // no hint rather than a failure.
  EXPECT_FALSE(vistas::pistaMargen(t.almacen, {"1,50", "10", "0"}).valor());  // no cost, no hint
  EXPECT_FALSE(vistas::pistaMargen(t.almacen, {"1,50", "10", ""}).valor());
  EXPECT_FALSE(vistas::pistaMargen(t.almacen, {"1,50", "10", "1,2,3"}).valor());
  EXPECT_FALSE(vistas::pistaMargen(t.almacen, {"1,5,0", "10", "1"}).valor());
  auto p = vistas::pistaMargen(t.almacen, {"1,50", "10", "1"}).valor();
  ASSERT_TRUE(p);
  // Cost 1 at the shop's 35 % margin and 10 % VAT is 1 × 1,35 × 1,10 = 1,485, offered as 1,50.
  EXPECT_EQ(p->textoSugerido, "1,50\u00a0€");  // cost 1 €, margin 35 %, VAT 10 %
  EXPECT_EQ(p->sugerido, 1.5);
  EXPECT_EQ(p->sugeridoCampo, "1,50");
  // The margin of the typed price: 1,50 / 1,10 = 1,364 against cost 1 → 36.
  EXPECT_EQ(p->margen, "36");
  EXPECT_EQ(p->colorMargen, "verde");
}

}  // namespace
}  // namespace quimbo
