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
  // Room in the core for `bytes` bytes, as a Uint8Array over the core's
  // memory, valid until the next call into the core. The bytes of a piece
  // or a file are set there (embind would copy a Uint8Array argument a byte
  // at a time) and then taken by the call that follows; a big file may be
  // set a slice at a time, so that whoever reads it never holds it whole.
  // The room is never bigger than one byte past the biggest file the check
  // takes, which is enough to refuse it.
  emscripten::val espacio(double bytes) {
    entrada_.resize(static_cast<std::size_t>(std::min<double>(bytes, quimbo::kTamañoMaximoCopia + 1)));
    return emscripten::val(emscripten::typed_memory_view(
        entrada_.size(), reinterpret_cast<unsigned char*>(entrada_.data())));
  }
  // The piece in the room: the JSON list of a store's next records, as UTF-8.
  std::string cargarTrozo(const std::string& almacen) { return nucleo_.cargarTrozo(almacen, entrada_); }
  // The file in the room.
  std::string comprobarCopia() { return nucleo_.comprobarCopia(tomarEntrada()); }
  // A generation of the safety copy: its full copy in the room, its journal,
  // and the JSON of what its keeper says of it.
  std::string comprobarCopiaSegura(const std::string& diario, const std::string& generacion) {
    return nucleo_.comprobarCopiaSegura(tomarEntrada(), diario, generacion);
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
  // Gives what the room holds and frees it.
  std::string tomarEntrada() { return std::exchange(entrada_, {}); }

  quimbo::Nucleo nucleo_;
  std::string entrada_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(quimbo) {
  emscripten::class_<NucleoWeb>("Nucleo")
      .constructor<>()
      .function("llamar", &NucleoWeb::llamar)
      .function("cargar", &NucleoWeb::cargar)
      .function("espacio", &NucleoWeb::espacio)
      .function("cargarTrozo", &NucleoWeb::cargarTrozo)
      .function("comprobarCopia", &NucleoWeb::comprobarCopia)
      .function("comprobarCopiaSegura", &NucleoWeb::comprobarCopiaSegura)
      .function("empezarPendiente", &NucleoWeb::empezarPendiente)
      .function("trozoPendiente", &NucleoWeb::trozoPendiente)
      .function("prepararCopiaDeTrozos", &NucleoWeb::prepararCopiaDeTrozos)
      .function("dejarTrozos", &NucleoWeb::dejarTrozos)
      .function("copiaDeSeguridad", &NucleoWeb::copiaDeSeguridad)
      .function("empezarCopia", &NucleoWeb::empezarCopia)
      .function("trozoCopia", &NucleoWeb::trozoCopia);
}
