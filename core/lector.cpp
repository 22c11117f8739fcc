#include "core/lector.hpp"

#include <array>
#include <memory>
#include <unordered_set>

#include "core/codec.hpp"
#include "core/escritor_json.hpp"
#include "core/limites.hpp"
#include "core/marcos.hpp"
#include "core/numeros.hpp"
#include "core/sax.hpp"

namespace quimbo {

namespace {

constexpr int kProfundidadMaxima = 64;

int indiceAlmacen(std::string_view nombre) {
  for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) {
    if (nombre == kAlmacenes[i].nombre) return static_cast<int>(i);
  }
  return -1;
}

using marcos::Escalar;
using marcos::Marco;

// The frame that reads one store's records and keeps them in its list. The
// settings entries (store 0) are read as JSON by the reader itself: they
// carry the shop.
class MarcoAlmacen {
 public:
  virtual ~MarcoAlmacen() = default;
  virtual Marco* comenzar() = 0;
  // What keeps the record read out of the store, in the record reader's
  // words: a field it cannot read, or a limit it breaks.
  virtual std::optional<std::string> error() = 0;
  // Notes what can be read of a record left out: its key, number and name.
  virtual void describir(RegistroDañado& d) = 0;
  // Keeps the record read; returns its key.
  virtual const std::string& guardar(Contenido& c) = 0;
  virtual void vaciar(Contenido& c) = 0;
};

template <class R, std::vector<R> Contenido::*kLista>
class En final : public MarcoAlmacen {
 public:
  Marco* comenzar() override {
    marco_.comenzar();
    return &marco_;
  }
  std::optional<std::string> error() override {
    if (auto e = marco_.error()) return e;
    if (auto e = excesoDe(marco_.valor())) return fragmentoExceso(*e);
    return std::nullopt;
  }
  void describir(RegistroDañado& d) override {
    R& r = marco_.valor();
    if (!r.id.empty()) d.clave = r.id;
    if constexpr (requires { r.numero; }) d.numero = r.numero;
    if constexpr (requires { r.nombre; }) d.nombre = r.nombre;
  }
  const std::string& guardar(Contenido& c) override {
    auto& lista = c.*kLista;
    lista.push_back(std::move(marco_.valor()));
    return lista.back().id;
  }
  void vaciar(Contenido& c) override { (c.*kLista).clear(); }

 private:
  marcos::MarcoRegistro<R> marco_;
};

// A frame for every store but the settings entries.
std::array<std::unique_ptr<MarcoAlmacen>, kNumeroAlmacenes> marcosAlmacenes() {
  std::array<std::unique_ptr<MarcoAlmacen>, kNumeroAlmacenes> marcos;
  paraCadaAlmacen([&](const auto& d, auto i) {
    using D = std::decay_t<decltype(d)>;
    if constexpr (i != kAjustes) marcos[i] = std::make_unique<En<typename D::Registro, D::lista>>();
  });
  return marcos;
}

bool esClave(const Json& j) { return j.is_string() || (j.is_number() && !j.is_number_float()); }

// A key as the set of a store's keys holds it: a number as the double the
// database keeps, so that two integers that are one double are one key.
std::string textoClave(const Json& k) {
  if (k.is_string()) return "t" + k.get<std::string>();
  std::string s = "n";
  anexarNumeroJs(s, k.get<double>());
  return s;
}

class Lector final : public nlohmann::json_sax<Json> {
 public:
  Lector(Lectura& r, Contenido& destino, std::string_view texto, std::string_view miembro,
         bool sinRepetidos, const CuentasAlmacenes& desde)
      : r_(r),
        contenido_(destino),
        texto_(texto),
        miembro_(miembro),
        sinRepetidos_(sinRepetidos),
        desde_(desde) {
    cuentas_ = desde_;
    marcos_.reserve(kProfundidadMaxima + 1);
  }

  // The text is one store's list, whose records go after those `destino`
  // already holds: reading starts as if inside the stores object.
  void comenzarEnLista(int almacen) {
    nivel_ = 2;
    r_.raizEsObjeto = true;
    r_.hayAlmacenes = true;
    enAlmacenes_ = true;
    almacenClave_ = almacen;
    enLista_ = true;
    tiendaLeida_ = vistaTienda_ = contenido_.tienda.has_value();
  }

  bool profundidadExcedida() const { return profundidadExcedida_; }

  void terminar() {
    r_.cuentas = cuentas_;
    for (auto& lista : dañados_) {
      for (auto& d : lista) r_.dañados.push_back(std::move(d));
    }
    if (!r_.dañados.empty()) r_.errorRegistro = mensajeCopiaDañada(r_.dañados.front());
  }

