#include "host/politica.hpp"

#include <gtest/gtest.h>

namespace quimbo::host {
namespace {

// Turns a Navegacion into text so a failed EXPECT_STREQ shows a name instead of a number; "?"
// covers a value outside the three cases.
const char* nombre(Navegacion n) {
  switch (n) {
    case Navegacion::kPermitir:
      return "permitir";
    case Navegacion::kAbrirFuera:
      return "abrir fuera";
    case Navegacion::kRechazar:
      return "rechazar";
  }
  return "?";
}

// Own pages, blobs of our origin, about:blank, about:srcdoc and data URIs load in place. Web and
// mailto links open outside only with a user gesture and are rejected without one. file,
// javascript, ftp, other about: pages, webkit: and the empty string are rejected even with a
// gesture.
TEST(DecidirNavegacion, PorDestinoYGesto) {
  using enum Navegacion;
  const struct {
    const char* uri;
    bool gesto;
    Navegacion esperada;
  } kCasos[] = {
      {"quimbo://caja/index.html", false, kPermitir},
      {"quimbo://caja/", false, kPermitir},
      {"blob:quimbo://caja/6f1c2b4e-0000-4000-8000-000000000000", false, kPermitir},
      {"about:blank", false, kPermitir},
      {"about:srcdoc", false, kPermitir},
      {"data:application/json,{}", false, kPermitir},
      {"https://quimbo.es/#contacto", true, kAbrirFuera},
      {"HTTPS://quimbo.es/", true, kAbrirFuera},
      {"http://example.com/", true, kAbrirFuera},
      {"mailto:caja@quimbo.es", true, kAbrirFuera},
      {"https://quimbo.es/", false, kRechazar},
      {"http://example.com/", false, kRechazar},
      {"quimbo://otra/index.html", false, kRechazar},
      {"quimbo://caja.otra/", true, kRechazar},
      {"quimbo://caja", false, kRechazar},
      {"blob:https://example.com/6f1c2b4e", true, kRechazar},
      {"file:///etc/passwd", true, kRechazar},
      {"file:///home/caja/copia.json", false, kRechazar},
      {"javascript:alert(1)", true, kRechazar},
      {"ftp://example.com/", true, kRechazar},
      {"about:config", true, kRechazar},
      {"webkit://gpu", true, kRechazar},
      {"", true, kRechazar},
  };
  for (const auto& c : kCasos) {
    EXPECT_STREQ(nombre(decidirNavegacion(c.uri, c.gesto)), nombre(c.esperada))
        << c.uri << (c.gesto ? " (con gesto)" : " (sin gesto)");
  }
}

// Only the camera and device listing are granted, and only to our own pages; about:blank, though
// allowed as a navigation, gets no camera.
TEST(ConcederPermiso, SoloLaCamaraYSoloANuestroOrigen) {
  using enum Permiso;
  const struct {
    Permiso permiso;
    const char* pagina;
    bool concedido;
  } kCasos[] = {
      {kCamara, "quimbo://caja/index.html", true},
      {kDispositivos, "quimbo://caja/index.html", true},
      {kMicrofono, "quimbo://caja/index.html", false},
      {kOtro, "quimbo://caja/index.html", false},
      {kCamara, "https://example.com/", false},
      {kCamara, "quimbo://otra/index.html", false},
      {kCamara, "quimbo://caja.otra/", false},
      {kCamara, "about:blank", false},
      {kCamara, "", false},
      {kDispositivos, "https://example.com/", false},
  };
  for (const auto& c : kCasos) {
    EXPECT_EQ(concederPermiso(c.permiso, c.pagina), c.concedido)
        << static_cast<int>(c.permiso) << " en «" << c.pagina << "»";
  }
}

// The safety copy, the choice of paper and the shop's certificate answer our
// own pages only.
TEST(AtenderCopiaSeguraYPapel, SoloANuestroOrigen) {
  const struct {
    const char* pagina;
    bool atendida;
  } kCasos[] = {
      {"quimbo://caja/index.html", true},
      {"quimbo://caja/", true},
      {"quimbo://caja", false},
      {"quimbo://caja.otra/index.html", false},
      {"quimbo://otra/index.html", false},
      {"blob:quimbo://caja/6f1c2b4e-0000-4000-8000-000000000000", false},
      {"about:blank", false},
      {"data:text/html,hola", false},
      {"https://example.com/", false},
      {"", false},
  };
  // The same table gates all five requests. A blob of our own origin, about:blank and data pages,
  // which navigation lets in, are refused here.
  for (const auto& c : kCasos) {
    EXPECT_EQ(atenderCopiaSegura(c.pagina), c.atendida) << "«" << c.pagina << "»";
    EXPECT_EQ(atenderPapel(c.pagina), c.atendida) << "«" << c.pagina << "»";
    EXPECT_EQ(atenderBaseDeDatos(c.pagina), c.atendida) << "«" << c.pagina << "»";
    EXPECT_EQ(atenderGuardarCopia(c.pagina), c.atendida) << "«" << c.pagina << "»";
    EXPECT_EQ(atenderHacienda(c.pagina), c.atendida) << "«" << c.pagina << "»";
  }
}

}  // namespace
}  // namespace quimbo::host
