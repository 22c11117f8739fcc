/*
 * Checks the till's sample data: the shop types with their VAT and margin, each type's sample
 * catalogue, the five worked sales built from a catalogue, and the sample customers, suppliers and
 * shop. Each test takes a prueba::Tienda for its id source and fixed clock, then compares the
 * generated records with literal values, so any change to the samples must be matched here.
 */
#include "core/muestras.hpp"

#include <gtest/gtest.h>

#include "core/dinero.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

TEST(Muestras, TiposDeTienda) {
  std::string s;
  for (const auto& t : tiposDeTienda()) {
    // Casting to int prints whole VAT and margin figures without decimals; the trailing space is
    // part of the expected text.
    s += t.id + ":" + std::to_string(int(t.iva)) + "/" + std::to_string(int(t.margen)) + " ";
  }
  EXPECT_EQ(s, "alimentacion:10/35 moda:21/120 ferreteria:21/60 bazar:21/80 otro:21/50 ");
  EXPECT_EQ(tipoDeTienda("moda")->titulo, "Ropa y calzado");
  // An unknown id gives a null pointer, not a fallback type.
  EXPECT_EQ(tipoDeTienda("nada"), nullptr);
}

TEST(Muestras, Catalogos) {
  prueba::Tienda t;
  struct Caso {
    const char* tipo;
    std::size_t n;
    const char* primero;
  };
  // "otro" has no sample catalogue, so its empty first name is never compared; the check on n
  // guards that.
  const Caso casos[] = {{"alimentacion", 16, "Leche entera 1 L"},
                        {"moda", 14, "Camiseta básica algodón · S"},
                        {"ferreteria", 14, "Tornillo rosca madera 4x40 (100 ud)"},
                        {"bazar", 12, "Vaso de cristal 33 cl"},
                        {"otro", 0, ""}};
  for (const auto& c : casos) {
    auto productos = catalogoDeEjemplo(c.tipo, t.ids);
    ASSERT_EQ(productos.size(), c.n) << c.tipo;
    if (c.n) EXPECT_EQ(productos[0].nombre, c.primero);
    for (const auto& p : productos) {
      // Products sold by the kilo expect a minimum stock of 5, all others 6, and every code is 13
      // characters long.
      EXPECT_EQ(p.stockMin, p.unidad == "kg" ? 5 : 6) << p.nombre;
      EXPECT_EQ(p.codigo.size(), 13u);
    }
  }
  auto grocery = catalogoDeEjemplo("alimentacion", t.ids);
  std::string pesados;
  for (const auto& p : grocery) {
    if (p.unidad == "kg") pesados += p.nombre + ";";
  }
  EXPECT_EQ(pesados, "Plátano de Canarias;Tomate de ensalada;");
  // Two calls on the same id source give different ids, so each catalogue gets fresh ids rather
  // than fixed ones.
  EXPECT_NE(grocery[0].id, catalogoDeEjemplo("alimentacion", t.ids)[0].id);
}

