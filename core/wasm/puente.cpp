// The interface's door into the core: one class whose llamar() takes and
// gives JSON text (see core/nucleo.hpp for the answers), plus the two calls
// that carry a backup's text as it is. The clock and the zone are the web
// view's own.

#include <emscripten.h>
#include <emscripten/bind.h>

#include <memory>
#include <string>

#include "core/nucleo.hpp"

namespace {

// clang-format off
EM_JS(double, quimbo_ahora, (), { return Date.now(); });
// getTimezoneOffset is UTC minus local; the core wants local minus UTC.
EM_JS(int, quimbo_desfase, (double ms), { return -new Date(ms).getTimezoneOffset(); });
// clang-format on

class RelojNavegador final : public quimbo::Reloj {
 public:
  double ahoraMs() const override { return quimbo_ahora(); }
  int desfaseMinutos(double utcMs) const override { return quimbo_desfase(utcMs); }
};

class NucleoWeb {
 public:
  NucleoWeb() : nucleo_(std::make_unique<RelojNavegador>(), quimbo::bytesDelSistema) {}
  std::string llamar(const std::string& nombre, const std::string& argumentos) {
    return nucleo_.llamar(nombre, argumentos);
  }
  std::string textoCopia() { return nucleo_.textoCopia(); }
  std::string comprobarCopia(const std::string& texto) { return nucleo_.comprobarCopia(texto); }

 private:
  quimbo::Nucleo nucleo_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(quimbo) {
  emscripten::class_<NucleoWeb>("Nucleo")
      .constructor<>()
      .function("llamar", &NucleoWeb::llamar)
      .function("textoCopia", &NucleoWeb::textoCopia)
      .function("comprobarCopia", &NucleoWeb::comprobarCopia);
}
