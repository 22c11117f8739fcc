// Goods in and stock counted, as their screens see them: the receipt's
// lines, suggestions and totals, registering with its refusals and notice,
// the history, and the count's badges, cap and pending differences.

#include "core/vistas/genero.hpp"

#include <gtest/gtest.h>

#include "core/puente/operaciones.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

class GeneroTest : public ::testing::Test {
 protected:
  prueba::Tienda t;
  void SetUp() override {
    Tienda tienda = prueba::tiendaDePrueba();
    tienda.margen = 60;
    ASSERT_TRUE(
        t.almacen.abrirTienda(tienda, false).ok());  // the three sample suppliers come with it
  }
  Producto alta(std::string nombre, std::string codigo, double stock, std::string unidad = "ud",
                std::string categoria = "Despensa") {
    Producto p;
    p.nombre = std::move(nombre);
    p.codigo = std::move(codigo);
    p.categoria = std::move(categoria);
    p.precio = 1.15;
    p.coste = 3.60;
    p.iva = 21;
    p.stock = stock;
    p.unidad = std::move(unidad);
    return operaciones::guardarProducto(t.almacen, {p}).valor();
  }
  std::vector<LineaCompra> sumar(std::vector<LineaCompra> lineas, const Producto& p) {
    return vistas::sumarRecepcion(t.almacen, {std::move(lineas), p.id}).valor();
  }
};

TEST_F(GeneroTest, LineasSugerenciasYTotalesDeLaEntrada) {
  const Producto cafe = alta("Café", "111", 10);
  const Producto queso = alta("Queso", "222", 2, "kg");
  auto lineas = sumar({}, cafe);
  lineas = sumar(lineas, queso);
  lineas = sumar(lineas, cafe);
  lineas = sumar(lineas, cafe);
  ASSERT_EQ(lineas.size(), 2u);  // one line per product, in first-seen order
  EXPECT_EQ(lineas[0].cantidad, 3);
  EXPECT_EQ(lineas[0].coste, 3.60);
  lineas[1].cantidad = 1.255;  // weighed, in thousandths

  auto v = vistas::vistaRecepcion(t.almacen, {lineas, {}}).valor();
  ASSERT_EQ(v.proveedores.size(), 3u);
  EXPECT_EQ(v.proveedores[0].nombre, "Distribuciones Guadiana SL");
  ASSERT_EQ(v.filas.size(), 2u);
  EXPECT_EQ(v.filas[0].detalle, "111 · IVA 21 %");
  EXPECT_EQ(v.filas[0].textoSugerido, "sug. 6,95\u00a0€");  // cost 3,60, VAT 21, margin 60
  EXPECT_EQ(v.filas[0].sugerido, 6.95);
  EXPECT_EQ(v.filas[0].pistaPvp, "1,15");  // the price now, as a field shows it
  EXPECT_EQ(v.filas[0].cantidad, "3");
  EXPECT_EQ(v.filas[0].coste, "3,60");
  EXPECT_EQ(v.filas[0].pvp, "");  // no new price yet
  EXPECT_EQ(v.filas[1].cantidad, "1,255");
  EXPECT_EQ(v.filas[0].importe, "13,07\u00a0€");
  EXPECT_EQ(v.resumen, "2 referencias · 4,255 unidades");
  EXPECT_TRUE(v.ultimas.empty());

  // A product gone from the catalog hints its suggested price instead.
  lineas.push_back({"ya-no-esta", "999", "Antiguo", 1, 1, 10});
  EXPECT_EQ(vistas::vistaRecepcion(t.almacen, {lineas, {}}).valor().filas[2].pistaPvp, "1,75");
  // A new price typed shows in its field.
  EXPECT_EQ(vistas::vistaRecepcion(t.almacen, {lineas, {{cafe.id, 6.5}}}).valor().filas[0].pvp,
            "6,50");
}

TEST_F(GeneroTest, RegistrarPideLineasYProveedorYDiceLoQueEntra) {
  const Producto cafe = alta("Café", "111", 10);
  const Producto queso = alta("Queso", "222", 2, "kg");
  auto lineas = sumar(sumar({}, cafe), queso);
  lineas[0].coste = 2;  // lower than before: it still replaces the cost
  lineas[1].cantidad = 1.255;

  auto vacia = operaciones::recibirGenero(t.almacen, {"p1", "ALB-1", {}, {}});
  EXPECT_EQ(vacia.fallo().mensaje, "No has metido ninguna línea todavía.");
  for (std::string proveedor : {"", "p9"}) {
    auto sin = operaciones::recibirGenero(t.almacen, {proveedor, "ALB-1", lineas, {}});
    EXPECT_EQ(sin.fallo().mensaje, "Falta el proveedor del albarán.");
  }
  EXPECT_EQ(t.almacen.compras().size(), 0u);

  // A new price of 0 keeps the price, as does none; a price above 0 replaces it.
  auto c =
      operaciones::recibirGenero(t.almacen, {"p2", "   ", lineas, {{cafe.id, 0}, {queso.id, 9.5}}});
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.valor().albaran, "sin número");
  EXPECT_EQ(*t.almacen.aviso(), "Entrada " + c.valor().numero +
                                    " registrada: 2 referencias, 7,89\u00a0€. Stock actualizado.");
  const Producto* p = t.almacen.porId(cafe.id);
  EXPECT_EQ(p->stock, 11);
  EXPECT_EQ(p->coste, 2);
  EXPECT_EQ(p->precio, 1.15);
  const Producto* q = t.almacen.porId(queso.id);
  EXPECT_EQ(q->stock, 3.26);  // 2 + 1.255, cent-rounded
  EXPECT_EQ(q->precio, 9.5);
  EXPECT_EQ(t.almacen.compras()[0].lineas[1].cantidad, 1.255);  // as typed

  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(
        operaciones::recibirGenero(t.almacen, {"p1", "ALB-" + std::to_string(i), lineas, {}}).ok());
  }
  auto v = vistas::vistaRecepcion(t.almacen, {}).valor();
  ASSERT_EQ(v.ultimas.size(), 8u);  // the latest first
  EXPECT_EQ(v.ultimas[0].proveedor, "Distribuciones Guadiana SL");
  EXPECT_TRUE(v.ultimas[0].detalle.starts_with("albarán ALB-8 · ")) << v.ultimas[0].detalle;
  EXPECT_EQ(v.ultimas[0].total, "7,89\u00a0€");
}

