/*
 * Tests the sign-up steps and the text helpers they rely on. pulsarAlta takes the current step and
 * the form, checks that step's fields in order, and returns a message, the step to show next and
 * the form as it now stands. The step stays the same when a check fails. Step 2 builds the Tienda
 * from trimmed values, with the NIF and series upper-cased and the IVA and margin chosen by shop
 * type.
 */
#include "core/alta.hpp"

#include <gtest/gtest.h>

#include "core/cadenas.hpp"

namespace quimbo {
namespace {

TEST(Cadenas, RecortarYMayusculas) {
  // Besides ASCII blanks, the no-break space, the ideographic space and the byte order mark are
  // stripped too.
  EXPECT_EQ(recortar("\u00a0\t b06987654 \u3000\ufeff"), "b06987654");
  EXPECT_EQ(recortar("   "), "");
  EXPECT_EQ(recortar("a b"), "a b");
  // ß turns into two letters, SS, so the result can be longer than the input.
  EXPECT_EQ(mayusculas("x1234ñ-çàÿœßı"), "X1234Ñ-ÇÀŸŒSSI");
  EXPECT_EQ(mayusculas("\xff\xfe"), "\xff\xfe");  // invalid bytes stay as they are
}

TEST(Alta, ComprobacionesEnOrden) {
  struct Caso {
    int paso;
    std::string nombre, email;
    std::optional<std::string> tipo;
    std::string nif;
    std::string mensaje;
    int pasoSiguiente;
  };
  const Caso casos[] = {
      {0, "   ", "", std::nullopt, "", "Pon el nombre de la tienda, el del rótulo.", 0},
      {0, "Tienda", "ana", std::nullopt, "", "Hace falta un correo válido para la cuenta.", 0},
      {0, "Tienda", "@", std::nullopt, "", "", 1},
      {1, "", "", std::nullopt, "", "Elige qué vende la tienda: de ahí sale el catálogo y el IVA.",
       1},
      {1, "", "", "moda", "", "", 2},
      {2, "Tienda", "@", "moda", " \t", "El NIF es obligatorio para poder emitir facturas.", 2},
  };
  for (const auto& c : casos) {
    FormularioAlta f;
    f.nombre = c.nombre;
    f.email = c.email;
    f.tipo = c.tipo;
    f.nif = c.nif;
    PasoAlta r = pulsarAlta(c.paso, f);
    EXPECT_EQ(r.mensaje, c.mensaje) << c.paso << c.nombre;
    EXPECT_EQ(r.paso, c.pasoSiguiente) << c.paso << c.nombre;
  }
}

TEST(Alta, LaTiendaQueSeAbre) {
  FormularioAlta f;
  f.nombre = " La Esquina ";
  f.email = " ana@x.example ";
  PasoAlta uno = pulsarAlta(0, f);
  EXPECT_EQ(uno.formulario.fiscal, "La Esquina SL");
  uno.formulario.tipo = "alimentacion";
  uno.formulario.nif = " b06987654 ";
  uno.formulario.serieTicket = " s ";
  uno.formulario.serieFactura = "";
  uno.formulario.pieTicket = " Gracias ";
  // Step 2 runs on the form returned by step 1, in the order the screen chains them.
  PasoAlta dos = pulsarAlta(2, pulsarAlta(1, uno.formulario).formulario);
  ASSERT_TRUE(dos.tienda);
  const Tienda& t = *dos.tienda;
  EXPECT_EQ(t.nombre, "La Esquina");
  EXPECT_EQ(t.fiscal, "La Esquina SL");
  EXPECT_EQ(t.nif, "B06987654");
  EXPECT_EQ(t.email, "ana@x.example");
  EXPECT_EQ(t.iva, 10);
  EXPECT_EQ(t.margen, 35);
  EXPECT_EQ(t.serieTicket, "S");
  // An empty invoice series becomes "A".
  EXPECT_EQ(t.serieFactura, "A");
  EXPECT_EQ(t.pieTicket, " Gracias ");  // as typed

  // An emptied fiscal name becomes the shop's name; an unknown type 21/50.
  dos.formulario.fiscal = "  ";
  dos.formulario.tipo = "nada";
  PasoAlta otra = pulsarAlta(2, dos.formulario);
  EXPECT_EQ(otra.tienda->fiscal, "La Esquina");
  EXPECT_EQ(otra.tienda->iva, 21);
  EXPECT_EQ(otra.tienda->margen, 50);
}

}  // namespace
}  // namespace quimbo
