#include "core/lector.hpp"

#include <array>
#include <regex>

#include "core/codec.hpp"

namespace quimbo {

namespace {

constexpr int kProfundidadMaxima = 64;

std::string danada(const std::string& detalle) {
  return "La copia está dañada y no se ha tocado nada: " + detalle + ".";
}

int indiceAlmacen(std::string_view nombre) {
  for (int i = 0; i < 8; ++i) {
    if (nombre == kAlmacenes[i]) return i;
  }
  return -1;
}

bool esClave(const Json& j) { return j.is_string() || (j.is_number() && !j.is_number_float()); }

// Builds one record's JSON from the reader's events.
class Constructor {
 public:
  bool activo() const { return activo_; }
  void comenzar(Json contenedor) {
    raiz_ = std::move(contenedor);
    pila_.assign(1, &raiz_);
    activo_ = true;
  }
  void clave(std::string k) { clave_ = std::move(k); }
  void valor(Json v) { (void)poner(std::move(v)); }
  void abrir(Json contenedor) { pila_.push_back(poner(std::move(contenedor))); }
  // Returns true when the record is complete.
  bool cerrar() {
    pila_.pop_back();
    if (!pila_.empty()) return false;
    activo_ = false;
    return true;
  }
  Json tomar() { return std::move(raiz_); }

 private:
  Json* poner(Json v) {
    Json& arriba = *pila_.back();
    if (arriba.is_array()) {
      arriba.push_back(std::move(v));
      return &arriba.back();
    }
    // A member named twice keeps its first place and its last value, as
    // JSON.parse does.
    Json& destino = arriba[clave_];
    destino = std::move(v);
    return &destino;
  }

  Json raiz_;
  std::vector<Json*> pila_;
  std::string clave_;
  bool activo_ = false;
};

class Lector final : public nlohmann::json_sax<Json> {
 public:
  Lector(Lectura& r, std::string_view miembro) : r_(r), miembro_(miembro) {}

  bool profundidadExcedida() const { return profundidadExcedida_; }

  void terminar() {
    for (int i = 0; i < 8; ++i) {
      if (!errores_[i].empty()) {
        r_.errorRegistro = errores_[i];
        break;
      }
    }
  }

