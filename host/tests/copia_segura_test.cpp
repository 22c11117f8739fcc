// The safety copy's files in a real folder: what each step leaves on the
// disk, told as one string, and what a till started afterwards reads back.

#include "host/copia_segura.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace quimbo::host {
namespace {

namespace fs = std::filesystem;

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

  // The folder as "name=content" in name order, one a line; "sin carpeta"
  // when there is none.
  std::string estado() const {
    if (!fs::exists(carpeta_)) return "sin carpeta";
    std::set<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta_)) nombres.insert(e.path().filename());
    std::string s;
    for (const auto& n : nombres) {
      std::ifstream f(carpeta_ / n, std::ios::binary);
      s += n + "=" + std::string{std::istreambuf_iterator<char>(f), {}} + "\n";
    }
    return s;
  }

  fs::path raiz_;
  fs::path carpeta_;
};

// What leer() gives: "ninguna", "FULL COPY|JOURNAL" or the failure.
std::string leido(const CopiaSegura& copia) {
  auto r = copia.leer();
  if (!r.ok()) return "fallo: " + r.mensaje();
  if (!r.valor()) return "ninguna";
  return r.valor()->instantanea + "|" + r.valor()->diario;
}

std::string hecho(const Resultado<void>& r) { return r.ok() ? "bien" : "fallo: " + r.mensaje(); }

