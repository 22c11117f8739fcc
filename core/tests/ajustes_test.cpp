// The settings screen as the core draws it: the choices of its selects for
// the record being edited, the margin as its field shows it, choosing a
// shop type, and how the device keeps the shop.

#include "core/vistas/ajustes.hpp"

#include <gtest/gtest.h>

#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

// Returns "valor=texto" of each option, in order.
std::string opciones(const std::vector<vistas::OpcionAjustes>& o) {
  std::string s;
  for (const auto& x : o) s += (s.empty() ? "" : " | ") + x.valor + "=" + x.texto;
  return s;
}

constexpr const char* kTipos =
    "alimentacion=Alimentación | moda=Ropa y calzado | ferreteria=Ferretería y suministros | "
    "bazar=Bazar y regalo | otro=Otra cosa";

TEST(Ajustes, LasOpcionesLlevanElValorDeLaTienda) {
  Tienda ajena;  // a restored file may bring a type and a rate of its own
  ajena.tipo = "zapateria";
  ajena.iva = 7.5;
  ajena.margen = 12.5;
  const struct {
    const char* caso;
    Tienda tienda;
    const char* tipo;
    const char* extraTipo;
    const char* iva;
    const char* extraIva;
    const char* margen;
  } kCasos[] = {
      {"la de ejemplo", tiendaDeEjemplo(), "alimentacion", "", "10", "", "35"},
      {"sin tipo, IVA ni margen: los de reserva", Tienda{}, "otro", "", "21", "", "50"},
      // The numbers as their fields show and the core reads them.
      {"los suyos propios", ajena, "zapateria", " | zapateria=zapateria", "7,5", " | 7,5=7,5 %",
       "12,5"},
  };
  for (const auto& c : kCasos) {
    prueba::Tienda t;
    const auto v = vistas::vistaAjustes(t.almacen, {c.tienda}).valor();
    EXPECT_EQ(v.tipo, c.tipo) << c.caso;
    EXPECT_EQ(opciones(v.tipos), std::string(kTipos) + c.extraTipo) << c.caso;
    EXPECT_EQ(v.iva, c.iva) << c.caso;
    EXPECT_EQ(opciones(v.ivas), std::string("4=4 % | 10=10 % | 21=21 %") + c.extraIva) << c.caso;
    EXPECT_EQ(v.margen, c.margen) << c.caso;
  }
}

TEST(Ajustes, ElegirUnTipoTraeSuIvaYSuMargen) {
  prueba::Tienda t;
  const Tienda antes = tiendaDeEjemplo();
  const Tienda moda = vistas::elegirTipoDeTienda(t.almacen, {antes, "moda"}).valor();
  EXPECT_EQ(moda.tipo, "moda");
  EXPECT_EQ(moda.iva, 21);
  EXPECT_EQ(moda.margen, 120);
  Tienda resto = moda;  // nothing else moves
  resto.tipo = antes.tipo;
  resto.iva = antes.iva;
  resto.margen = antes.margen;
  EXPECT_EQ(resto, antes);

  // A type the till does not know keeps the record's rate and margin.
  const Tienda ajena = vistas::elegirTipoDeTienda(t.almacen, {moda, "zapateria"}).valor();
  EXPECT_EQ(ajena.tipo, "zapateria");
  EXPECT_EQ(ajena.iva, 21);
  EXPECT_EQ(ajena.margen, 120);
}

TEST(Ajustes, ComoSeGuardaLaTienda) {
  prueba::Tienda t;
  ASSERT_TRUE(t.almacen.abrirTienda(tiendaDeEjemplo(), false).ok());
  auto v = vistas::vistaAjustes(t.almacen, {*t.almacen.tienda()}).valor();
  EXPECT_TRUE(v.guardaEnElAparato);
  EXPECT_EQ(v.colorDatos, "verde");
  EXPECT_EQ(v.insigniaDatos, "Guardando aquí");
  EXPECT_EQ(v.textoDatos,
            "El catálogo, las ventas, los clientes y las facturas están en la base de datos de "
            "este aparato. No salen de aquí y funcionan sin internet.");

  t.almacen.fallaEscritura();
  v = vistas::vistaAjustes(t.almacen, {*t.almacen.tienda()}).valor();
  EXPECT_FALSE(v.guardaEnElAparato);
  EXPECT_EQ(v.colorDatos, "rojo");
  EXPECT_EQ(v.insigniaDatos, "Sin guardar");
  EXPECT_EQ(v.textoDatos,
            "Este navegador no deja guardar. Puedes trabajar, pero al cerrar la ventana se perderá "
            "todo. Guarda una copia ahora.");
}

}  // namespace
}  // namespace quimbo
