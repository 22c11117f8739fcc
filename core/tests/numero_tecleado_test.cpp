// What the shopkeeper types into a number field, read as the till reads it,
// and the numbers written back into fields.

#include "core/numero_tecleado.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quimbo {
namespace {

// One row of the table below. When mensaje is set the loop checks only the refusal and ignores
// numero, which is why refused rows carry 0 there.
struct Caso {
  const char* texto;
  // Whether the field takes a sign: the same "-3" reads as -3 with kSi and is refused with kNo.
  Negativos negativos;
  // The number read; NaN for nothing typed.
  double numero;
  // The message instead, when the text is refused.
  const char* mensaje;
};

// Marks the rows that must read as ok with no value. The loop tells them apart with std::isnan,
// because NaN never compares equal and an EXPECT_EQ against it would always fail.
constexpr double kNada = std::numeric_limits<double>::quiet_NaN();
constexpr Negativos kNo = Negativos::kNo;
constexpr Negativos kSi = Negativos::kSi;

// Table-driven: every row is read through leerNumero with the field name "Campo", and the three
// groups of expectations (refused, blank, number) are checked in that order.
TEST(NumeroTecleado, SeLeeComoLoEscribeUnTendero) {
  const Caso casos[] = {
      // The decimal mark, comma or point.
      {"1,5", kNo, 1.5, nullptr},
      {"5,50", kNo, 5.5, nullptr},
      {"1.5", kNo, 1.5, nullptr},
      {"20,5", kNo, 20.5, nullptr},
      {"8.30", kNo, 8.3, nullptr},
      {"1,255", kNo, 1.255, nullptr},
      {",5", kNo, 0.5, nullptr},
      {"5,", kNo, 5, nullptr},
      {"5.", kNo, 5, nullptr},
      {"007", kNo, 7, nullptr},
      {"0,1", kNo, 0.1, nullptr},
      // A lone point is a decimal mark, also before three digits.
      {"1.234", kNo, 1.234, nullptr},
      {"1.255", kNo, 1.255, nullptr},
      // Thousands points where they cannot be decimals.
      {"1.234,5", kNo, 1234.5, nullptr},
      {"1.234,50", kNo, 1234.5, nullptr},
      {"1.234.567", kNo, 1234567, nullptr},
      {"12.345.678,9", kNo, 12345678.9, nullptr},
      {"1 234,5", kNo, 1234.5, nullptr},
      {"1 234.5", kNo, 1234.5, nullptr},
      {"1\u00A0234,50\u00A0€", kNo, 1234.5, nullptr},
      {"1\u202F234", kNo, 1234, nullptr},
      // Spaces and the euro sign at the ends.
      {" 12 € ", kNo, 12, nullptr},
      {"12€", kNo, 12, nullptr},
      {"€ 12,30", kNo, 12.3, nullptr},
      {"\t3\u2009", kNo, 3, nullptr},
      // Signs where the field takes them.
      {"-3", kSi, -3, nullptr},
      {"- 3,5", kSi, -3.5, nullptr},
      {"\u22122,345", kSi, -2.345, nullptr},
      {"+4", kNo, 4, nullptr},
      {"-0", kSi, 0, nullptr},
      {"-3 €", kSi, -3, nullptr},
      // Nothing typed is nothing, not 0.
      {"", kNo, kNada, nullptr},
      {"   ", kNo, kNada, nullptr},
      {"\u00A0", kSi, kNada, nullptr},
      // The limits of what the till keeps.
      {"1.000.000.000", kNo, 1e9, nullptr},
      {"-1.000.000.000", kSi, -1e9, nullptr},
      {"2.000.000.000", kNo, 0, "Campo: ese número no cabe en la caja; como mucho 1.000.000.000."},
      {"-1000000000,01", kSi, 0, "Campo: ese número no cabe en la caja; como poco -1.000.000.000."},
      {"99999999999999999999999", kNo, 0,
       "Campo: ese número no cabe en la caja; como mucho 1.000.000.000."},
      // Anything else.
      {"-3", kNo, 0, "Campo: aquí no vale un número negativo."},
      {"1,2,3", kNo, 0, "Campo: «1,2,3» no es un número; escribe, por ejemplo, 1,5."},
      {"abc", kNo, 0, "Campo: «abc» no es un número; escribe, por ejemplo, 1,5."},
      {"1e5", kNo, 0, "Campo: «1e5» no es un número; escribe, por ejemplo, 1,5."},
      {"12.34,5", kNo, 0, "Campo: «12.34,5» no es un número; escribe, por ejemplo, 1,5."},
      {"1.2.3", kNo, 0, "Campo: «1.2.3» no es un número; escribe, por ejemplo, 1,5."},
      {"1.234.", kNo, 0, "Campo: «1.234.» no es un número; escribe, por ejemplo, 1,5."},
      {"1234.567,8", kNo, 0, "Campo: «1234.567,8» no es un número; escribe, por ejemplo, 1,5."},
      {"1,5.3", kNo, 0, "Campo: «1,5.3» no es un número; escribe, por ejemplo, 1,5."},
      {"12 5", kNo, 0, "Campo: «12 5» no es un número; escribe, por ejemplo, 1,5."},
      {"1..5", kNo, 0, "Campo: «1..5» no es un número; escribe, por ejemplo, 1,5."},
      {",", kNo, 0, "Campo: «,» no es un número; escribe, por ejemplo, 1,5."},
      {"-", kSi, 0, "Campo: «-» no es un número; escribe, por ejemplo, 1,5."},
      {"--3", kSi, 0, "Campo: «--3» no es un número; escribe, por ejemplo, 1,5."},
      {"3-", kSi, 0, "Campo: «3-» no es un número; escribe, por ejemplo, 1,5."},
      {"€", kNo, 0, "Campo: «€» no es un número; escribe, por ejemplo, 1,5."},
      {"12 € €", kNo, 0, "Campo: «12 € €» no es un número; escribe, por ejemplo, 1,5."},
      {"0x10", kNo, 0, "Campo: «0x10» no es un número; escribe, por ejemplo, 1,5."},
      {"Infinity", kNo, 0, "Campo: «Infinity» no es un número; escribe, por ejemplo, 1,5."},
      {"NaN", kNo, 0, "Campo: «NaN» no es un número; escribe, por ejemplo, 1,5."},
      {"１２", kNo, 0, "Campo: «１２» no es un número; escribe, por ejemplo, 1,5."},
      {" 1 , 5 ", kNo, 0, "Campo: «1 , 5» no es un número; escribe, por ejemplo, 1,5."},
      {"uno, dos, tres, cuatro y cinco", kNo, 0,
       "Campo: «uno, dos, tres, cuatro y…» no es un número; escribe, por ejemplo, 1,5."},
  };
  for (const Caso& c : casos) {
    // Puts the typed text on any failure message, so a failing row can be found in the long table.
    SCOPED_TRACE(c.texto);
    const auto r = leerNumero(c.texto, "Campo", c.negativos);
    if (c.mensaje) {
      // ASSERT returns from the whole test body, so a row that is unexpectedly accepted stops the
      // remaining rows from being checked.
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.mensaje(), c.mensaje);
      // Range and format refusals alike are classed as input failures, not as other kinds of
      // fault.
      EXPECT_EQ(r.tipo(), TipoFallo::kEntrada);
    } else if (std::isnan(c.numero)) {
      // Streams the refusal text, so an unexpected refusal shows why it happened.
      ASSERT_TRUE(r.ok()) << r.mensaje();
      // A blank or whitespace-only field is ok but holds no value, so "nothing typed" stays
      // distinct from a typed 0.
      EXPECT_FALSE(r.valor().has_value());
    } else {
      ASSERT_TRUE(r.ok()) << r.mensaje();
      ASSERT_TRUE(r.valor().has_value());
      // Exact double equality with no tolerance: "1,255" must give the very double that the
      // literal 1.255 denotes.
      EXPECT_EQ(*r.valor(), c.numero);
      // Because -0 == 0, the previous check would pass a negative zero for "-0". This one rejects
      // it by its sign bit.
      EXPECT_FALSE(std::signbit(*r.valor()) && *r.valor() == 0) << "−0";
    }
  }
}