  bool null() override { return escalar({}); }
  bool boolean(bool v) override {
    Escalar e;
    e.tipo = Escalar::Tipo::kSiNo;
    e.siNo = v;
    return escalar(e);
  }
  bool number_integer(number_integer_t v) override {
    Escalar e;
    e.tipo = Escalar::Tipo::kEntero;
    e.entero = v;
    return escalar(e);
  }
  bool number_unsigned(number_unsigned_t v) override {
    Escalar e;
    e.tipo = Escalar::Tipo::kSinSigno;
    e.sinSigno = v;
    return escalar(e);
  }
  bool number_float(number_float_t v, const string_t&) override {
    Escalar e;
    e.tipo = Escalar::Tipo::kDecimal;
    e.decimal = v;
    return escalar(e);
  }
  // Texts are copied, not taken: the reader keeps its buffer's room for the
  // next one.
  bool string(string_t& v) override {
    Escalar e;
    e.tipo = Escalar::Tipo::kTexto;
    e.texto = &v;
    return escalar(e);
  }
  bool binary(binary_t&) override { return escalar({}); }

  bool start_object(std::size_t) override { return abrir(true); }
  bool start_array(std::size_t) override { return abrir(false); }
  bool end_object() override { return cerrar(); }
  bool end_array() override { return cerrar(); }

  bool key(string_t& k) override {
    if (!marcos_.empty()) {
      if (marcos_.size() == 1 && almacenEnLista_ > kAjustes) {
        miembroClave_ = k == kAlmacenes[almacenEnLista_].clave;
      }
      marcos_.back()->clave(k);
    } else if (nivel_ == 1) {
      claveRaiz_ = k;
    } else if (nivel_ == 2 && enAlmacenes_) {
      almacenClave_ = indiceAlmacen(k);
    }
    return true;
  }

  bool parse_error(std::size_t posicion, const std::string&,
                   const nlohmann::detail::exception& e) override {
    r_.errorJson = mensajeJson(e.id, posicion);
    return false;
  }

 private:
  // The place of the error from its byte offset: the line, and the column
  // counted in characters from the line's start, both from 1.
  std::string mensajeJson(int id, std::size_t posicion) const {
    if (id == 406) return "Ese fichero no es un JSON válido: trae un número fuera de rango.";
    const std::size_t hasta = std::min(posicion == 0 ? 0 : posicion - 1, texto_.size());
    std::size_t linea = 1;
    std::size_t columna = 1;
    for (std::size_t i = 0; i < hasta; ++i) {
      if (texto_[i] == '\n') {
        ++linea;
        columna = 1;
      } else if ((static_cast<unsigned char>(texto_[i]) & 0xC0) != 0x80) {
        ++columna;
      }
    }
    return "Ese fichero no es un JSON válido: hay un error en la línea " + std::to_string(linea) +
           ", columna " + std::to_string(columna) + ".";
  }

  bool dentroDeMiembro() const { return nivel_ == 1 && r_.raizEsObjeto && claveRaiz_ == miembro_; }

  // The stores object begins again: a member named twice counts with its
  // last value.
  void reiniciarAlmacenes() {
    contenido_ = Contenido{};
    r_.hayAlmacenes = false;
    r_.ajustesEsLista = false;
    for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) reiniciarAlmacen(static_cast<int>(i));
  }

  void reiniciarAlmacen(int i) {
    dañados_[i].clear();
    cuentas_[i] = desde_[i];
    claves_[i].clear();
    if (i == kAjustes) {
      contenido_.ajustes.clear();
      contenido_.tienda.reset();
      vistaTienda_ = false;
      tiendaLeida_ = false;
      r_.traeTienda = false;
      r_.ajustesEsLista = false;
    } else {
      almacenes_[i]->vaciar(contenido_);
    }
  }

  void noEsLista(int i) {
    reiniciarAlmacen(i);
    anotarDañado(i, std::string("«") + kAlmacenes[i].nombre + "» no es una lista");
  }

  // Notes a record left out, or a store that could not be read.
  RegistroDañado& anotarDañado(int i, std::string detalle, std::string error = {}) {
    RegistroDañado d;
    d.almacen = static_cast<std::size_t>(i);
    d.detalle = std::move(detalle);
    d.error = std::move(error);
    return dañados_[i].emplace_back(std::move(d));
  }

  bool escalar(const Escalar& v) {
    if (!marcos_.empty()) {
      if (marcos_.size() == 1 && miembroClave_) claveCruda_ = v.json();
      marcos_.back()->escalar(v);
    } else if (nivel_ == 3 && almacenEnLista_ >= 0) {
      if (almacenEnLista_ == kAjustes) {
        ajusteLeido(v.json());
      } else {
        registroLeido(/*esObjeto=*/false);
      }
    } else if (nivel_ == 2 && enAlmacenes_ && almacenClave_ >= 0) {
      noEsLista(almacenClave_);
    } else if (dentroDeMiembro()) {
      reiniciarAlmacenes();
    } else if (nivel_ == 1 && r_.raizEsObjeto) {
      if (v.tipo == Escalar::Tipo::kSiNo) r_.otros[claveRaiz_] = v.siNo;
      if (claveRaiz_ == "version") {
        r_.version = v.esNumero() ? std::optional<double>(v.numero()) : std::nullopt;
      }
    }
    return true;
  }

