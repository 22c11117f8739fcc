/*
 * Checks how tipoDeContenido picks a type from a path's extension: first with hand-written
 * examples, then with every row of the type file, in lower and upper case.
 */
#include "host/tipos.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "host/tests/compartidos.hpp"

namespace quimbo::host {
namespace {

// Only the last component's extension counts, so "/carpeta.js/datos" is unknown. A name that
// starts with a dot has no extension, and any unknown one falls back to application/octet-stream.
TEST(TipoDeContenido, PorExtension) {
  const struct {
    const char* nombre;
    const char* tipo;
  } kCasos[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-a1B2.js", "text/javascript; charset=utf-8"},
      {"/assets/lector.mjs", "text/javascript; charset=utf-8"},
      {"/assets/index-a1B2.css", "text/css; charset=utf-8"},
      {"/assets/archivo-latin-400-normal-x.woff2", "font/woff2"},
      {"/assets/archivo-latin-400-normal-x.woff", "font/woff"},
      {"/muestra_tpv/lector-codigos.wasm", "application/wasm"},
      {"/assets/datos.json", "application/json"},
      {"/manifest.webmanifest", "application/manifest+json"},
      {"/marca.png", "image/png"},
      {"/marca.svg", "image/svg+xml"},
      {"/favicon.ico", "image/x-icon"},
      {"/FOTO.JPG", "image/jpeg"},
      {"/leeme.txt", "text/plain; charset=utf-8"},
      {"/sin-extension", "application/octet-stream"},
      {"/.oculto", "application/octet-stream"},
      {"/carpeta.js/datos", "application/octet-stream"},
      {"/raro.exe", "application/octet-stream"},
  };
  for (const auto& c : kCasos) {
    EXPECT_EQ(tipoDeContenido(c.nombre), c.tipo) << c.nombre;
  }
}

// Every row of tipos-contenido.tsv, whatever the case of the name.
TEST(TipoDeContenido, CadaFilaDelFichero) {
  const auto filas = tiposDelFichero();
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(filas.empty());
  for (const auto& [extension, tipo] : filas) {
    std::string mayusculas = extension;
    // Each char goes through unsigned char because std::toupper on a negative char is undefined.
    std::transform(mayusculas.begin(), mayusculas.end(), mayusculas.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The first name checks a path inside a folder; the second checks that upper case maps to the
    // same type.
    for (const std::string& nombre : {"/assets/f." + extension, "/F." + mayusculas}) {
      EXPECT_EQ(tipoDeContenido(nombre), tipo) << nombre;
    }
  }
}

}  // namespace
}  // namespace quimbo::host
