#pragma once
// Errors are values: an operation that can fail returns Resultado<T>, holding
// either its value or a message in Spanish for the shopkeeper. Nothing in the
// core throws across its interface.

#include <string>
#include <utility>
#include <variant>

namespace quimbo {

struct Fallo {
  std::string mensaje;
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
  const std::string& mensaje() const { return std::get<1>(v_).mensaje; }

 private:
  std::variant<T, Fallo> v_;
};

}  // namespace quimbo
