/*
 * Tests the JSON codec. numeroJson writes doubles in their shortest form, and desdeJson and aJson
 * read and write records: fields in the record's own order, defaults for missing fields, and
 * unknown keys carried back out. Read errors name the offending field in «», and line index too
 * for a sale's lines. leerNumeroDecimal, the quick reader for decimal numbers, must match strtod
 * bit for bit and stop where it stops.
 */
#include "core/codec.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace quimbo {
namespace {

TEST(Codec, NumerosEnSuFormaMasCorta) {
  struct Caso {
    double x;
    const char* texto;
  };
  // Negative zero prints as "0", and whole values print with no decimal point. This holds up to
  // 2^53, the largest power of two below which every integer is exact in a double.
  const Caso casos[] = {{48, "48"},
                        {-0.0, "0"},
                        {0.09999999999999964, "0.09999999999999964"},
                        {3.000000000000001, "3.000000000000001"},
                        {1.15, "1.15"},
                        {-17, "-17"},
                        {9007199254740992.0, "9007199254740992"}};
  for (const auto& c : casos) EXPECT_EQ(numeroJson(c.x).dump(), c.texto) << c.x;
}

TEST(Codec, RegistroEnOrdenYConLoQueNoConoce) {
  const char* texto =
      R"({"stock":3,"id":"p1","__proto__":{"x":1},"nombre":"Pan","constructor":"c","precio":0.95})";
  // The input scrambles field order and includes "__proto__" and "constructor" keys. These must be
  // treated as ordinary unknown keys.
  auto p = desdeJson<Producto>(Json::parse(texto));
  ASSERT_TRUE(p.ok()) << p.mensaje();
  EXPECT_EQ(p.valor().nombre, "Pan");
  EXPECT_EQ(p.valor().unidad, "ud");  // a missing field takes its default
  // Known fields come out in declaration order with defaults filled in. Unknown keys follow after
  // them, in the order they were read.
  EXPECT_EQ(
      aJson(p.valor()).dump(),
      R"({"id":"p1","codigo":"","nombre":"Pan","categoria":"","precio":0.95,"iva":0,)"
      R"("coste":0,"stock":3,"stockMin":0,"unidad":"ud","__proto__":{"x":1},"constructor":"c"})");
}

TEST(Codec, VentaConLineasYNulos) {
  Venta v;
  v.id = "v";
  v.lineas.push_back({"p", "84", "Pan", 2, 0.95, 4, "ud"});
  Json j = aJson(v);
  // Empty optional ids are written as explicit nulls, and the round trip restores an equal sale.
  EXPECT_TRUE(j["clienteId"].is_null());
  EXPECT_TRUE(j["facturaId"].is_null());
  auto vuelta = desdeJson<Venta>(j);
  ASSERT_TRUE(vuelta.ok());
  EXPECT_EQ(vuelta.valor(), v);

  Tienda t;
  t.nombre = "Mi tienda";
  t.otros["logo"] = "x";
  // A Tienda writes only the fields that are set, followed by its otros entries.
  EXPECT_EQ(aJson(t).dump(), R"({"nombre":"Mi tienda","logo":"x"})");  // absent fields stay absent
}

TEST(Codec, RechazaLoQueNoSePuedeGuardar) {
  struct Caso {
    const char* tipo;
    const char* json;
    const char* mensaje;
  };
  // Covers a missing field, a wrong JSON type for a text, a number or a list, a top level that is
  // not an object, and a bad field inside a line, counted from 1.
  const Caso casos[] = {
      {"producto", R"({"nombre":"Pan"})", "no tiene «id»"},
      {"producto", R"({"id":"p"})", "no tiene «nombre»"},
      {"producto", R"({"id":7,"nombre":"Pan"})", "tiene en «id» algo que no es un texto"},
      {"producto", R"({"id":"p","nombre":"Pan","precio":"1,20"})",
       "tiene en «precio» algo que no es un número"},
      {"producto", R"([1])", "no es un objeto"},
      {"venta", R"({"id":"v","lineas":{}})", "tiene en «lineas» algo que no es una lista"},
      {"venta", R"({"id":"v","lineas":[{"cantidad":"2"}]})",
       "la línea 1 tiene en «cantidad» algo que no es un número"},
      {"venta", R"({"id":"v","clienteId":5})", "tiene en «clienteId» algo que no es un texto"},
  };
  // Returns "" on success, so a wrongly accepted case shows up as a message mismatch.
  auto mensajeDe = [](const Caso& c) -> std::string {
    const Json j = Json::parse(c.json);
    if (std::string(c.tipo) == "producto") {
      auto r = desdeJson<Producto>(j);
      return r.ok() ? "" : r.mensaje();
    }
    auto r = desdeJson<Venta>(j);
    return r.ok() ? "" : r.mensaje();
  };
  for (const auto& c : casos) EXPECT_EQ(mensajeDe(c), c.mensaje) << c.json;
}

// Decimal numbers are read with a quick path of their own: each must be the
// very double strtod gives, and end where strtod ends.
TEST(Codec, NumerosDecimalesComoStrtod) {
  // These hit exact and inexact powers of ten, a value halfway between two doubles, the largest
  // finite double, the smallest subnormal, the smallest normal, uppercase "E", a "+" exponent and
  // leading zeros.
  std::vector<std::string> casos = {"0.1",  "1.15",  "-0.0",  "0.0",   "12.3",  "1e22", "1e23",
                                    "9007199254740993.0", "9007199254740992e1", "123456789012345678.9",
                                    "1.7976931348623157e308", "4.9e-324", "2.2250738585072014e-308",
                                    "1e-22", "1e-23", "0.000001", "-999999999.99", "3.000000000000001",
                                    "0.09999999999999964", "1E5", "1e+5", "1e-0", "00.5e1"};
  // A fixed seed keeps the cases repeatable. Each draws a sign, 1–12 integer digits, 1–12 decimals
  // and, one time in four, an exponent from -30 to 29.
  std::mt19937_64 azar(7);
  for (int i = 0; i < 20000; ++i) {
    std::string s = azar() % 2 ? "-" : "";
    const int enteras = 1 + static_cast<int>(azar() % 12);
    for (int k = 0; k < enteras; ++k) s += static_cast<char>('0' + azar() % 10);
    s += '.';
    const int decimales = 1 + static_cast<int>(azar() % 12);
    for (int k = 0; k < decimales; ++k) s += static_cast<char>('0' + azar() % 10);
    if (azar() % 4 == 0) s += "e" + std::to_string(static_cast<int>(azar() % 60) - 30);
    casos.push_back(s);
  }
  for (const auto& c : casos) {
    // The trailing comma checks that the reader stops at the end of the number instead of
    // consuming what follows.
    const std::string texto = c + ",";
    char* fin = nullptr;
    char* finStrtod = nullptr;
    const double x = leerNumeroDecimal(texto.c_str(), &fin);
    const double y = std::strtod(texto.c_str(), &finStrtod);
    // Comparing bytes instead of values also tells -0.0 from 0.0.
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << c << ": " << x << " y " << y;
    EXPECT_EQ(fin, finStrtod) << c;
  }
  // Through the reader, as a record's field.
  EXPECT_EQ(Json::parse("[0.1]")[0].get<double>(), 0.1);
}

}  // namespace
}  // namespace quimbo
