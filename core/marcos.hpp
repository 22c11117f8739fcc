#pragma once
// Reads described records (campos.hpp) straight from the JSON reader's
// events, with no JSON tree in between: a big shop's stores are read this
// way at start-up and in a restore. Each container being read has a frame
// that takes the events inside it and hands its value up when it closes.
//
// The result is the one leerRegistro gives for the same text parsed whole:
// a member named twice counts with its last value, a null member is a
// missing one, the first wrong field in the record's own order is the one
// told, and unknown members are kept in `otros` in the order they first
// came.

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/campos.hpp"

namespace quimbo::marcos {

// One scalar of the text, as the reader gives it.
struct Escalar {
  enum class Tipo { kNulo, kSiNo, kEntero, kSinSigno, kDecimal, kTexto };
  Tipo tipo = Tipo::kNulo;
  bool siNo = false;
  std::int64_t entero = 0;
  std::uint64_t sinSigno = 0;
  double decimal = 0;
  const std::string* texto = nullptr;

  bool esNumero() const {
    return tipo == Tipo::kEntero || tipo == Tipo::kSinSigno || tipo == Tipo::kDecimal;
  }
  double numero() const {
    if (tipo == Tipo::kEntero) return static_cast<double>(entero);
    if (tipo == Tipo::kSinSigno) return static_cast<double>(sinSigno);
    return decimal;
  }
  Json json() const {
    switch (tipo) {
      case Tipo::kNulo:
        return nullptr;
      case Tipo::kSiNo:
        return siNo;
      case Tipo::kEntero:
        return entero;
      case Tipo::kSinSigno:
        return sinSigno;
      case Tipo::kDecimal:
        return decimal;
      case Tipo::kTexto:
        return *texto;
    }
    return nullptr;
  }
};

// The frame of one open container.
class Marco {
 public:
  virtual ~Marco() = default;
  // A member's name (objects only).
  virtual void clave(const std::string& k) = 0;
  virtual void escalar(const Escalar& v) = 0;
  // A container opens inside this one: returns the frame that takes what it
  // holds.
  virtual Marco* abrir(bool objeto) = 0;
  // The container last opened inside this one has closed.
  virtual void cerradoHijo() = 0;
};

// Takes a container whose value does not matter.
class Saltar final : public Marco {
 public:
  void clave(const std::string&) override {}
  void escalar(const Escalar&) override {}
  Marco* abrir(bool) override { return this; }
  void cerradoHijo() override {}
};

// Builds the JSON of a container: an unknown member's value.
class MarcoJson final : public Marco {
 public:
  void comenzar(bool objeto) {
    raiz_ = objeto ? Json::object() : Json::array();
    pila_.assign(1, &raiz_);
  }
  Json tomar() { return std::move(raiz_); }

  void clave(const std::string& k) override { clave_ = k; }
  void escalar(const Escalar& v) override { (void)poner(v.json()); }
  Marco* abrir(bool objeto) override {
    pila_.push_back(poner(objeto ? Json::object() : Json::array()));
    return this;
  }
  void cerradoHijo() override { pila_.pop_back(); }

 private:
  Json* poner(Json v) {
    Json& arriba = *pila_.back();
    if (arriba.is_array()) {
      arriba.push_back(std::move(v));
      return &arriba.back();
    }
    // A member named twice keeps its first place and its last value.
    Json& destino = arriba[clave_];
    destino = std::move(v);
    return &destino;
  }

  Json raiz_;
  std::vector<Json*> pila_;
  std::string clave_;
};

template <Descrito R>
class MarcoRegistro;

template <class T>
struct Elemento {};
template <class T>
struct Elemento<std::vector<T>> {
  using Tipo = T;
};

// Reads a list of described values ("la línea 2 tiene en …").
template <Descrito T>
class MarcoLista final : public Marco {
 public:
  void comenzar() {
    leidos_.clear();
    cuantos_ = 0;
    error_.clear();
    hijoLeyendo_ = false;
  }
  bool ok() const { return error_.empty(); }
  // What is wrong with the first element that is wrong.
  const std::string& error() const { return error_; }
  // Gives the list read, at its exact size.
  void tomar(std::vector<T>& destino) {
    destino.clear();
    destino.reserve(leidos_.size());
    for (auto& v : leidos_) destino.push_back(std::move(v));
    leidos_.clear();
  }

  void clave(const std::string&) override {}
  void escalar(const Escalar&) override {
    ++cuantos_;
    noEsObjeto();
  }
  Marco* abrir(bool objeto) override {
    ++cuantos_;
    hijoLeyendo_ = false;
    if (!ok()) return &saltar_;
    if (!objeto) {
      noEsObjeto();
      return &saltar_;
    }
    if (!hijo_) hijo_ = std::make_unique<MarcoRegistro<T>>();
    hijo_->comenzar();
    hijoLeyendo_ = true;
    return hijo_.get();
  }
  void cerradoHijo() override;

