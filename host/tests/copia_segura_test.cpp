// The safety copy's files in a real folder: what each step leaves on the
// disk, told as one string, and what a till started afterwards reads back.

#include "host/copia_segura.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "core/linea_diario.hpp"

namespace quimbo::host {
namespace {

namespace fs = std::filesystem;

// A full copy as the page writes it: a backup file's text, told by `x`.
std::string copiaDe(const std::string& x) { return R"({"contenido":{},"x":")" + x + R"("})"; }

// The framed journal line of a sale with the id `id`.
std::string linea(const std::string& id) {
  return enmarcarLinea(R"([{"almacen":"ventas","registros":[{"id":")" + id + R"("}]}])");
}

// Writes the full copies and lines above as C(x) and L(id), for reading.
std::string abreviar(const std::string& s) {
  static const std::regex kCopia(R"re(\{"contenido":\{\},"x":"([^"]*)"\})re");
  static const std::regex kLinea(
      R"re(#\d+ [0-9a-f]{8} \[\{"almacen":"ventas","registros":\[\{"id":"([^"]*)"\}\]\}\])re");
  return std::regex_replace(std::regex_replace(s, kCopia, "C($1)"), kLinea, "L($1)");
}

class Copia : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/quimbo-copia-XXXXXX";
    ASSERT_NE(::mkdtemp(plantilla), nullptr);
    raiz_ = plantilla;
    carpeta_ = raiz_ / "es.quimbo.caja" / "copia-segura";
  }
  void TearDown() override { fs::remove_all(raiz_); }

  void poner(const std::string& nombre, const std::string& texto) const {
    fs::create_directories(carpeta_);
    std::ofstream(carpeta_ / nombre, std::ios::binary) << texto;
  }

  // The folder as "name=content" in name order, one a line, C(x) and L(id)
  // as abreviar() writes them; "sin carpeta" when there is none.
  std::string estado() const {
    if (!fs::exists(carpeta_)) return "sin carpeta";
    std::set<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta_)) nombres.insert(e.path().filename());
    std::string s;
    for (const auto& n : nombres) {
      std::ifstream f(carpeta_ / n, std::ios::binary);
      s += n + "=" + std::string{std::istreambuf_iterator<char>(f), {}} + "\n";
    }
    return abreviar(s);
  }

  fs::path raiz_;
  fs::path carpeta_;
};

// What leer() gives: "ninguna", "FULL COPY|JOURNAL" ("sin diario" when it
// is lost, "+ anterior" when an older one is kept too), or the failure.
std::string leido(const CopiaSegura& copia, bool anterior = false) {
  auto r = copia.leer(anterior);
  if (!r.ok()) return "fallo: " + r.mensaje();
  if (!r.valor()) return "ninguna";
  const auto& c = *r.valor();
  return abreviar(c.instantanea + "|" + c.diario.value_or("sin diario") +
                  (c.hayAnterior ? " + anterior" : ""));
}

std::string hecho(const Resultado<void>& r) { return r.ok() ? "bien" : "fallo: " + r.mensaje(); }

