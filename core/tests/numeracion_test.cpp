/*
 * Checks document numbering: numbers read series/year/counter, with the counter padded to four
 * digits, and the next number for a series and year is one above the highest counter found.
 * siguienteNumero works this out from a list on every call, while IndiceNumeros keeps what anotar
 * has seen. The two must agree in every case, including series that contain "/" and counters past
 * the till's limit of 999999999.
 */
#include "core/numeracion.hpp"

#include <gtest/gtest.h>

#include <random>

namespace quimbo {
namespace {

TEST(Numeracion, NumeroDocumento) {
  EXPECT_EQ(numeroDocumento("T", 2025, 7), "T/2025/0007");
  EXPECT_EQ(numeroDocumento("E", 2026, 120), "E/2026/0120");
  // Counters wider than four digits are not cut.
  EXPECT_EQ(numeroDocumento("A", 2025, 12345), "A/2025/12345");
}

TEST(Numeracion, SiguienteNumero) {
  struct Caso {
    std::vector<std::string> numeros;
    std::string serie;
    int anio;
    std::uint64_t esperado;
  };
  // A match needs the exact series, year and letter case. Only the digits right after the series
  // and year count, up to the first non-digit: "12x" reads 12, giving 13, and in
  // "A/2025/2025/0003" with series A they read 2025, giving 2026.
  const Caso casos[] = {
      {{}, "T", 2025, 1},
      {{"T/2025/0009", "T/2024/0031"}, "T", 2025, 10},
      {{"T/2025/0009"}, "T", 2026, 1},  // a new year starts again
      {{"T/2025/0004"}, "S", 2025, 1},  // another series
      {{"t/2025/0004"}, "T", 2025, 1},  // case counts
      {{"T/2025/9999"}, "T", 2025, 10000},
      {{"T/2025/0002", "T/2025/0007"}, "T", 2025, 8},  // one above the highest, gaps stay
      {{"T/2025/abc", "T/2025/"}, "T", 2025, 1},       // no digits read as 0
      {{"T/2025/12x"}, "T", 2025, 13},
      {{"T/2025/0001"}, "", 2025, 1},
      {{"/2025/0003"}, "", 2025, 4},
      {{"A/B/2025/0003"}, "A/B", 2025, 4},  // a series may hold "/"
      {{"A/2025/2025/0003"}, "A", 2025, 2026},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(siguienteNumero(c.numeros, c.serie, c.anio), c.esperado) << c.serie << c.anio;
    IndiceNumeros indice;
    for (const auto& n : c.numeros) indice.anotar(n);
    // The index built by anotar must give the same answer as the list rule.
    EXPECT_EQ(indice.siguiente(c.serie, c.anio), c.esperado) << c.serie << c.anio;
  }
}

// A series ends at its last number: after it there is none, never 0 or 1
// again, however the highest number read was written.
TEST(Numeracion, ElUltimoNumeroNoDaPasoAlPrimero) {
  // A 300-character series checks that a long prefix does not change the bound.
  const std::string larga = std::string(300, 'L');
  struct Caso {
    std::string numero;
    std::string serie;
    std::optional<std::uint64_t> siguiente;
  };
  // 999999999 is the last counter: at or above it, even past 64 bits, there is no next number,
  // while leading zeros do not count.
  const Caso casos[] = {
      {"T/2025/999999998", "T", 999999999},
      {"T/2025/999999999", "T", std::nullopt},
      {"T/2025/1000000000", "T", std::nullopt},
      {"T/2025/18446744073709551615", "T", std::nullopt},
      {"T/2025/18446744073709551616", "T", std::nullopt},
      {"T/2025/000000000000000000000000000001", "T", 2},
      {larga + "/2025/999999998", larga, 999999999},
      {larga + "/2025/999999999", larga, std::nullopt},
      {larga + "/2025/18446744073709551615", larga, std::nullopt},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(siguienteNumero({c.numero}, c.serie, 2025), c.siguiente) << c.numero;
    IndiceNumeros indice;
    indice.anotar("S/2025/0004");
    indice.anotar(c.numero);
    EXPECT_EQ(indice.siguiente(c.serie, 2025), c.siguiente) << c.numero;
    // A full series does not stop the index for other series.
    EXPECT_EQ(indice.siguiente("S", 2025), 5u) << c.numero;  // other series go on
  }
}

TEST(Numeracion, NumerosQueLaCajaPuedeHaberDado) {
  // Only a counter above 999999999 after a series/year/ prefix is refused; texts without that
  // shape are admitted. Every split counts: in "A/1/9999999999/2025/0001", "1" may be read as a
  // year, making 9999999999 a counter.
  const std::pair<std::string, bool> casos[] = {
      {"T/2025/0001", true},
      {"T/2025/999999999", true},
      {"T/2025/1000000000", false},
      {"T/2025/18446744073709551615", false},
      {"T/2025/00000000000000000000000000000000000000000007", true},
      {"T/2025/abc", true},
      {"T/2025/", true},
      {"", true},
      {"1000000000", true},      // no "/year/": no number of a series
      {"T/x/1000000000", true},  // nor here
      {"A/B/2025/0003", true},
      {"A/1/2025/5000000000", false},
      {"A/1/9999999999/2025/0001", false},  // "1" may be a year too
  };
  for (const auto& [numero, admitido] : casos) {
    EXPECT_EQ(numeroDocumentoAdmitido(numero), admitido) << numero;
  }
}

TEST(Numeracion, IndiceIgualQueLaReglaSobreMuchosNumeros) {
  // A fixed seed makes the 3000 random numbers repeatable.
  std::mt19937 azar(7);
  // The series mix lower case, empty, ones holding "/" and a long one; "T/2025" produces numbers
  // that begin like T's own.
  const std::vector<std::string> series = {
      "T", "S", "t", "A/B", "", "T/2025", "X" + std::string(300, 'y')};
  std::vector<std::string> numeros;
  IndiceNumeros indice;
  for (int i = 0; i < 3000; ++i) {
    const auto& s = series[azar() % series.size()];
    const int anio = 2023 + static_cast<int>(azar() % 3);
    const std::string n = numeroDocumento(s, anio, azar() % 20000);
    numeros.push_back(n);
    indice.anotar(n);
  }
  for (const auto& s : series) {
    // Years 2022 and 2026 lie outside the generated range of 2023 to 2025.
    for (int anio = 2022; anio <= 2026; ++anio) {
      EXPECT_EQ(indice.siguiente(s, anio), siguienteNumero(numeros, s, anio)) << s << anio;
    }
  }
}

}  // namespace
}  // namespace quimbo