  bool abrir(bool objeto) {
    if (++nivel_ > kProfundidadMaxima) {
      profundidadExcedida_ = true;
      return false;
    }
    if (!marcos_.empty()) {
      if (marcos_.size() == 1 && miembroClave_) claveCruda_ = nullptr;  // no key
      marcos_.push_back(marcos_.back()->abrir(objeto));
      return true;
    }
    if (nivel_ == 1) {
      r_.raizEsObjeto = objeto;
    } else if (nivel_ == 2 && r_.raizEsObjeto && claveRaiz_ == "version") {
      r_.version.reset();
    } else if (nivel_ == 2 && r_.raizEsObjeto && claveRaiz_ == miembro_) {
      reiniciarAlmacenes();
      r_.hayAlmacenes = objeto;
      enAlmacenes_ = objeto;
      almacenClave_ = -1;
    } else if (nivel_ == 3 && enAlmacenes_ && almacenClave_ >= 0) {
      if (objeto) {
        noEsLista(almacenClave_);
      } else {
        if (!enLista_) reiniciarAlmacen(almacenClave_);
        if (almacenClave_ == 0) r_.ajustesEsLista = true;
        almacenEnLista_ = almacenClave_;
      }
    } else if (nivel_ == 4 && almacenEnLista_ >= 0) {
      const int i = almacenEnLista_;
      if (i == kAjustes) {
        ajuste_.comenzar(objeto);
        marcos_.push_back(&ajuste_);
      } else if (!objeto) {
        // Not a record: only counted.
        registroEsObjeto_ = false;
        marcos_.push_back(&saltar_);
      } else {
        registroEsObjeto_ = true;
        claveCruda_ = nullptr;
        miembroClave_ = false;
        marcos_.push_back(almacenes_[i]->comenzar());
      }
    }
    return true;
  }

  bool cerrar() {
    const int nivel = nivel_--;
    if (!marcos_.empty()) {
      marcos_.pop_back();
      if (!marcos_.empty()) {
        marcos_.back()->cerradoHijo();
      } else if (almacenEnLista_ == kAjustes) {
        ajusteLeido(ajuste_.tomar());
      } else {
        registroLeido(registroEsObjeto_);
      }
      return true;
    }
    if (nivel == 3) almacenEnLista_ = -1;
    if (nivel == 2) enAlmacenes_ = false;
    return true;
  }

  // Where the n-th record of store i is, for a message.
  static std::string donde(int i, std::size_t n) {
    return "el registro " + std::to_string(n) + " de «" + kAlmacenes[i].nombre + "» ";
  }

  // One element of a record store's list has been read, whole.
  void registroLeido(bool esObjeto) {
    const int i = almacenEnLista_;
    const std::size_t n = ++cuentas_[i];
    if (!esObjeto) {
      anotarDañado(i, donde(i, n) + "no es un objeto");
      return;
    }
    if (std::optional<std::string> error = almacenes_[i]->error()) {
      RegistroDañado& d = anotarDañado(i, donde(i, n) + *error, *error);
      d.clave = claveCruda_;
      almacenes_[i]->describir(d);
      return;
    }
    const std::string& clave = almacenes_[i]->guardar(contenido_);
    if (sinRepetidos_) comprobarClave(i, "t" + clave, clave);
  }

  // One settings entry, whole.
  void ajusteLeido(Json j) {
    const int i = kAjustes;
    const std::size_t n = ++cuentas_[i];
    anotarTienda(j);
    if (!ajuste(std::move(j), [&] { return donde(i, n); })) return;
    if (!sinRepetidos_) return;
    // A number key and a text key are different keys, as in the database.
    const Json& k = contenido_.ajustes.back()["clave"];
    comprobarClave(i, textoClave(k), k.is_string() ? k.get<std::string>() : textoJson(k));
  }

  // `clave` is the key as the set of keys holds it; `mostrada`, as the
  // message shows it.
  void comprobarClave(int i, const std::string& clave, const std::string& mostrada) {
    if (claves_[i].insert(clave).second) return;
    anotarDañado(i, std::string("«") + kAlmacenes[i].nombre + "» trae dos registros con " +
                        (i == kAjustes ? "la clave «" : "el id «") + mostrada +
                        "», y solo se puede guardar uno");
  }

