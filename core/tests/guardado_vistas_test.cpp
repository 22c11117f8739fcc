// What views keep between calls belongs to one shop: two shops in one
// process (a restore's worker beside the till, tests) that have changed as
// many times each never answer with the other's texts or filters.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/tests/prueba.hpp"
#include "core/vistas/clientes.hpp"
#include "core/vistas/productos.hpp"
#include "core/vistas/venta.hpp"

namespace quimbo {
namespace {

// A shop holding one product and one customer, both called `nombre`.
void llenar(prueba::Tienda& t, const std::string& nombre) {
  ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), false).ok());
  Producto p;
  p.nombre = nombre;
  p.codigo = "8400000000001";
  p.precio = 1;
  p.iva = 21;
  ASSERT_TRUE(t.almacen.guardarProducto(p).ok());
  Cliente c;
  c.nombre = nombre;
  c.nif = "11111111H";
  t.almacen.guardarCliente(c);
  (void)t.escritos();
}

TEST(GuardadoDeVistas, CadaTiendaVeLoSuyo) {
  // How many rows a view finds for a search.
  struct Caso {
    const char* vista;
    std::function<int(Almacen&, const std::string&)> encontrados;
  };
  const Caso casos[] = {
      {"listaClientes",
       [](Almacen& a, const std::string& b) {
         return vistas::listaClientes(a, {b, 0, 10}).valor().total;
       }},
      {"selectorClientes",
       [](Almacen& a, const std::string& b) {
         return vistas::selectorClientes(a, {b, 0, 10}).valor().total;
       }},
      {"catalogo",
       [](Almacen& a, const std::string& b) {
         return vistas::catalogo(a, {b, "todas", false, 0, 10}).valor().total;
       }},
      {"rejillaVenta",
       [](Almacen& a, const std::string& b) {
         return vistas::rejillaVenta(a, {b, "todas", 0, 10}).valor().total;
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.vista);
    prueba::Tienda manzanas;
    prueba::Tienda peras;
    llenar(manzanas, "Manzana");
    llenar(peras, "Pera");
    ASSERT_EQ(manzanas.almacen.generacion(), peras.almacen.generacion());
    EXPECT_EQ(caso.encontrados(manzanas.almacen, "pera"), 0);
    EXPECT_EQ(caso.encontrados(peras.almacen, "pera"), 1);
    EXPECT_EQ(caso.encontrados(manzanas.almacen, "manzana"), 1);
    EXPECT_EQ(caso.encontrados(peras.almacen, "manzana"), 0);
  }
}

}  // namespace
}  // namespace quimbo
