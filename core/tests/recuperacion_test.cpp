// Bringing the shop back from the device's safety copy, as the page does it:
// the newest generation first, the older one only when the newer cannot be
// read; what is offered, and the words about what is left out.

#include "core/recuperacion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/linea_diario.hpp"
#include "core/nucleo.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

// 31/01/2025 09:42 and 30/01/2025 18:03 in Madrid; "now" is 10:00 on the 31st.
constexpr const char* kHoy = "2025-01-31T08:42:00.000Z";
constexpr const char* kAyer = "2025-01-30T17:03:00.000Z";

// One generation of the device's copy: the snapshot text, journal lines appended after it, when it
// was made, and whether a journal exists at all. conDiario false is a missing journal, not merely
// an empty one.
struct Generacion {
  std::string instantanea;
  std::string diario;
  const char* fecha = kHoy;
  bool conDiario = true;
};

// SetUp builds the texts the cases combine: a copy with no shop, the journal line that opens the
// sample shop, the copy right after that, and three journal lines for one card sale each.
class Recuperacion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Json::parse(nucleo.cargar(R"({"disponible":true,"contenido":{}})"))["ok"]);
    // A copy taken before any shop is opened.
    vacia = nucleo.textoCopia();
    abrir = linea("abrirTienda",
                  {{"tienda", llamar("tiendaDeEjemplo")["valor"]}, {"conEjemplos", true}});
    conTienda = nucleo.textoCopia();
    // Only cobrar's writes become journal lines. Each iteration first adds one unit of the same
    // product by code, so each line is a one-item sale.
    for (auto* v : {&venta1, &venta2, &venta3}) {
      llamar("añadirPorCodigo", {{"caja", "mostrador"}, {"codigo", "8410000010039"}});
      *v = linea("cobrar", {{"caja", "mostrador"}, {"pago", "tarjeta"}, {"entregado", 0}});
    }
  }

  // Calls a core operation by name with JSON arguments and parses its JSON answer.
  Json llamar(const std::string& nombre, const Json& args = Json::object()) {
    return Json::parse(nucleo.llamar(nombre, args.dump()));
  }
  // The journal line of an operation, as the page frames it.
  std::string linea(const std::string& nombre, const Json& args) {
    // Lines are newline-terminated, so a journal is just the concatenation of lines.
    return enmarcarLinea(llamar(nombre, args)["escrituras"].dump()) + "\n";
  }

  // Checks the generations newest first, as the page does, and tells what
  // comes of it: "«nombre» con N ventas" and what it leaves out, the words
  // for a copy that cannot be read, or "nada".
  std::string recuperar(const std::vector<Generacion>& generaciones) {
    std::string s;
    for (std::size_t i = 0; i < generaciones.size(); ++i) {
      const auto& g = generaciones[i];
      // anterior is true for every generation after the first, and hayAnterior tells the core
      // whether an older one is still left to try.
      const Json datos = {{"fecha", g.fecha},
                          {"anterior", i > 0},
                          {"conDiario", g.conDiario},
                          {"hayAnterior", i + 1 < generaciones.size()}};
      const Json r =
          Json::parse(nucleo.comprobarCopiaSegura(g.instantanea, g.diario, datos.dump()));
      // A false ok means the call itself failed, which is distinct from a copy that cannot be
      // read.
      if (!r["ok"]) return "fallo: " + r.dump();
      const Json& l = r["valor"];
      // The core asked for the next older generation. The 1-based index is noted, and the loop
      // goes on.
      if (l["probarAnterior"]) {
        s += "[probada la " + std::to_string(i + 1) + "] ";
        continue;
      }
      if (!l["resumen"].is_null()) {
        s += "«" + l["resumen"]["nombre"].get<std::string>() + "» con " +
             l["resumen"]["textoVentas"].get<std::string>();
        for (const auto& f : l["resumen"]["faltas"]) s += "\n" + f.get<std::string>();
        return s;
      }
      // An empty ilegible means there is nothing to restore and nothing lost.
      return s + (l["ilegible"] == "" ? "nada" : l["ilegible"].get<std::string>());
    }
    // Reached only when every generation asked for an older one.
    return s + "sin más";
  }

  // Fixed at kAhora in Madrid's zone, so "hoy" and "ayer" in the expected wording are stable.
  Nucleo nucleo{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
  std::string vacia, abrir, conTienda, venta1, venta2, venta3;
};

