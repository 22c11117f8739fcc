#pragma once
// The whole of a shop as the eight stores hold it: what start-up reads from
// the database and what a backup file carries in its `contenido` (read by
// lector.hpp, which checks every record before anything is replaced).

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/registros.hpp"

namespace quimbo {

// One store of the database: its name and the field that keys its records.
struct DescripcionAlmacen {
  const char* nombre;
  const char* clave;
};

// The eight stores, in the order they are always listed and processed.
inline constexpr DescripcionAlmacen kAlmacenes[] = {
    {"ajustes", "clave"}, {"productos", "id"}, {"clientes", "id"}, {"proveedores", "id"},
    {"ventas", "id"},     {"compras", "id"},   {"facturas", "id"}, {"arqueos", "id"}};
inline constexpr std::size_t kNumeroAlmacenes = std::size(kAlmacenes);

// Returns whether the database keeps a and b under one key: texts by their
// characters, numbers as the doubles it holds them as (so 2^53 and 2^53 + 1
// written as JSON integers are one key), and a text never as a number.
inline bool mismaClave(const Json& a, const Json& b) {
  if (a.is_string() && b.is_string()) {
    return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
  }
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  return false;
}

struct Contenido {
  // The settings entries as read (the entry "tienda" and any other, kept as
  // they are).
  std::vector<Json> ajustes;
  // The `valor` of the entry "tienda", when there is one.
  std::optional<Tienda> tienda;
  std::vector<Producto> productos;
  std::vector<Cliente> clientes;
  std::vector<Proveedor> proveedores;
  std::vector<Venta> ventas;
  std::vector<Compra> compras;
  std::vector<Factura> facturas;
  std::vector<Arqueo> arqueos;
};

// Returns the settings entry that holds the shop record.
inline Json entradaTienda(const Tienda& t) {
  return Json{{"clave", "tienda"}, {"valor", aJson(t)}};
}

}  // namespace quimbo
