/*
 * Checks that leerAlmacenes, which reads a whole document of stores, gives for each record exactly
 * what desdeJson gives when that record is parsed alone: the same refusal text, or equal records
 * that also dump to the same JSON. comparar runs one record text down both paths through
 * porEventos and entero. The texts come from a hand-written list and from a seeded Generador that
 * builds objects with repeated members, unknown names, wrong kinds and line lists. A second test
 * checks that a record that is not an object is refused by its 1-based place in the array.
 */
#include "core/lector.hpp"

#include <gtest/gtest.h>

#include <random>

#include "core/codec.hpp"

namespace quimbo {
namespace {

// What reading a record gives: the record, or the message that refuses it.
template <class R>
struct Leido {
  // Empty when the record was refused; error is then the refusal text, and it is empty when the
  // record was read.
  std::optional<R> registro;
  std::string error;
};

// Picks, at compile time, the list of Contenido that holds records of type R; only Venta and
// Producto have a branch.
template <class R>
std::vector<R>& listaDe(Contenido& c) {
  if constexpr (std::is_same_v<R, Venta>) return c.ventas;
  if constexpr (std::is_same_v<R, Producto>) return c.productos;
}

// Through the stores reader, as start-up and a restore read it.
template <class R>
Leido<R> porEventos(const char* almacen, const std::string& registro) {
  // Puts the record alone in the store's array under root key "d" and reads key "d". For example,
  // "ventas" and {"id":"v1"} give {"d":{"ventas":[{"id":"v1"}]}}.
  Lectura l = leerAlmacenes(std::string(R"({"d":{")") + almacen + R"(":[)" + registro + "]}}", "d");
  // The wrapper is valid JSON, so any failure has to show up as a record error.
  EXPECT_FALSE(l.errorJson) << registro;
  if (l.errorRegistro) return {std::nullopt, *l.errorRegistro};
  // at(0), because exactly one record was wrapped.
  return {listaDe<R>(l.contenido).at(0), {}};
}

// Parsed whole, then read as a record.
template <class R>
Leido<R> entero(const char* almacen, const std::string& registro) {
  auto r = desdeJson<R>(Json::parse(registro));
  if (r.ok()) return {r.valor(), {}};
  // Builds the text the stores reader gives, so both paths compare as plain strings; it is always
  // record 1 because porEventos puts the record alone in its array.
  return {std::nullopt, std::string("La copia está dañada y no se ha tocado nada: el registro 1 de «") +
                            almacen + "» " + r.mensaje() + "."};
}

// Members written by hand, so a name can come twice.
std::string objeto(const std::vector<std::pair<std::string, std::string>>& miembros) {
  // The text is built by hand because values go in raw and names are never merged, so a repeated
  // name reaches the reader.
  std::string s = "{";
  for (const auto& [clave, valor] : miembros) {
    // A size above 1 means a member follows "{" already, so a comma is needed.
    if (s.size() > 1) s += ",";
    s += "\"" + clave + "\":" + valor;
  }
  return s + "}";
}

// Makes random record texts; mt19937 is deterministic, so one seed always gives the same sequence
// of records.
class Generador {
 public:
  explicit Generador(unsigned semilla) : azar_(semilla) {}

  // Makes 0 to 11 members. Each name is an unknown one with chance 1/4, otherwise a field from
  // campos, so names can repeat.
  std::string registro(const std::vector<std::string>& campos, int profundidad) {
    std::vector<std::pair<std::string, std::string>> miembros;
    const int n = uno(12);
    for (int i = 0; i < n; ++i) {
      std::string clave = uno(4) == 0 ? kDesconocidos[uno(std::size(kDesconocidos))]
                                      : campos[uno(campos.size())];
      miembros.emplace_back(std::move(clave), valor(profundidad));
    }
    return objeto(miembros);
  }

 private:
  static constexpr const char* kDesconocidos[] = {"extra", "__proto__", "z", "otro"};
  // Raw JSON value texts: negative zero, numbers near and past the test limits, the largest 64-bit
  // unsigned integer, an object with a repeated key, and a non-ASCII string.
  static constexpr const char* kValores[] = {
      R"("texto")", R"("")",  "0",    "-0",   "1.5",  "1e10", "-3",   "true", "false",
      "null",       "{}",     "[]",   "[1,2]", R"({"a":[1,{"b":null}],"a":2})",
      "18446744073709551615", "123456789012", "999999999", "-1000000001", R"("ñandú €")"};

  // Returns 0 to n-1; n must not be zero.
  int uno(std::size_t n) { return static_cast<int>(azar_() % n); }

  std::string valor(int profundidad) {
    // Only top-level values may become a list (chance 1/3); lines are made at depth 1, so lists
    // never nest.
    if (profundidad == 0 && uno(3) == 0) {
      // A list of lines, some of them wrong.
      std::string s = "[";
      const int n = uno(4);
      for (int i = 0; i < n; ++i) {
        if (i > 0) s += ",";
        // One element in six is a bare value instead of a line object, which gives wrong lines.
        s += uno(6) == 0 ? kValores[uno(std::size(kValores))] : registro(kCamposLinea, 1);
      }
      return s + "]";
    }
    return kValores[uno(std::size(kValores))];
  }

  const std::vector<std::string> kCamposLinea = {"productoId", "codigo", "nombre", "cantidad",
                                                 "precio",     "iva",    "unidad"};
  std::mt19937 azar_;
};

template <class R>
void comparar(const char* almacen, const std::string& texto) {
  // Both paths get the same text, so any difference comes from the readers alone.
  const Leido<R> a = porEventos<R>(almacen, texto);
  const Leido<R> b = entero<R>(almacen, texto);
  EXPECT_EQ(a.error, b.error) << texto;
  EXPECT_EQ(a.registro.has_value(), b.registro.has_value()) << texto;
  if (a.registro && b.registro) {
    EXPECT_EQ(*a.registro, *b.registro) << texto;
    // The same members in the same order, unknown ones included.
    EXPECT_EQ(aJson(*a.registro).dump(), aJson(*b.registro).dump()) << texto;
  }
}

// The stores reader fills records from the reader's events; it must say
// exactly what reading each record whole says, whatever the record holds:
// members twice, nulls, wrong kinds, wrong lines, unknown members.
TEST(Lector, LeeCadaRegistroComoSiSeLeyeraEntero) {
  // Repeated members in both orders check that the last one wins the same way on both paths.
  const char* casos[] = {
      R"({"id":"v1","lineas":[{"nombre":"Pan","cantidad":2}],"pago":"efectivo"})",
      R"({"id":"v1","id":null})",
      R"({"id":null,"id":"v1"})",
      R"({"id":"v1","origen":"movil","origen":null})",
      R"({"id":"v1","lineas":[{"cantidad":"2"}],"lineas":[]})",
      R"({"id":"v1","lineas":[],"lineas":[{"cantidad":"2"}]})",
      R"({"id":"v1","lineas":[{},null,{"precio":"x"}]})",
      R"({"id":"v1","lineas":[{"precio":1e10,"cantidad":"x"}]})",
      R"({"id":"v1","z":1,"a":{"b":[1,{"c":2}]},"z":3,"clienteId":null,"facturaId":"f"})",
      R"({"lineas":{},"fecha":5})",
      R"({"id":"v1","entregado":-0,"cambio":1000000001})",
      R"({"id":"v1","lineas":[{"x":{"y":[]},"cantidad":1,"x":null}]})",
  };
  for (const char* c : casos) comparar<Venta>("ventas", c);

  // A fixed seed makes any failing record reproducible.
  Generador g(20261216);
  const std::vector<std::string> camposVenta = {"id",        "numero",    "fecha",    "lineas",
                                                "pago",      "entregado", "cambio",   "clienteId",
                                                "facturaId", "origen"};
  const std::vector<std::string> camposProducto = {"id",    "codigo", "nombre", "categoria",
                                                   "precio", "iva",   "coste",  "stock",
                                                   "stockMin", "unidad"};
  for (int i = 0; i < 3000; ++i) {
    comparar<Venta>("ventas", g.registro(camposVenta, 0));
    // Products are made at depth 1, so their values are never line lists.
    comparar<Producto>("productos", g.registro(camposProducto, 1));
  }
}

TEST(Lector, UnRegistroQueNoEsUnObjeto) {
  for (const char* texto : {"5", "null", R"("v")", "[]", R"([{"id":"v"}])"}) {
    // The bad element sits between two valid sales, so the refusal must name record 2.
    Lectura l = leerAlmacenes(std::string(R"({"d":{"ventas":[{"id":"v0"},)") + texto +
                                  R"(,{"id":"v2"}]}})",
                              "d");
    EXPECT_EQ(l.errorRegistro, "La copia está dañada y no se ha tocado nada: el registro 2 de "
                               "«ventas» no es un objeto.")
        << texto;
    // Expects 3 at index 4 of cuentas, one for each element of the array, the refused one
    // included.
    EXPECT_EQ(l.cuentas[4], 3u);
  }
}

}  // namespace
}  // namespace quimbo
