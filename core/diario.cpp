#include "core/diario.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>
#include <type_traits>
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

// What a record of store D is read into: a settings entry with the shop
// record it may hold, or the store's own record type.
template <class D>
using LeidoDe = std::conditional_t<std::is_same_v<typename D::Registro, Json>, Ajuste,
                                   typename D::Registro>;

template <class Tabla>
struct RegistroDeTabla;
template <class... D>
struct RegistroDeTabla<std::tuple<D...>> {
  using tipo = std::variant<LeidoDe<D>...>;
};

// One record of a line, read; the alternatives follow the table of stores
// (several stores could share a record type: they are told by place).
using Registro =
    typename RegistroDeTabla<std::remove_const_t<decltype(kTablaAlmacenes)>>::tipo;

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
  if constexpr (I == kAjustes) {
    auto a = leerAjuste(std::move(j));
    if (!a.ok()) return a.fallo();
    return Registro(std::in_place_index<I>, std::move(a).valor());
  } else {
    auto r = desdeJson<std::variant_alternative_t<I, Registro>>(std::move(j));
    if (!r.ok()) return r.fallo();
    return Registro(std::in_place_index<I>, std::move(r).valor());
  }
}

// Reads a record of the store numbered `almacen`.
Resultado<Registro> leerRegistroDe(std::size_t almacen, Json&& j) {
  return conAlmacen(almacen, [&](const auto&, auto i) { return leerDe<i>(std::move(j)); });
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
  // Takes the record with that id out, if there is one; the index is made
  // again on next use.
  void quitar(const std::string& id) {
    auto it = std::find_if(lista_.begin(), lista_.end(), [&](const R& r) { return r.id == id; });
    if (it == lista_.end()) return;
    lista_.erase(it);
    indice_.clear();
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

// A key a line deletes from a store (the store's place in the table).
struct Borrado {
  std::size_t almacen;
  std::string clave;
};

// Reads every record of one line's writes, in order, without putting any,
// and the keys it deletes: a line that cannot be read whole is not applied
// at all. Returns the failure's kind and words.
std::optional<std::pair<InformeDiario::Parada, std::string>> leerEscrituras(
    Json&& escrituras, std::vector<Registro>& registros, std::vector<Borrado>& borrados) {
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
                     [&](const NombreAlmacen& d) { return nombre == d.nombre; });
    if (almacen == std::end(kAlmacenes)) {
      return std::pair{P::kDañada, std::string("habla de un almacén que la caja no tiene")};
    }
    const auto i = static_cast<std::size_t>(almacen - std::begin(kAlmacenes));
    for (auto& r : e["registros"]) {
      auto leido = leerRegistroDe(i, std::move(r));
      if (!leido.ok()) {
        const char* uno = conAlmacen(i, [](const auto& d, auto) { return d.unRegistro; });
        return std::pair{P::kRechazada, std::string(uno) + " " + leido.mensaje()};
      }
      registros.push_back(std::move(leido).valor());
    }
    if (auto b = e.find("borrados"); b != e.end()) {
      if (!b->is_array() || i == static_cast<std::size_t>(kAjustes)) {
        return std::pair{P::kDañada, std::string("no dice qué borrar")};
      }
      for (const auto& clave : *b) {
        if (!clave.is_string()) return std::pair{P::kDañada, std::string("no dice qué borrar")};
        borrados.push_back({i, clave.get<std::string>()});
      }
    }
  }
  return std::nullopt;
}

}  // namespace

InformeDiario aplicarDiario(Contenido& c, std::string_view diario) {
  using P = InformeDiario::Parada;
  InformeDiario informe;
  // One Poner per store; the settings entries' is never called.
  auto listas = std::apply(
      [&](const auto&... d) { return std::tuple{Poner{c.*std::decay_t<decltype(d)>::lista}...}; },
      kTablaAlmacenes);
  const auto poner = [&](Registro&& r) {
    conAlmacen(r.index(), [&](const auto&, auto i) {
      if constexpr (i == kAjustes) {
        ponerAjuste(c, std::get<i>(std::move(r)));
      } else {
        std::get<i>(listas)(std::get<i>(std::move(r)));
      }
    });
  };

  const auto borrar = [&](const Borrado& b) {
    conAlmacen(b.almacen, [&](const auto&, auto i) {
      if constexpr (i != kAjustes) std::get<i>(listas).quitar(b.clave);
    });
  };

  std::vector<Registro> registros;
  std::vector<Borrado> borrados;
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
    borrados.clear();
    if (auto fallo = leerEscrituras(std::move(escrituras), registros, borrados)) {
      informe.parada = fallo->first;
      informe.motivo = std::move(fallo->second);
      continue;
    }
    for (auto& r : registros) poner(std::move(r));
    for (const auto& b : borrados) borrar(b);
    ++informe.aplicadas;
  }
  return informe;
}

}  // namespace quimbo