// The caller's field name goes verbatim before the colon, for format refusals and sign refusals
// alike, even when it contains spaces.
TEST(NumeroTecleado, ElMensajeEmpiezaPorElCampo) {
  EXPECT_EQ(leerNumero("1,2,3", "Entrega", Negativos::kNo).mensaje(),
            "Entrega: «1,2,3» no es un número; escribe, por ejemplo, 1,5.");
  EXPECT_EQ(leerNumero("-1", "Cantidad de Pan de barra", Negativos::kNo).mensaje(),
            "Cantidad de Pan de barra: aquí no vale un número negativo.");
}

// Both writers use a decimal comma and no thousands points, and neither rounds. dinero pads to at
// least two decimals (12 → "12,00") but keeps more (0.125 → "0,125"). cantidad drops trailing
// zeros (8.3 → "8,3"). 0.1 + 0.2 keeps all its digits.
TEST(NumeroTecleado, LoQueMuestraUnCampo) {
  const struct {
    double x;
    const char* dinero;
    const char* cantidad;
  } casos[] = {
      {8.3, "8,30", "8,3"},
      {12, "12,00", "12"},
      {0, "0,00", "0"},
      {1234.5, "1234,50", "1234,5"},
      {12345.5, "12345,50", "12345,5"},
      {0.125, "0,125", "0,125"},
      {1.255, "1,255", "1,255"},
      {1.13, "1,13", "1,13"},
      {-3, "-3,00", "-3"},
      {-2.345, "-2,345", "-2,345"},
      {1e9, "1000000000,00", "1000000000"},
      {1e-7, "0,0000001", "0,0000001"},
      {0.1 + 0.2, "0,30000000000000004", "0,30000000000000004"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(textoCampoDinero(c.x), c.dinero);
    EXPECT_EQ(textoCampoCantidad(c.x), c.cantidad);
  }
  // −0 is 0.
  EXPECT_EQ(textoCampoCantidad(-0.0), "0");
}

// Round trip: what each writer puts in a field must read back as exactly the same double. The list
// includes both limits, ±1e9, and 999999999.99 just below the top. kSi is needed because the list
// has negatives.
TEST(NumeroTecleado, LoQueMuestraUnCampoSeLeeIgual) {
  for (double x : {8.3, 0.125, 1.255, 1234.5, 1e9, -1e9, 1e-7, 0.1 + 0.2, -2.345, 999999999.99}) {
    SCOPED_TRACE(x);
    // valor() is dereferenced unchecked; this relies on every written text being readable and
    // non-blank.
    EXPECT_EQ(*leerNumero(textoCampoDinero(x), "Campo", Negativos::kSi).valor(), x);
    EXPECT_EQ(*leerNumero(textoCampoCantidad(x), "Campo", Negativos::kSi).valor(), x);
  }
}

}  // namespace
}  // namespace quimbo
