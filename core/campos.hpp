#pragma once
// Values described once, read and written from that description: the
// records, the arguments of every call into the core and the answers of
// every view. A described type lists its fields in order:
//
//   struct Arqueo {
//     static constexpr const char* kTipo = "Arqueo";   // its name for the interface
//     std::string id; …
//     template <class S, class V>
//     static void campos(S& s, V&& v) { v("id", s.id, Falta::kError); … }
//   };
//
// The record reader checks every field's type and refuses a number the till
// does not keep (limites.hpp); the arguments reader takes any finite number,
// so that an operation can tell the shopkeeper which figure does not fit.
// The writer gives the JSON the database, the backup file and the interface
// see; the interface's types are generated from the same lists
// (puente/generar_tipos.cpp). A type with a member `otros` (a JSON object,
// or null when there are none) keeps the members it does not know and
// writes them back after its own.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json.hpp"
#include "core/limites.hpp"
#include "core/resultado.hpp"

namespace quimbo {

// How a field behaves when it is missing (or null).
enum class Falta {
  kError,       // refused without it
  kPorDefecto,  // takes its default; always written
  kOpcional,    // takes its default; the interface may leave it out
  kOmitir,      // an optional value written only when present
};

// Nothing: the answer of calls that only change state (null on the wire).
struct Nada {
  static constexpr const char* kTipo = "null";
  template <class S, class V>
  static void campos(S&, V&&) {}
};

// No arguments: the calls that take none.
struct SinArgumentos {
  static constexpr const char* kTipo = "SinArgumentos";
  template <class S, class V>
  static void campos(S&, V&&) {}
};

template <class T>
concept Descrito = requires {
  T::kTipo;
};

template <class T>
concept ConOtros = requires(T t) {
  t.otros;
};

template <class T>
struct EsOpcional : std::false_type {};
template <class T>
struct EsOpcional<std::optional<T>> : std::true_type {};
template <class T>
struct EsLista : std::false_type {};
template <class T>
struct EsLista<std::vector<T>> : std::true_type {};
// A map from a key text (a product id) to a number or a text.
template <class T>
struct EsMapa : std::false_type {};
template <class T>
struct EsMapa<std::map<std::string, T>> : std::true_type {};

// What is wrong with one field.
enum class Problema { kFalta, kTexto, kNumero, kEntero, kSiNo, kLista, kObjeto, kLimite };

struct ErrorCampo {
  Problema problema;
  std::string campo;
  // For a field holding a record or a list of them: what is wrong inside,
  // as the record reader says it ("la línea 2 tiene en «cantidad» …").
  std::string dentro;
};

// Returns the JSON value of a number: an integer when x is whole and exact,
// otherwise a double; −0 is 0 and a number JSON cannot hold is null.
inline Json numeroJson(double x) {
  // 2^53: beyond it not every whole number is a double of its own.
  constexpr double kEnteroExacto = 9007199254740992.0;
  if (!std::isfinite(x)) return nullptr;
  if (std::trunc(x) == x && std::fabs(x) <= kEnteroExacto) return static_cast<std::int64_t>(x);
  return x;
}

namespace campos_detalle {

inline std::string entreComillas(const std::string& nombre) { return "«" + nombre + "»"; }

// The record reader's words: "no tiene «id»", "tiene en «precio» algo que
// no es un número".
inline std::string fragmento(const ErrorCampo& e) {
  if (!e.dentro.empty()) return e.dentro;
  const std::string c = entreComillas(e.campo);
  switch (e.problema) {
    case Problema::kFalta:
      return "no tiene " + c;
    case Problema::kTexto:
      return "tiene en " + c + " algo que no es un texto";
    case Problema::kNumero:
      return "tiene en " + c + " algo que no es un número";
    case Problema::kEntero:
      return "tiene en " + c + " algo que no es un número entero";
    case Problema::kSiNo:
      return "tiene en " + c + " algo que no es sí o no";
    case Problema::kLista:
      return "tiene en " + c + " algo que no es una lista";
    case Problema::kObjeto:
      return "tiene en " + c + " algo que no es un objeto";
    case Problema::kLimite:
      return "tiene en " + c + " un número fuera de límites";
  }
  return {};
}

inline std::string noEs(Problema p) {
  switch (p) {
    case Problema::kFalta:
      return "falta";
    case Problema::kTexto:
      return "no es un texto";
    case Problema::kNumero:
      return "no es un número";
    case Problema::kEntero:
      return "no es un número entero";
    case Problema::kSiNo:
      return "no es sí o no";
    case Problema::kLista:
      return "no es una lista";
    case Problema::kObjeto:
      return "no es un objeto";
    case Problema::kLimite:
      return "es un número fuera de límites";
  }
  return {};
}

// Which numbers a reader takes: a stored record's only those the till
// keeps; an argument's any finite one (whole numbers still within the limit).
enum class Numeros { kAdmitidos, kFinitos };

template <class T>
std::optional<Problema> leerValor(Json& j, T& destino, std::string& dentro,
                                  Numeros numeros = Numeros::kAdmitidos);

inline std::optional<Problema> leerNumero(const Json& j, double& destino, Numeros numeros) {
  if (!j.is_number()) return Problema::kNumero;
  const double x = j.get<double>();
  if (numeros == Numeros::kFinitos ? !std::isfinite(x) : !numeroAdmitido(x)) {
    return Problema::kLimite;
  }
  destino = x == 0 ? 0.0 : x;  // −0 is 0
  return std::nullopt;
}

template <Descrito R>
std::optional<std::string> leerDescrito(Json& j, R& r, Numeros numeros = Numeros::kAdmitidos);

template <class T>
std::optional<Problema> leerValor(Json& j, T& destino, std::string& dentro, Numeros numeros) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return Problema::kTexto;
    destino = std::move(j.get_ref<std::string&>());  // texts are moved, not copied
  } else if constexpr (std::is_same_v<T, double>) {
    return leerNumero(j, destino, numeros);
  } else if constexpr (std::is_same_v<T, int>) {
    double x = 0;
    if (auto p = leerNumero(j, x, Numeros::kAdmitidos)) return p;
    if (std::trunc(x) != x) return Problema::kEntero;
    destino = static_cast<int>(x);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return Problema::kSiNo;
    destino = j.get<bool>();
  } else if constexpr (std::is_same_v<T, Json>) {
    destino = std::move(j);
  } else if constexpr (EsOpcional<T>::value) {
    typename T::value_type v{};
    if (auto p = leerValor(j, v, dentro, numeros)) return p;
    destino = std::move(v);
  } else if constexpr (EsLista<T>::value) {
    if (!j.is_array()) return Problema::kLista;
    destino.clear();
    destino.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename T::value_type v{};
      std::string interior;
      if (auto p = leerValor(j[i], v, interior, numeros)) {
        dentro =
            "la línea " + std::to_string(i + 1) + " " + (interior.empty() ? noEs(*p) : interior);
        return Problema::kLista;
      }
      destino.push_back(std::move(v));
    }
  } else if constexpr (EsMapa<T>::value) {
    if (!j.is_object()) return Problema::kObjeto;
    destino.clear();
    for (auto& [clave, valor] : j.items()) {
      typename T::mapped_type x{};
      std::string interior;
      if (auto p = leerValor(valor, x, interior, numeros)) return p;
      destino[clave] = std::move(x);
    }
  } else {
    static_assert(Descrito<T>, "a field of an unknown kind");
    if (!j.is_object()) return Problema::kObjeto;
    if (auto e = leerDescrito(j, destino, numeros)) {
      dentro = std::move(*e);
      return Problema::kObjeto;
    }
  }
  return std::nullopt;
}

