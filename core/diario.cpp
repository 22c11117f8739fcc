#include "core/diario.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/codec.hpp"
#include "core/linea_diario.hpp"

namespace quimbo {

namespace {

// A settings entry, read: as it is stored, and the shop record it holds.
struct Ajuste {
  Json entrada;
  std::optional<Tienda> tienda;
};

// One record of a line, read; the alternatives follow the order of kAlmacenes.
using Registro = std::variant<Ajuste, Producto, Cliente, Proveedor, Venta, Compra, Factura, Arqueo>;
static_assert(std::variant_size_v<Registro> == kNumeroAlmacenes);

// What the words of a refusal call one record of each store.
constexpr const char* kUnRegistro[] = {"un ajuste",    "un producto",      "un cliente",
                                       "un proveedor", "una venta",        "una entrada de género",
                                       "una factura",  "un cierre de caja"};
static_assert(std::size(kUnRegistro) == kNumeroAlmacenes);

Resultado<Ajuste> leerAjuste(Json&& e) {
  if (!e.is_object() || !e.contains("clave")) return Fallo{"no tiene «clave»"};
  Ajuste a;
  if (e["clave"] == "tienda") {
    auto t = desdeJson<Tienda>(e.value("valor", Json()));
    if (!t.ok())
      return Fallo{"tiene unos datos de la tienda que no se pueden leer (" + t.mensaje() + ")"};
    a.tienda = std::move(t).valor();
  }
  a.entrada = std::move(e);
  return a;
}

template <std::size_t I>
Resultado<Registro> leerDe(Json&& j) {
  if constexpr (I == 0) {
    auto a = leerAjuste(std::move(j));
    if (!a.ok()) return a.fallo();
    return Registro(std::in_place_index<0>, std::move(a).valor());
  } else {
    auto r = desdeJson<std::variant_alternative_t<I, Registro>>(std::move(j));
    if (!r.ok()) return r.fallo();
    return Registro(std::in_place_index<I>, std::move(r).valor());
  }
}

// Reads a record of the store numbered `almacen`.
Resultado<Registro> leerRegistroDe(std::size_t almacen, Json&& j) {
  using Lector = Resultado<Registro> (*)(Json &&);
  static constexpr Lector kLectores[] = {leerDe<0>, leerDe<1>, leerDe<2>, leerDe<3>,
                                         leerDe<4>, leerDe<5>, leerDe<6>, leerDe<7>};
  return kLectores[almacen](std::move(j));
}

// Puts records into one list by their id, with an index made on first use.
template <class R>
class Poner {
 public:
  explicit Poner(std::vector<R>& lista) : lista_(lista) {}
  void operator()(R&& r) {
    if (indice_.empty()) {
      for (std::size_t i = 0; i < lista_.size(); ++i) indice_.try_emplace(lista_[i].id, i);
    }
    auto [it, nuevo] = indice_.try_emplace(r.id, lista_.size());
    if (nuevo) {
      lista_.push_back(std::move(r));
    } else {
      lista_[it->second] = std::move(r);
    }
  }