  // Notes whether the first entry "tienda" carries the shop, whatever the
  // entries before it hold: a backup without its shop is told as such first.
  void anotarTienda(const Json& j) {
    if (vistaTienda_ || !j.is_object()) return;
    auto clave = j.find("clave");
    if (clave == j.end() || *clave != "tienda") return;
    vistaTienda_ = true;
    auto valor = j.find("valor");
    r_.traeTienda = valor != j.end() && !sinValor(*valor);
  }

  // Missing, null, false, 0 or an empty text: the values that carry no shop.
  static bool sinValor(const Json& v) {
    return v.is_null() || v == false || (v.is_number() && v.get<double>() == 0) || v == "";
  }

  // Keeps a settings entry; the first "tienda" is also read into the shop
  // record. Returns false, noting why, for an entry left out or a shop
  // record that cannot be read.
  template <class Donde>
  bool ajuste(Json entrada, const Donde& donde) {
    const int i = kAjustes;
    if (!entrada.is_object()) {
      anotarDañado(i, donde() + "no es un objeto");
      return false;
    }
    auto clave = entrada.find("clave");
    if (clave == entrada.end() || !esClave(*clave)) {
      RegistroDañado& d = anotarDañado(i, donde() + "no tiene «clave»");
      if (clave != entrada.end()) d.clave = *clave;
      return false;
    }
    const bool esTienda = !tiendaLeida_ && *clave == "tienda";
    contenido_.ajustes.push_back(std::move(entrada));
    if (esTienda) {
      tiendaLeida_ = true;
      const Json& e = contenido_.ajustes.back();
      auto valor = e.find("valor");
      std::optional<std::string> error;
      if (valor != e.end() && valor->is_object()) {
        auto t = desdeJson<Tienda>(*valor);  // the entry itself is kept whole
        if (t.ok()) {
          contenido_.tienda = std::move(t).valor();
        } else {
          error = t.mensaje();
        }
      } else if (valor != e.end() && !sinValor(*valor)) {
        error = "no es un objeto";
      }
      if (error) {
        const bool objeto = *error == "no es un objeto";
        RegistroDañado& d = anotarDañado(
            i,
            objeto ? "los datos de la tienda no son un objeto" : "los datos de la tienda " + *error,
            *error);
        d.clave = "tienda";
        return false;
      }
    }
    return true;
  }

  Lectura& r_;
  Contenido& contenido_;
  std::string_view texto_;
  std::string_view miembro_;
  bool sinRepetidos_;
  CuentasAlmacenes desde_;
  int nivel_ = 0;
  std::string claveRaiz_;
  bool enAlmacenes_ = false;
  int almacenClave_ = -1;     // the store named by the last key of the stores object
  int almacenEnLista_ = -1;   // the store whose list is being read
  bool vistaTienda_ = false;  // the first entry "tienda" has been noted
  bool tiendaLeida_ = false;  // …and read into the shop record
  bool profundidadExcedida_ = false;
  std::array<std::vector<RegistroDañado>, kNumeroAlmacenes> dañados_;
  // The key of the record being read, as it came (a text or not), and
  // whether the member being read is that key.
  Json claveCruda_;
  bool miembroClave_ = false;
  CuentasAlmacenes cuentas_{};
  std::array<std::unordered_set<std::string>, kNumeroAlmacenes> claves_;
  std::array<std::unique_ptr<MarcoAlmacen>, kNumeroAlmacenes> almacenes_ = marcosAlmacenes();
  // The frames of the record being read, innermost last.
  std::vector<Marco*> marcos_;
  marcos::Saltar saltar_;
  marcos::MarcoJson ajuste_;  // a settings entry is kept as JSON
  bool registroEsObjeto_ = false;
  bool enLista_ = false;  // see comenzarEnLista
};

// Runs the reader over the text and sums up how it ended.
void leer(Lector& lector, Lectura& r, std::string_view texto) {
  const bool ok = recorrerJson(texto, lector);
  if (!ok && lector.profundidadExcedida()) {
    r.errorJson.reset();
    r.profundidadExcedida = true;
  }
  lector.terminar();
}

}  // namespace

Lectura leerAlmacenes(std::string_view texto, std::string_view miembro, bool sinRepetidos,
                      const CuentasAlmacenes& desde) {
  Lectura r;
  Lector lector(r, r.contenido, texto, miembro, sinRepetidos, desde);
  leer(lector, r, texto);
  return r;
}

Lectura leerTrozo(std::string_view lista, std::string_view almacen, Contenido& destino,
                  const CuentasAlmacenes& desde) {
  Lectura r;
  Lector lector(r, destino, lista, {}, /*sinRepetidos=*/false, desde);
  lector.comenzarEnLista(indiceAlmacen(almacen));
  leer(lector, r, lista);
  return r;
}

}  // namespace quimbo
