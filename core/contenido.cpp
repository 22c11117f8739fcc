/*
 * Builds the JSON object of a shop's content: the settings entries as they are, then the product,
 * customer, supplier, sale, purchase, invoice and cash-count lists, each record through aJson.
 */
#include "core/contenido.hpp"

#include "core/codec.hpp"

namespace quimbo {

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