  bool null() override { return escalar(Json(nullptr)); }
  bool boolean(bool v) override { return escalar(Json(v)); }
  bool number_integer(number_integer_t v) override { return escalar(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return escalar(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return escalar(Json(v)); }
  bool string(string_t& v) override { return escalar(Json(std::move(v))); }
  bool binary(binary_t&) override { return escalar(Json(nullptr)); }

  bool start_object(std::size_t) override {
    // Records have about ten members: room for them at once saves the
    // member list's regrowth on every record.
    Json objeto = Json::object();
    objeto.get_ptr<Json::object_t*>()->reserve(12);
    return abrir(std::move(objeto));
  }
  bool start_array(std::size_t) override { return abrir(Json::array()); }
  bool end_object() override { return cerrar(); }
  bool end_array() override { return cerrar(); }

  bool key(string_t& k) override {
    if (constructor_.activo()) {
      constructor_.clave(std::move(k));
    } else if (nivel_ == 1) {
      claveRaiz_ = std::move(k);
    } else if (nivel_ == 2 && enAlmacenes_) {
      almacenClave_ = indiceAlmacen(k);
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    r_.errorJson = mensajeJson(e);
    return false;
  }

 private:
  static std::string mensajeJson(const nlohmann::detail::exception& e) {
    if (e.id == 406) return "Ese fichero no es un JSON válido: trae un número fuera de rango.";
    // The reader says "parse error at line L, column C: …".
    static const std::regex lugar("line ([0-9]+), column ([0-9]+)");
    std::cmatch m;
    if (std::regex_search(e.what(), m, lugar)) {
      return "Ese fichero no es un JSON válido: hay un error en la línea " + m[1].str() +
             ", columna " + m[2].str() + ".";
    }
    return "Ese fichero no es un JSON válido.";
  }

  bool dentroDeMiembro() const { return nivel_ == 1 && r_.raizEsObjeto && claveRaiz_ == miembro_; }

  // The stores object begins again: a member named twice counts with its
  // last value.
  void reiniciarAlmacenes() {
    r_.contenido = Contenido{};
    r_.hayAlmacenes = false;
    r_.ajustesEsLista = false;
    for (int i = 0; i < 8; ++i) reiniciarAlmacen(i);
  }

  void reiniciarAlmacen(int i) {
    errores_[i].clear();
    cuentas_[i] = 0;
    Contenido& c = r_.contenido;
    switch (i) {
      case 0:
        c.ajustes.clear();
        c.tienda.reset();
        vistaTienda_ = false;
        tiendaLeida_ = false;
        r_.traeTienda = false;
        r_.ajustesEsLista = false;
        break;
      case 1:
        c.productos.clear();
        break;
      case 2:
        c.clientes.clear();
        break;
      case 3:
        c.proveedores.clear();
        break;
      case 4:
        c.ventas.clear();
        break;
      case 5:
        c.compras.clear();
        break;
      case 6:
        c.facturas.clear();
        break;
      case 7:
        c.arqueos.clear();
        break;
    }
  }

  void noEsLista(int i) {
    reiniciarAlmacen(i);
    errores_[i] = danada(std::string("«") + kAlmacenes[i] + "» no es una lista");
  }

  bool escalar(Json v) {
    if (constructor_.activo()) {
      constructor_.valor(std::move(v));
    } else if (nivel_ == 3 && almacenEnLista_ >= 0) {
      registro(std::move(v));
    } else if (nivel_ == 2 && enAlmacenes_ && almacenClave_ >= 0) {
      noEsLista(almacenClave_);
    } else if (dentroDeMiembro()) {
      reiniciarAlmacenes();
    } else if (nivel_ == 1 && r_.raizEsObjeto && v.is_boolean()) {
      r_.otros[claveRaiz_] = v;
    }
    return true;
  }

  bool abrir(Json contenedor) {
    if (++nivel_ > kProfundidadMaxima) {
      profundidadExcedida_ = true;
      return false;
    }
    if (constructor_.activo()) {
      constructor_.abrir(std::move(contenedor));
      return true;
    }
    const bool objeto = contenedor.is_object();
    if (nivel_ == 1) {
      r_.raizEsObjeto = objeto;
    } else if (nivel_ == 2 && r_.raizEsObjeto && claveRaiz_ == miembro_) {
      reiniciarAlmacenes();
      r_.hayAlmacenes = objeto;
      enAlmacenes_ = objeto;
      almacenClave_ = -1;
    } else if (nivel_ == 3 && enAlmacenes_ && almacenClave_ >= 0) {
      if (objeto) {
        noEsLista(almacenClave_);
      } else {
        reiniciarAlmacen(almacenClave_);
        if (almacenClave_ == 0) r_.ajustesEsLista = true;
        almacenEnLista_ = almacenClave_;
      }
    } else if (nivel_ == 4 && almacenEnLista_ >= 0) {
      constructor_.comenzar(std::move(contenedor));
    }
    return true;
  }

  bool cerrar() {
    const int nivel = nivel_--;
    if (constructor_.activo()) {
      if (constructor_.cerrar()) registro(constructor_.tomar());
      return true;
    }
    if (nivel == 3) almacenEnLista_ = -1;
    if (nivel == 2) enAlmacenes_ = false;
    return true;
  }

  // One element of a store's list, whole.
  void registro(Json j) {
    const int i = almacenEnLista_;
    const std::size_t n = ++cuentas_[i];
    if (i == 0) anotarTienda(j);
    if (!errores_[i].empty()) return;
    const std::string donde = "el registro " + std::to_string(n) + " de «" + kAlmacenes[i] + "» ";
    Contenido& c = r_.contenido;
    std::string error;
    switch (i) {
      case 0:
        error = ajuste(std::move(j), donde);
        break;
      case 1:
        error = poner(c.productos, j);
        break;
      case 2:
        error = poner(c.clientes, j);
        break;
      case 3:
        error = poner(c.proveedores, j);
        break;
      case 4:
        error = poner(c.ventas, j);
        break;
      case 5:
        error = poner(c.compras, j);
        break;
      case 6:
        error = poner(c.facturas, j);
        break;
      case 7:
        error = poner(c.arqueos, j);
        break;
    }
    if (!error.empty()) errores_[i] = danada(i == 0 ? error : donde + error);
  }

  template <class R>
  static std::string poner(std::vector<R>& lista, Json& j) {
    auto r = desdeJson<R>(std::move(j));
    if (!r.ok()) return r.mensaje();
    lista.push_back(std::move(r).valor());
    return {};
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

  std::string ajuste(Json entrada, const std::string& donde) {
    if (!entrada.is_object()) return donde + "no es un objeto";
    auto clave = entrada.find("clave");
    if (clave == entrada.end() || !esClave(*clave)) return donde + "no tiene «clave»";
    const bool esTienda = !tiendaLeida_ && *clave == "tienda";
    r_.contenido.ajustes.push_back(std::move(entrada));
    if (esTienda) {
      tiendaLeida_ = true;
      const Json& e = r_.contenido.ajustes.back();
      auto valor = e.find("valor");
      if (valor != e.end() && valor->is_object()) {
        auto t = desdeJson<Tienda>(*valor);  // the entry itself is kept whole
        if (!t.ok()) return "los datos de la tienda " + t.mensaje();
        r_.contenido.tienda = std::move(t).valor();
      } else if (valor != e.end() && !sinValor(*valor)) {
        return "los datos de la tienda no son un objeto";
      }
    }
    return {};
  }

  Lectura& r_;
  std::string_view miembro_;
  int nivel_ = 0;
  std::string claveRaiz_;
  bool enAlmacenes_ = false;
  int almacenClave_ = -1;     // the store named by the last key of the stores object
  int almacenEnLista_ = -1;   // the store whose list is being read
  bool vistaTienda_ = false;  // the first entry "tienda" has been noted
  bool tiendaLeida_ = false;  // …and read into the shop record
  bool profundidadExcedida_ = false;
  std::array<std::string, 8> errores_;
  std::array<std::size_t, 8> cuentas_{};
  Constructor constructor_;
};

}  // namespace

Lectura leerAlmacenes(std::string_view texto, std::string_view miembro) {
  Lectura r;
  Lector lector(r, miembro);
  const bool ok = Json::sax_parse(texto.begin(), texto.end(), &lector);
  if (!ok && lector.profundidadExcedida()) {
    r.errorJson.reset();
    r.profundidadExcedida = true;
  }
  lector.terminar();
  return r;
}

}  // namespace quimbo