 private:
  std::string linea() const { return "la línea " + std::to_string(cuantos_) + " "; }
  void noEsObjeto() {
    if (ok()) error_ = linea() + campos_detalle::noEs(Problema::kObjeto);
  }

  std::vector<T> leidos_;
  std::size_t cuantos_ = 0;
  std::string error_;
  bool hijoLeyendo_ = false;
  std::unique_ptr<MarcoRegistro<T>> hijo_;
  Saltar saltar_;
};

// Reads one described value from its object.
template <Descrito R>
class MarcoRegistro final : public Marco {
 public:
  MarcoRegistro() : estados_(campos_detalle::nombresDe<R>().size()), hijos_(estados_.size()) {}

  void comenzar() {
    r_ = R{};
    for (auto& s : estados_) s = Estado{};
    campo_ = -1;
    hijo_ = Hijo::kNinguno;
  }
  R& valor() { return r_; }
  // What is wrong with the value, in the record reader's words, or nothing.
  std::optional<std::string> error() const {
    std::optional<std::string> e;
    std::size_t i = 0;
    R::campos(r_, [&](const char* nombre, const auto&, Falta falta) {
      const Estado& s = estados_[i++];
      if (e) return;
      if (s.tipo == Estado::kMal) {
        e = campos_detalle::fragmento(ErrorCampo{s.problema, nombre, s.dentro});
      } else if (s.tipo != Estado::kBien && falta == Falta::kError) {
        e = campos_detalle::fragmento(ErrorCampo{Problema::kFalta, nombre, {}});
      }
    });
    return e;
  }

  void clave(const std::string& k) override {
    const auto& nombres = campos_detalle::nombresDe<R>();
    const std::size_t n = nombres.size();
    // Members mostly come in the record's own order: look from the next one.
    std::size_t i = static_cast<std::size_t>(campo_ + 1);
    for (std::size_t paso = 0; paso < n; ++paso, ++i) {
      if (i >= n) i = 0;
      if (nombres[i] == k) {
        campo_ = static_cast<int>(i);
        return;
      }
    }
    campo_ = -1;
    if constexpr (ConOtros<R>) claveOtros_ = k;
  }

  void escalar(const Escalar& v) override {
    if (campo_ < 0) {
      if constexpr (ConOtros<R>) r_.otros[claveOtros_] = v.json();
      return;
    }
    Estado& s = estados_[campo_];
    conCampo([&](auto& campo) {
      if (v.tipo == Escalar::Tipo::kNulo) {
        // Null is missing: the field takes its default again.
        restablecer(campo);
        s = Estado{};
      } else {
        s = leer(v, campo);
      }
    });
  }

  Marco* abrir(bool objeto) override {
    hijo_ = Hijo::kSaltar;
    if (campo_ < 0) {
      if constexpr (ConOtros<R>) {
        json_.comenzar(objeto);
        hijo_ = Hijo::kJson;
        return &json_;
      }
      return &saltar_;
    }
    Marco* m = &saltar_;
    Estado& s = estados_[campo_];
    conCampo([&](auto& campo) {
      using U = typename Desnudo<std::decay_t<decltype(campo)>>::Tipo;
      if constexpr (std::is_same_v<U, Json>) {
        json_.comenzar(objeto);
        hijo_ = Hijo::kJson;
        m = &json_;
      } else if constexpr (EsLista<U>::value) {
        if (objeto) {
          s = Estado::mal(Problema::kLista);
          return;
        }
        auto& lista = hijo<MarcoLista<typename Elemento<U>::Tipo>>();
        lista.comenzar();
        hijo_ = Hijo::kLista;
        m = &lista;
      } else if constexpr (Descrito<U>) {
        if (!objeto) {
          s = Estado::mal(Problema::kObjeto);
          return;
        }
        auto& interior = hijo<MarcoRegistro<U>>();
        interior.comenzar();
        hijo_ = Hijo::kInterior;
        m = &interior;
      } else {
        s = Estado::mal(problemaDe<U>());
      }
    });
    return m;
  }