// The same line with one byte changed inside its JSON.
std::string cambiada(std::string linea) {
  // Uppercases the first letter of "tarjeta". The text still parses as JSON, yet the cases expect
  // the line to be reported as damaged.
  linea[linea.find("tarjeta")] = 'T';
  return linea;
}

TEST_F(Recuperacion, LoQueSeOfreceYLoQueSeDice) {
  std::string fuera = venta2;
  {
    // A receipt of a product priced beyond the till's limits.
    Json e = Json::parse(venta2.substr(venta2.find(' ', venta2.find(' ') + 1) + 1));
    for (auto& escritura : e) {
      if (escritura["almacen"] == "productos") escritura["registros"][0]["precio"] = 1e10;
    }
    fuera = enmarcarLinea(e.dump()) + "\n";
  }
  // Half of the shop copy, which the cases expect to be called "cortada".
  const std::string cortada = conTienda.substr(0, conTienda.size() / 2);
  const struct {
    const char* caso;
    std::vector<Generacion> generaciones;
    std::string dicho;
  } kCasos[] = {
      {"entera", {{conTienda, venta1 + venta2 + venta3}}, "«Ultramarinos La Esquina» con 8 ventas"},
      {"desde una copia sin tienda",
       {{vacia, abrir + venta1}},
       "«Ultramarinos La Esquina» con 6 ventas"},
      {"un byte cambiado en la 2",
       {{conTienda, venta1 + cambiada(venta2) + venta3}},
       "«Ultramarinos La Esquina» con 6 ventas\n"
       "Se ha recuperado 1 de las 3 operaciones anotadas en el aparato: la 2 está dañada, y sin "
       "ella tampoco la siguiente."},
      {"la última cortada",
       {{conTienda, venta1 + venta2 + venta3.substr(0, 30)}},
       "«Ultramarinos La Esquina» con 7 ventas\n"
       "Se han recuperado 2 de las 3 operaciones anotadas en el aparato: la última se quedó a "
       "medias al apagarse y no llegó a guardarse."},
      {"un número fuera de límites",
       {{conTienda, venta1 + fuera + venta3}},
       "«Ultramarinos La Esquina» con 6 ventas\n"
       "Se ha recuperado 1 de las 3 operaciones anotadas en el aparato: la 2 no se puede leer (un "
       "producto tiene en «precio» un número fuera de límites), y sin ella tampoco la siguiente."},
      {"la única dañada",
       {{conTienda, cambiada(venta1)}},
       "«Ultramarinos La Esquina» con 5 ventas\n"
       "No se ha podido recuperar la única operación anotada en el aparato: está dañada."},
      {"sin su diario",
       {{conTienda, "", kHoy, false}},
       "«Ultramarinos La Esquina» con 5 ventas\n"
       "Falta el diario de esta copia: la tienda vuelve como estaba hoy a las 09:42, y lo que se "
       "hizo después no está en ella."},
      {"cortada, y la anterior sirve",
       {{cortada, venta2 + venta3}, {vacia, abrir + venta1, kAyer}},
       "[probada la 1] «Ultramarinos La Esquina» con 6 ventas\n"
       "La copia de hoy a las 09:42 está cortada: esta es la anterior, de ayer a las 18:03, y lo "
       "que se hizo después no está en ella."},
      {"vaciada, y la anterior sin diario",
       {{"", ""}, {conTienda, "", "2025-01-20T17:03:00.000Z", false}},
       "[probada la 1] «Ultramarinos La Esquina» con 5 ventas\n"
       "La copia de hoy a las 09:42 está vacía: esta es la anterior, del 20/01/2025 a las 18:03, "
       "y lo que se hizo después no está en ella.\n"
       "Falta el diario de esta copia: la tienda vuelve como estaba el 20/01/2025 a las 18:03, y "
       "lo que se hizo después no está en ella."},
      {"vaciada, sin otra",
       {{"  \n", venta1}},
       "La copia segura del aparato no se puede leer: la de hoy a las 09:42 está vacía y no hay "
       "otra anterior."},
      {"cortada, sin otra",
       {{cortada, venta1}},
       "La copia segura del aparato no se puede leer: la de hoy a las 09:42 está cortada y no hay "
       "otra anterior."},
      {"ninguna se lee",
       {{cortada, venta1}, {"[1,2]", "", kAyer}},
       "[probada la 1] La copia segura del aparato no se puede leer: la de hoy a las 09:42 está "
       "cortada y la anterior, de ayer a las 18:03, no es una copia de la tienda."},
      {"dañada, y la anterior sin tienda",
       {{"{\"contenido\":{\"ajustes\":[}}", venta1}, {vacia, "", kAyer}},
       "[probada la 1] La copia segura del aparato no se puede leer: la de hoy a las 09:42 está "
       "dañada y la anterior, de ayer a las 18:03, no trae ninguna tienda."},
      {"sin tienda y sin diario",
       {{vacia, "", kHoy, false}, {conTienda, ""}},
       "La copia segura del aparato no se puede leer: la de hoy a las 09:42 ha perdido su diario, "
       "y sin él no trae la tienda."},
      {"sin tienda porque la 1 está dañada",
       {{vacia, cambiada(abrir) + venta1}, {conTienda, ""}},
       "La copia segura del aparato no se puede leer: la de hoy a las 09:42 tiene dañada la "
       "operación 1 de 2, y sin ella no trae la tienda."},
      // Nothing to bring back, and nothing lost: the older one is not looked at.
      {"una tienda nunca abierta", {{vacia, ""}, {conTienda, ""}}, "nada"},
  };
  // All cases run on the same nucleo. Counts start from the sample shop's 5 sales, plus one per
  // journal line kept: all three give 8, a damaged second line keeps only the first and gives 6.
  for (const auto& c : kCasos) {
    EXPECT_EQ(recuperar(c.generaciones), c.dicho) << c.caso;
  }
}

