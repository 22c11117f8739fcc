#include "host/caidas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quimbo::host {
namespace {

TEST(Caidas, TresEnUnMinutoYSeRinde) {
  const struct {
    std::vector<std::int64_t> momentos;  // ms of each crash
    const char* esperado;                // "s": started again, "n": given up
  } kCasos[] = {
      {{0}, "s"},
      {{0, 1}, "ss"},
      {{0, 1, 2}, "ssn"},
      {{0, 30'000, 59'999}, "ssn"},
      // A minute apart each: a page that lives a while between crashes.
      {{0, 60'000, 120'000, 180'000}, "ssss"},
      {{0, 1, 59'999}, "ssn"},
      // The first has left the minute when the third comes.
      {{0, 1, 60'000}, "sss"},
      // Once given up, it stays so, however long after.
      {{0, 1, 2, 600'000, 1'200'000}, "ssnnn"},
  };
  for (const auto& c : kCasos) {
    Caidas caidas;
    std::string obtenido;
    for (const auto m : c.momentos) obtenido += caidas.volverAEmpezar(m) ? 's' : 'n';
    EXPECT_EQ(obtenido, c.esperado) << ::testing::PrintToString(c.momentos);
  }
}

}  // namespace
}  // namespace quimbo::host
