/*
 * Checks the journal's line format and its replay. crc32 must give zlib's values. enmarcarLinea
 * wraps a JSON text as "#<byte length> <eight lowercase hex digits of its CRC> <json>". leerLinea
 * sorts one line into framed, unframed, cut short or damaged, and the result depends on whether a
 * newline ended the line. esListaDeEscrituras and esTextoDeCopia accept only the JSON shapes of a
 * journal line and of a copy. aplicarDiario replays a journal into an empty Contenido line by
 * line; it stops at the first line it cannot read or apply, and reports the lines seen, the lines
 * applied, why it stopped and its message.
 */
#include "core/diario.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/crc32.hpp"
#include "core/linea_diario.hpp"

namespace quimbo {
namespace {

// "123456789" is the standard CRC-32 check input, and 0xCBF43926 is the sum zlib gives for it. The
// empty text gives 0, and the last case shows the sum runs over the UTF-8 bytes.
TEST(Crc32, ComoZlib) {
  EXPECT_EQ(crc32(""), 0u);
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32("[]"), 0x0D4CBB29u);
  EXPECT_EQ(crc32("ñ€"), 0xB1EA5D2Du);
}

// The length counts bytes, not characters. ["ñ"] is six bytes because ñ takes two in UTF-8, so its
// frame says #6.
TEST(LineaDiario, ElMarcoLlevaLongitudYCrc) {
  EXPECT_EQ(enmarcarLinea("[]"), "#2 0d4cbb29 []");
  EXPECT_EQ(enmarcarLinea("[\"ñ\"]"), "#6 7e869b55 [\"ñ\"]");
}

// A frame that ends early can only be a write cut off at the end of the journal. It is kCortada
// only when no newline followed it, and the same prefix with a newline after it is kDañada. A
// frame wrong in itself is kDañada either way: a bad checksum or length, uppercase or non-hex
// digits, a leading zero, a doubled or missing space, or an over-long length. A line starting with
// [ passes unchecked as kSinMarco, even half written. Any other first character is damaged.
TEST(LineaDiario, CadaLineaSeLeeComoLoQueEs) {
  using E = LineaLeida::Estado;
  // terminada says whether a newline followed the line. json is what the line yields, and it is
  // empty unless the line is a whole frame or unframed.
  const struct {
    const char* linea;
    bool terminada;
    E estado;
    const char* json;
  } kCasos[] = {
      {"#2 0d4cbb29 []", true, E::kEnmarcada, "[]"},
      {"#2 0d4cbb29 []", false, E::kEnmarcada, "[]"},
      {"[1]", true, E::kSinMarco, "[1]"},
      {"[{\"alm", false, E::kSinMarco, "[{\"alm"},
      // Cut short, and only at the end of the journal.
      {"#2 0d4cbb29 [", false, E::kCortada, ""},
      {"#2 0d4cbb29 ", false, E::kCortada, ""},
      {"#2 0d4c", false, E::kCortada, ""},
      {"#2 ", false, E::kCortada, ""},
      {"#2", false, E::kCortada, ""},
      {"#", false, E::kCortada, ""},
      {"#2 0d4cbb29 [", true, E::kDañada, ""},
      {"#2 0d4c", true, E::kDañada, ""},
      {"#", true, E::kDañada, ""},
      // Damaged wherever it is.
      {"#2 0d4cbb28 []", false, E::kDañada, ""},
      {"#2 0d4cbb29 [}", true, E::kDañada, ""},
      {"#3 0d4cbb29 []", true, E::kDañada, ""},
      {"#1 0d4cbb29 []", true, E::kDañada, ""},
      {"#1 0d4cbb29 []", false, E::kDañada, ""},
      {"#02 0d4cbb29 []", true, E::kDañada, ""},
      {"#2 0D4CBB29 []", true, E::kDañada, ""},
      {"#2  0d4cbb29 []", true, E::kDañada, ""},
      {"#2 0d4cbb29[]", true, E::kDañada, ""},
      {"#x 0d4cbb29 []", true, E::kDañada, ""},
      {"#2 0d4cbx29 []", false, E::kDañada, ""},
      {"#12345678901 0d4cbb29 []", true, E::kDañada, ""},
      {"$2 0d4cbb29 []", true, E::kDañada, ""},
      {"{}", true, E::kDañada, ""},
  };
  // The message carries the terminated flag because the same text appears with both flags and
  // different expected states.
  for (const auto& c : kCasos) {
    const LineaLeida l = leerLinea(c.linea, c.terminada);
    EXPECT_EQ(l.estado, c.estado) << c.linea << (c.terminada ? " (terminada)" : "");
    EXPECT_EQ(l.json, c.json) << c.linea;
  }
}

// A write list is a JSON array, possibly empty, of objects. Each needs a string "almacen" and a
// "registros" array whose items are objects, and other keys such as "borrados" may sit beside
// them. These fail: a bare object, a missing or mistyped key, a non-object entry or record, a
// missing closing bracket, trailing text.
TEST(LineaDiario, UnaListaDeEscrituras) {
  const struct {
    const char* json;
    bool es;
  } kCasos[] = {
      {"[]", true},
      {R"([{"almacen":"ventas","registros":[]}])", true},
      {R"([{"almacen":"ventas","registros":[{"id":"v","lineas":[[1],{"a":[]}]}]},)"
       R"({"registros":[{}],"almacen":"productos"}])",
       true},
      {R"([{"almacen":"ventas","registros":[],"otro":[1,{"x":2}]}])", true},
      {R"([{"almacen":"ventas","registros":[],"borrados":["v1","v2"]}])", true},
      {R"({"almacen":"ventas","registros":[]})", false},
      {R"([{"almacen":"ventas"}])", false},
      {R"([{"registros":[]}])", false},
      {R"([{"almacen":7,"registros":[]}])", false},
      {R"([{"almacen":"ventas","registros":{}}])", false},
      {R"([{"almacen":"ventas","registros":[1]}])", false},
      {R"([{"almacen":"ventas","registros":[[]]}])", false},
      {R"([{"almacen":"ventas","registros":[]},7])", false},
      {R"([{"almacen":"ventas","registros":[]})", false},
      {R"([{"almacen":"ventas","registros":[]}] x)", false},
      {"", false},
      {"hola", false},
  };
  for (const auto& c : kCasos) EXPECT_EQ(esListaDeEscrituras(c.json), c.es) << c.json;
}

// A copy text is a JSON object, optionally after a UTF-8 byte order mark, whose own top-level
// "contenido" is an object. A "contenido" nested deeper does not count. Neither does null, an
// array, a top-level array or a cut-off text.
TEST(LineaDiario, UnTextoDeCopia) {
  const struct {
    const char* texto;
    bool es;
  } kCasos[] = {
      {R"({"contenido":{}})", true},
      {"\xEF\xBB\xBF{\"programa\":\"Quimbo\",\"contenido\":{\"ajustes\":[]},\"x\":[{}]}", true},
      {R"({"a":{"contenido":{}},"contenido":{"ajustes":[]}})", true},
      {R"({"a":{"contenido":{}}})", false},
      {R"({"contenido":null})", false},
      {R"({"contenido":[]})", false},
      {R"({"programa":"Quimbo"})", false},
      {R"([{"contenido":{}}])", false},
      {R"({"contenido":{"ajustes":[)", false},
      {"", false},
      {"ajena", false},
  };
  for (const auto& c : kCasos) EXPECT_EQ(esTextoDeCopia(c.texto), c.es) << c.texto;
}

// The products of a content as "id:nombre=stock", in list order.
std::string productos(const Contenido& c) {
  std::string s;
  for (const auto& p : c.productos) {
    // Stock is cut to an int, so the expected strings only hold for whole stocks. Items are joined
    // by single spaces with none in front.
    s += (s.empty() ? "" : " ") + p.id + ":" + p.nombre + "=" + std::to_string(int(p.stock));
  }
  return s;
}

// Builds a one-entry write list. registros is pasted raw between the brackets, so callers pass
// records already written as JSON.
std::string escribir(const std::string& almacen, const std::string& registros) {
  return R"([{"almacen":")" + almacen + R"(","registros":[)" + registros + "]}]";
}

// Replay stops at the first bad line, and the lines after it are never applied. Blank lines are
// neither counted nor applied, and a whole last line needs no newline. A cut last line stops with
// kCortada and no message. A cut line followed by a newline, as in "la 2 cortada y seguida de
// otra", is kDañada. A line with a readable frame but refused data is kRechazada or kDañada with
// its message.
TEST(Diario, RecuperaHastaLaPrimeraLineaQueNoSePuedeAplicar) {
  using P = InformeDiario::Parada;
  const std::string pan5 = escribir("productos", R"({"id":"p1","nombre":"Pan","stock":5})");
  const std::string sal3 = escribir("productos", R"({"id":"p2","nombre":"Sal","stock":3})");
  const std::string pan4 = escribir("productos", R"({"id":"p1","nombre":"Pan","stock":4})");
  const std::string l1 = enmarcarLinea(pan5) + "\n";
  const std::string l2 = enmarcarLinea(sal3) + "\n";
  const std::string l3 = enmarcarLinea(pan4) + "\n";
  std::string cambiada = l2;
  // Changing the S of Sal after framing keeps the length but not the checksum, so the line no
  // longer matches what was written.
  cambiada[cambiada.find("Sal")] = 'T';
  std::string larga = l2;
  // Overwrites the length digits right after '#' so the frame claims one byte more than its JSON
  // has.
  larga.replace(1, std::to_string(sal3.size()).size(), std::to_string(sal3.size() + 1));
  // The same line, written with its store and a sale the till refuses.
  const std::string mitad = enmarcarLinea(
      R"([{"almacen":"productos","registros":[{"id":"p2","nombre":"Sal","stock":3}]},)"
      R"({"almacen":"ventas","registros":[{"id":"v1","entregado":"mucho"}]}])");
  // anotadas counts the non-blank lines seen, and aplicadas the lines applied before the stop.
  // productos is the content left afterwards.
  const struct {
    const char* caso;
    std::string diario;
    std::size_t anotadas, aplicadas;
    P parada;
    std::string motivo;
    std::string productos;
  } kCasos[] = {
      {"vacío", "", 0, 0, P::kNinguna, "", ""},
      {"entero", l1 + l2 + l3, 3, 3, P::kNinguna, "", "p1:Pan=4 p2:Sal=3"},
      {"con líneas en blanco", "\n" + l1 + "\n\n" + l2, 2, 2, P::kNinguna, "", "p1:Pan=5 p2:Sal=3"},
      {"la última sin su salto, entera", l1 + l2 + l3.substr(0, l3.size() - 1), 3, 3, P::kNinguna,
       "", "p1:Pan=4 p2:Sal=3"},
      {"la última cortada", l1 + l2 + l3.substr(0, l3.size() - 5), 3, 2, P::kCortada, "",
       "p1:Pan=5 p2:Sal=3"},
      {"la última cortada en su marco", l1 + "#12", 2, 1, P::kCortada, "", "p1:Pan=5"},
      {"un byte cambiado en la 2", l1 + cambiada + l3, 3, 1, P::kDañada, "no es la que se escribió",
       "p1:Pan=5"},
      {"la 2 dice otra longitud", l1 + larga + l3, 3, 1, P::kDañada, "no es la que se escribió",
       "p1:Pan=5"},
      {"la 2 cortada y seguida de otra", l1 + l2.substr(0, 20) + "\n" + l3, 3, 1, P::kDañada,
       "no es la que se escribió", "p1:Pan=5"},
      {"un número fuera de límites en la 2",
       l1 + enmarcarLinea(escribir("productos", R"({"id":"p2","nombre":"Sal","stock":1e10})")) +
           "\n" + l3,
       3, 1, P::kRechazada, "un producto tiene en «stock» un número fuera de límites", "p1:Pan=5"},
      {"la 2 no dice qué guardar", l1 + enmarcarLinea("[7]") + "\n" + l3, 3, 1, P::kDañada,
       "no dice qué guardar", "p1:Pan=5"},
      {"la 2 habla de otro almacén", l1 + enmarcarLinea(escribir("cajones", "{}")) + "\n" + l3, 3,
       1, P::kDañada, "habla de un almacén que la caja no tiene", "p1:Pan=5"},
      {"la 2 entera o nada", l1 + mitad + "\n" + l3, 3, 1, P::kRechazada,
       "una venta tiene en «entregado» algo que no es un número", "p1:Pan=5"},
      {"un diario sin marcos", pan5 + "\n" + sal3 + "\n" + pan4 + "\n", 3, 3, P::kNinguna, "",
       "p1:Pan=4 p2:Sal=3"},
      {"sin marcos, la última cortada", pan5 + "\n" + sal3 + "\n" + pan4.substr(0, 20), 3, 2,
       P::kCortada, "", "p1:Pan=5 p2:Sal=3"},
      {"sin marcos, la 2 dañada", pan5 + "\n" + sal3.substr(0, 20) + "\n" + pan4 + "\n", 3, 1,
       P::kDañada, "no es JSON", "p1:Pan=5"},
      {"sin marcos y luego con ellos", pan5 + "\n" + l2 + l3, 3, 3, P::kNinguna, "",
       "p1:Pan=4 p2:Sal=3"},
      {"la 3 borra la sal",
       l1 + l2 + enmarcarLinea(R"([{"almacen":"productos","registros":[],"borrados":["p2"]}])") +
           "\n",
       3, 3, P::kNinguna, "", "p1:Pan=5"},
      {"la 3 borra un ajuste",
       l1 + l2 + enmarcarLinea(R"([{"almacen":"ajustes","registros":[],"borrados":["tienda"]}])") +
           "\n",
       3, 2, P::kDañada, "no dice qué borrar", "p1:Pan=5 p2:Sal=3"},
      {"la 3 no dice qué borrar",
       l1 + l2 + enmarcarLinea(R"([{"almacen":"productos","registros":[],"borrados":[7]}])") + "\n",
       3, 2, P::kDañada, "no dice qué borrar", "p1:Pan=5 p2:Sal=3"},
  };
  // Each case replays into a fresh Contenido. ventas stays empty in every case, so in "la 2 entera
  // o nada" the product write sharing a line with the refused sale was not kept either.
  for (const auto& c : kCasos) {
    Contenido contenido;
    const InformeDiario d = aplicarDiario(contenido, c.diario);
    EXPECT_EQ(d.anotadas, c.anotadas) << c.caso;
    EXPECT_EQ(d.aplicadas, c.aplicadas) << c.caso;
    EXPECT_EQ(d.parada, c.parada) << c.caso;
    EXPECT_EQ(d.motivo, c.motivo) << c.caso;
    EXPECT_EQ(productos(contenido), c.productos) << c.caso;
    EXPECT_TRUE(contenido.ventas.empty()) << c.caso;
  }
}

// Settings are kept by their "clave". The third line replaces the first tienda entry, so ajustes
// holds two entries with tienda first, and c.tienda follows the last readable tienda value, B. The
// fourth line's value is a string, not an object, so that line is refused and only three apply.
TEST(Diario, LosAjustesTraenLaTienda) {
  Contenido c;
  const std::string diario =
      enmarcarLinea(escribir("ajustes", R"({"clave":"tienda","valor":{"nombre":"A"}})")) + "\n" +
      enmarcarLinea(escribir("ajustes", R"({"clave":"otro","valor":1})")) + "\n" +
      enmarcarLinea(escribir("ajustes", R"({"clave":"tienda","valor":{"nombre":"B"}})")) + "\n" +
      enmarcarLinea(escribir("ajustes", R"({"clave":"tienda","valor":"hola"})")) + "\n";
  const InformeDiario d = aplicarDiario(c, diario);
  EXPECT_EQ(d.aplicadas, 3u);
  EXPECT_EQ(d.motivo,
            "un ajuste tiene unos datos de la tienda que no se pueden leer (no es un objeto)");
  ASSERT_TRUE(c.tienda);
  EXPECT_EQ(c.tienda->nombre, "B");
  ASSERT_EQ(c.ajustes.size(), 2u);
  EXPECT_EQ(c.ajustes[0]["valor"]["nombre"], "B");
}

}  // namespace
}  // namespace quimbo
