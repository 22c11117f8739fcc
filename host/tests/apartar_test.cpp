// Keeping a damaged database aside: the copy is whole, named with the moment,
// never over another, and the original is left as it was.

#include "host/apartar.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quimbo::host {
namespace {

namespace fs = std::filesystem;

std::string leer(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs apartarCarpeta twice with the same moment and once on a missing folder, all under a fresh
// temporary root.
TEST(Apartar, CopiaLaCarpetaEnteraConSuMomentoYSinPisarOtra) {
  char plantilla[] = "/tmp/quimbo-apartar-XXXXXX";
  ASSERT_NE(::mkdtemp(plantilla), nullptr);
  const fs::path raiz = plantilla;
  const fs::path base = raiz / "databases/indexeddb/v1/quimbo_caja_0/ABC";
  fs::create_directories(base);
  std::ofstream(base / "IndexedDB.sqlite3", std::ios::binary) << "dañada a medias";
  const fs::path apartadas = raiz / "apartadas";

  auto primera = apartarCarpeta(raiz / "databases/indexeddb", apartadas, "2026-12-16-140500");
  ASSERT_TRUE(primera.ok()) << primera.mensaje();
  EXPECT_EQ(primera.valor(), apartadas / "indexeddb-2026-12-16-140500");
  EXPECT_EQ(leer(primera.valor() / "v1/quimbo_caja_0/ABC/IndexedDB.sqlite3"), "dañada a medias");
  EXPECT_EQ(leer(base / "IndexedDB.sqlite3"), "dañada a medias");
  // The folder of kept copies must grant others no access at all.
  EXPECT_EQ(fs::status(apartadas).permissions() & fs::perms::others_all, fs::perms::none);

  auto segunda = apartarCarpeta(raiz / "databases/indexeddb", apartadas, "2026-12-16-140500");
  ASSERT_TRUE(segunda.ok()) << segunda.mensaje();
  // A second copy with the same moment gets a " (2)" suffix instead of overwriting the first.
  EXPECT_EQ(segunda.valor(), apartadas / "indexeddb-2026-12-16-140500 (2)");
  std::size_t carpetas = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(apartadas)) ++carpetas;
  EXPECT_EQ(carpetas, 2u);  // no temporary copy left behind

  // A source folder that does not exist must give a failure, not an empty copy.
  auto nada = apartarCarpeta(raiz / "no-existe", apartadas, "2026-12-16-140501");
  EXPECT_FALSE(nada.ok());
  fs::remove_all(raiz);
}

}  // namespace
}  // namespace quimbo::host
