/*
 * Tests the backup of a shop's store: textoCopia writes every list as indented JSON,
 * nombreFicheroCopia names the file, resumirCopia describes a backup before it is offered, and
 * comprobarCopia reads bytes into checked content or a message for the user. A restore needs
 * comprobarCopia first, then prepararCopia with its value, then restaurarCopia, and it replaces
 * what the destination held. CopiaPorPartes must yield the same text as textoCopia when it writes
 * in pieces, while it counts the records it has written.
 */
#include "core/copia.hpp"

#include <gtest/gtest.h>

#include "core/codec.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

// The expected text fixes the two-space indent, the order of members and lists, and empty lists
// written as []; the three suppliers in it are not added by this test.
TEST(Copia, TextoExacto) {
  prueba::Tienda t;
  Tienda tienda;
  // Non-ASCII letters and the ampersand must come out as they are, with no escapes.
  tienda.nombre = "Ñandú & Cía";
  tienda.iva = 21;
  ASSERT_TRUE(t.almacen.abrirTienda(tienda, false).ok());
  Producto p;
  p.nombre = "Café";
  p.precio = 1.15;
  // A value that a short print would round; the expected text keeps all its digits, so numbers are
  // written at full round-trip precision.
  p.stock = 0.09999999999999964;
  // Saving gives the product its id, which is spliced into the expected text.
  p = t.almacen.guardarProducto(p).valor();
  // The header date is not set by this test; it comes from the clock behind t.almacen.
  const std::string esperado = R"({
  "programa": "Quimbo",
  "version": 1,
  "fecha": "2025-01-31T09:00:00.000Z",
  "contenido": {
    "ajustes": [
      {
        "clave": "tienda",
        "valor": {
          "nombre": "Ñandú & Cía",
          "iva": 21
        }
      }
    ],
    "productos": [
      {
        "id": ")" + p.id + R"(",
        "codigo": "",
        "nombre": "Café",
        "categoria": "",
        "precio": 1.15,
        "iva": 0,
        "coste": 0,
        "stock": 0.09999999999999964,
        "stockMin": 0,
        "unidad": "ud"
      }
    ],
    "clientes": [],
    "proveedores": [
      {
        "id": "p1",
        "nombre": "Distribuciones Guadiana SL",
        "nif": "B06111222",
        "telefono": "924 200 300"
      },
      {
        "id": "p2",
        "nombre": "Mayoristas del Sur SA",
        "nif": "A41333444",
        "telefono": "955 400 500"
      },
      {
        "id": "p3",
        "nombre": "Importaciones Duero SL",
        "nif": "B47555666",
        "telefono": "983 600 700"
      }
    ],
    "ventas": [],
    "compras": [],
    "facturas": [],
    "arqueos": [],
    "registrosFacturacion": [],
    "remisiones": [],
    "abonos": []
  }
})";
  EXPECT_EQ(textoCopia(t.almacen), esperado);
  // The text is valid JSON that reads back the same.
  EXPECT_EQ(Json::parse(esperado).dump(2, ' ', false), esperado);
}

TEST(Copia, NombreDelFicheroPorFechaUtc) {
  // 00:30 on 1 February in Madrid is still 31 January in UTC.
  RelojFijo reloj(*leerIso("2025-01-31T23:30:00.000Z"), desfaseMadrid);
  GeneradorIds ids(reloj, nullptr);
  Almacen a(reloj, ids);
  // nombreFicheroCopia only gets milliseconds, so the date is taken in UTC and the offset plays no
  // part.
  EXPECT_EQ(nombreFicheroCopia(reloj.ahoraMs()), "quimbo-2025-01-31.json");
}

// The offer of a copy counts its sales in the till's own number text.
TEST(Copia, ResumenCuentaLasVentasEnTextoEspanol) {
  RelojFijo reloj(*leerIso("2025-01-31T10:00:00.000Z"), desfaseMadrid);
  const struct {
    std::size_t ventas;
    const char* texto;
  } kCasos[] = {{0, "0 ventas"},       {1, "1 venta"},           {2, "2 ventas"},
                {9005, "9005 ventas"}, {19005, "19.005 ventas"}, {1234567, "1.234.567 ventas"}};
  for (const auto& c : kCasos) {
    Contenido contenido;
    // Only the count is read, so default-built sales are enough.
    contenido.ventas.resize(c.ventas);
    EXPECT_EQ(resumirCopia(contenido, reloj).textoVentas, c.texto) << c.ventas;
  }
}

