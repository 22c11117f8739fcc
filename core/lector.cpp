#include "core/lector.hpp"

#include <array>
#include <unordered_set>

#include "core/codec.hpp"
#include "core/escritor_json.hpp"

namespace quimbo {

namespace {

constexpr int kProfundidadMaxima = 64;

std::string danada(const std::string& detalle) {
  return "La copia está dañada y no se ha tocado nada: " + detalle + ".";
}

int indiceAlmacen(std::string_view nombre) {
  for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) {
    if (nombre == kAlmacenes[i].nombre) return static_cast<int>(i);
  }
  return -1;
}

// What the reader does with one store's list of records. The settings
// entries (store 0) are read by the reader itself: they carry the shop.
struct AccionesAlmacen {
  // Takes one record; returns what is wrong with it, or nothing.
  std::string (*poner)(Contenido&, Json&);
  void (*vaciar)(Contenido&);
  // The key of the record last taken.
  const std::string& (*ultimaClave)(const Contenido&);
};

template <class R, std::vector<R> Contenido::*kLista>
struct En {
  static std::string poner(Contenido& c, Json& j) {
    auto r = desdeJson<R>(std::move(j));
    if (!r.ok()) return r.mensaje();
    (c.*kLista).push_back(std::move(r).valor());
    return {};
  }
  static void vaciar(Contenido& c) { (c.*kLista).clear(); }
  static const std::string& ultimaClave(const Contenido& c) { return (c.*kLista).back().id; }
  static constexpr AccionesAlmacen kAcciones{&poner, &vaciar, &ultimaClave};
};

constexpr AccionesAlmacen kAccionesRegistros[] = {
    En<Producto, &Contenido::productos>::kAcciones,    En<Cliente, &Contenido::clientes>::kAcciones,
    En<Proveedor, &Contenido::proveedores>::kAcciones, En<Venta, &Contenido::ventas>::kAcciones,
    En<Compra, &Contenido::compras>::kAcciones,        En<Factura, &Contenido::facturas>::kAcciones,
    En<Arqueo, &Contenido::arqueos>::kAcciones};
static_assert(std::size(kAccionesRegistros) + 1 == kNumeroAlmacenes);
constexpr int kAjustes = 0;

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
  Lector(Lectura& r, std::string_view texto, std::string_view miembro, bool sinRepetidos,
         const CuentasAlmacenes& desde)
      : r_(r), texto_(texto), miembro_(miembro), sinRepetidos_(sinRepetidos), desde_(desde) {
    cuentas_ = desde_;
  }

  bool profundidadExcedida() const { return profundidadExcedida_; }

  void terminar() {
    r_.cuentas = cuentas_;
    for (const auto& error : errores_) {
      if (!error.empty()) {
        r_.errorRegistro = error;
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
    r_.contenido = Contenido{};
    r_.hayAlmacenes = false;
    r_.ajustesEsLista = false;
    for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) reiniciarAlmacen(static_cast<int>(i));
  }

  void reiniciarAlmacen(int i) {
    errores_[i].clear();
    cuentas_[i] = desde_[i];
    claves_[i].clear();
    if (i == kAjustes) {
      r_.contenido.ajustes.clear();
      r_.contenido.tienda.reset();
      vistaTienda_ = false;
      tiendaLeida_ = false;
      r_.traeTienda = false;
      r_.ajustesEsLista = false;
    } else {
      kAccionesRegistros[i - 1].vaciar(r_.contenido);
    }
  }

  void noEsLista(int i) {
    reiniciarAlmacen(i);
    errores_[i] = danada(std::string("«") + kAlmacenes[i].nombre + "» no es una lista");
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
    if (i == kAjustes) anotarTienda(j);
    if (!errores_[i].empty()) return;
    // Where the record is, for a message: made only when one is needed.
    const auto donde = [&] {
      return "el registro " + std::to_string(n) + " de «" + kAlmacenes[i].nombre + "» ";
    };
    std::string error;
    std::string clave;     // the key as the set of keys holds it
    std::string mostrada;  // …and as the message shows it
    if (i == kAjustes) {
      error = ajuste(std::move(j), donde);
      if (error.empty()) {
        // A number key and a text key are different keys, as in the database.
        const Json& k = r_.contenido.ajustes.back()["clave"];
        clave = textoJson(k);
        mostrada = k.is_string() ? k.get<std::string>() : clave;
      }
    } else {
      error = kAccionesRegistros[i - 1].poner(r_.contenido, j);
      if (!error.empty()) error = donde() + error;
      if (error.empty() && sinRepetidos_) {
        clave = mostrada = kAccionesRegistros[i - 1].ultimaClave(r_.contenido);
      }
    }
    if (error.empty() && sinRepetidos_ && !claves_[i].insert(std::move(clave)).second) {
      error = std::string("«") + kAlmacenes[i].nombre + "» trae dos registros con " +
              (i == kAjustes ? "la clave «" : "el id «") + mostrada +
              "», y solo se puede guardar uno";
    }
    if (!error.empty()) errores_[i] = danada(error);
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

  template <class Donde>
  std::string ajuste(Json entrada, const Donde& donde) {
    if (!entrada.is_object()) return donde() + "no es un objeto";
    auto clave = entrada.find("clave");
    if (clave == entrada.end() || !esClave(*clave)) return donde() + "no tiene «clave»";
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
  std::array<std::string, kNumeroAlmacenes> errores_;
  CuentasAlmacenes cuentas_{};
  std::array<std::unordered_set<std::string>, kNumeroAlmacenes> claves_;
  Constructor constructor_;
};

}  // namespace

Lectura leerAlmacenes(std::string_view texto, std::string_view miembro, bool sinRepetidos,
                      const CuentasAlmacenes& desde) {
  Lectura r;
  Lector lector(r, texto, miembro, sinRepetidos, desde);
  const bool ok = Json::sax_parse(texto.begin(), texto.end(), &lector);
  if (!ok && lector.profundidadExcedida()) {
    r.errorJson.reset();
    r.profundidadExcedida = true;
  }
  lector.terminar();
  return r;
}

}  // namespace quimbo
