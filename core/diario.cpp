#include "core/diario.hpp"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "core/codec.hpp"

namespace quimbo {

namespace {

Fallo dañado(std::size_t linea, const std::string& que) {
  return Fallo{"La copia de seguridad del aparato está dañada: la anotación " +
                   std::to_string(linea) + " " + que + ".",
               TipoFallo::kFichero};
}

// Puts records into one list by their id, with an index made on first use.
template <class R>
class Poner {
 public:
  explicit Poner(std::vector<R>& lista) : lista_(lista) {}
  std::string poner(const Json& j) {
    auto r = desdeJson<R>(j);
    if (!r.ok()) return r.mensaje();
    if (indice_.empty()) {
      for (std::size_t i = 0; i < lista_.size(); ++i) indice_.try_emplace(lista_[i].id, i);
    }
    auto [it, nuevo] = indice_.try_emplace(r.valor().id, lista_.size());
    if (nuevo) {
      lista_.push_back(std::move(r).valor());
    } else {
      lista_[it->second] = std::move(r).valor();
    }
    return {};
  }

 private:
  std::vector<R>& lista_;
  std::unordered_map<std::string, std::size_t> indice_;
};

std::string ponerAjuste(Contenido& c, const Json& e) {
  if (!e.is_object() || !e.contains("clave")) return "no tiene «clave»";
  if (e["clave"] == "tienda") {
    auto t = desdeJson<Tienda>(e.value("valor", Json()));
    if (!t.ok()) return "los datos de la tienda " + t.mensaje();
    c.tienda = std::move(t).valor();
  }
  for (auto& actual : c.ajustes) {
    if (actual.is_object() && actual.value("clave", Json()) == e["clave"]) {
      actual = e;
      return {};
    }
  }
  c.ajustes.push_back(e);
  return {};
}

}  // namespace

Resultado<Nada> aplicarDiario(Contenido& original, std::string_view diario) {
  Contenido c = original;
  Poner<Producto> productos(c.productos);
  Poner<Cliente> clientes(c.clientes);
  Poner<Proveedor> proveedores(c.proveedores);
  Poner<Venta> ventas(c.ventas);
  Poner<Compra> compras(c.compras);
  Poner<Factura> facturas(c.facturas);
  Poner<Arqueo> arqueos(c.arqueos);
  using Destino = std::pair<std::string_view, std::function<std::string(const Json&)>>;
  const Destino destinos[] = {{"ajustes", [&c](const Json& r) { return ponerAjuste(c, r); }},
                              {"productos", [&](const Json& r) { return productos.poner(r); }},
                              {"clientes", [&](const Json& r) { return clientes.poner(r); }},
                              {"proveedores", [&](const Json& r) { return proveedores.poner(r); }},
                              {"ventas", [&](const Json& r) { return ventas.poner(r); }},
                              {"compras", [&](const Json& r) { return compras.poner(r); }},
                              {"facturas", [&](const Json& r) { return facturas.poner(r); }},
                              {"arqueos", [&](const Json& r) { return arqueos.poner(r); }}};
  static_assert(std::size(destinos) == kNumeroAlmacenes);
  std::size_t numero = 0;
  std::size_t desde = 0;
  while (desde < diario.size()) {
    std::size_t fin = diario.find('\n', desde);
    const bool ultima = fin == std::string_view::npos;
    if (ultima) fin = diario.size();
    const std::string_view linea = diario.substr(desde, fin - desde);
    desde = fin + 1;
    if (linea.empty()) continue;
    ++numero;
    Json escrituras = Json::parse(linea, nullptr, /*allow_exceptions=*/false);
    if (escrituras.is_discarded()) {
      if (ultima) break;  // cut short while being written
      return dañado(numero, "no es JSON");
    }
    if (!escrituras.is_array()) return dañado(numero, "no es una lista");
    for (const auto& e : escrituras) {
      if (!e.is_object() || !e.contains("almacen") || !e.contains("registros") ||
          !e["registros"].is_array()) {
        return dañado(numero, "no dice qué guardar");
      }
      const Json& almacen = e["almacen"];
      const auto destino = std::find_if(std::begin(destinos), std::end(destinos),
                                        [&](const auto& d) { return almacen == d.first; });
      for (const auto& r : e["registros"]) {
        const std::string error = destino == std::end(destinos)
                                      ? "habla de un almacén que la caja no tiene"
                                      : destino->second(r);
        if (!error.empty()) return dañado(numero, error);
      }
    }
  }
  original = std::move(c);
  return Nada{};
}

}  // namespace quimbo
