#pragma once
// The whole of a shop as the eight stores hold it: what start-up reads from
// the database and what a backup file carries in its `contenido` (read by
// lector.hpp, which checks every record before anything is replaced).

#include <optional>
#include <string>
#include <vector>

#include "core/registros.hpp"

namespace quimbo {

// The eight stores, in the order they are always listed and processed.
inline constexpr const char* kAlmacenes[] = {"ajustes", "productos", "clientes", "proveedores",
                                             "ventas",  "compras",   "facturas", "arqueos"};

struct Contenido {
  // The settings entries as read (the entry "tienda" and any other, kept for
  // the database as they are).
  std::vector<Json> ajustes;
  // The `valor` of the first entry "tienda", when there is one.
  std::optional<Tienda> tienda;
  std::vector<Producto> productos;
  std::vector<Cliente> clientes;
  std::vector<Proveedor> proveedores;
  std::vector<Venta> ventas;
  std::vector<Compra> compras;
  std::vector<Factura> facturas;
  std::vector<Arqueo> arqueos;
};

}  // namespace quimbo
