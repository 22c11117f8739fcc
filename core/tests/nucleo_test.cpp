/*
 * Drives the core through its text interface: each call takes a name and JSON arguments and
 * returns JSON with ok, then valor or error and tipo, plus the escrituras the database must
 * receive. The fixture builds a Nucleo on a fixed clock with the Madrid offset, so dates, ticket
 * numbers and file names repeat. Most tests first load an empty database with cargar and open a
 * shop before calling operations. Restores go through comprobarCopia, an optional transfer in
 * pieces, and aplicarCopia; backups go through empezarCopia and trozoCopia.
 */
#include "core/nucleo.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/puente/llamadas.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

class NucleoTest : public ::testing::Test {
 protected:
  // Serialises the arguments, calls the core and parses its answer, so tests can index the result
  // as JSON.
  Json llamar(const std::string& nombre, const Json& args = Json::object()) {
    return Json::parse(nucleo.llamar(nombre, args.dump()));
  }
  void cargarVacia() {
    // Marks the database as available with no stores, which ends the loading state; a test that
    // skips this still sees cargando true.
    ASSERT_TRUE(Json::parse(nucleo.cargar(R"({"disponible":true,"contenido":{}})"))["ok"]);
  }
  // What a restore would give the database, gathered from its pieces of at
  // most `cuantos` records; null when nothing is pending.
  Json pendiente(std::size_t cuantos = 2) {
    // Restarts the pending reader, so each gathering begins at the first piece.
    nucleo.empezarPendiente();
    Json c = Json::object();
    int avance = 0;
    for (;;) {
      auto t = nucleo.trozoPendiente(cuantos);
      // The error path is the one that returns null.
      if (t.error) return nullptr;
      if (t.terminado) {
        EXPECT_EQ(t.avance, "100 %");
        return c;
      }
      const Json registros = Json::parse(t.registros);
      EXPECT_LE(registros.size(), cuantos);
      // Progress is a text such as "100 %"; stoi reads its leading number, which must not go down
      // from one piece to the next.
      EXPECT_GE(std::stoi(t.avance), avance);
      avance = std::stoi(t.avance);
      auto& lista = c[t.almacen];
      // The first piece of a store creates its array; later pieces of the same store are appended
      // in arrival order.
      if (lista.is_null()) lista = Json::array();
      for (const auto& r : registros) lista.push_back(r);
    }
  }
  // Returns "store:count" of each write in the answer.
  static std::string escritos(const Json& r) {
    std::string s;
    // Writes are listed in the answer's order, so one store may appear twice, as
    // registrosFacturacion does after a billed sale.
    for (const auto& e : r["escrituras"]) {
      s += (s.empty() ? "" : " ") + e["almacen"].get<std::string>() + ":" +
           std::to_string(e["registros"].size());
    }
    return s;
  }
  // The fixed clock gives every test the same now, which the expected dates, ticket numbers and
  // file names depend on.
  Nucleo nucleo{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
};

TEST_F(NucleoTest, ErroresComoValoresConSuTipo) {
  // An unknown call name and unparsable arguments are both internal errors, returned as text.
  EXPECT_EQ(nucleo.llamar("vuela", "{}"),
            R"({"ok":false,"tipo":"interno","error":"La caja no conoce la llamada «vuela»."})");
  EXPECT_EQ(nucleo.llamar("estado", "{no"),
            R"({"ok":false,"tipo":"interno","error":"Los datos de la llamada no son JSON."})");
  // Argument shape errors are entrada errors whose sentence names the argument.
  auto r = llamar("abrirTienda", {{"tienda", "no soy un objeto"}, {"conEjemplos", false}});
  EXPECT_EQ(r["tipo"], "entrada");
  EXPECT_EQ(r["error"], "«tienda» no es un objeto.");
  r = llamar("abrirTienda", {{"tienda", {{"nombre", "X"}, {"iva", "21"}}}, {"conEjemplos", false}});
  EXPECT_EQ(r["error"], "«tienda» tiene en «iva» algo que no es un número.");
  // The refused calls opened no shop.
  EXPECT_EQ(llamar("estado")["valor"]["tienda"], nullptr);
}

// Every argument of every call, mistyped, missing or out of bounds, is
// refused with a sentence naming it; nothing changes and nothing is written.
// An amount or quantity beyond what the till keeps is no mistake of the
// call: it reaches the call, which tells the shopkeeper in its own words
// (or, a view, draws without it).
struct CasoArgumento {
  std::string llamada;
  Json argumentos;
  std::string mensaje;  // empty: not refused by the arguments reader
};

// Collects bad-argument cases when handed to llamadas, which calls vista or operacion for each
// registered call; the function pointer is used only to fix the argument type A.
class CasosMalos {
 public:
  std::vector<CasoArgumento> casos;