 private:
  std::vector<R>& lista_;
  std::unordered_map<std::string, std::size_t> indice_;
};

void ponerAjuste(Contenido& c, Ajuste&& a) {
  if (a.tienda) c.tienda = std::move(a.tienda);
  for (auto& actual : c.ajustes) {
    if (actual.is_object() && actual.value("clave", Json()) == a.entrada["clave"]) {
      actual = std::move(a.entrada);
      return;
    }
  }
  c.ajustes.push_back(std::move(a.entrada));
}

// Reads every record of one line's writes, in order, without putting any:
// a line that cannot be read whole is not applied at all. Returns the
// failure's kind and words.
std::optional<std::pair<InformeDiario::Parada, std::string>> leerEscrituras(
    Json&& escrituras, std::vector<Registro>& registros) {
  using P = InformeDiario::Parada;
  if (!escrituras.is_array()) return std::pair{P::kDañada, std::string("no es una lista")};
  for (auto& e : escrituras) {
    if (!e.is_object() || !e.contains("almacen") || !e.contains("registros") ||
        !e["registros"].is_array()) {
      return std::pair{P::kDañada, std::string("no dice qué guardar")};
    }
    const Json& nombre = e["almacen"];
    const auto almacen =
        std::find_if(std::begin(kAlmacenes), std::end(kAlmacenes),
                     [&](const DescripcionAlmacen& d) { return nombre == d.nombre; });
    if (almacen == std::end(kAlmacenes)) {
      return std::pair{P::kDañada, std::string("habla de un almacén que la caja no tiene")};
    }
    const auto i = static_cast<std::size_t>(almacen - std::begin(kAlmacenes));
    for (auto& r : e["registros"]) {
      auto leido = leerRegistroDe(i, std::move(r));
      if (!leido.ok()) {
        return std::pair{P::kRechazada, std::string(kUnRegistro[i]) + " " + leido.mensaje()};
      }
      registros.push_back(std::move(leido).valor());
    }
  }
  return std::nullopt;
}

}  // namespace

InformeDiario aplicarDiario(Contenido& c, std::string_view diario) {
  using P = InformeDiario::Parada;
  InformeDiario informe;
  Poner<Producto> productos(c.productos);
  Poner<Cliente> clientes(c.clientes);
  Poner<Proveedor> proveedores(c.proveedores);
  Poner<Venta> ventas(c.ventas);
  Poner<Compra> compras(c.compras);
  Poner<Factura> facturas(c.facturas);
  Poner<Arqueo> arqueos(c.arqueos);
  const auto poner = [&](Registro&& r) {
    std::visit(
        [&](auto&& x) {
          using R = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<R, Ajuste>) ponerAjuste(c, std::move(x));
          if constexpr (std::is_same_v<R, Producto>) productos(std::move(x));
          if constexpr (std::is_same_v<R, Cliente>) clientes(std::move(x));
          if constexpr (std::is_same_v<R, Proveedor>) proveedores(std::move(x));
          if constexpr (std::is_same_v<R, Venta>) ventas(std::move(x));
          if constexpr (std::is_same_v<R, Compra>) compras(std::move(x));
          if constexpr (std::is_same_v<R, Factura>) facturas(std::move(x));
          if constexpr (std::is_same_v<R, Arqueo>) arqueos(std::move(x));
        },
        std::move(r));
  };

  std::vector<Registro> registros;
  for (std::size_t desde = 0; desde < diario.size();) {
    std::size_t fin = diario.find('\n', desde);
    const bool terminada = fin != std::string_view::npos;
    if (!terminada) fin = diario.size();
    const std::string_view linea = diario.substr(desde, fin - desde);
    desde = fin + 1;
    if (linea.empty()) continue;
    ++informe.anotadas;
    if (informe.parada != P::kNinguna) continue;  // only counted

    const LineaLeida leida = leerLinea(linea, terminada);
    if (leida.estado == LineaLeida::Estado::kCortada) {
      informe.parada = P::kCortada;
      continue;
    }
    if (leida.estado == LineaLeida::Estado::kDañada) {
      informe.parada = P::kDañada;
      informe.motivo = "no es la que se escribió";
      continue;
    }
    Json escrituras = Json::parse(leida.json, nullptr, /*allow_exceptions=*/false);
    if (escrituras.is_discarded()) {
      // An unframed line has no length to tell a line cut short: the last
      // one, unfinished and unreadable, is taken to be one.
      const bool cortada = leida.estado == LineaLeida::Estado::kSinMarco && !terminada;
      informe.parada = cortada ? P::kCortada : P::kDañada;
      if (!cortada) informe.motivo = "no es JSON";
      continue;
    }
    registros.clear();
    if (auto fallo = leerEscrituras(std::move(escrituras), registros)) {
      informe.parada = fallo->first;
      informe.motivo = std::move(fallo->second);
      continue;
    }
    for (auto& r : registros) poner(std::move(r));
    ++informe.aplicadas;
  }
  return informe;
}

}  // namespace quimbo