template <class R>
const std::vector<std::string>& nombresDe() {
  static const std::vector<std::string> nombres = [] {
    std::vector<std::string> v;
    R r{};
    R::campos(r, [&v](const char* nombre, auto&, Falta) { v.emplace_back(nombre); });
    return v;
  }();
  return nombres;
}

// Reads r from the object j, taking j's texts. Returns the record reader's
// words for what is wrong, or nothing.
template <Descrito R>
std::optional<std::string> leerDescrito(Json& j, R& r, Numeros numeros) {
  std::optional<ErrorCampo> error;
  std::size_t conocidos = 0;
  R::campos(r, [&](const char* nombre, auto& campo, Falta falta) {
    if (error) return;
    auto it = j.find(nombre);
    if (it == j.end() || it->is_null()) {
      if (it != j.end()) ++conocidos;
      if (falta == Falta::kError) error = ErrorCampo{Problema::kFalta, nombre, {}};
      return;
    }
    ++conocidos;
    std::string dentro;
    if (auto p = leerValor(*it, campo, dentro, numeros)) {
      error = ErrorCampo{*p, nombre, std::move(dentro)};
    }
  });
  if (error) return fragmento(*error);
  if constexpr (ConOtros<R>) {
    if (j.size() > conocidos) {
      const auto& nombres = nombresDe<R>();
      for (auto& [clave, valor] : j.items()) {
        bool conocido = false;
        for (const auto& n : nombres) conocido = conocido || n == clave;
        if (!conocido) r.otros[clave] = std::move(valor);
      }
    }
  }
  return std::nullopt;
}

