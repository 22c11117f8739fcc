#pragma once
// Errors are values: an operation that can fail returns Resultado<T>, holding
// either its value or a failure with a message in Spanish for the shopkeeper
// and its kind. Nothing in the core throws across its interface, and the
// native host throws nothing of its own: both use this one header.
// Resultado<void> is the plain "done, or why not".
//
//   Resultado<std::string> r = descomprimir(entrada);
//   if (!r.ok()) return Fallo{r.mensaje()};
//   usar(std::move(r).valor());

#include <string>
#include <utility>
#include <variant>

namespace quimbo {

// What kind of failure: the interface shows the message of the first two
// as it is, and fixed words for the last two (logging the message).
enum class TipoFallo {
  kEntrada,         // what the shopkeeper typed or chose cannot be done
  kFichero,         // a file (or what the database held) is damaged
  kAlmacenamiento,  // the device would not store or read
  kInterno,         // the till itself went wrong
};

// Returns the kind's name on the wire: "entrada", "fichero",
// "almacenamiento", "interno".
constexpr const char* nombreTipoFallo(TipoFallo t) {
  switch (t) {
    case TipoFallo::kEntrada:
      return "entrada";
    case TipoFallo::kFichero:
      return "fichero";
    case TipoFallo::kAlmacenamiento:
      return "almacenamiento";
    case TipoFallo::kInterno:
      return "interno";
  }
  return "interno";
}

struct Fallo {
  std::string mensaje;
  TipoFallo tipo = TipoFallo::kEntrada;
};

template <class T>
class [[nodiscard]] Resultado {
 public:
  Resultado(T valor) : v_(std::move(valor)) {}      // NOLINT: implicit on purpose
  Resultado(Fallo fallo) : v_(std::move(fallo)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  const T& valor() const& { return std::get<0>(v_); }
  T& valor() & { return std::get<0>(v_); }
  T&& valor() && { return std::get<0>(std::move(v_)); }
  const Fallo& fallo() const { return std::get<1>(v_); }
  const std::string& mensaje() const { return fallo().mensaje; }
  TipoFallo tipo() const { return fallo().tipo; }

 private:
  std::variant<T, Fallo> v_;
};

template <>
class [[nodiscard]] Resultado<void> {
 public:
  Resultado() = default;
  Resultado(Fallo fallo) : fallo_(std::move(fallo)), ok_(false) {}  // NOLINT

  bool ok() const { return ok_; }
  // Only when not ok().
  const Fallo& fallo() const { return fallo_; }
  const std::string& mensaje() const { return fallo_.mensaje; }
  TipoFallo tipo() const { return fallo_.tipo; }

 private:
  Fallo fallo_;
  bool ok_ = true;
};

}  // namespace quimbo