TEST(Copia, IdaYVueltaDeUnaTiendaDeEjemplo) {
  prueba::Tienda origen;
  // true loads the sample data, which already holds sales and an invoice.
  ASSERT_TRUE(origen.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
  Cliente z;
  z.nombre = "Aaron";  // appended after the samples: a restore keeps that order
  (void)origen.almacen.guardarCliente(z);
  // Puts bread in the "mostrador" cart so the charge below has a line.
  origen.almacen.añadir("mostrador", origen.producto("Pan de barra"));
  origen.reloj.fijar(*leerIso("2025-01-31T12:00:00.000Z"));  // after the last sample sale
  (void)origen.almacen.cobrar({"mostrador", "efectivo", 20, "c1", true});
  const std::string texto = textoCopia(origen.almacen);

  auto c = comprobarCopia(texto);
  ASSERT_TRUE(c.ok()) << c.mensaje();
  prueba::Tienda destino;
  // The destination's "movil" cart holds a line before the restore; the check below shows the
  // restore empties it.
  destino.almacen.añadir("movil", origen.producto("Pan de barra"));
  // prepararCopia takes the checked content, and nothing changes until restaurarCopia runs.
  destino.almacen.prepararCopia(std::move(c).valor());
  (void)destino.almacen.restaurarCopia();
  EXPECT_EQ(destino.carrito("movil"), "");
  EXPECT_EQ(destino.almacen.clientes().back().nombre, "Aaron");
  EXPECT_EQ(destino.almacen.productos()[0].nombre, "Aceite de oliva virgen extra 1 L");
  // The sale charged above comes first, ahead of the samples.
  EXPECT_EQ(destino.almacen.ventas()[0].numero, "T/2025/0006");
  EXPECT_EQ(destino.almacen.facturas()[0].numero, "A/2025/0001");
  // The indexes follow the restored lists.
  EXPECT_EQ(destino.almacen.porCodigo("8410000010039")->nombre, "Pan de barra");
  destino.almacen.añadir("mostrador", destino.producto("Pan de barra"));
  // An empty Cobro charges the "mostrador" cart; its number follows the restored sales, so the
  // counter is rebuilt from them and does not restart.
  EXPECT_EQ(destino.almacen.cobrar({}).valor().venta.numero, "T/2025/0007");
}

TEST(Copia, ComprobacionYSusMensajes) {
  // The prefix of every refusal found after the JSON and the tienda entry were read.
  const std::string dañada = "La copia está dañada y no se ha tocado nada: ";
  struct Caso {
    std::string texto;
    std::string mensaje;  // empty: accepted
  };
  // The smallest tienda entry that comprobarCopia accepts.
  const std::string tienda = R"({"clave":"tienda","valor":{"nombre":"X"}})";
  // Every backup built here says another program and a version in a string, to show that neither
  // is checked.
  auto copia = [&](const std::string& resto) {
    return R"({"programa":"Otro","version":"9","contenido":{"ajustes":[)" + tienda + "]" + resto +
           "}}";
  };
  // Parse errors give the line and column, and a number past double range has its own message; a
  // top level that is no object with a "contenido" object holding an "ajustes" list gives
  // kNoEsCopia, and so does nesting 100 levels deep, or 70 inside a sale. A missing tienda entry,
  // or one whose value is null, false, 0 or "", gives kSinTienda. Text after a complete document
  // fails at the column where it begins, here 102.
  const Caso casos[] = {
      {"{\"a\": 1,\n  \"b\": x}",
       "Ese fichero no es un JSON válido: hay un error en la línea 2, columna 8."},
      {"", "Ese fichero no es un JSON válido: hay un error en la línea 1, columna 1."},
      {"[1e999]", "Ese fichero no es un JSON válido: trae un número fuera de rango."},
      {"null", kNoEsCopia},
      {"[]", kNoEsCopia},
      {R"({"contenido":null})", kNoEsCopia},
      {R"({"contenido":{"ajustes":{}}})", kNoEsCopia},
      {std::string(100, '[') + std::string(100, ']'), kNoEsCopia},
      {R"({"contenido":{"ajustes":[]}})", kSinTienda},
      {R"({"contenido":{"ajustes":[{"clave":"otra","valor":{}}]}})", kSinTienda},
      {R"({"contenido":{"ajustes":[{"clave":"tienda"}]}})", kSinTienda},
      {R"({"contenido":{"ajustes":[{"clave":"tienda","valor":null},)" + tienda + "]}}", kSinTienda},
      {R"({"contenido":{"ajustes":[{"clave":"tienda","valor":false}]}})", kSinTienda},
      {R"({"contenido":{"ajustes":[{"clave":"tienda","valor":0}]}})", kSinTienda},
      {R"({"contenido":{"ajustes":[{"clave":"tienda","valor":""}]}})", kSinTienda},
      // Accepted: another program, a version that is no number, only ajustes,
      // unknown members.
      {copia(""), ""},
      {copia(R"(,"otros":5,"productos":[{"id":"a","nombre":"A","extra":[1]}])"), ""},
      // A member named twice counts with its last value, as JSON.parse.
      {copia(R"(,"productos":{},"productos":[])"), ""},
      {R"({"contenido":5,"contenido":{"ajustes":[)" + tienda + "]}}", ""},
      {copia("") + R"({"contenido":{"ajustes":[]}})",
       "Ese fichero no es un JSON válido: hay un error en la línea 1, columna 102."},
      {R"({"contenido":{"ajustes":[)" + tienda + R"(],"ventas":[{"id":"v","x":)" +
           std::string(70, '[') + std::string(70, ']') + "}]}}",
       kNoEsCopia},
      // Refused before anything is cleared: what could not be stored or read.
      {R"({"contenido":{"ajustes":[{"clave":"tienda","valor":"Mi tienda"}]}})",
       dañada + "los datos de la tienda no son un objeto."},
      {R"({"contenido":{"ajustes":[{"clave":"tienda","valor":[1]}]}})",
       dañada + "los datos de la tienda no son un objeto."},
      {copia(R"(,"productos":{})"), dañada + "«productos» no es una lista."},
      {copia(R"(,"ventas":null)"), dañada + "«ventas» no es una lista."},
      {copia(R"(,"clientes":[{"nombre":"Ana"}])"),
       dañada + "el registro 1 de «clientes» no tiene «id»."},
      {copia(R"(,"productos":[{"id":"a","nombre":"A"},{"id":"b"}])"),
       dañada + "el registro 2 de «productos» no tiene «nombre»."},
      {copia(R"(,"productos":[{"id":"a","nombre":"A","precio":"3"}])"),
       dañada + "el registro 1 de «productos» tiene en «precio» algo que no es un número."},
      {copia(R"(,"ventas":[{"id":"v","lineas":"Pan"}])"),
       dañada + "el registro 1 de «ventas» tiene en «lineas» algo que no es una lista."},
      {copia(R"(,"arqueos":[7])"), dañada + "el registro 1 de «arqueos» no es un objeto."},
      {R"({"contenido":{"ajustes":[7,)" + tienda + "]}}",
       dañada + "el registro 1 de «ajustes» no es un objeto."},
      {R"({"contenido":{"ajustes":[7]}})", kSinTienda},
      {R"({"contenido":{"ajustes":[)" + tienda + R"(,{"valor":1}]}})",
       dañada + "el registro 2 de «ajustes» no tiene «clave»."},
      // The database keeps one record per key: two would be one after a restart.
      {R"({"contenido":{"ajustes":[)" + tienda + R"(,{"clave":"tienda","valor":"hola"}]}})",
       dañada + "«ajustes» trae dos registros con la clave «tienda», y solo se puede guardar uno."},
      {R"({"contenido":{"ajustes":[)" + tienda + R"(,{"clave":"tienda","valor":null}]}})",
       dañada + "«ajustes» trae dos registros con la clave «tienda», y solo se puede guardar uno."},
      {copia(R"(,"productos":[{"id":"a","nombre":"A"},{"id":"a","nombre":"B"}])"),
       dañada + "«productos» trae dos registros con el id «a», y solo se puede guardar uno."},
      {copia(R"(,"ventas":[{"id":"v"},{"id":"w"},{"id":"v"}])"),
       dañada + "«ventas» trae dos registros con el id «v», y solo se puede guardar uno."},
      {R"({"contenido":{"ajustes":[)" + tienda + R"(,{"clave":1},{"clave":"1"}]}})", ""},
      // Amounts beyond any shop's are refused, in the shop record too.
      {copia(R"(,"productos":[{"id":"a","nombre":"A","precio":1e308}])"),
       dañada + "el registro 1 de «productos» tiene en «precio» un número fuera de límites."},
      {copia(R"(,"ventas":[{"id":"v","lineas":[{"cantidad":-2e9}]}])"),
       dañada +
           "el registro 1 de «ventas» la línea 1 tiene en «cantidad» un número fuera de límites."},
      {R"({"contenido":{"ajustes":[{"clave":"tienda","valor":{"margen":1e10}}]}})",
       dañada + "los datos de la tienda tiene en «margen» un número fuera de límites."},
  };
  // The shape of each record is checked only once a tienda entry is found: [7] alone gives
  // kSinTienda, while [7, tienda] names record 1. Duplicate keys are refused even when the second
  // value is null, but 1 and "1" do not clash. Out-of-limit amounts are caught in products, sale
  // lines and the shop record.
  for (const auto& c : casos) {
    auto r = comprobarCopia(c.texto);
    // An accepted text maps to "", so it matches the empty expected message.
    EXPECT_EQ(r.ok() ? "" : r.mensaje(), c.mensaje) << c.texto;
  }
}

// The file's bytes decide: UTF-8 with at most one mark, or UTF-16 behind
// its mark. A Latin-1 file is refused, not read as mojibake.
TEST(Copia, CodificacionDelFichero) {
  // The only non-ASCII letter, í, is what tells the encodings apart in the cases below.
  const std::string json =
      R"({"contenido":{"ajustes":[{"clave":"tienda","valor":{"nombre":"Droguería"}}]}})";
  // Builds the same JSON in UTF-16: FE FF marks big-endian, FF FE little-endian, and each ASCII
  // byte is widened with a zero on the side that order needs.
  auto utf16 = [&](bool be) {
    std::string s = be ? "\xFE\xFF" : "\xFF\xFE";
    for (unsigned char c :
         std::string(R"({"contenido":{"ajustes":[{"clave":"tienda","valor":{"nombre":"Droguer)")) {
      s += be ? std::string{'\0', static_cast<char>(c)} : std::string{static_cast<char>(c), '\0'};
    }
    s += be ? std::string("\x00\xED", 2) : std::string("\xED\x00", 2);  // í
    for (char c : std::string(R"(a"}}]}})")) s += be ? std::string{'\0', c} : std::string{c, '\0'};
    return s;
  };
  std::string latin1 = json;
  // Swaps the two UTF-8 bytes of í for the single Latin-1 byte 0xED, which is no valid UTF-8.
  latin1.replace(latin1.find("í"), 2, "\xED");
  const std::string noUtf8 =
      "Ese fichero no está en UTF-8 y no se puede leer sin estropear sus letras: guárdalo como "
      "UTF-8 y vuelve a probar.";
  struct Caso {
    std::string bytes;
    std::string mensaje;
  };
  // Only the first UTF-8 mark is skipped: a second one reaches the parser and fails as JSON. The
  // UTF-16 case with 0xD800 appended ends on a high surrogate with nothing after it.
  const Caso casos[] = {
      {json, ""},
      {"\xEF\xBB\xBF" + json, ""},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" + json,
       "Ese fichero no es un JSON válido: hay un error en la línea 1, columna 2."},
      {utf16(false), ""},
      {utf16(true), ""},
      {utf16(false) + std::string("\x00\xD8", 2), noUtf8},  // a lone surrogate
      {latin1, noUtf8},
      {json + "\xC0\x80", noUtf8},  // an overlong form
  };
  for (const auto& c : casos) {
    auto r = comprobarCopia(c.bytes);
    EXPECT_EQ(r.ok() ? "" : r.mensaje(), c.mensaje) << c.bytes;
    // Every accepted encoding must decode the same name, í included.
    if (r.ok()) EXPECT_EQ(r.valor().tienda->nombre, "Droguería");
  }
}

