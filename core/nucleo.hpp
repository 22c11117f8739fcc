#pragma once
// The core as the interface sees it: one object that owns the clock, the
// identifier source and the Shop store, and answers named calls with JSON
// text in and out. Every answer is
//
//   {"ok": true, "valor": <result>, "escrituras": [{"almacen": …, "registros": […]}, …]}
//   {"ok": false, "error": "<mensaje>"}
//
// `escrituras` are the background writes the call asks for, in the order
// they must be started. No exception leaves llamar(); the WebAssembly bridge
// is a thin wrapper around it, and the native tests drive it directly.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/almacen.hpp"
#include "core/contenido.hpp"
#include "core/identificador.hpp"
#include "core/reloj.hpp"

namespace quimbo {

class Nucleo {
 public:
  Nucleo(std::unique_ptr<Reloj> reloj, GeneradorIds::Fuente fuente);
  Nucleo(const Nucleo&) = delete;
  Nucleo& operator=(const Nucleo&) = delete;

  // Runs the operation `nombre` with its arguments (a JSON object) and
  // returns the answer text.
  [[nodiscard]] std::string llamar(std::string_view nombre, std::string_view argumentos);

  // The backup text of the shop now, as it is (a big shop's backup is
  // hundreds of megabytes: it does not travel inside a JSON answer).
  [[nodiscard]] std::string textoCopia() const { return almacen_.copiaDeSeguridad(); }
  // The restore check on a file's text, as it is; answers like llamar(),
  // with `valor` {"escribirBaseDeDatos": bool}. The file's `contenido` for
  // the database is the caller's own reading of the same text. The checked
  // content waits for "aplicarCopia" or "descartarCopia".
  [[nodiscard]] std::string comprobarCopia(std::string_view texto);

  [[nodiscard]] Almacen& almacen() { return almacen_; }
  [[nodiscard]] const Reloj& reloj() const { return *reloj_; }

 private:
  using Operacion = std::function<Resultado<Json>(const Json& args)>;
  void registrar();
  std::string cargar(std::string_view argumentos);
  Json exito(Json valor);

  std::unique_ptr<Reloj> reloj_;
  GeneradorIds ids_;
  Almacen almacen_;
  // A backup that passed the restore check and waits for the database step.
  std::optional<Contenido> copiaPendiente_;
  std::unordered_map<std::string, Operacion> operaciones_;
};

}  // namespace quimbo