TEST_F(Recuperacion, LoOfrecidoEsLoQueSeRestaura) {
  const Json datos = {
      {"fecha", kHoy}, {"anterior", false}, {"conDiario", true}, {"hayAnterior", false}};
  const Json r = Json::parse(
      nucleo.comprobarCopiaSegura(conTienda, venta1 + cambiada(venta2) + venta3, datos.dump()));
  ASSERT_TRUE(r["ok"]) << r.dump();
  EXPECT_TRUE(r["valor"]["resumen"]["escribirBaseDeDatos"]);
  llamar("aplicarCopia");
  EXPECT_EQ(nucleo.almacen().ventas().size(), 6u);
  // The stock reflects venta1 only: the damaged venta2 and venta3 after it are not applied.
  EXPECT_EQ(nucleo.almacen().porCodigo("8410000010039")->stock, 29);
}

// Now is 10:00 in Madrid (UTC+1). 23:30Z on the 30th is 00:30 on the 31st, so "hoy". 23:00Z on the
// 29th is midnight on the 30th, so "ayer". A minute earlier is two days back and gets the full
// date, as does a time later than now. Text that is not a date gives "".
TEST(MomentoCopia, ComoLoDiceElTendero) {
  RelojFijo reloj(prueba::kAhora, desfaseMadrid);
  EXPECT_EQ(momentoCopia("2025-01-31T08:42:00.000Z", reloj), "hoy a las 09:42");
  EXPECT_EQ(momentoCopia("2025-01-30T23:30:00.000Z", reloj), "hoy a las 00:30");
  EXPECT_EQ(momentoCopia("2025-01-30T22:59:00.000Z", reloj), "ayer a las 23:59");
  EXPECT_EQ(momentoCopia("2025-01-29T23:00:00.000Z", reloj), "ayer a las 00:00");
  EXPECT_EQ(momentoCopia("2025-01-29T22:59:00.000Z", reloj), "el 29/01/2025 a las 23:59");
  EXPECT_EQ(momentoCopia("2025-02-01T08:00:00.000Z", reloj), "el 01/02/2025 a las 09:00");
  EXPECT_EQ(momentoCopia("no", reloj), "");
}

}  // namespace
}  // namespace quimbo