TEST_F(Copia, SeGuardanLasDosUltimasGeneraciones) {
  CopiaSegura copia(carpeta_);
  EXPECT_EQ(leido(copia), "ninguna");
  EXPECT_EQ(estado(), "sin carpeta");

  const struct {
    std::string paso;  // "empezar" or "anotar", and its text
    std::string texto;
    std::string estado;
    std::string leido;
    std::string anterior;
  } kPasos[] = {
      {"empezar", copiaDe("1"), "diario-1.jsonl=\ninstantanea-1.json=C(1)\n", "C(1)|", "ninguna"},
      {"anotar", linea("a"), "diario-1.jsonl=L(a)\n\ninstantanea-1.json=C(1)\n", "C(1)|L(a)\n",
       "ninguna"},
      {"anotar", linea("b"), "diario-1.jsonl=L(a)\nL(b)\n\ninstantanea-1.json=C(1)\n",
       "C(1)|L(a)\nL(b)\n", "ninguna"},
      {"empezar", copiaDe("ñ€"),
       "diario-1.jsonl=L(a)\nL(b)\n\ndiario-2.jsonl=\ninstantanea-1.json=C(1)\n"
       "instantanea-2.json=C(ñ€)\n",
       "C(ñ€)| + anterior", "C(1)|L(a)\nL(b)\n"},
      {"anotar", linea("c"),
       "diario-1.jsonl=L(a)\nL(b)\n\ndiario-2.jsonl=L(c)\n\ninstantanea-1.json=C(1)\n"
       "instantanea-2.json=C(ñ€)\n",
       "C(ñ€)|L(c)\n + anterior", "C(1)|L(a)\nL(b)\n"},
      {"empezar", copiaDe("3"),
       "diario-2.jsonl=L(c)\n\ndiario-3.jsonl=\ninstantanea-2.json=C(ñ€)\ninstantanea-3.json=C(3)"
       "\n",
       "C(3)| + anterior", "C(ñ€)|L(c)\n"},
  };
  for (const auto& p : kPasos) {
    const std::string paso = p.paso + " " + abreviar(p.texto);
    const auto r = p.paso == "empezar" ? copia.empezar(p.texto) : copia.anotar(p.texto);
    EXPECT_EQ(hecho(r), "bien") << paso;
    EXPECT_EQ(estado(), p.estado) << paso;
    EXPECT_EQ(leido(copia), p.leido) << paso;
    EXPECT_EQ(leido(CopiaSegura(carpeta_)), p.leido) << paso << " (leída de nuevo)";
    EXPECT_EQ(leido(CopiaSegura(carpeta_), true), p.anterior) << paso << " (la anterior)";
  }
  EXPECT_EQ(fs::status(carpeta_).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Copia, LaFechaEsLaDeLaCopiaEntera) {
  CopiaSegura copia(carpeta_);
  const auto antes = std::chrono::system_clock::now();
  ASSERT_EQ(hecho(copia.empezar(copiaDe("1"))), "bien");
  const auto r = copia.leer();
  ASSERT_TRUE(r.ok() && r.valor());
  const double ms = std::chrono::duration<double, std::milli>(antes.time_since_epoch()).count();
  EXPECT_GE(r.valor()->fecha, ms - 1000);
  EXPECT_LE(r.valor()->fecha, ms + 60'000);
}

TEST_F(Copia, UnaCopiaGrandeVuelveIgual) {
  std::string grande = R"({"contenido":{"ventas":[)";
  for (int i = 0; grande.size() < 3'000'000; ++i)
    grande += (i ? "," : "") + std::string("{\"n\":") + std::to_string(i) + ",\"€\":\"ñ\"}";
  grande += "]}}";
  CopiaSegura copia(carpeta_);
  ASSERT_EQ(hecho(copia.empezar(grande)), "bien");
  const auto r = CopiaSegura(carpeta_).leer();
  ASSERT_TRUE(r.ok() && r.valor()) << (r.ok() ? "ninguna" : r.mensaje());
  EXPECT_TRUE(r.valor()->instantanea == grande) << r.valor()->instantanea.size();

  // The same text in more parts than one write takes at a time.
  std::vector<std::string_view> partes;
  for (std::size_t i = 0; i < grande.size(); i += 997)
    partes.push_back(std::string_view(grande).substr(i, 997));
  ASSERT_GT(partes.size(), 2000u);
  ASSERT_EQ(hecho(copia.empezar(partes)), "bien");
  const auto otra = CopiaSegura(carpeta_).leer();
  ASSERT_TRUE(otra.ok() && otra.valor()) << (otra.ok() ? "ninguna" : otra.mensaje());
  EXPECT_TRUE(otra.valor()->instantanea == grande) << otra.valor()->instantanea.size();
}

// What the device may hold when it stopped in the middle of empezar(): a full
// copy is a generation once it is whole under its own name.
TEST_F(Copia, UnCorteAlEmpezarDejaLoQueEstabaEntero) {
  const struct {
    const char* cuando;
    std::vector<std::pair<std::string, std::string>> ficheros;
    std::string leido;
    std::string anotado;   // anotar(L(x)) in a new run, and the folder after it
    std::string empezado;  // the folder after empezar(C(3)) then
  } kCasos[] = {
      {"escribiendo la copia nueva",
       {{"instantanea-1.json", copiaDe("1")},
        {"diario-1.jsonl", linea("a") + "\n"},
        {"instantanea-2.json.tmp", "{2"}},
       "C(1)|L(a)\n",
       "bien\ndiario-1.jsonl=L(a)\nL(x)\n\ninstantanea-1.json=C(1)\ninstantanea-2.json.tmp={2\n",
       "diario-1.jsonl=L(a)\nL(x)\n\ndiario-3.jsonl=\ninstantanea-1.json=C(1)\n"
       "instantanea-3.json=C(3)\n"},
      {"antes de hacer su diario",
       {{"instantanea-1.json", copiaDe("1")},
        {"diario-1.jsonl", linea("a") + "\n"},
        {"instantanea-2.json", copiaDe("2")}},
       "C(2)|sin diario + anterior",
       "fallo: la copia segura ha perdido su diario; no se puede anotar en ella\n"
       "diario-1.jsonl=L(a)\n\ninstantanea-1.json=C(1)\ninstantanea-2.json=C(2)\n",
       "diario-3.jsonl=\ninstantanea-2.json=C(2)\ninstantanea-3.json=C(3)\n"},
      {"antes de borrar la anterior",
       {{"instantanea-1.json", copiaDe("1")},
        {"diario-1.jsonl", linea("a") + "\n"},
        {"instantanea-2.json", copiaDe("2")},
        {"diario-2.jsonl", ""}},
       "C(2)| + anterior",
       "bien\ndiario-1.jsonl=L(a)\n\ndiario-2.jsonl=L(x)\n\ninstantanea-1.json=C(1)\n"
       "instantanea-2.json=C(2)\n",
       "diario-2.jsonl=L(x)\n\ndiario-3.jsonl=\ninstantanea-2.json=C(2)\ninstantanea-3.json=C(3)"
       "\n"},
      {"a medio borrar la anterior",
       {{"diario-1.jsonl", linea("a") + "\n"},
        {"instantanea-2.json", copiaDe("2")},
        {"diario-2.jsonl", linea("b") + "\n"}},
       "C(2)|L(b)\n",
       "bien\ndiario-1.jsonl=L(a)\n\ndiario-2.jsonl=L(b)\nL(x)\n\ninstantanea-2.json=C(2)\n",
       "diario-2.jsonl=L(b)\nL(x)\n\ndiario-3.jsonl=\ninstantanea-2.json=C(2)\n"
       "instantanea-3.json=C(3)\n"},
  };
  for (const auto& c : kCasos) {
    fs::remove_all(carpeta_);
    for (const auto& [nombre, texto] : c.ficheros) poner(nombre, texto);
    EXPECT_EQ(leido(CopiaSegura(carpeta_)), c.leido) << c.cuando;
    CopiaSegura copia(carpeta_);
    const std::string anotado = hecho(copia.anotar(linea("x")));
    EXPECT_EQ(anotado + "\n" + estado(), c.anotado) << c.cuando;
    // The next full copy keeps the whole one before it, and nothing else.
    EXPECT_EQ(hecho(copia.empezar(copiaDe("3"))), "bien") << c.cuando;
    EXPECT_EQ(estado(), c.empezado) << c.cuando;
  }
}

// A journal carried on in a new run: read as it is, then a last line cut
// short is dropped before the next line goes after it.
TEST_F(Copia, ElDiarioSigueSinLaLineaCortada) {
  const std::string largo(150'000, 'a');  // longer than one block read back
  const std::string x = linea("x") + "\n";
  const struct {
    std::string diario;
    std::string despues;
  } kCasos[] = {
      {"", x},
      {"[1]\n", "[1]\n" + x},
      {"[1]\n[2]\n", "[1]\n[2]\n" + x},
      {"[1]\n[{\"almacen\":\"ven", "[1]\n" + x},
      {"[{\"almacen\":\"ven", x},
      {"[1]\n" + largo, "[1]\n" + x},
      {largo + "\n" + largo, largo + "\n" + x},
      {largo, x},
  };
  for (const auto& c : kCasos) {
    const std::string caso = c.diario.substr(0, 40) + " (" + std::to_string(c.diario.size()) + ")";
    fs::remove_all(carpeta_);
    poner("instantanea-4.json", "{}");
    poner("diario-4.jsonl", c.diario);
    EXPECT_EQ(leido(CopiaSegura(carpeta_)), "{}|" + abreviar(c.diario)) << caso;
    CopiaSegura copia(carpeta_);
    EXPECT_EQ(hecho(copia.anotar(linea("x"))), "bien") << caso;
    EXPECT_EQ(leido(copia), "{}|" + abreviar(c.despues)) << caso;
  }
}

TEST_F(Copia, LoQueNoPuedeHacerLoDiceSinTocarNada) {
  {
    CopiaSegura copia(carpeta_);
    EXPECT_EQ(hecho(copia.anotar(linea("a"))),
              "fallo: no hay ninguna copia segura en la que anotar");
    EXPECT_EQ(estado(), "sin carpeta");
    ASSERT_EQ(hecho(copia.empezar(copiaDe("1"))), "bien");
    EXPECT_EQ(hecho(copia.anotar(linea("a") + "\n" + linea("b"))),
              "fallo: una anotación de la copia segura no puede tener saltos de línea");
    EXPECT_EQ(estado(), "diario-1.jsonl=\ninstantanea-1.json=C(1)\n");
  }
  // Where the folder cannot be: below a file.
  std::ofstream(raiz_ / "fichero") << "x";
  const fs::path imposible = raiz_ / "fichero" / "copia-segura";
  CopiaSegura copia(imposible);
  EXPECT_EQ(hecho(copia.empezar(copiaDe("1"))), "fallo: no se ha podido crear la carpeta «" +
                                                    (raiz_ / "fichero").string() +
                                                    "»: Not a directory");
  EXPECT_EQ(hecho(copia.anotar(linea("a"))),
            "fallo: la copia segura no se ha podido empezar; no se puede anotar en ella");
  EXPECT_EQ(leido(copia),
            "fallo: no se ha podido leer la carpeta «" + imposible.string() + "»: Not a directory");
}

// What a page gone wrong may send is refused before it reaches the disk:
// the good copy stays as it was, and can still be read and carried on.
TEST_F(Copia, LoQueLaCopiaNoAdmiteNoLlegaAlDisco) {
  const std::string lista = R"([{"almacen":"ventas","registros":[{"id":"v"}]}])";
  std::string crcCambiado = enmarcarLinea(lista);
  crcCambiado[crcCambiado.find(' ') + 1] ^= 1;
  std::string jsonCambiado = enmarcarLinea(lista);
  jsonCambiado[jsonCambiado.size() - 8] = 'w';
  // Lines as long as a line may be, and one byte longer: a sale whose id
  // fills the rest.
  const auto deLargo = [](std::size_t largo) {
    const std::size_t marco = enmarcarLinea("").size() + std::to_string(largo).size() - 1;
    const std::string principio = R"([{"almacen":"ventas","registros":[{"id":")";
    const std::string fin = R"("}]}])";
    return enmarcarLinea(principio +
                         std::string(largo - marco - principio.size() - fin.size(), 'v') + fin);
  };
  const std::string maxima = deLargo(kTamañoMaximoLinea);
  ASSERT_EQ(maxima.size(), kTamañoMaximoLinea);
  const std::string sobra = deLargo(kTamañoMaximoLinea + 1);
  ASSERT_EQ(sobra.size(), kTamañoMaximoLinea + 1);
  const std::string sesentaYCuatro = deLargo(64u << 20);

  const struct {
    const char* caso;
    std::string paso;  // "anotar", "empezar" or "partes" (a full copy in two parts)
    std::string texto;
    std::string fallo;
  } kCasos[] = {
      {"una línea de 64 MB", "anotar", sesentaYCuatro,
       "la anotación ocupa 67108864 bytes, más de los 4194304 que admite la copia segura"},
      {"una línea un byte más larga de lo admitido", "anotar", sobra,
       "la anotación ocupa 4194305 bytes, más de los 4194304 que admite la copia segura"},
      {"una línea sin marco", "anotar", lista, "la anotación no lleva bien su marco"},
      {"un marco con otro CRC", "anotar", crcCambiado, "la anotación no lleva bien su marco"},
      {"un byte cambiado tras el marco", "anotar", jsonCambiado,
       "la anotación no lleva bien su marco"},
      {"un marco con otra longitud", "anotar", "#3 0d4cbb29 []",
       "la anotación no lleva bien su marco"},
      {"una línea que no es JSON", "anotar", enmarcarLinea("hola"),
       "la anotación no es una lista de cambios que guardar"},
      {"una lista de otra cosa", "anotar", enmarcarLinea("[7]"),
       "la anotación no es una lista de cambios que guardar"},
      {"un cambio sin sus registros", "anotar", enmarcarLinea(R"([{"almacen":"ventas"}])"),
       "la anotación no es una lista de cambios que guardar"},
      {"una copia que no es JSON", "empezar", "ajena",
       "la copia segura no admite eso como copia de la tienda: no es su texto JSON"},
      {"una copia vacía", "empezar", "",
       "la copia segura no admite eso como copia de la tienda: no es su texto JSON"},
      {"una copia que es una lista", "empezar", "[1]",
       "la copia segura no admite eso como copia de la tienda: no es su texto JSON"},
      {"una copia sin contenido", "empezar", R"({"programa":"Quimbo"})",
       "la copia segura no admite eso como copia de la tienda: no es su texto JSON"},
      {"una copia cortada", "empezar", R"({"contenido":{"ventas":[)",
       "la copia segura no admite eso como copia de la tienda: no es su texto JSON"},
      {"una copia en partes que no acaba", "partes", R"({"contenido":{"ventas":[]})",
       "la copia segura no admite eso como copia de la tienda: no es su texto JSON"},
  };
  CopiaSegura copia(carpeta_);
  ASSERT_EQ(hecho(copia.empezar(copiaDe("1"))), "bien");
  ASSERT_EQ(hecho(copia.anotar(linea("a"))), "bien");
  ASSERT_EQ(hecho(copia.empezar(copiaDe("2"))), "bien");
  ASSERT_EQ(hecho(copia.anotar(linea("b"))), "bien");
  const std::string antes = estado();
  for (const auto& c : kCasos) {
    Resultado<void> r;
    if (c.paso == "anotar") {
      r = copia.anotar(c.texto);
    } else if (c.paso == "empezar") {
      r = copia.empezar(c.texto);
    } else {
      const std::string_view t = c.texto;
      r = copia.empezar(std::vector<std::string_view>{t.substr(0, 5), t.substr(5)});
    }
    EXPECT_EQ(hecho(r), "fallo: " + c.fallo) << c.caso;
    EXPECT_EQ(estado(), antes) << c.caso;
    EXPECT_EQ(leido(CopiaSegura(carpeta_)), "C(2)|L(b)\n + anterior") << c.caso;
  }
  // A line as long as a line may be is kept; a good full copy is taken again.
  ASSERT_EQ(hecho(copia.empezar(copiaDe("3"))), "bien");
  EXPECT_EQ(hecho(copia.anotar(maxima)), "bien");
  EXPECT_EQ(fs::file_size(carpeta_ / "diario-3.jsonl"), kTamañoMaximoLinea + 1);
}

