#pragma once
// The core as the interface sees it: one object that owns the clock, the
// identifier source and the Shop store, and answers the calls of
// puente/llamadas.hpp with JSON text in and out. Every answer is
//
//   {"ok": true, "valor": <result>, "escrituras": [{"almacen": …, "registros": […]}, …]}
//   {"ok": true, "valor": <result>, "aviso": "<mensaje>", "escrituras": […]}
//   {"ok": false, "tipo": "entrada" | "fichero" | "almacenamiento" | "interno", "error":
//   "<mensaje>"}
//
// `escrituras` are the records the call asks to store, store by store, in
// the order they must be written; an entry may also carry "borrados", the
// keys of records to delete from its store after its puts. `aviso` is the notice that confirms them
// ("Entrada E/2025/0007 registrada…"), to be shown only once they are on the
// disk; the notice on screen does not change until then. No exception leaves the Nucleo; the
// WebAssembly bridge is a thin wrapper around it, and the native tests drive
// it directly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/almacen.hpp"
#include "core/copia.hpp"
#include "core/identificador.hpp"
#include "core/lector.hpp"
#include "core/recuperacion.hpp"
#include "core/reloj.hpp"

namespace quimbo {

class Nucleo {
 public:
  Nucleo(std::unique_ptr<Reloj> reloj, GeneradorIds::Fuente fuente);
  Nucleo(const Nucleo&) = delete;
  Nucleo& operator=(const Nucleo&) = delete;

  // Runs the call `nombre` with its arguments (a JSON object) and returns
  // the answer text.
  [[nodiscard]] std::string llamar(std::string_view nombre, std::string_view argumentos);

  // Start-up: the text {"disponible": bool, "contenido": {stores} | null}
  // made of what the database held (big: read store by store, never as one
  // document). Text that is not JSON counts as a failed read; a record that
  // cannot be read is left out, and the shop opens with the rest
  // (Almacen::cargar).
  [[nodiscard]] std::string cargar(std::string_view texto);
  // A big database is handed over a piece at a time, while the next piece
  // is read: each piece is the JSON list of the next records of the store
  // `almacen`, the stores in their usual order. The cargar() that follows
  // adds its own content to theirs; one whose content is not there drops
  // them (the read failed half way).
  [[nodiscard]] std::string cargarTrozo(std::string_view almacen, std::string_view registros);

  // The restore check on a file's bytes; answers like llamar(), with
  // `valor` {"escribirBaseDeDatos": bool}. The checked content then waits
  // for "aplicarCopia" or "descartarCopia"; trozoPendiente() gives what the
  // database must hold.
  [[nodiscard]] std::string comprobarCopia(std::string_view bytes);
  // The same for one generation of the device's safety copy: its full copy,
  // its journal replayed on it, and `generacion`, the JSON of a
  // GeneracionCopia (recuperacion.hpp). `valor` is a LecturaCopiaSegura;
  // with a shop to offer, its content waits as a restore's does. The older
  // generation, checked after the newer, is told with the newer's words.
  [[nodiscard]] std::string comprobarCopiaSegura(std::string_view instantanea,
                                                 std::string_view diario,
                                                 std::string_view generacion);

  // What the database must hold after the checked restore, a store's piece
  // at a time: empezarPendiente() starts from the first store, and each
  // trozoPendiente() gives the JSON list of the next records of one store,
  // at most `cuantos`, with the share given so far ("40 %").
  struct TrozoPendiente {
    std::string almacen;
    std::string registros;
    bool terminado = false;
    std::string avance;
    std::optional<std::string> error;  // nothing is pending, or no memory
  };
  void empezarPendiente() { pendiente_ = {}; }
  [[nodiscard]] TrozoPendiente trozoPendiente(std::size_t cuantos);

  // A restore checked by another core (the page runs the check in a worker,
  // so that a big file does not freeze it) hands that core's pieces here
  // through cargarTrozo(). prepararCopiaDeTrozos() then makes what they
  // brought the checked content, waiting for "aplicarCopia" or
  // "descartarCopia", and answers {registrosFacturacion: [...]}, this
  // device's records the pieces did not have (the database written with
  // the pieces takes them too); dejarTrozos() drops them when the restore
  // stops half way.
  [[nodiscard]] std::string prepararCopiaDeTrozos();
  void dejarTrozos() { carga_.reset(); }

  // The backup text of the shop now (hundreds of megabytes for a big shop:
  // it does not travel inside a JSON answer).
  [[nodiscard]] std::string textoCopia() const;

  // The same backup a piece at a time, so that the page draws between the
  // pieces. empezarCopia() dates it now and answers like llamar(), with the
  // file's name as `valor`; each trozoCopia() then gives the next piece of
  // about `bytes`. The shop must not change meanwhile: a piece asked for
  // after it did ends the backup with a failure instead.
  [[nodiscard]] std::string empezarCopia();
  struct TrozoCopia {
    std::string bytes;
    bool terminada = false;
    std::string avance;                // the share written so far, "40 %"
    std::optional<std::string> error;  // set when the backup cannot go on
  };
  [[nodiscard]] TrozoCopia trozoCopia(std::size_t bytes);

  [[nodiscard]] Almacen& almacen() { return almacen_; }
  [[nodiscard]] const Reloj& reloj() const { return *reloj_; }

 private:
  using Llamada = std::function<Resultado<Json>(Almacen&, Json&)>;
  friend struct RegistroNucleo;
  std::string exito(const Json& valor, const std::optional<std::string>& alGuardar = {});
  std::string fallo(const Fallo& f);

  std::unique_ptr<Reloj> reloj_;
  GeneradorIds ids_;
  Almacen almacen_;
  std::unordered_map<std::string, Llamada> llamadas_;
  // What the pieces of a start-up brought so far.
  struct Carga {
    Contenido contenido;
    CuentasAlmacenes cuentas{};
    std::vector<RegistroDañado> dañados;
  };
  std::optional<Carga> carga_;
  // The generations of the safety copy found unreadable in its check so far.
  std::vector<IntentoCopia> intentosCopia_;
  ContenidoPorTrozos pendiente_;
  std::unique_ptr<CopiaPorPartes> copia_;
  std::uint64_t generacionCopia_ = 0;
};

}  // namespace quimbo