TEST_F(GeneroTest, ElRecuentoDaSusInsigniasYAjusta) {
  const Producto leche = alta("Leche entera 1 L", "8410000010015", 48, "ud", "Lácteos");
  const Producto yogur = alta("Yogur", "8410000010114", 20, "ud", "Lácteos");
  const Producto queso = alta("Queso", "222", 1.5, "kg", "Charcutería");
  auto contar = [&](std::map<std::string, std::string> contados, std::string busqueda = "") {
    return vistas::vistaRecuento(t.almacen, {std::move(busqueda), std::move(contados)}).valor();
  };
  auto fila = [](const vistas::VistaRecuento& v, const std::string& id) {
    return *std::find_if(v.filas.begin(), v.filas.end(), [&](auto& f) { return f.id == id; });
  };

  auto v = contar({{leche.id, "48"}});
  EXPECT_EQ(fila(v, leche.id).diferencia, "cuadra");
  EXPECT_EQ(fila(v, leche.id).colorDiferencia, "verde");
  EXPECT_FALSE(fila(v, yogur.id).diferencia);
  EXPECT_FALSE(v.pendientes);  // a count equal to the stock is not pending
  EXPECT_EQ(fila(v, queso.id).existencias, "1,5 kg");
  EXPECT_EQ(fila(v, leche.id).detalle, "8410000010015 · 1,15\u00a0€");

  v = contar({{leche.id, "45"}, {yogur.id, "22"}, {queso.id, "1,625"}, {"ya-no-esta", "3"}});
  EXPECT_EQ(fila(v, queso.id).contado, 1.625);
  EXPECT_EQ(fila(v, leche.id).diferencia, "-3");
  EXPECT_EQ(fila(v, leche.id).colorDiferencia, "rojo");
  EXPECT_EQ(fila(v, yogur.id).diferencia, "+2");
  EXPECT_EQ(fila(v, yogur.id).colorDiferencia, "azul");
  EXPECT_EQ(fila(v, queso.id).diferencia, "+0,125");
  EXPECT_EQ(v.pendientes, "3 con diferencia sin aplicar");

  // The search looks at families too; counts of products out of view stay.
  v = contar({{leche.id, "45"}}, "LÁCTEOS");
  EXPECT_EQ(v.filas.size(), 2u);
  EXPECT_EQ(contar({{queso.id, "2"}}, "leche").pendientes, "1 con diferencia sin aplicar");

  // Counts as a Spanish keyboard types them; stock may have gone below zero,
  // so a count may too. What cannot be read is no count: adjusting says why.
  const struct {
    const char* texto;
    std::optional<double> contado;
    const char* diferencia;  // or the message
  } casos[] = {
      {"1,5", 1.5, "cuadra"},
      {"1.234,50", 1234.5, "+1233"},
      {"1.255", 1.255, "-0,245"},
      {"-3", -3, "-4,5"},
      {"1,2,3", std::nullopt,
       "Contado de «Queso»: «1,2,3» no es un número; escribe, por ejemplo, 1,5."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto f = fila(contar({{queso.id, c.texto}}), queso.id);
    EXPECT_EQ(f.contado, c.contado);
    if (c.contado) {
      EXPECT_EQ(f.diferencia, c.diferencia);
      EXPECT_FALSE(f.error);
    } else {
      EXPECT_FALSE(f.diferencia);
      EXPECT_EQ(f.error, c.diferencia);
    }
  }
  EXPECT_FALSE(contar({{queso.id, "1,2,3"}}).pendientes);

  ASSERT_TRUE(operaciones::ajustarStock(t.almacen, {leche.id, 36}).ok());
  EXPECT_EQ(*t.almacen.aviso(), "Leche entera 1 L: existencias ajustadas a 36.");
  EXPECT_EQ(t.almacen.porId(leche.id)->stock, 36);
  ASSERT_TRUE(operaciones::ajustarStock(t.almacen, {queso.id, 1.255}).ok());
  EXPECT_EQ(*t.almacen.aviso(), "Queso: existencias ajustadas a 1,255.");
  EXPECT_EQ(t.almacen.porId(queso.id)->stock, 1.26);
  EXPECT_FALSE(operaciones::ajustarStock(t.almacen, {"ya-no-esta", 1}).ok());

  for (int i = 0; i < 45; ++i) alta("Artículo " + std::to_string(i), std::to_string(1000 + i), 1);
  EXPECT_EQ(contar({}).filas.size(), 40u);  // the first 40 that match
}

}  // namespace
}  // namespace quimbo