// The page sends each operation's line without waiting for the one before.
// Once one did not get in (refused, or the disk said no), the next ones are
// refused too, until a new full copy: a journal with a hole would bring back
// a shop that never was.
TEST_F(Copia, TrasUnaLineaQueNoEntraNoEntraNingunaMas) {
  const std::string sinLinea =
      "fallo: una anotación anterior no ha llegado a la copia segura; no se puede anotar en ella "
      "hasta empezar otra";
  // A file may not grow past 400 bytes while `hacer` runs: the disk says no.
  const auto conTope = [](auto hacer) {
    rlimit antes{};
    ::getrlimit(RLIMIT_FSIZE, &antes);
    auto senal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tope = antes;
    tope.rlim_cur = 400;
    ::setrlimit(RLIMIT_FSIZE, &tope);
    auto r = hacer();
    ::setrlimit(RLIMIT_FSIZE, &antes);
    ::signal(SIGXFSZ, senal);
    return r;
  };
  const struct {
    const char* caso;
    std::function<Resultado<void>(CopiaSegura&)> fallida;
    std::string fallo;
  } kCasos[] = {
      {"una línea rechazada", [](CopiaSegura& c) { return c.anotar("[]"); },
       "fallo: la anotación no lleva bien su marco"},
      {"el disco que no admite más",
       [&](CopiaSegura& c) {
         return conTope([&] { return c.anotar(linea(std::string(500, 'b'))); });
       },
       "fallo: no se ha podido anotar en la copia segura: File too large"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(carpeta_);
    CopiaSegura copia(carpeta_);
    ASSERT_EQ(hecho(copia.empezar(copiaDe("1"))), "bien");
    ASSERT_EQ(hecho(copia.anotar(linea("a"))), "bien");
    EXPECT_EQ(hecho(c.fallida(copia)), c.fallo);
    EXPECT_EQ(hecho(copia.anotar(linea("c"))), sinLinea);
    EXPECT_EQ(hecho(copia.anotar(linea("d"))), sinLinea);
    // After a: at most what the disk took of the failed line, no whole line.
    const std::string queda = leido(CopiaSegura(carpeta_));
    EXPECT_EQ(queda.substr(0, 10), "C(1)|L(a)\n");
    EXPECT_EQ(queda.find('\n', 10), std::string::npos) << queda;
    ASSERT_EQ(hecho(copia.empezar(copiaDe("2"))), "bien");
    EXPECT_EQ(hecho(copia.anotar(linea("e"))), "bien");
    EXPECT_EQ(leido(copia), "C(2)|L(e)\n + anterior");
  }
}

}  // namespace
}  // namespace quimbo::host
