/*
 * Tests the date helpers: ISO text read into milliseconds and printed back unchanged, malformed
 * texts refused, Madrid's offset in minutes on either side of each summer-time change, and Madrid
 * local times turned into UTC milliseconds and back. Skipped and repeated local hours resolve as
 * JavaScript's Date constructor resolves them.
 */
#include "core/fecha.hpp"

#include <gtest/gtest.h>

namespace quimbo {
namespace {

TEST(Fecha, IsoIdaYVuelta) {
  const char* textos[] = {"2025-01-31T08:42:00.000Z", "1970-01-01T00:00:00.000Z",
                          "2024-02-29T23:59:59.999Z", "1969-12-31T23:59:59.999Z"};
  for (const char* t : textos) {
    auto ms = leerIso(t);
    ASSERT_TRUE(ms) << t;
    EXPECT_EQ(textoIso(*ms), t);
  }
  // A text with no fractional seconds reads the same as one ending in ".000".
  EXPECT_EQ(*leerIso("2025-01-31T08:42:00Z"), *leerIso("2025-01-31T08:42:00.000Z"));
  for (const char* malo : {"", "2025-01-31", "2025-13-01T00:00:00.000Z", "x025-01-31T08:42:00.000Z",
                           "2025-01-31T08:42:00.000"}) {
    EXPECT_FALSE(leerIso(malo)) << malo;
  }
}

TEST(Fecha, HoraDeMadrid) {
  struct Caso {
    const char* utc;
    int desfase;
  };
  // Each change falls at 01:00 UTC, so one millisecond earlier Madrid still keeps its old offset.
  const Caso casos[] = {
      {"2025-03-30T00:59:59.999Z", 60},  {"2025-03-30T01:00:00.000Z", 120},
      {"2025-10-26T00:59:59.999Z", 120}, {"2025-10-26T01:00:00.000Z", 60},
      {"2025-01-31T08:42:00.000Z", 60},  {"2025-07-15T12:00:00.000Z", 120},
  };
  for (const auto& c : casos) EXPECT_EQ(desfaseMadrid(*leerIso(c.utc)), c.desfase) << c.utc;
}

TEST(Fecha, LocalYVuelta) {
  RelojFijo reloj(0, desfaseMadrid);
  // 00:30 on 1 January 2026 in Madrid is still 2025 in UTC.
  const double ms = msDesdeLocal(reloj, 2026, 1, 1, 0, 30);
  EXPECT_EQ(textoIso(ms), "2025-12-31T23:30:00.000Z");
  const FechaCivil f = civilLocal(ms, reloj);
  EXPECT_EQ(f.anio, 2026);
  EXPECT_EQ(f.mes, 1);
  EXPECT_EQ(f.dia, 1);
  EXPECT_EQ(f.hora, 0);
  EXPECT_EQ(f.minuto, 30);
  EXPECT_EQ(f.diaSemana, 4);  // a Thursday
  EXPECT_EQ(textoIso(msDesdeLocal(reloj, 2025, 7, 15, 9, 42)), "2025-07-15T07:42:00.000Z");
}

TEST(Fecha, CambiosDeHoraComoJavaScript) {
  // new Date(y, m - 1, d, h, mi).toISOString() in Europe/Madrid.
  struct Caso {
    int mes, dia, hora, minuto;
    const char* utc;
  };
  const Caso casos[] = {
      {3, 30, 1, 59, "2025-03-30T00:59:00.000Z"},
      {3, 30, 2, 30, "2025-03-30T01:30:00.000Z"},  // skipped: read as 03:30
      {3, 30, 3, 0, "2025-03-30T01:00:00.000Z"},
      {10, 26, 1, 59, "2025-10-25T23:59:00.000Z"},
      {10, 26, 2, 30, "2025-10-26T00:30:00.000Z"},  // repeated: the first pass
      {10, 26, 3, 0, "2025-10-26T02:00:00.000Z"},
      {10, 27, 0, 0, "2025-10-26T23:00:00.000Z"},
  };
  RelojFijo reloj(0, desfaseMadrid);
  for (const auto& c : casos) {
    EXPECT_EQ(textoIso(msDesdeLocal(reloj, 2025, c.mes, c.dia, c.hora, c.minuto)), c.utc)
        << c.mes << "-" << c.dia << " " << c.hora << ":" << c.minuto;
  }
}

}  // namespace
}  // namespace quimbo