  template <class A, class V>
  void vista(const char* nombre, Resultado<V> (*)(Almacen&, const A&)) {
    // Starts from a default-built argument object as JSON, so each case spoils one field and
    // leaves the rest valid.
    const Json base = aJson(A{});
    A muestra{};
    // campos visits each field with its name, a reference to it and whether its absence is an
    // error.
    A::campos(muestra, [&](const char* campo, auto& valor, Falta falta) {
      using T = std::decay_t<decltype(valor)>;
      const std::string c = std::string("«") + campo + "»";
      auto con = [&](Json v) {
        Json a = base;
        a[campo] = std::move(v);
        return a;
      };
      // Only fields whose absence is an error get a missing-field case.
      if (falta == Falta::kError) {
        Json a = base;
        a.erase(campo);
        casos.push_back({nombre, a, "Falta " + c + "."});
      }
      using U = typename std::conditional_t<EsOpcional<T>::value, T, std::optional<T>>::value_type;
      if constexpr (std::is_same_v<U, std::string>) {
        casos.push_back({nombre, con(12), c + " no es un texto."});
      } else if constexpr (std::is_same_v<U, double> || std::is_same_v<U, int>) {
        casos.push_back({nombre, con("12"), c + " no es un número."});
        // 1e300 is refused for int fields as beyond one thousand million; for doubles the message
        // is empty, meaning the reader lets it through to the call itself.
        casos.push_back({nombre, con(1e300),
                         std::is_same_v<U, int>
                             ? c + " se sale de lo que la caja admite (hasta mil millones)."
                             : ""});
      } else if constexpr (std::is_same_v<U, bool>) {
        casos.push_back({nombre, con("sí"), c + " no es sí o no."});
      } else if constexpr (EsLista<U>::value) {
        casos.push_back({nombre, con(Json::object()), c + " no es una lista."});
      } else if constexpr (Descrito<U> || std::is_same_v<U, std::map<std::string, double>>) {
        casos.push_back({nombre, con(7), c + " no es un objeto."});
      }
    });
  }
  template <class A, class V>
  void operacion(const char* nombre, Resultado<V> (*f)(Almacen&, const A&)) {
    // Operations get the same cases as views.
    vista(nombre, f);
  }
};

TEST_F(NucleoTest, ArgumentosMalosDeCadaLlamada) {
  cargarVacia();
  // Opening with samples and putting one item in the mostrador cart gives the calls real data to
  // act on.
  llamar("abrirTienda", {{"tienda", llamar("tiendaDeEjemplo")["valor"]}, {"conEjemplos", true}});
  llamar("añadirPorCodigo", {{"caja", "mostrador"}, {"codigo", "8410000010039"}});
  // The full backup text before the bad calls; matching it afterwards shows none of them changed
  // anything.
  const std::string antes = nucleo.textoCopia();
  CasosMalos m;
  llamadas(m);
  // More than 60 cases shows that llamadas did visit the registered calls.
  ASSERT_GT(m.casos.size(), 60u);
  for (const auto& c : m.casos) {
    const Json r = llamar(c.llamada, c.argumentos);
    // A huge double may still fail inside the call, but only as an entrada error and never with
    // the reader's bounds message.
    if (c.mensaje.empty()) {
      const std::string error = r.value("error", "");
      EXPECT_EQ(error.find("se sale de lo que la caja admite"), std::string::npos)
          << c.llamada << " " << c.argumentos.dump();
      if (!r["ok"]) EXPECT_EQ(r["tipo"], "entrada") << c.llamada;
      continue;
    }
    EXPECT_EQ(r["error"], c.mensaje) << c.llamada << " " << c.argumentos.dump();
    EXPECT_EQ(r["tipo"], "entrada") << c.llamada;
  }
  EXPECT_EQ(nucleo.textoCopia(), antes);
  // The cart still holds the single item added before the cases.
  EXPECT_EQ(llamar("carrito", {{"caja", "mostrador"}})["valor"].size(), 1u);
}

TEST_F(NucleoTest, CerosNegativosYCajasDesconocidas) {
  cargarVacia();
  llamar("abrirTienda", {{"tienda", llamar("tiendaDeEjemplo")["valor"]}, {"conEjemplos", false}});
  // A counted negative zero is written as plain 0 in the stored record.
  auto r = llamar("cerrarCaja", {{"contado", -0.0}, {"esperado", 0}});
  ASSERT_TRUE(r["ok"]);
  EXPECT_EQ(r["escrituras"][0]["registros"][0]["contado"].dump(), "0");
  // Cart names are limited to mostrador and movil.
  EXPECT_EQ(llamar("vaciarCarrito", {{"caja", "trastienda"}})["error"],
            "«caja» tiene que ser «mostrador» o «movil».");
}

TEST_F(NucleoTest, CobrarUnCarritoVacioNoNumeraNada) {
  cargarVacia();
  llamar("abrirTienda", {{"tienda", llamar("tiendaDeEjemplo")["valor"]}, {"conEjemplos", true}});
  llamar("añadirPorCodigo", {{"caja", "mostrador"}, {"codigo", "8410000010039"}});
  const Json cobro = {{"caja", "mostrador"}, {"pago", "efectivo"}, {"entregado", 5}};
  // Five sample sales exist, so the first new ticket is number 6.
  EXPECT_EQ(llamar("cobrar", cobro)["valor"]["venta"]["numero"], "T/2025/0006");
  // The second press of the button.
  const Json otra = llamar("cobrar", cobro);
  EXPECT_EQ(otra["error"], "No hay nada que cobrar: el carrito está vacío.");
  EXPECT_EQ(otra["tipo"], "entrada");
  // A refused charge carries no writes, and the store still holds six sales.
  EXPECT_FALSE(otra.contains("escrituras"));
  EXPECT_EQ(nucleo.almacen().ventas().size(), 6u);
}

TEST_F(NucleoTest, DeLaCargaAlaVenta) {
  // Before cargar the core reports that it is still loading.
  EXPECT_TRUE(llamar("estado")["valor"]["cargando"]);
  cargarVacia();
  auto abrir = llamar("abrirTienda",
                      {{"tienda", llamar("tiendaDeEjemplo")["valor"]}, {"conEjemplos", true}});
  // Writes follow a fixed order: one settings record, the 16 grocery products, three customers,
  // three suppliers and the five sample sales.
  EXPECT_EQ(escritos(abrir), "ajustes:1 productos:16 clientes:3 proveedores:3 ventas:5");
  auto estado = llamar("estado")["valor"];
  EXPECT_FALSE(estado["cargando"]);
  EXPECT_EQ(estado["tienda"]["nombre"], "Ultramarinos La Esquina");
  auto cabecera = llamar("cabecera")["valor"];
  EXPECT_EQ(cabecera["fechaLarga"], "viernes, 31 de enero");
  // 40,98 € is the sum of the five sample sales: 4,90 + 12,25 + 7,00 + 8,48 + 8,35.
  EXPECT_EQ(cabecera["cajaDeHoy"], "40,98\u00a0€");
  EXPECT_EQ(cabecera["reponer"], 0);

  // The code has spaces around it and is still found, so codes are trimmed before lookup.
  auto pan = llamar("añadirPorCodigo", {{"caja", "movil"}, {"codigo", " 8410000010039 "}});
  EXPECT_EQ(pan["valor"]["nombre"], "Pan de barra");
  auto cobro = llamar("cobrar", {{"caja", "movil"},
                                 {"pago", "efectivo"},
                                 {"entregado", 1},
                                 {"clienteId", "c1"},
                                 {"conFactura", true}});
  EXPECT_EQ(cobro["valor"]["venta"]["numero"], "T/2025/0006");
  EXPECT_EQ(cobro["valor"]["factura"]["numero"], "A/2025/0001");
  // A billed sale writes the sale, the invoice, a settings record, two billing-register records
  // and the product whose stock changed.
  EXPECT_EQ(
      escritos(cobro),
      "ventas:1 facturas:1 ajustes:1 registrosFacturacion:1 registrosFacturacion:1 productos:1");
  // The bread adds 0,95 € to today's till: 40,98 + 0,95 = 41,93.
  EXPECT_EQ(llamar("cabecera")["valor"]["cajaDeHoy"], "41,93\u00a0€");

  // An empty id makes the core create one, which starts with "id-".
  auto nuevo =
      llamar("guardarProducto", {{"producto", {{"id", ""}, {"nombre", "Sal"}, {"precio", 0.5}}}});
  EXPECT_EQ(nuevo["valor"]["id"].get<std::string>().rfind("id-", 0), 0u);
  EXPECT_EQ(llamar("porId", {{"id", nuevo["valor"]["id"]}})["valor"]["nombre"], "Sal");
  // An unknown code is not an error: the value is null.
  EXPECT_EQ(llamar("porCodigo", {{"codigo", "nada"}})["valor"], nullptr);
}

TEST_F(NucleoTest, ElFormularioDeAltaEmpiezaEnElNucleo) {
  // The sign-up form comes from the core with ticket series T and no shop type yet.
  auto f = llamar("formularioAlta")["valor"];
  EXPECT_EQ(f["serieTicket"], "T");
  EXPECT_EQ(f["tipo"], nullptr);
  auto paso = llamar("altaDeTienda", {{"paso", 0}, {"formulario", f}})["valor"];
  EXPECT_EQ(paso["mensaje"], "Pon el nombre de la tienda, el del rótulo.");
  // Step numbers must be whole, so 0.5 is refused as an argument error.
  EXPECT_EQ(llamar("altaDeTienda", {{"paso", 0.5}, {"formulario", f}})["error"],
            "«paso» no es un número entero.");
}

TEST_F(NucleoTest, RestaurarEnDosPasos) {
  cargarVacia();
  llamar("abrirTienda", {{"tienda", {{"nombre", "Vieja"}}}, {"conEjemplos", false}});
  const std::string copia = nucleo.textoCopia();
  // The backup file name carries the fixed clock's date.
  EXPECT_EQ(llamar("nombreCopia")["valor"], "quimbo-2025-01-31.json");

  // JSON without the backup's content is refused as a file error.
  const Json malo = Json::parse(nucleo.comprobarCopia("{}"));
  EXPECT_EQ(malo["error"], "Ese fichero no es una copia de Quimbo.");
  EXPECT_EQ(malo["tipo"], "fichero");
  EXPECT_FALSE(llamar("aplicarCopia")["ok"]);  // nothing is pending
  // Checking writes nothing and only reports a summary; escribirBaseDeDatos is true because the
  // database is available.
  EXPECT_EQ(
      nucleo.comprobarCopia(copia),
      R"({"ok":true,"valor":{"escribirBaseDeDatos":true,"nombre":"Vieja","ventas":0,"textoVentas":"0 ventas","ultimaVenta":"","faltas":[]},"escrituras":[]})");
  // Discarding the checked backup leaves nothing to apply.
  llamar("descartarCopia");
  EXPECT_FALSE(llamar("aplicarCopia")["ok"]);

  Json otra = Json::parse(copia);
  otra["contenido"]["ajustes"][0]["valor"]["nombre"] = "Nueva";
  ASSERT_TRUE(Json::parse(nucleo.comprobarCopia(otra.dump()))["ok"]);
  // What the database must hold is what the restore keeps.
  const Json dado = pendiente();
  EXPECT_EQ(dado["ajustes"][0]["valor"]["nombre"], "Nueva");
  // The gathered pieces equal the file's content exactly, store by store and record by record.
  EXPECT_EQ(dado, otra["contenido"]);
  // Until the database step is done the shop is the old one.
  EXPECT_EQ(llamar("estado")["valor"]["tienda"]["nombre"], "Vieja");
  EXPECT_TRUE(llamar("aplicarCopia")["ok"]);
  EXPECT_EQ(llamar("estado")["valor"]["tienda"]["nombre"], "Nueva");
  // Applying uses up the pending restore.
  EXPECT_EQ(pendiente(), nullptr);
}

// The page checks a big file in a worker's core and takes that core's
// pieces: the shop it then restores is the one a check of its own gives.
TEST_F(NucleoTest, RestaurarConLaComprobacionDeOtroNucleo) {
  // Each core gets the same fixed clock, so their backups and headers can be compared as text.
  auto nuevo = [] {
    return Nucleo{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
  };
  Nucleo origen = nuevo();
  ASSERT_TRUE(Json::parse(origen.cargar(R"({"disponible":true,"contenido":{}})"))["ok"]);
  const Json ejemplo = Json::parse(origen.llamar("tiendaDeEjemplo", "{}"))["valor"];
  ASSERT_TRUE(Json::parse(
      origen.llamar("abrirTienda", Json{{"tienda", ejemplo}, {"conEjemplos", true}}.dump()))["ok"]);
  const std::string fichero = origen.textoCopia();

  Nucleo directo = nuevo();
  ASSERT_TRUE(Json::parse(directo.cargar(R"({"disponible":true,"contenido":{}})"))["ok"]);
  ASSERT_TRUE(Json::parse(directo.comprobarCopia(fichero))["ok"]);
  ASSERT_TRUE(Json::parse(directo.llamar("aplicarCopia", "{}"))["ok"]);

  cargarVacia();
  llamar("abrirTienda", {{"tienda", {{"nombre", "Vieja"}}}, {"conEjemplos", false}});
  // Preparing from pieces before any has arrived is refused.
  EXPECT_EQ(Json::parse(nucleo.prepararCopiaDeTrozos())["error"],
            "No ha llegado ninguna parte de la copia.");
  Nucleo aparte = nuevo();
  ASSERT_TRUE(Json::parse(aparte.comprobarCopia(fichero))["ok"]);
  // Streams the checked backup from aparte into nucleo two records at a time.
  auto pasar = [&] {
    aparte.empezarPendiente();
    for (auto t = aparte.trozoPendiente(2); !t.terminado; t = aparte.trozoPendiente(2)) {
      ASSERT_FALSE(t.error);
      ASSERT_TRUE(Json::parse(nucleo.cargarTrozo(t.almacen, t.registros))["ok"]) << t.registros;
    }
  };
  // A restore stopped half way leaves nothing behind for the next one.
  pasar();
  // Dropping the received pieces makes the next prepare fail, so the second pass starts from
  // nothing.
  nucleo.dejarTrozos();
  EXPECT_FALSE(Json::parse(nucleo.prepararCopiaDeTrozos())["ok"]);

  pasar();
  ASSERT_TRUE(Json::parse(nucleo.prepararCopiaDeTrozos())["ok"]);
  // Preparing does not yet replace the shop; only aplicarCopia does.
  EXPECT_EQ(llamar("estado")["valor"]["tienda"]["nombre"], "Vieja");
  ASSERT_TRUE(llamar("aplicarCopia")["ok"]);
  // A restore in pieces and a direct one give identical backups and headers.
  EXPECT_EQ(nucleo.textoCopia(), directo.textoCopia());
  EXPECT_EQ(nucleo.llamar("cabecera", "{}"), directo.llamar("cabecera", "{}"));
  // Customers keep the file's order, as a restore gives them.
  const std::string clientes = R"({"desde":0,"cuantos":50})";
  EXPECT_TRUE(Json::parse(directo.llamar("listaClientes", clientes))["ok"]);
  EXPECT_EQ(nucleo.llamar("listaClientes", clientes), directo.llamar("listaClientes", clientes));
}

// The backup a piece at a time: its file's name first, then the pieces with
// the share written; a shop that changes between pieces ends it.
TEST_F(NucleoTest, CopiaPorTrozos) {
  cargarVacia();
  llamar("abrirTienda", {{"tienda", {{"nombre", "X"}, {"tipo", "moda"}}}, {"conEjemplos", true}});
  // The whole backup as one text, to compare with the joined pieces.
  const std::string entera = nucleo.textoCopia();

  EXPECT_EQ(Json::parse(nucleo.empezarCopia())["valor"], "quimbo-2025-01-31.json");
  std::string junta;
  std::vector<std::string> avances;
  for (;;) {
    // Each piece asks for a third of the size; the third piece takes whatever remains, so there
    // are exactly three.
    const auto t = nucleo.trozoCopia(entera.size() / 3);
    ASSERT_FALSE(t.error) << *t.error;
    junta += t.bytes;
    avances.push_back(t.avance);
    if (t.terminada) break;
  }
  EXPECT_EQ(junta, entera);
  EXPECT_EQ(avances.back(), "100 %");
  EXPECT_EQ(avances.size(), 3u);  // the last piece runs to the end
  // Once the last piece has been taken, the backup is over.
  EXPECT_EQ(nucleo.trozoCopia(100).error, "No hay ninguna copia a medias.");

  (void)nucleo.empezarCopia();
  EXPECT_FALSE(nucleo.trozoCopia(100).error);
  llamar("guardarTienda", {{"tienda", {{"nombre", "Y"}}}});
  // Saving the shop between pieces aborts the backup, and the abort also ends it.
  EXPECT_EQ(nucleo.trozoCopia(100).error, "La tienda ha cambiado mientras se hacía la copia.");
  EXPECT_EQ(nucleo.trozoCopia(100).error, "No hay ninguna copia a medias.");
  // A notice changes no record: the backup goes on.
  (void)nucleo.empezarCopia();
  llamar("avisar", {{"texto", "Hola"}});
  // A notice writes no record, so the backup goes on.
  EXPECT_FALSE(nucleo.trozoCopia(100).error);
}

TEST_F(NucleoTest, CargaQueNoSePuedeLeer) {
  // The database could not be read: memory only, no notice.
  EXPECT_TRUE(Json::parse(nucleo.cargar(R"({"disponible":true,"contenido":null})"))["ok"]);
  auto estado = llamar("estado")["valor"];
  EXPECT_FALSE(estado["cargando"]);
  // Null content keeps the data in memory only.
  EXPECT_FALSE(estado["guardaEnElAparato"]);
  EXPECT_EQ(estado["aviso"], nullptr);
  // Malformed JSON reports its line and column; column 15 is just past the cut-off text.
  EXPECT_EQ(
      nucleo.cargar("{\"disponible\":"),
      R"({"ok":false,"tipo":"interno","error":"Ese fichero no es un JSON válido: hay un error en la línea 1, columna 15."})");
}

TEST_F(NucleoTest, CargaPorTrozosComoDeUnaVez) {
  cargarVacia();
  llamar("abrirTienda", {{"tienda", llamar("tiendaDeEjemplo")["valor"]}, {"conEjemplos", true}});
  const Json contenido = Json::parse(nucleo.textoCopia())["contenido"];
  ASSERT_GT(contenido["ventas"].size(), 3u);
  // Every store in pieces of two records, in the stores' order.
  auto trozos = [&](const Json& c) {
    std::vector<std::pair<std::string, std::string>> t;
    // The stores come in the object's key order, which is the order their pieces then arrive in.
    for (const auto& [almacen, registros] : c.items()) {
      for (std::size_t i = 0; i < registros.size(); i += 2) {
        Json parte = Json::array();
        for (std::size_t j = i; j < std::min(i + 2, registros.size()); ++j) {
          parte.push_back(registros[j]);
        }
        t.emplace_back(almacen, parte.dump());
      }
    }
    return t;
  };
  auto cargarEnTrozos = [&](Nucleo& n, const Json& c, const char* final) {
    for (const auto& [almacen, registros] : trozos(c)) {
      ASSERT_TRUE(Json::parse(n.cargarTrozo(almacen, registros))["ok"]) << registros;
    }
    // The final cargar closes the load in pieces; its content decides whether the database counts
    // as readable.
    ASSERT_TRUE(Json::parse(n.cargar(final))["ok"]);
  };

  Nucleo entero{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
  ASSERT_TRUE(Json::parse(
      entero.cargar(Json{{"disponible", true}, {"contenido", contenido}}.dump()))["ok"]);
  Nucleo otro{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
  cargarEnTrozos(otro, contenido, R"({"disponible":true,"contenido":{}})");
  // Loading in pieces and loading at once give the same till.
  EXPECT_EQ(otro.textoCopia(), entero.textoCopia());
  EXPECT_EQ(otro.llamar("cabecera", "{}"), entero.llamar("cabecera", "{}"));

  // A damaged sale in a later piece is left out, noted by its place in the
  // whole store; the other records of its piece are kept.
  Json dañado = contenido;
  // Spoils the third sale so that its lines are not a list.
  dañado["ventas"][2]["lineas"] = "ninguna";
  Nucleo conDaño{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
  cargarEnTrozos(conDaño, dañado, R"({"disponible":true,"contenido":{}})");
  const Json estado = Json::parse(conDaño.llamar("estado", "{}"))["valor"];
  EXPECT_EQ(estado["datosDañados"],
            "1 registro no se puede leer: la venta T/2025/0003 tiene en «lineas» algo que no es "
            "una lista.");
  ASSERT_EQ(conDaño.almacen().dañados().size(), 1u);
  // The place counts from 1 across the whole store: index 2 is record 3, though it is the first
  // record of the second piece.
  EXPECT_TRUE(conDaño.almacen().dañados()[0].detalle.starts_with("el registro 3 de «ventas» "));
  EXPECT_EQ(conDaño.almacen().ventas().size(), contenido["ventas"].size() - 1);

  // A read that failed half way leaves what came before it out.
  Nucleo aMedias{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
  // The final message says the content could not be read, so the pieces already loaded are
  // dropped.
  cargarEnTrozos(aMedias, contenido, R"({"disponible":true,"contenido":null})");
  EXPECT_FALSE(Json::parse(aMedias.llamar("estado", "{}"))["valor"]["guardaEnElAparato"]);
  EXPECT_TRUE(aMedias.almacen().ventas().empty());

  // A piece that is not JSON fails the load; one of a store the till does
  // not have is only read.
  Nucleo raro{std::make_unique<RelojFijo>(prueba::kAhora, desfaseMadrid), nullptr};
  // A piece for an unknown store is accepted, even with a record that is not an object.
  EXPECT_TRUE(Json::parse(raro.cargarTrozo("otra", R"([{"id":"x"},2])"))["ok"]);
  // Column 8 is just past the cut-off text.
  EXPECT_EQ(Json::parse(raro.cargarTrozo("ventas", R"([{"id":)"))["error"],
            "Ese fichero no es un JSON válido: hay un error en la línea 1, columna 8.");
}

TEST_F(NucleoTest, DatosDañadosSeDicenYSeArreglanRestaurando) {
  // Two entries under one key cannot be in the database; a shop record that
  // is not an object can (a file restored by an older version).
  ASSERT_TRUE(Json::parse(nucleo.cargar(
      R"({"disponible":true,"contenido":{"ajustes":[{"clave":"tienda","valor":"hola"}]}})"))["ok"]);
  auto estado = llamar("estado")["valor"];
  EXPECT_TRUE(estado["guardaEnElAparato"]);  // the database itself works
  EXPECT_EQ(estado["datosDañados"],
            "1 registro no se puede leer: los datos de la tienda no son un objeto.");
  // A damaged shop record is also flagged on its own.
  EXPECT_EQ(estado["tiendaDañada"], true);
  // A backup with a valid shop record checks fine and, once applied, replaces the damaged record.
  ASSERT_TRUE(Json::parse(nucleo.comprobarCopia(
      R"({"contenido":{"ajustes":[{"clave":"tienda","valor":{"nombre":"X"}}]}})"))
                  ["valor"]["escribirBaseDeDatos"]);
  llamar("aplicarCopia");
  // After the restore no damage is reported.
  EXPECT_EQ(llamar("estado")["valor"]["datosDañados"], nullptr);
  EXPECT_EQ(llamar("estado")["valor"]["tiendaDañada"], false);
}

TEST_F(NucleoTest, CopiaSeguraConSuDiario) {
  cargarVacia();
  llamar("abrirTienda", {{"tienda", llamar("tiendaDeEjemplo")["valor"]}, {"conEjemplos", true}});
  // A snapshot after the five samples; the journal then holds the writes of each later charge, one
  // line each.
  const std::string instantanea = nucleo.textoCopia();
  std::string diario;
  // This bread goes into the cart before the loop, so the first charge sells two breads and the
  // second sells one.
  llamar("añadirPorCodigo", {{"caja", "mostrador"}, {"codigo", "8410000010039"}});
  for (int i = 0; i < 2; ++i) {
    llamar("añadirPorCodigo", {{"caja", "mostrador"}, {"codigo", "8410000010039"}});
    diario += llamar("cobrar",
                     {{"caja", "mostrador"}, {"pago", "tarjeta"}, {"entregado", 0}})["escrituras"]
                  .dump() +
              "\n";
  }
  // Describes the journal's generation: it has a journal and no earlier generation.
  const std::string generacion = R"({"fecha":"2025-01-31T08:42:00.000Z","anterior":false,)"
                                 R"("conDiario":true,"hayAnterior":false})";
  const Json r =
      Json::parse(nucleo.comprobarCopiaSegura(instantanea, diario + "[{\"almac", generacion));
  ASSERT_TRUE(r["ok"]) << r.dump();
  EXPECT_EQ(r["valor"]["resumen"]["nombre"], "Ultramarinos La Esquina");
  // Five samples plus two journalled sales make 7.
  EXPECT_EQ(r["valor"]["resumen"]["ventas"], 7);
  EXPECT_EQ(r["valor"]["resumen"]["faltas"],
            Json::array({"Se han recuperado 2 de las 3 operaciones anotadas en el aparato: la "
                         "última se quedó a medias al apagarse y no llegó a guardarse."}));
  llamar("aplicarCopia");
  EXPECT_EQ(nucleo.almacen().ventas().size(), 7u);
  // 27 reflects the three breads sold across the two journalled charges.
  EXPECT_EQ(nucleo.almacen().porCodigo("8410000010039")->stock, 27);
  // Damage before the last line keeps what came before it: here, the full copy.
  const Json danado =
      Json::parse(nucleo.comprobarCopiaSegura(instantanea, "[7]\n" + diario, generacion));
  EXPECT_EQ(danado["valor"]["resumen"]["ventas"], 5);
  EXPECT_EQ(danado["valor"]["resumen"]["faltas"],
            Json::array({"Se han recuperado 0 de las 3 operaciones anotadas en el aparato: la 1 "
                         "está dañada, y sin ella tampoco las 2 siguientes."}));
}

TEST_F(NucleoTest, SoloMemoria) {
  // With the database unavailable, operations carry no writes.
  ASSERT_TRUE(Json::parse(nucleo.cargar(R"({"disponible":false})"))["ok"]);
  auto abrir = llamar("abrirTienda", {{"tienda", {{"nombre", "X"}}}, {"conEjemplos", true}});
  EXPECT_TRUE(abrir["escrituras"].empty());
  EXPECT_FALSE(llamar("estado")["valor"]["guardaEnElAparato"]);
  // A restore would not write to the database either.
  EXPECT_FALSE(
      Json::parse(nucleo.comprobarCopia(nucleo.textoCopia()))["valor"]["escribirBaseDeDatos"]);
}

TEST_F(NucleoTest, EscrituraFallidaDaElAviso) {
  cargarVacia();
  // Reports a failed write, which switches the core to memory only with a danger notice.
  llamar("fallaEscritura");
  auto estado = llamar("estado")["valor"];
  EXPECT_FALSE(estado["guardaEnElAparato"]);
  EXPECT_EQ(estado["aviso"],
            "Este navegador no deja guardar en el aparato. Puedes seguir trabajando, pero al "
            "cerrar se perderá: haz una copia de seguridad desde Ajustes.");
  EXPECT_EQ(estado["avisoDePeligro"], true);
  // After the failure, operations no longer carry writes.
  EXPECT_TRUE(llamar("guardarTienda", {{"tienda", {{"nombre", "X"}}}})["escrituras"].empty());
}

TEST_F(NucleoTest, LaPantallaDiceSiSuAvisoEsDePeligro) {
  cargarVacia();
  struct Caso {
    Json argumentos;
    Json aviso;
    bool peligro;
  };
  const Caso casos[] = {
      {{{"texto", "Ajustes guardados"}}, "Ajustes guardados", false},
      {{{"texto", "Esa copia no se ha podido leer."}, {"peligro", true}},
       "Esa copia no se ha podido leer.",
       true},
      {{{"texto", "Copia guardada"}, {"peligro", false}}, "Copia guardada", false},
      {{{"texto", ""}, {"peligro", true}}, nullptr, false},
  };
  for (const auto& c : casos) {
    ASSERT_TRUE(llamar("avisar", c.argumentos)["ok"]) << c.argumentos.dump();
    const auto estado = llamar("estado")["valor"];
    EXPECT_EQ(estado["aviso"], c.aviso) << c.argumentos.dump();
    EXPECT_EQ(estado["avisoDePeligro"], c.peligro) << c.argumentos.dump();
  }
}

// What an operation tells of what it stored comes back with its answer, to
// be shown once the records are on the disk; until then the notice on screen
// stays. With nothing to store (memory-only mode) there is nothing to wait for.
TEST_F(NucleoTest, ElAvisoDeLoGuardadoEsperaAlDisco) {
  cargarVacia();
  ASSERT_TRUE(llamar("abrirTienda", {{"tienda", llamar("tiendaDeEjemplo")["valor"]},
                                     {"conEjemplos", true}})["ok"]);
  // The notice on screen before the stored operations.
  llamar("avisar", {{"texto", "Hola"}});
  const auto leche = llamar("porCodigo", {{"codigo", "8410000010015"}})["valor"];
  const Json linea = {{"productoId", leche["id"]},
                      {"codigo", leche["codigo"]},
                      {"nombre", leche["nombre"]},
                      {"cantidad", 2},
                      {"coste", 0.5},
                      {"iva", 4}};
  auto entrada = llamar("recibirGenero", {{"proveedorId", "p1"},
                                          {"albaran", "A-1"},
                                          {"lineas", Json::array({linea})},
                                          {"pvps", Json::object()}});
  ASSERT_TRUE(entrada["ok"]) << entrada.dump();
  // The entry's notice comes back in the answer, not on screen. 1,04 € is 2 units at 0,50 plus 4 %
  // VAT: 1,00 × 1,04.
  EXPECT_EQ(entrada["aviso"],
            "Entrada E/2025/0001 registrada: 1 referencias, 1,04\u00a0€. "
            "Stock actualizado.");
  // The screen still shows Hola: the new notice waits for the disk.
  EXPECT_EQ(llamar("estado")["valor"]["aviso"], "Hola");
  auto ajuste = llamar("ajustarStock", {{"productoId", leche["id"]}, {"cantidad", 7}});
  EXPECT_EQ(ajuste["aviso"], leche["nombre"].get<std::string>() + ": existencias ajustadas a 7.");
  // The same count again is told again once stored, not seen as said already.
  llamar("avisar", {{"texto", ajuste["aviso"]}});
  auto otra = llamar("ajustarStock", {{"productoId", leche["id"]}, {"cantidad", 7}});
  EXPECT_EQ(otra["aviso"], ajuste["aviso"]);
  // A notice of its own, with nothing stored, is shown at once.
  EXPECT_FALSE(llamar("avisar", {{"texto", "Copia guardada"}}).contains("aviso"));
  EXPECT_EQ(llamar("estado")["valor"]["aviso"], "Copia guardada");

  llamar("fallaEscritura");
  // With writes failing there is nothing to wait for, so the notice goes straight to the screen.
  auto enMemoria = llamar("ajustarStock", {{"productoId", leche["id"]}, {"cantidad", 8}});
  EXPECT_FALSE(enMemoria.contains("aviso"));
  EXPECT_EQ(llamar("estado")["valor"]["aviso"],
            leche["nombre"].get<std::string>() + ": existencias ajustadas a 8.");
}

}  // namespace
}  // namespace quimbo