// What a file brings is kept whole: another settings entry survives the
// restore and goes into the next backup.
TEST(Copia, OtrosAjustesSiguenEnLaSiguienteCopia) {
  // The unknown entry comes before tienda in the file.
  auto c = comprobarCopia(
      R"({"contenido":{"ajustes":[{"clave":"otra","valor":[1,2]},{"clave":"tienda","valor":{"nombre":"X"}}]}})");
  ASSERT_TRUE(c.ok());
  prueba::Tienda t;
  t.almacen.prepararCopia(std::move(c).valor());
  ASSERT_TRUE(t.almacen.restaurarCopia());
  const Json copia = Json::parse(textoCopia(t.almacen));
  // After a restore and a new backup, tienda is written first and the other entry follows with its
  // value untouched.
  EXPECT_EQ(copia["contenido"]["ajustes"].dump(),
            R"([{"clave":"tienda","valor":{"nombre":"X"}},{"clave":"otra","valor":[1,2]}])");
}

// In pieces of any size, the backup is the same text: each piece grows by
// at least what was asked (by one record at most past it) and the records
// written are counted.
TEST(Copia, PorPartesEsElMismoTexto) {
  prueba::Tienda vacia;
  prueba::Tienda ejemplo;
  ASSERT_TRUE(ejemplo.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
  for (prueba::Tienda* t : {&vacia, &ejemplo}) {
    const std::string entero = textoCopia(t->almacen);
    // Pieces of 1 byte, 700 bytes and the whole length, on an empty store and on the sample one.
    for (std::size_t bytes : {std::size_t{1}, std::size_t{700}, entero.size()}) {
      CopiaPorPartes copia(t->almacen);
      std::string junto;
      std::size_t piezas = 0;
      std::size_t escritos = 0;
      for (bool terminada = false; !terminada; ++piezas) {
        // Stops the loop if anexar never reports the end.
        ASSERT_LT(piezas, 1000u) << bytes;
        const std::size_t antes = junto.size();
        // anexar appends the next piece to junto and returns true once the last record and the
        // closing text are written.
        terminada = copia.anexar(junto, bytes);
        // Only the last piece may fall short of the size asked.
        if (!terminada) EXPECT_GE(junto.size() - antes, bytes) << bytes;
        // At 1 byte each piece may add at most one record, since every record goes past the size;
        // larger pieces may add up to all of them.
        EXPECT_LE(copia.escritos() - escritos, bytes == 1 ? 1u : copia.total()) << bytes;
        escritos = copia.escritos();
      }
      EXPECT_EQ(junto, entero) << bytes;
      EXPECT_EQ(copia.escritos(), copia.total()) << bytes;
    }
  }
  // The number of records in the sample store is pinned, so adding or removing a sample record
  // changes it.
  EXPECT_EQ(CopiaPorPartes(ejemplo.almacen).total(), 1u + 16 + 3 + 3 + 5);
}

TEST(Copia, SoloAjustesDaListasVacias) {
  auto r = comprobarCopia(
      R"({"contenido":{"ajustes":[{"clave":"tienda","valor":{"nombre":"X"}},{"clave":"z","valor":3}]}})");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor().ajustes.size(), 2u);  // extra entries go to the database as they are
  // tienda is filled in from its entry, while the lists absent from the file come back empty.
  EXPECT_EQ(r.valor().tienda->nombre, "X");
  EXPECT_TRUE(r.valor().productos.empty());
  EXPECT_TRUE(r.valor().ventas.empty());
}

}  // namespace
}  // namespace quimbo