TEST_F(Copia, CadaGeneracionSustituyeALaAnteriorSoloCuandoEstaEntera) {
  CopiaSegura copia(carpeta_);
  EXPECT_EQ(leido(copia), "ninguna");
  EXPECT_EQ(estado(), "sin carpeta");

  const struct {
    const char* paso;  // "empezar" or "anotar"
    const char* texto;
    const char* estado;
    const char* leido;
  } kPasos[] = {
      {"empezar", "{\"a\":1}", "diario-1.jsonl=\ninstantanea-1.json={\"a\":1}\n", "{\"a\":1}|"},
      {"anotar", "[1]", "diario-1.jsonl=[1]\n\ninstantanea-1.json={\"a\":1}\n", "{\"a\":1}|[1]\n"},
      {"anotar", "[2]", "diario-1.jsonl=[1]\n[2]\n\ninstantanea-1.json={\"a\":1}\n",
       "{\"a\":1}|[1]\n[2]\n"},
      {"empezar", "{\"b\":\"ñ€\"}", "diario-2.jsonl=\ninstantanea-2.json={\"b\":\"ñ€\"}\n",
       "{\"b\":\"ñ€\"}|"},
      {"anotar", "[3]", "diario-2.jsonl=[3]\n\ninstantanea-2.json={\"b\":\"ñ€\"}\n",
       "{\"b\":\"ñ€\"}|[3]\n"},
      {"empezar", "", "diario-3.jsonl=\ninstantanea-3.json=\n", "|"},
  };
  for (const auto& p : kPasos) {
    const std::string paso = std::string(p.paso) + " " + p.texto;
    const auto r = paso.starts_with("empezar") ? copia.empezar(p.texto) : copia.anotar(p.texto);
    EXPECT_EQ(hecho(r), "bien") << paso;
    EXPECT_EQ(estado(), p.estado) << paso;
    EXPECT_EQ(leido(copia), p.leido) << paso;
    EXPECT_EQ(leido(CopiaSegura(carpeta_)), p.leido) << paso << " (leída de nuevo)";
  }
  EXPECT_EQ(fs::status(carpeta_).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Copia, UnaCopiaGrandeVuelveIgual) {
  std::string grande;
  for (int i = 0; grande.size() < 3'000'000; ++i)
    grande += "{\"n\":" + std::to_string(i) + ",\"€\":\"ñ\"}";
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

// What the device may hold when it stopped in the middle of empezar(): the
// older generation stays the copy until the new one is whole.
TEST_F(Copia, UnCorteAlEmpezarDejaLaGeneracionAnterior) {
  const struct {
    const char* cuando;
    std::vector<std::pair<std::string, std::string>> ficheros;
    const char* leido;
    const char* anotado;  // the folder after anotar("[x]") in a new run
  } kCasos[] = {
      {"escribiendo la copia nueva",
       {{"instantanea-1.json", "{1}"},
        {"diario-1.jsonl", "[1]\n"},
        {"instantanea-2.json.tmp", "{2"}},
       "{1}|[1]\n",
       "diario-1.jsonl=[1]\n[x]\n\ninstantanea-1.json={1}\ninstantanea-2.json.tmp={2\n"},
      {"antes de hacer su diario",
       {{"instantanea-1.json", "{1}"}, {"diario-1.jsonl", "[1]\n"}, {"instantanea-2.json", "{2}"}},
       "{1}|[1]\n",
       "diario-1.jsonl=[1]\n[x]\n\ninstantanea-1.json={1}\ninstantanea-2.json={2}\n"},
      {"antes de borrar la anterior",
       {{"instantanea-1.json", "{1}"},
        {"diario-1.jsonl", "[1]\n"},
        {"instantanea-2.json", "{2}"},
        {"diario-2.jsonl", ""}},
       "{2}|",
       "diario-1.jsonl=[1]\n\ndiario-2.jsonl=[x]\n\ninstantanea-1.json={1}\n"
       "instantanea-2.json={2}\n"},
      {"a medio borrar la anterior",
       {{"diario-1.jsonl", "[1]\n"}, {"instantanea-2.json", "{2}"}, {"diario-2.jsonl", "[2]\n"}},
       "{2}|[2]\n",
       "diario-1.jsonl=[1]\n\ndiario-2.jsonl=[2]\n[x]\n\ninstantanea-2.json={2}\n"},
  };
  for (const auto& c : kCasos) {
    fs::remove_all(carpeta_);
    for (const auto& [nombre, texto] : c.ficheros) poner(nombre, texto);
    EXPECT_EQ(leido(CopiaSegura(carpeta_)), c.leido) << c.cuando;
    CopiaSegura copia(carpeta_);
    EXPECT_EQ(hecho(copia.anotar("[x]")), "bien") << c.cuando;
    EXPECT_EQ(estado(), c.anotado) << c.cuando;
    // The next full copy clears everything older, whole or not.
    EXPECT_EQ(hecho(copia.empezar("{3}")), "bien") << c.cuando;
    EXPECT_EQ(estado(), "diario-3.jsonl=\ninstantanea-3.json={3}\n") << c.cuando;
  }
}

// A journal carried on in a new run: read as it is, then a last line cut
// short is dropped before the next line goes after it.
TEST_F(Copia, ElDiarioSigueSinLaLineaCortada) {
  const std::string largo(150'000, 'a');  // longer than one block read back
  const struct {
    std::string diario;
    std::string despues;
  } kCasos[] = {
      {"", "[x]\n"},
      {"[1]\n", "[1]\n[x]\n"},
      {"[1]\n[2]\n", "[1]\n[2]\n[x]\n"},
      {"[1]\n[{\"almacen\":\"ven", "[1]\n[x]\n"},
      {"[{\"almacen\":\"ven", "[x]\n"},
      {"[1]\n" + largo, "[1]\n[x]\n"},
      {largo + "\n" + largo, largo + "\n[x]\n"},
      {largo, "[x]\n"},
  };
  for (const auto& c : kCasos) {
    const std::string caso = c.diario.substr(0, 40) + " (" + std::to_string(c.diario.size()) + ")";
    fs::remove_all(carpeta_);
    poner("instantanea-4.json", "{}");
    poner("diario-4.jsonl", c.diario);
    EXPECT_EQ(leido(CopiaSegura(carpeta_)), "{}|" + c.diario) << caso;
    CopiaSegura copia(carpeta_);
    EXPECT_EQ(hecho(copia.anotar("[x]")), "bien") << caso;
    EXPECT_EQ(leido(copia), "{}|" + c.despues) << caso;
  }
}

TEST_F(Copia, LoQueNoPuedeHacerLoDiceSinTocarNada) {
  {
    CopiaSegura copia(carpeta_);
    EXPECT_EQ(hecho(copia.anotar("[1]")), "fallo: no hay ninguna copia segura en la que anotar");
    EXPECT_EQ(estado(), "sin carpeta");
    ASSERT_EQ(hecho(copia.empezar("{}")), "bien");
    EXPECT_EQ(hecho(copia.anotar("[1]\n[2]")),
              "fallo: una anotación de la copia segura no puede tener saltos de línea");
    EXPECT_EQ(estado(), "diario-1.jsonl=\ninstantanea-1.json={}\n");
  }
  // Where the folder cannot be: below a file.
  std::ofstream(raiz_ / "fichero") << "x";
  const fs::path imposible = raiz_ / "fichero" / "copia-segura";
  CopiaSegura copia(imposible);
  EXPECT_EQ(hecho(copia.empezar("{}")), "fallo: no se ha podido crear la carpeta «" +
                                            (raiz_ / "fichero").string() + "»: Not a directory");
  EXPECT_EQ(hecho(copia.anotar("[1]")),
            "fallo: la copia segura no se ha podido empezar; no se puede anotar en ella");
  EXPECT_EQ(leido(copia),
            "fallo: no se ha podido leer la carpeta «" + imposible.string() + "»: Not a directory");
}

}  // namespace
}  // namespace quimbo::host