  void cerradoHijo() override {
    const Hijo cerrado = hijo_;
    hijo_ = Hijo::kNinguno;
    if (cerrado == Hijo::kSaltar || cerrado == Hijo::kNinguno) return;
    if (campo_ < 0) {
      if constexpr (ConOtros<R>) r_.otros[claveOtros_] = json_.tomar();
      return;
    }
    Estado& s = estados_[campo_];
    conCampo([&](auto& campo) {
      using U = typename Desnudo<std::decay_t<decltype(campo)>>::Tipo;
      if constexpr (std::is_same_v<U, Json>) {
        campo = json_.tomar();
        s = Estado::bien();
      } else if constexpr (EsLista<U>::value) {
        auto& lista = hijo<MarcoLista<typename Elemento<U>::Tipo>>();
        if (!lista.ok()) {
          s = Estado::mal(Problema::kLista, lista.error());
          return;
        }
        U leida;
        lista.tomar(leida);
        campo = std::move(leida);
        s = Estado::bien();
      } else if constexpr (Descrito<U>) {
        auto& interior = hijo<MarcoRegistro<U>>();
        if (auto e = interior.error()) {
          s = Estado::mal(Problema::kObjeto, std::move(*e));
          return;
        }
        campo = std::move(interior.valor());
        s = Estado::bien();
      }
    });
  }

 private:
  struct Estado {
    enum Tipo { kFalta, kBien, kMal };
    Tipo tipo = kFalta;
    Problema problema = Problema::kFalta;
    std::string dentro;
    static Estado bien() { return {kBien, Problema::kFalta, {}}; }
    static Estado mal(Problema p, std::string dentro = {}) { return {kMal, p, std::move(dentro)}; }
  };
  enum class Hijo { kNinguno, kSaltar, kJson, kLista, kInterior };

  template <class T>
  struct Desnudo {
    using Tipo = T;
  };
  template <class T>
  struct Desnudo<std::optional<T>> {
    using Tipo = T;
  };

  // Calls f with the field the last member named.
  template <class F>
  void conCampo(F&& f) {
    int i = 0;
    R::campos(r_, [&](const char*, auto& campo, Falta) {
      if (i++ == campo_) f(campo);
    });
  }

  // Gives the field the last member named its default value.
  template <class T>
  void restablecer(T& campo) {
    static const R vacio{};
    int i = 0;
    R::campos(vacio, [&](const char*, const auto& porDefecto, Falta) {
      if constexpr (std::is_same_v<std::decay_t<decltype(porDefecto)>, T>) {
        if (i == campo_) campo = porDefecto;
      }
      ++i;
    });
  }

  // What a field of kind U says of a value of another kind.
  template <class U>
  static Problema problemaDe() {
    if constexpr (std::is_same_v<U, std::string>) return Problema::kTexto;
    if constexpr (std::is_same_v<U, double> || std::is_same_v<U, int>) return Problema::kNumero;
    if constexpr (std::is_same_v<U, bool>) return Problema::kSiNo;
    if constexpr (EsLista<U>::value) return Problema::kLista;
    return Problema::kObjeto;
  }

  template <class T>
  static Estado leer(const Escalar& v, T& campo) {
    if constexpr (EsOpcional<T>::value) {
      typename T::value_type x{};
      Estado s = leer(v, x);
      if (s.tipo == Estado::kBien) campo = std::move(x);
      return s;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (v.tipo != Escalar::Tipo::kTexto) return Estado::mal(Problema::kTexto);
      campo = *v.texto;
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int>) {
      if (!v.esNumero()) return Estado::mal(Problema::kNumero);
      const double x = v.numero();
      if (!numeroAdmitido(x)) return Estado::mal(Problema::kLimite);
      if constexpr (std::is_same_v<T, int>) {
        if (std::trunc(x) != x) return Estado::mal(Problema::kEntero);
        campo = static_cast<int>(x);
      } else {
        campo = x == 0 ? 0.0 : x;  // −0 is 0
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      if (v.tipo != Escalar::Tipo::kSiNo) return Estado::mal(Problema::kSiNo);
      campo = v.siNo;
    } else if constexpr (std::is_same_v<T, Json>) {
      campo = v.json();
    } else {
      static_assert(EsLista<T>::value || Descrito<T>,
                    "a field of a kind the event reader does not read");
      return Estado::mal(problemaDe<T>());
    }
    return Estado::bien();
  }

  // The frame of the field the last member named, made when first needed.
  template <class M>
  M& hijo() {
    auto& m = hijos_[campo_];
    if (!m) m = std::make_unique<M>();
    return static_cast<M&>(*m);
  }

  R r_{};
  std::vector<Estado> estados_;
  std::vector<std::unique_ptr<Marco>> hijos_;
  int campo_ = -1;
  std::string claveOtros_;
  Hijo hijo_ = Hijo::kNinguno;
  MarcoJson json_;
  Saltar saltar_;
};

template <Descrito T>
void MarcoLista<T>::cerradoHijo() {
  if (!hijoLeyendo_) return;
  hijoLeyendo_ = false;
  if (auto e = hijo_->error()) {
    if (ok()) error_ = linea() + *e;
    return;
  }
  leidos_.push_back(std::move(hijo_->valor()));
}

}  // namespace quimbo::marcos