// The arguments reader's sentence for what is wrong with one argument.
inline std::string frase(const ErrorCampo& e) {
  const std::string c = entreComillas(e.campo);
  if (!e.dentro.empty()) return c + (e.problema == Problema::kLista ? ": " : " ") + e.dentro + ".";
  switch (e.problema) {
    case Problema::kFalta:
      return "Falta " + c + ".";
    case Problema::kTexto:
      return c + " no es un texto.";
    case Problema::kNumero:
      return c + " no es un número.";
    case Problema::kEntero:
      return c + " no es un número entero.";
    case Problema::kSiNo:
      return c + " no es sí o no.";
    case Problema::kLista:
      return c + " no es una lista.";
    case Problema::kObjeto:
      return c + " no es un objeto.";
    case Problema::kLimite:
      return c + " se sale de lo que la caja admite (hasta mil millones).";
  }
  return {};
}

template <class T>
Json escribirValor(const T& v);

template <Descrito R>
Json escribirDescrito(const R& r) {
  if constexpr (std::is_same_v<R, Nada>) {
    return nullptr;
  } else {
    Json j = Json::object();
    R::campos(r, [&j](const char* nombre, const auto& campo, Falta falta) {
      using T = std::decay_t<decltype(campo)>;
      if constexpr (EsOpcional<T>::value) {
        if (!campo && falta == Falta::kOmitir) return;
      }
      j[nombre] = escribirValor(campo);
    });
    if constexpr (ConOtros<R>) {
      for (const auto& [clave, valor] : r.otros.items()) {
        if (!j.contains(clave)) j[clave] = valor;
      }
    }
    return j;
  }
}

template <class T>
Json escribirValor(const T& v) {
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                std::is_same_v<T, int> || std::is_same_v<T, Json>) {
    return v;
  } else if constexpr (std::is_same_v<T, double>) {
    return numeroJson(v);
  } else if constexpr (EsOpcional<T>::value) {
    return v ? escribirValor(*v) : Json(nullptr);
  } else if constexpr (EsLista<T>::value) {
    Json a = Json::array();
    a.get_ptr<Json::array_t*>()->reserve(v.size());
    for (const auto& x : v) a.push_back(escribirValor(x));
    return a;
  } else if constexpr (EsMapa<T>::value) {
    Json o = Json::object();
    for (const auto& [clave, x] : v) o[clave] = escribirValor(x);
    return o;
  } else {
    return escribirDescrito(v);
  }
}

}  // namespace campos_detalle

// Returns the JSON of a described value (or of a list of them).
template <class T>
Json aJson(const T& v) {
  return campos_detalle::escribirValor(v);
}

// Reads a record of type R from JSON, taking the JSON's texts. The message
// names the field that is wrong ("no tiene «id»", "tiene en «precio» algo
// que no es un número").
template <Descrito R>
Resultado<R> leerRegistro(Json& j) {
  if (!j.is_object()) return Fallo{"no es un objeto", TipoFallo::kFichero};
  R r{};
  if (auto e = campos_detalle::leerDescrito(j, r)) return Fallo{std::move(*e), TipoFallo::kFichero};
  return r;
}

// Reads the arguments of a call: every argument the call needs, each of its
// type, or a sentence for the shopkeeper ("«contado» no es un número.").
template <Descrito A>
Resultado<A> leerArgumentos(Json& j) {
  if (!j.is_object())
    return Fallo{"Los datos de la llamada no son un objeto.", TipoFallo::kInterno};
  A a{};
  std::optional<ErrorCampo> error;
  A::campos(a, [&](const char* nombre, auto& campo, Falta falta) {
    if (error) return;
    auto it = j.find(nombre);
    if (it == j.end() || it->is_null()) {
      if (falta == Falta::kError) error = ErrorCampo{Problema::kFalta, nombre, {}};
      return;
    }
    std::string dentro;
    if (auto p = campos_detalle::leerValor(*it, campo, dentro, campos_detalle::Numeros::kFinitos)) {
      error = ErrorCampo{*p, nombre, std::move(dentro)};
    }
  });
  if (error) return Fallo{campos_detalle::frase(*error)};
  return a;
}

}  // namespace quimbo
