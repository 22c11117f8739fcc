#pragma once
// Shop types and the sample shop: the five types with their VAT and margin,
// the sample shop record, the four sample catalogs, and the sample
// customers, suppliers and sales a new shop can start with.

#include <string>
#include <string_view>
#include <vector>

#include "core/identificador.hpp"
#include "core/registros.hpp"
#include "core/reloj.hpp"

namespace quimbo {

struct TipoTienda {
  static constexpr const char* kTipo = "TipoDeTienda";
  std::string id;
  std::string titulo;
  std::string ejemplos;
  double iva = 21;
  double margen = 50;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("titulo", s.titulo, Falta::kError);
    v("ejemplos", s.ejemplos, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("margen", s.margen, Falta::kError);
  }
};

// The five shop types, in the order they are offered.
const std::vector<TipoTienda>& tiposDeTienda();
// Returns the type with that id, or nullptr.
const TipoTienda* tipoDeTienda(std::string_view id);

// The shop record behind "Entrar en la tienda de ejemplo".
Tienda tiendaDeEjemplo();

// Returns the sample catalog of a type as new products (each with a new id),
// in table order; empty for "otro" and for an unknown type.
std::vector<Producto> catalogoDeEjemplo(std::string_view tipo, GeneradorIds& ids);

std::vector<Cliente> clientesDeEjemplo();
std::vector<Proveedor> proveedoresDeEjemplo();

// Returns the five sample sales made from a sample catalog, numbered
// serie/anio/0001…0005 and dated today at their local times, oldest first;
// none when the catalog is empty. They do not lower stock.
std::vector<Venta> ventasDeEjemplo(const std::vector<Producto>& catalogo, std::string_view serie,
                                   int anio, const Reloj& reloj, GeneradorIds& ids);

}  // namespace quimbo
