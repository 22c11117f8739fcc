#pragma once
// The whole of a shop as the eight stores hold it: what start-up reads from
// the database and what a backup file carries in its `contenido`. Reading it
// checks every record first, so a file that could not be stored or taken
// into memory is refused before anything is cleared.

#include <optional>
#include <string>
#include <vector>

#include "core/registros.hpp"
#include "core/resultado.hpp"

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

// Reads the eight stores from an object with one member per store. A missing
// member is an empty store; a member that is not a list, a record that is not
// an object or lacks its key, a field of the wrong type, a line list that is
// not a list, or an entry "tienda" whose value is present but not an object,
// fail with a message that names the store and the record.
Resultado<Contenido> leerContenido(const Json& stores);

// Returns the JSON of the eight stores, records as they would be stored.
Json contenidoJson(const Contenido& c);

}  // namespace quimbo
