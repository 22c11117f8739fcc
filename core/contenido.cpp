#include "core/contenido.hpp"

#include "core/codec.hpp"

namespace quimbo {

namespace {

std::string danada(const std::string& detalle) {
  return "La copia está dañada y no se ha tocado nada: " + detalle + ".";
}

template <class R>
std::optional<std::string> leerLista(const Json& stores, const char* nombre,
                                     std::vector<R>& destino) {
  auto it = stores.find(nombre);
  if (it == stores.end()) return std::nullopt;
  if (!it->is_array()) {
    return danada(std::string("«") + nombre + "» no es una lista");
  }
  destino.reserve(it->size());
  std::size_t n = 0;
  for (const auto& j : *it) {
    ++n;
    auto r = desdeJson<R>(j);
    if (!r.ok()) {
      return danada("el registro " + std::to_string(n) + " de «" + nombre + "» " + r.mensaje());
    }
    destino.push_back(std::move(r).valor());
  }
  return std::nullopt;
}

bool esClave(const Json& j) { return j.is_string() || (j.is_number() && !j.is_number_float()); }

}  // namespace

Resultado<Contenido> leerContenido(const Json& stores) {
  if (!stores.is_object()) return Fallo{danada("no trae los almacenes de la tienda")};
  Contenido c;
  if (auto it = stores.find("ajustes"); it != stores.end()) {
    if (!it->is_array()) return Fallo{danada("«ajustes» no es una lista")};
    std::size_t n = 0;
    bool vistaTienda = false;
    for (const auto& entrada : *it) {
      ++n;
      const std::string donde = "el registro " + std::to_string(n) + " de «ajustes» ";
      if (!entrada.is_object()) return Fallo{danada(donde + "no es un objeto")};
      auto clave = entrada.find("clave");
      if (clave == entrada.end() || !esClave(*clave)) {
        return Fallo{danada(donde + "no tiene «clave»")};
      }
      if (!vistaTienda && *clave == "tienda") {
        vistaTienda = true;
        auto valor = entrada.find("valor");
        if (valor != entrada.end() && valor->is_object()) {
          auto t = desdeJson<Tienda>(*valor);
          if (!t.ok()) return Fallo{danada("los datos de la tienda " + t.mensaje())};
          c.tienda = std::move(t).valor();
        } else if (valor != entrada.end() && !valor->is_null() && *valor != false && *valor != 0 &&
                   *valor != "") {
          return Fallo{danada("los datos de la tienda no son un objeto")};
        }
      }
      c.ajustes.push_back(entrada);
    }
  }
  std::optional<std::string> error;
  if (!error) error = leerLista(stores, "productos", c.productos);
  if (!error) error = leerLista(stores, "clientes", c.clientes);
  if (!error) error = leerLista(stores, "proveedores", c.proveedores);
  if (!error) error = leerLista(stores, "ventas", c.ventas);
  if (!error) error = leerLista(stores, "compras", c.compras);
  if (!error) error = leerLista(stores, "facturas", c.facturas);
  if (!error) error = leerLista(stores, "arqueos", c.arqueos);
  if (error) return Fallo{std::move(*error)};
  return c;
}

namespace {
template <class R>
Json lista(const std::vector<R>& v) {
  Json a = Json::array();
  for (const auto& r : v) a.push_back(aJson(r));
  return a;
}
}  // namespace

Json contenidoJson(const Contenido& c) {
  Json j = Json::object();
  j["ajustes"] = Json(c.ajustes);
  j["productos"] = lista(c.productos);
  j["clientes"] = lista(c.clientes);
  j["proveedores"] = lista(c.proveedores);
  j["ventas"] = lista(c.ventas);
  j["compras"] = lista(c.compras);
  j["facturas"] = lista(c.facturas);
  j["arqueos"] = lista(c.arqueos);
  return j;
}

}  // namespace quimbo
