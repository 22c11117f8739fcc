// The table against the folder it was built from: every file there, byte for
// byte with its type, and nothing else.

#include "host/contenido.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/tests/carpeta.hpp"
#include "host/tipos.hpp"

namespace quimbo::host {
namespace {

namespace fs = std::filesystem;

// Drops the table path's leading slash before joining it to QUIMBO_CONTENIDO. An absolute path
// would replace the folder instead of joining under it.
std::string leer(const std::string& ruta) {
  std::ifstream f(fs::path(QUIMBO_CONTENIDO) / ruta.substr(1), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The two vectors are compared whole, in order, so a missing file, an extra one or a different
// order each fails.
TEST(Contenido, TieneExactamenteLosFicherosDeLaCarpeta) {
  std::vector<std::string> enTabla;
  for (const auto& e : entradas()) enTabla.emplace_back(e.ruta);
  EXPECT_EQ(enTabla, rutasDeLaCarpeta(QUIMBO_CONTENIDO));
}

TEST(Contenido, CadaFicheroSeDescomprimeIgualYConSuTipo) {
  for (const auto& ruta : rutasDeLaCarpeta(QUIMBO_CONTENIDO)) {
    // ASSERT inside the loop ends the whole test at the first path the table lacks, naming that
    // path.
    const auto entrada = buscarEntrada(ruta);
    ASSERT_TRUE(entrada.has_value()) << ruta;
    EXPECT_EQ(entrada->ruta, ruta);
    EXPECT_EQ(entrada->tipo, tipoDeContenido(ruta)) << ruta;
    const auto plano = descomprimir(*entrada);
    ASSERT_TRUE(plano.ok()) << ruta << ": " << plano.mensaje();
    EXPECT_TRUE(plano.valor() == leer(ruta)) << ruta << " no es igual byte a byte";
  }
}

// Lookup is exact string matching. Case, doubled or trailing slashes, dot segments, a trailing
// space and a missing slash are not smoothed over.
TEST(Contenido, LaBusquedaEsExacta) {
  ASSERT_TRUE(buscarEntrada("/index.html").has_value());
  for (const char* ruta : {"", "/", "index.html", "/index.htm", "/index.html/", "/INDEX.HTML",
                           "//index.html", "/index.html ", "/./index.html", "/Index.html"}) {
    EXPECT_FALSE(buscarEntrada(ruta).has_value()) << "«" << ruta << "»";
  }
  // A NUL inside the path is part of it, not its end.
  EXPECT_FALSE(buscarEntrada(std::string_view("/index.html\0x", 13)).has_value());
}

// Each damage is tried alone: danada is reset from buena between the halved compressed size and
// the plain size raised by one.
TEST(Contenido, UnaEntradaDanadaSeDiceNoSeSirve) {
  const auto buena = buscarEntrada("/index.html");
  ASSERT_TRUE(buena.has_value());
  Entrada danada = *buena;
  danada.comprimido /= 2;
  EXPECT_FALSE(descomprimir(danada).ok());
  danada = *buena;
  danada.plano += 1;
  EXPECT_FALSE(descomprimir(danada).ok());
}

}  // namespace
}  // namespace quimbo::host
