// Invisible format characters (a right-to-left override before a tax
// number prints it backwards) never reach a stored NIF or document series.

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "core/cadenas.hpp"
#include "core/puente/operaciones.hpp"
#include "core/tests/prueba.hpp"
#include "core/utf8.hpp"

namespace quimbo {
namespace {

// The till's own table is the format category of the Unicode data ICU has.
TEST(Formato, LosMismosCaracteresQueIcu) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string s;
    anexarUtf8(s, c);
    const bool formato = u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
    ASSERT_EQ(sinControlesDeFormato(s).empty(), formato) << std::hex << static_cast<int>(c);
  }
  // A byte that is no character stays as it is.
  EXPECT_EQ(sinControlesDeFormato("\xAD"), "\xAD");
}

TEST(Formato, NifYSeriesSeGuardanSinEllos) {
  struct Caso {
    std::string tecleado;
    std::string nif;    // as a customer's NIF is stored
    std::string serie;  // as a series is stored
  };
  const Caso casos[] = {
      {"\u202EB12345678", "B12345678", "B12345678"},              // right-to-left override
      {"B1234\u202E5678\u202C", "B12345678", "B12345678"},        // …and its pop
      {"\u2067B12345678\u2069", "B12345678", "B12345678"},        // isolates
      {"\u200FB12345678\u200E", "B12345678", "B12345678"},        // marks
      {"\u061CB12345678", "B12345678", "B12345678"},              // Arabic letter mark
      {"B12\u200B34\u200D5678\u2060", "B12345678", "B12345678"},  // zero widths
      {"\uFEFFb12345678", "B12345678", "b12345678"},              // a byte order mark
      {"  \u202E x12345678z ", "X12345678Z", "   x12345678z "},
      {"Ñ-12\u00AD34", "Ñ-1234", "Ñ-1234"},  // a soft hyphen
      {"B12345678", "B12345678", "B12345678"},
  };
  for (const auto& c : casos) {
    prueba::Tienda t;
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), false).ok());
    Cliente cliente;
    cliente.nombre = "Ana";
    cliente.nif = c.tecleado;
    auto guardado = operaciones::guardarCliente(t.almacen, {cliente});
    ASSERT_TRUE(guardado.ok()) << c.tecleado;
    EXPECT_EQ(guardado.valor().nif, c.nif) << c.tecleado;
    EXPECT_EQ(t.almacen.clientes().back().nif, c.nif) << c.tecleado;

    Tienda tienda = prueba::tiendaDePrueba();
    tienda.nif = tienda.serieTicket = tienda.serieFactura = c.tecleado;
    ASSERT_TRUE(operaciones::guardarTienda(t.almacen, {tienda}).ok());
    EXPECT_EQ(t.almacen.tienda()->nif, c.serie) << c.tecleado;  // trimming is the screen's
    EXPECT_EQ(t.almacen.tienda()->serieTicket, c.serie) << c.tecleado;
    EXPECT_EQ(t.almacen.tienda()->serieFactura, c.serie) << c.tecleado;

    prueba::Tienda nueva;
    ASSERT_TRUE(operaciones::abrirTienda(nueva.almacen, {tienda, true}).ok());
    EXPECT_EQ(nueva.almacen.tienda()->nif, c.serie) << c.tecleado;
    EXPECT_EQ(nueva.almacen.tienda()->serieFactura, c.serie) << c.tecleado;
    // The sample sales are numbered in the series as stored.
    EXPECT_EQ(nueva.almacen.ventas()[0].numero, c.serie + "/2025/0001") << c.tecleado;
  }
  // A NIF of nothing but format characters is no NIF.
  prueba::Tienda t;
  Cliente sinNif;
  sinNif.nombre = "Ana";
  sinNif.nif = "\u202E\u200B";
  auto r = operaciones::guardarCliente(t.almacen, {sinNif});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.mensaje(), "Sin NIF no se puede emitir una factura a su nombre.");
}

}  // namespace
}  // namespace quimbo
