// QR symbols: the version each length takes at level M, and symbols read
// back by a real reader (zbar's zbarimg, as the browser tests use it) from
// an image drawn module by module.

#include "core/simbolo_qr.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace quimbo {
namespace {

TEST(SimboloQr, LaVersionMasPequenaQueLoCabe) {
  // Bytes that fit at level M, by version (ISO/IEC 18004, table 7).
  const struct {
    int version;
    int bytes;
  } capacidades[] = {{1, 14},  {2, 26},  {3, 42},  {4, 62},   {5, 84},   {6, 106},
                     {7, 122}, {8, 152}, {9, 180}, {10, 213}, {20, 666}, {40, 2331}};
  for (const auto& c : capacidades) {
    const auto lleno = codificarQr(std::string(static_cast<std::size_t>(c.bytes), 'a'));
    ASSERT_TRUE(lleno) << c.bytes;
    EXPECT_EQ(lleno->version, c.version) << c.bytes;
    EXPECT_EQ(lleno->lado, 17 + 4 * c.version);
    EXPECT_EQ(lleno->modulos.size(), static_cast<std::size_t>(lleno->lado * lleno->lado));
    if (c.version < 40) {
      const auto mas = codificarQr(std::string(static_cast<std::size_t>(c.bytes + 1), 'a'));
      ASSERT_TRUE(mas);
      EXPECT_EQ(mas->version, c.version + 1) << c.bytes + 1;
    }
  }
  EXPECT_FALSE(codificarQr(std::string(2332, 'a')));
}

TEST(SimboloQr, ElTrazoRecorreLasFilasEnTramos) {
  const auto s = codificarQr("1");
  ASSERT_TRUE(s);
  // Row 0 starts with the top-left finder's seven dark modules.
  EXPECT_EQ(trazoSvg(*s).rfind("M0 0h7v1h-7z", 0), 0u);
  std::size_t oscuros = 0;
  for (auto m : s->modulos) oscuros += m;
  std::size_t enElTrazo = 0;
  const std::string t = trazoSvg(*s);
  for (std::size_t i = t.find('h'); i != std::string::npos; i = t.find('h', i + 1)) {
    if (t[i + 1] != '-') enElTrazo += std::stoul(t.substr(i + 1));
  }
  EXPECT_EQ(enElTrazo, oscuros);
}

// Runs zbarimg on the symbol drawn as a PGM image (4 pixels a module, the
// quiet zone around it) and returns what it read.
std::string leerConZbar(const SimboloQr& s, const std::filesystem::path& fichero) {
  constexpr int kEscala = 4;
  constexpr int kZona = 4;
  const int lado = (s.lado + 2 * kZona) * kEscala;
  {
    std::ofstream f(fichero, std::ios::binary);
    f << "P5\n" << lado << ' ' << lado << "\n255\n";
    for (int y = 0; y < lado; y++) {
      for (int x = 0; x < lado; x++) {
        const int mx = x / kEscala - kZona;
        const int my = y / kEscala - kZona;
        const bool oscuro = mx >= 0 && my >= 0 && mx < s.lado && my < s.lado && s.oscuro(mx, my);
        f.put(oscuro ? '\0' : static_cast<char>(255));
      }
    }
  }
  const std::string orden =
      "zbarimg -q --raw --nodbus -Sdisable -Sqrcode.enable '" + fichero.string() + "'";
  std::string leido;
  if (FILE* p = popen(orden.c_str(), "r")) {
    char trozo[4096];
    std::size_t n = 0;
    while ((n = fread(trozo, 1, sizeof trozo, p)) > 0) leido.append(trozo, n);
    pclose(p);
  }
  if (!leido.empty() && leido.back() == '\n') leido.pop_back();
  return leido;
}

TEST(SimboloQr, UnLectorDeVerdadLoLee) {
  if (std::system("command -v zbarimg >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "zbarimg no está instalado";
  const auto dir = std::filesystem::path(::testing::TempDir()) / "simbolo_qr";
  std::filesystem::create_directories(dir);
  std::string largo;
  for (int i = 0; largo.size() < 1200; i++) largo += "linea " + std::to_string(i) + "; ";
  const std::string textos[] = {
      "1",
      "https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR?nif=B06987654"
      "&numserie=T%2F2027%2F0001&fecha=15-01-2027&importe=22.50",
      "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=89890001K&numserie=12345678%26G33"
      "&fecha=01-01-2024&importe=241.4",
      std::string(180, 'x'),  // version 9, the last with an 8-bit count
      std::string(181, 'y'),  // version 10, a 16-bit count
      std::string(122, 'z'),  // version 7, the first with version information
      largo,                  // many blocks, short and long
  };
  for (const auto& texto : textos) {
    const auto s = codificarQr(texto);
    ASSERT_TRUE(s) << texto;
    EXPECT_EQ(leerConZbar(*s, dir / "simbolo.pgm"), texto)
        << "versión " << s->version << ", máscara " << s->mascara;
  }
}

}  // namespace
}  // namespace quimbo