TEST(Muestras, VentasDelEjemploTrabajado) {
  prueba::Tienda t;
  auto catalogo = catalogoDeEjemplo("alimentacion", t.ids);
  auto ventas = ventasDeEjemplo(catalogo, "T", 2025, t.reloj, t.ids);
  ASSERT_EQ(ventas.size(), 5u);
  struct Esperado {
    const char* numero;
    const char* hora;
    const char* pago;
    const char* total;
    double entregado;
    double cambio;
  };
  // Change is compared exactly as a double, so it keeps the residue of the subtraction: 5 - 4.90
  // gives 0.09999999999999964, not 0.1. Ticket 4 is paid by card with exactly its line sum, so its
  // change is 0.
  const Esperado esperados[] = {
      {"T/2025/0001", "09:42", "efectivo", "4,90\u00a0€", 5, 0.09999999999999964},
      {"T/2025/0002", "10:15", "tarjeta", "12,25\u00a0€", 12.25, 0},
      {"T/2025/0003", "11:03", "efectivo", "7,00\u00a0€", 10, 3.000000000000001},
      {"T/2025/0004", "11:51", "tarjeta", "8,48\u00a0€", sumaLineas(ventas[3].lineas), 0},
      {"T/2025/0005", "12:27", "efectivo", "8,35\u00a0€", 10, 10 - (4.4 + 3.95)},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& v = ventas[i];
    const auto& e = esperados[i];
    EXPECT_EQ(v.numero, e.numero);
    EXPECT_EQ(textoHora(v.fecha, t.reloj), e.hora);
    EXPECT_TRUE(esHoy(v.fecha, t.reloj));
    EXPECT_EQ(v.pago, e.pago);
    EXPECT_EQ(textoDinero(totalLineas(v.lineas)), e.total) << e.numero;
    EXPECT_EQ(v.entregado, e.entregado) << e.numero;
    EXPECT_EQ(v.cambio, e.cambio) << e.numero;
    EXPECT_FALSE(v.clienteId);
    EXPECT_FALSE(v.facturaId);
    EXPECT_EQ(v.origen, "mostrador");
  }
  // The raw line sum of ticket 3 is just under 7, yet the total shown above reads 7,00 €.
  EXPECT_EQ(sumaLineas(ventas[2].lineas), 6.999999999999999);
  // The stored date is UTC, one hour behind the 09:42 that textoHora shows through the test clock.
  EXPECT_EQ(ventas[0].fecha, "2025-01-31T08:42:00.000Z");
  // Showing the change turns the residue 0.09999999999999964 into 0,10 €.
  EXPECT_EQ(textoDinero(ventas[0].cambio), "0,10\u00a0€");
  // Plátano by weight keeps 1.4; the rest are whole units.
  EXPECT_EQ(ventas[3].lineas[1].cantidad, 1.4);
  EXPECT_EQ(ventas[3].lineas[2].cantidad, 2);
}

TEST(Muestras, BazarDaLaVuelta) {
  prueba::Tienda t;
  auto catalogo = catalogoDeEjemplo("bazar", t.ids);
  auto ventas = ventasDeEjemplo(catalogo, "S", 2026, t.reloj, t.ids);
  // Sale 3 of the bazaar set: two frames and six glasses for 24,00 €, paid with 25.
  const auto& lineas = ventas[2].lineas;
  ASSERT_EQ(lineas.size(), 2u);
  EXPECT_EQ(lineas[0].nombre, "Marco de fotos 15x20");
  EXPECT_EQ(lineas[0].cantidad, 2);
  EXPECT_EQ(lineas[1].nombre, "Vaso de cristal 33 cl");
  EXPECT_EQ(lineas[1].cantidad, 6);
  EXPECT_EQ(textoDinero(totalLineas(lineas)), "24,00\u00a0€");
  EXPECT_EQ(ventas[2].entregado, 25);
  EXPECT_EQ(ventas[2].numero, "S/2026/0003");
  // Pattern 4 asks 1.4 of a product sold by units: one.
  EXPECT_EQ(ventas[3].lineas[1].cantidad, 1);
  // An empty catalogue yields no sales at all.
  EXPECT_TRUE(ventasDeEjemplo({}, "T", 2025, t.reloj, t.ids).empty());
}

TEST(Muestras, ClientesProveedoresYTienda) {
  auto c = clientesDeEjemplo();
  auto p = proveedoresDeEjemplo();
  EXPECT_EQ(c[1].nombre, "Irene Valdés Ortuño");
  EXPECT_EQ(c[2].nif, "E87654321");
  EXPECT_EQ(p[1].nombre, "Mayoristas del Sur SA");
  // Every sample customer email ends in .example, a domain reserved for examples.
  for (const auto& x : c) EXPECT_TRUE(x.email.ends_with(".example")) << x.email;
  Tienda t = tiendaDeEjemplo();
  EXPECT_EQ(t.fiscal, "Ultramarinos La Esquina SL");
  EXPECT_EQ(t.iva, 10);
  EXPECT_EQ(t.margen, 35);
  EXPECT_TRUE(t.email->ends_with(".example"));
}

}  // namespace
}  // namespace quimbo
