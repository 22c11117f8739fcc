#include "host/servidor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/configuracion.hpp"
#include "host/contenido.hpp"

namespace quimbo::host {
namespace {

// Requires exactly two headers, the policy first and nosniff second. A failed ASSERT here returns
// only from this helper, so the caller's other checks still run.
void esperarCabeceras(const Respuesta& r, const std::string& uri) {
  ASSERT_EQ(r.cabeceras.size(), 2u);
  EXPECT_EQ(r.cabeceras[0].first, "Content-Security-Policy") << uri;
  EXPECT_EQ(r.cabeceras[0].second, kPoliticaContenido) << uri;
  EXPECT_EQ(r.cabeceras[1].first, "X-Content-Type-Options") << uri;
  EXPECT_EQ(r.cabeceras[1].second, "nosniff") << uri;
}

TEST(Responder, SirveCadaEntradaConSuTipoYLasCabeceras) {
  for (const auto& e : entradas()) {
    const std::string uri = "quimbo://caja" + std::string(e.ruta);
    const Respuesta r = responder(uri);
    EXPECT_EQ(r.estado, 200) << uri;
    EXPECT_EQ(r.tipo, e.tipo) << uri;
    // The body's length must match the entry's plano field, so a truncated or padded body fails
    // here even when status and type are right.
    EXPECT_EQ(r.cuerpo.size(), e.plano) << uri;
    esperarCabeceras(r, uri);
  }
}

TEST(Responder, LaRaizEsLaPaginaDeInicioYLaConsultaNoCuenta) {
  // The reference body comes from the exact path; every variant below must equal it byte for byte.
  const std::string inicio = responder("quimbo://caja/index.html").cuerpo;
  for (const char* uri :
       {"quimbo://caja/", "quimbo://caja/index.html?x", "quimbo://caja/index.html?v=1&a=b",
        "quimbo://caja/index.html#caja", "quimbo://caja/?x"}) {
    const Respuesta r = responder(uri);
    EXPECT_EQ(r.estado, 200) << uri;
    EXPECT_EQ(r.cuerpo, inicio) << uri;
  }
}

// Everything not exactly an entry, whatever it tries, is 404 with the same
// headers; nothing here ever reaches the file system.
TEST(Responder, LoQueNoEsUnaEntradaEs404) {
  const char* kHostiles[] = {
      "quimbo://caja/../etc/passwd",
      "quimbo://caja/../../../../etc/passwd",
      "quimbo://caja/assets/../index.html",
      "quimbo://caja/./index.html",
      "quimbo://caja/%2e%2e/etc/passwd",
      "quimbo://caja/%2E%2E%2Fetc%2Fpasswd",
      "quimbo://caja/..%2findex.html",
      "quimbo://caja/index%2Ehtml",
      "quimbo://caja/%69ndex.html",
      "quimbo://caja/INDEX.HTML",
      "quimbo://caja/Index.html",
      "quimbo://caja//index.html",
      "quimbo://caja/index.html/",
      "quimbo://caja/index.html%00",
      "quimbo://caja/index.html%20",
      "quimbo://caja/index.html\\",
      "quimbo://caja/\\index.html",
      "quimbo://caja/etc/passwd",
      "quimbo://caja//etc/passwd",
      "quimbo://caja/C:/Windows/win.ini",
      "quimbo://caja/.vite/manifest.json",
      "quimbo://caja/assets/",
      "quimbo://caja/no-existe",
      "quimbo://caja",
      "quimbo://otra/index.html",
      "quimbo://caja.otra/index.html",
      "quimbo://caja:80/index.html",
      "quimbo://usuario@caja/index.html",
      "QUIMBO://CAJA/index.html",
      "http://caja/index.html",
      "file:///etc/passwd",
      "/index.html",
      "",
  };
  // A miss gives the same type, body and headers whatever the trick, so a 404 never reveals how
  // far a path got.
  for (const char* uri : kHostiles) {
    const Respuesta r = responder(uri);
    EXPECT_EQ(r.estado, 404) << uri;
    EXPECT_EQ(r.tipo, "text/plain; charset=utf-8") << uri;
    EXPECT_EQ(r.cuerpo, "No encontrado") << uri;
    esperarCabeceras(r, uri);
  }
  // A NUL in the middle does not cut the path short.
  EXPECT_EQ(responder(std::string_view("quimbo://caja/index.html\0.png", 29)).estado, 404);
}

// The cases show that the path is cut at the first "?" or "#", whichever comes first ("/a#b?c"
// gives "/a"). Percent escapes stay as written. A bare host, a longer host or a user part before
// the host give nothing.
TEST(RutaPedida, SoloDeNuestroOrigenYSinDecodificar) {
  const struct {
    const char* uri;
    const char* ruta;  // nullptr: not ours
  } kCasos[] = {
      {"quimbo://caja/index.html", "/index.html"},
      {"quimbo://caja/", "/"},
      {"quimbo://caja/a/b?c=d#e", "/a/b"},
      {"quimbo://caja/a#b?c", "/a"},
      {"quimbo://caja/%2e%2e/x", "/%2e%2e/x"},
      {"quimbo://caja", nullptr},
      {"quimbo://cajas/x", nullptr},
      {"quimbo://caja@otra/x", nullptr},
      {"https://caja/x", nullptr},
  };
  for (const auto& c : kCasos) {
    const auto ruta = rutaPedida(c.uri);
    // A nullptr row must give an empty optional; any other row must give exactly that path.
    if (c.ruta == nullptr) {
      EXPECT_FALSE(ruta.has_value()) << c.uri;
    } else {
      ASSERT_TRUE(ruta.has_value()) << c.uri;
      EXPECT_EQ(*ruta, c.ruta) << c.uri;
    }
  }
}

}  // namespace
}  // namespace quimbo::host
