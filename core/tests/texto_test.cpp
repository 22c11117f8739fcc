// The es-ES texts held against the tables tools/generar_textos_es.mjs wrote
// from the browser's Intl (see there for where ours differ on purpose).

#include "core/texto.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/fecha.hpp"
#include "core/reloj.hpp"

namespace quimbo {
namespace {

// Reads a tab-separated table from the directory named by QUIMBO_DATOS_PRUEBA into rows of fields,
// skipping blank lines so a trailing newline adds no row. A file that cannot be opened is reported
// as a non-fatal failure and yields no rows, which the callers' size assertions then stop on.
std::vector<std::vector<std::string>> leerTabla(const std::string& nombre) {
  std::ifstream f(std::string(QUIMBO_DATOS_PRUEBA) + "/" + nombre);
  EXPECT_TRUE(f.good()) << "cannot open " << nombre;
  std::vector<std::vector<std::string>> filas;
  for (std::string linea; std::getline(f, linea);) {
    if (linea.empty()) continue;
    std::vector<std::string> campos;
    std::stringstream ss(linea);
    // Splitting with getline on '\t' keeps an empty field between two tabs but drops an empty
    // field after a final tab, so such a row comes back one field short and fails the callers'
    // field-count assertion.
    for (std::string campo; std::getline(ss, campo, '\t');) campos.push_back(campo);
    filas.push_back(campos);
  }
  return filas;
}

// Each row is a value, its money text and its quantity text. After 20 mismatching rows the loop
// stops, so one systematic formatting error reports a handful of rows instead of every row in a
// table of over a thousand.
TEST(Textos, DineroYCantidadComoIntl) {
  auto filas = leerTabla("textos_es.tsv");
  ASSERT_GT(filas.size(), 1000u);
  int fallos = 0;
  for (const auto& fila : filas) {
    ASSERT_EQ(fila.size(), 3u);
    // The value is parsed with strtod, so the first column uses the C locale's dot decimal, unlike
    // the comma in the expected texts.
    double x = std::strtod(fila[0].c_str(), nullptr);
    std::string dinero = textoDinero(x);
    std::string cantidad = textoCantidad(x);
    EXPECT_EQ(dinero, fila[1]) << "textoDinero(" << fila[0] << ")";
    EXPECT_EQ(cantidad, fila[2]) << "textoCantidad(" << fila[0] << ")";
    if ((dinero != fila[1] || cantidad != fila[2]) && ++fallos >= 20) break;
  }
}

// Grouping begins at five integer digits (9999,99 stays plain, 10.000 is grouped). Money rounds to
// two decimals with 0.125 going up to 0,13, while quantities keep up to three (0,125). -0.0 and
// -0.0004 print with no minus sign, but -0.001 keeps it as a quantity.
TEST(Textos, Ejemplos) {
  struct Caso {
    double x;
    const char* dinero;
    const char* cantidad;
  };
  const Caso casos[] = {
      {0.95, "0,95\u00A0€", "0,95"},
      {1234.5, "1234,50\u00A0€", "1234,5"},
      {12345.5, "12.345,50\u00A0€", "12.345,5"},
      {-3, "-3,00\u00A0€", "-3"},
      {9999.99, "9999,99\u00A0€", "9999,99"},
      {10000, "10.000,00\u00A0€", "10.000"},
      {0.09999999999999964, "0,10\u00A0€", "0,1"},
      {1.0005, "1,00\u00A0€", "1,001"},
      {0.125, "0,13\u00A0€", "0,125"},
      {-0.0, "0,00\u00A0€", "0"},
      {-0.001, "0,00\u00A0€", "-0,001"},
      {-0.0004, "0,00\u00A0€", "0"},
      {1e21, "999.999.999.999.999.900.000,00\u00A0€", "1.000.000.000.000.000.000.000"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(textoDinero(c.x), c.dinero) << c.x;
    EXPECT_EQ(textoCantidad(c.x), c.cantidad) << c.x;
  }
}

// The clocks of the table's zones: Madrid, and the Canaries one hour behind
// with the same changes.
RelojFijo relojDe(const std::string& zona, double ahora) {
  if (zona == "Europe/Madrid") return RelojFijo(ahora, desfaseMadrid);
  // Any other zone fails this check but still gets the Canary clock, so the row goes on being
  // compared.
  EXPECT_EQ(zona, "Atlantic/Canary");
  return RelojFijo(ahora, [](double ms) { return desfaseMadrid(ms) - 60; });
}

// Each row holds an ISO instant, a zone and the expected date, time, date-and-time and long date.
// The clock's now is that same instant. The long date is asked for with the parsed milliseconds
// instead of the ISO text.
TEST(Textos, FechasComoIntl) {
  auto filas = leerTabla("fechas_es.tsv");
  ASSERT_GT(filas.size(), 20u);
  for (const auto& fila : filas) {
    ASSERT_EQ(fila.size(), 6u);
    const std::string& iso = fila[0];
    auto ms = leerIso(iso);
    ASSERT_TRUE(ms) << iso;
    RelojFijo reloj = relojDe(fila[1], *ms);
    std::string caso = iso + " in " + fila[1];
    EXPECT_EQ(textoFecha(iso, reloj), fila[2]) << caso;
    EXPECT_EQ(textoHora(iso, reloj), fila[3]) << caso;
    EXPECT_EQ(textoFechaHora(iso, reloj), fila[4]) << caso;
    EXPECT_EQ(textoFechaLarga(*ms, reloj), fila[5]) << caso;
  }
}

TEST(Textos, EsHoySegunLaFechaLocal) {
  // Every instant of a zone against every other as "now": today exactly when
  // Intl gave both the same local date.
  auto filas = leerTabla("fechas_es.tsv");
  for (const auto& a : filas) {
    for (const auto& b : filas) {
      // Rows of different zones are never paired. Dereferencing leerIso relies on every row
      // parsing, which FechasComoIntl asserts.
      if (a[1] != b[1]) continue;
      RelojFijo reloj = relojDe(b[1], *leerIso(b[0]));
      EXPECT_EQ(esHoy(a[0], reloj), a[2] == b[2]) << a[0] << " with now " << b[0] << " in " << a[1];
    }
  }
}

// None of these strings is a full ISO instant: empty, a word, a date without time, a day-first
// date. Each gives empty texts and is never today.
TEST(Textos, FechaIlegible) {
  RelojFijo reloj(0, desfaseMadrid);
  for (const char* f : {"", "ayer", "2025-01-31", "31/01/2025 09:42"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(textoFecha(f, reloj), "");
    EXPECT_EQ(textoHora(f, reloj), "");
    EXPECT_EQ(textoFechaHora(f, reloj), "");
    EXPECT_FALSE(esHoy(f, reloj));
  }
}

}  // namespace
}  // namespace quimbo
