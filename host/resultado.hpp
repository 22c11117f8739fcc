#pragma once
// What a host operation that can fail returns: its value, or why it failed,
// in Spanish, as the program prints it for the shopkeeper. The host throws
// nothing of its own. Resultado<void> is the plain "done, or why not".
//
//   Resultado<std::string> r = descomprimir(entrada);
//   if (!r.ok()) return Fallo{r.mensaje()};
//   usar(std::move(r).valor());

#include <string>
#include <utility>
#include <variant>

namespace quimbo::host {

struct Fallo {
  std::string mensaje;
};

template <class T>
class [[nodiscard]] Resultado {
 public:
  Resultado(T valor) : v_(std::move(valor)) {}      // NOLINT: implicit on purpose
  Resultado(Fallo fallo) : v_(std::move(fallo)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  // Only when ok().
  const T& valor() const& { return std::get<0>(v_); }
  T& valor() & { return std::get<0>(v_); }
  T&& valor() && { return std::get<0>(std::move(v_)); }
  // Only when not ok().
  const std::string& mensaje() const { return std::get<1>(v_).mensaje; }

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
  const std::string& mensaje() const { return fallo_.mensaje; }

 private:
  Fallo fallo_;
  bool ok_ = true;
};

}  // namespace quimbo::host
