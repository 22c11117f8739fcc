// The interface's door into the core: one class whose llamar() takes and
// gives JSON text (see core/nucleo.hpp for the answers), plus the calls that
// carry a whole shop: the start-up text, a backup file's bytes in, and the
// backup out as bytes, whole or in pieces (a big shop's backup is hundreds
// of megabytes: it never becomes a JavaScript string). The clock and the
// zone are the web view's own.

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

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

emscripten::val bytes(const std::string& s) {
  using emscripten::val;
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(s.size(), s.data()));
}

class NucleoWeb {
 public:
  NucleoWeb() : nucleo_(std::make_unique<RelojNavegador>(), quimbo::bytesDelSistema) {}
  std::string llamar(const std::string& nombre, const std::string& argumentos) {
    return nucleo_.llamar(nombre, argumentos);
  }
  std::string cargar(const std::string& texto) { return nucleo_.cargar(texto); }
  // Takes the piece's UTF-8 bytes (a Uint8Array, copied as it is).
  std::string cargarTrozo(const std::string& almacen, const std::string& registros) {
    return nucleo_.cargarTrozo(almacen, registros);
  }
  // Takes a Uint8Array (embind copies its bytes as they are).
  std::string comprobarCopia(const std::string& fichero) { return nucleo_.comprobarCopia(fichero); }
  // A big file reaches the core a slice at a time, so that whoever reads it
  // never holds it whole beside the core's copy: empezarFichero() makes room
  // for it, recibirFichero() adds each slice (beyond the biggest file the
  // check takes, only one byte more is kept, which is enough to refuse it)…
  void empezarFichero(double bytes) {
    fichero_.clear();
    fichero_.shrink_to_fit();
    fichero_.reserve(static_cast<std::size_t>(std::min<double>(bytes, quimbo::kTamañoMaximoCopia + 1)));
  }
  void recibirFichero(const std::string& parte) {
    const std::size_t cabe = quimbo::kTamañoMaximoCopia + 1 - std::min(fichero_.size(), quimbo::kTamañoMaximoCopia + 1);
    fichero_.append(parte, 0, std::min(parte.size(), cabe));
  }
  // …and comprobarFichero() checks them as comprobarCopia() does, and lets them go.
  std::string comprobarFichero() {
    const std::string fichero = std::exchange(fichero_, {});
    return nucleo_.comprobarCopia(fichero);
  }
  std::string comprobarCopiaSegura(const std::string& instantanea, const std::string& diario) {
    return nucleo_.comprobarCopiaSegura(instantanea, diario);
  }
  void empezarPendiente() { nucleo_.empezarPendiente(); }
  std::string prepararCopiaDeTrozos() { return nucleo_.prepararCopiaDeTrozos(); }
  void dejarTrozos() { nucleo_.dejarTrozos(); }
  // {almacen, registros: JSON text, terminado, avance, error}
  emscripten::val trozoPendiente(double cuantos) {
    using emscripten::val;
    const auto t = nucleo_.trozoPendiente(static_cast<std::size_t>(cuantos));
    val r = val::object();
    r.set("almacen", t.almacen);
    r.set("registros", t.registros);
    r.set("terminado", t.terminado);
    r.set("avance", t.avance);
    r.set("error", t.error ? val(*t.error) : val::null());
    return r;
  }
  emscripten::val copiaDeSeguridad() { return bytes(nucleo_.textoCopia()); }
  std::string empezarCopia() { return nucleo_.empezarCopia(); }
  // {parte: Uint8Array, terminada, avance, error}
  emscripten::val trozoCopia(double tamano) {
    using emscripten::val;
    const auto t = nucleo_.trozoCopia(static_cast<std::size_t>(tamano));
    val r = val::object();
    r.set("parte", bytes(t.bytes));
    r.set("terminada", t.terminada);
    r.set("avance", t.avance);
    r.set("error", t.error ? val(*t.error) : val::null());
    return r;
  }

 private:
  quimbo::Nucleo nucleo_;
  std::string fichero_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(quimbo) {
  emscripten::class_<NucleoWeb>("Nucleo")
      .constructor<>()
      .function("llamar", &NucleoWeb::llamar)
      .function("cargar", &NucleoWeb::cargar)
      .function("cargarTrozo", &NucleoWeb::cargarTrozo)
      .function("comprobarCopia", &NucleoWeb::comprobarCopia)
      .function("empezarFichero", &NucleoWeb::empezarFichero)
      .function("recibirFichero", &NucleoWeb::recibirFichero)
      .function("comprobarFichero", &NucleoWeb::comprobarFichero)
      .function("comprobarCopiaSegura", &NucleoWeb::comprobarCopiaSegura)
      .function("empezarPendiente", &NucleoWeb::empezarPendiente)
      .function("trozoPendiente", &NucleoWeb::trozoPendiente)
      .function("prepararCopiaDeTrozos", &NucleoWeb::prepararCopiaDeTrozos)
      .function("dejarTrozos", &NucleoWeb::dejarTrozos)
      .function("copiaDeSeguridad", &NucleoWeb::copiaDeSeguridad)
      .function("empezarCopia", &NucleoWeb::empezarCopia)
      .function("trozoCopia", &NucleoWeb::trozoCopia);
}
