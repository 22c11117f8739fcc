/*
 * Checks nombreLibre, which turns a suggested download name into a bare file name and asks a
 * predicate which names are taken. When a name is taken it puts " (n)" before the extension, using
 * the smallest n that is free. Folder parts, control characters and leading dots are dropped,
 * "descarga" stands in when nothing is left, and non-ASCII letters are kept.
 */
#include "host/descargas.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quimbo::host {
namespace {

TEST(NombreLibre, SeguroYSinPisarNada) {
  const struct {
    const char* sugerido;
    std::set<std::string> existentes;
    const char* esperado;
  } kCasos[] = {
      {"quimbo-2025-01-31.json", {}, "quimbo-2025-01-31.json"},
      {"quimbo-2025-01-31.json", {"quimbo-2025-01-31.json"}, "quimbo-2025-01-31 (1).json"},
      {"quimbo-2025-01-31.json",
       {"quimbo-2025-01-31.json", "quimbo-2025-01-31 (1).json"},
       "quimbo-2025-01-31 (2).json"},
      {"copia", {"copia"}, "copia (1)"},
      {"../../.bashrc", {}, "bashrc"},
      {"/etc/passwd", {}, "passwd"},
      {"..\\..\\win.ini", {}, "win.ini"},
      {"a\nb\tc.json", {}, "abc.json"},
      {"..", {}, "descarga"},
      {"", {}, "descarga"},
      {"", {"descarga"}, "descarga (1)"},
      {".json", {}, "json"},
      {"año €.json", {}, "año €.json"},
  };
  for (const auto& c : kCasos) {
    // The set of names stands in for the real folder, so no disk is touched.
    const auto existe = [&](const std::string& n) { return c.existentes.count(n) > 0; };
    EXPECT_EQ(nombreLibre(c.sugerido, existe), c.esperado) << "«" << c.sugerido << "»";
  }
}

}  // namespace
}  // namespace quimbo::host
