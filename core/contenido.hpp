#pragma once
// The whole of a shop as the stores hold it: what start-up reads from the
// database and what a backup file carries in its `contenido` (read by
// lector.hpp, which checks every record before anything is replaced); and
// the table of those stores.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/registros.hpp"

namespace quimbo {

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
  std::vector<RegistroFacturacion> registrosFacturacion;
  std::vector<Remision> remisiones;
  std::vector<Abono> abonos;
};

// The table of stores: one entry per store of the database, in the order
// they are always listed and processed. Everything that handles the stores
// one by one walks this table: the readers of the database and of a backup,
// the backup writer, the journal of the safety copy, the pieces a restore
// writes, and the list the interface's database is made from (generated
// into tienda/nucleo.generado.ts). A store is its record type, its list in
// Contenido and one entry here.
//
// The settings entries (the first store) are kept as JSON and carry the
// shop record; the readers treat them apart.
template <auto kMiembro>
struct DefinicionAlmacen;
template <class R, std::vector<R> Contenido::*kMiembro>
struct DefinicionAlmacen<kMiembro> {
  using Registro = R;
  static constexpr std::vector<R> Contenido::*lista = kMiembro;
  const char* nombre;
  const char* clave;  // the field that keys its records
  // What a message calls one of its records: any one, and the one known by
  // its number or name ("una venta", "la venta T/2025/0007").
  const char* unRegistro;
  const char* elRegistro;
};

inline constexpr std::tuple kTablaAlmacenes{
    DefinicionAlmacen<&Contenido::ajustes>{"ajustes", "clave", "un ajuste", "el ajuste"},
    DefinicionAlmacen<&Contenido::productos>{"productos", "id", "un producto", "el producto"},
    DefinicionAlmacen<&Contenido::clientes>{"clientes", "id", "un cliente", "el cliente"},
    DefinicionAlmacen<&Contenido::proveedores>{"proveedores", "id", "un proveedor", "el proveedor"},
    DefinicionAlmacen<&Contenido::ventas>{"ventas", "id", "una venta", "la venta"},
    DefinicionAlmacen<&Contenido::compras>{"compras", "id", "una entrada de género", "la entrada"},
    DefinicionAlmacen<&Contenido::facturas>{"facturas", "id", "una factura", "la factura"},
    DefinicionAlmacen<&Contenido::arqueos>{"arqueos", "id", "un cierre de caja",
                                           "el cierre de caja"},
    DefinicionAlmacen<&Contenido::registrosFacturacion>{
        "registrosFacturacion", "id", "un registro de facturación", "el registro de facturación"},
    DefinicionAlmacen<&Contenido::remisiones>{"remisiones", "id", "un envío a Hacienda",
                                              "el envío a Hacienda"},
    DefinicionAlmacen<&Contenido::abonos>{"abonos", "id", "un abono", "el abono"},
};

// The version of the database the stores are made in. Adding a store
// raises it, so that the database is upgraded (the upgrade makes every
// store of the table it does not find).
inline constexpr int kVersionBaseDeDatos = 4;

inline constexpr std::size_t kNumeroAlmacenes = std::tuple_size_v<decltype(kTablaAlmacenes)>;
inline constexpr int kAjustes = 0;  // the settings entries
static_assert(std::get<kAjustes>(kTablaAlmacenes).lista == &Contenido::ajustes);

// A store's name and key field, by its place in the table.
struct NombreAlmacen {
  const char* nombre;
  const char* clave;
};
inline constexpr std::array<NombreAlmacen, kNumeroAlmacenes> kAlmacenes = std::apply(
    [](const auto&... d) {
      return std::array{NombreAlmacen{d.nombre, d.clave}...};
    },
    kTablaAlmacenes);

// Calls f(entry, place) for every store of the table, in order; the place
// is a std::integral_constant, usable where a constant is needed.
template <class F>
constexpr void paraCadaAlmacen(F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f(std::get<I>(kTablaAlmacenes), std::integral_constant<std::size_t, I>{}), ...);
  }
  (std::make_index_sequence<kNumeroAlmacenes>{});
}

// Returns f(entry, place) for the store at place i (which must be below
// kNumeroAlmacenes); f answers alike for every store.
template <class F>
auto conAlmacen(std::size_t i, F&& f) {
  using T = decltype(f(std::get<0>(kTablaAlmacenes), std::integral_constant<std::size_t, 0>{}));
  return [&]<std::size_t... I>(std::index_sequence<I...>)->T {
    if constexpr (std::is_void_v<T>) {
      (void)((i == I ? (f(std::get<I>(kTablaAlmacenes), std::integral_constant<std::size_t, I>{}),
                        true)
                     : false) ||
             ...);
    } else {
      std::optional<T> r;
      (void)((i == I ? (r.emplace(f(std::get<I>(kTablaAlmacenes),
                                    std::integral_constant<std::size_t, I>{})),
                        true)
                     : false) ||
             ...);
      return std::move(*r);
    }
  }
  (std::make_index_sequence<kNumeroAlmacenes>{});
}

// Whether A and B are one list of Contenido.
template <auto A, auto B>
inline constexpr bool esMismaLista = [] {
  if constexpr (std::is_same_v<decltype(A), decltype(B)>) {
    return A == B;
  } else {
    return false;
  }
}();

// The place in the table of the store whose list is kLista.
template <auto kLista>
inline constexpr std::size_t kLugarDe = [] {
  std::size_t lugar = kNumeroAlmacenes;
  paraCadaAlmacen([&](const auto& d, auto i) {
    if constexpr (esMismaLista<std::decay_t<decltype(d)>::lista, kLista>) lugar = i;
  });
  return lugar;
}();

// Returns the settings entry that holds the shop record.
inline Json entradaTienda(const Tienda& t) {
  return Json{{"clave", "tienda"}, {"valor", aJson(t)}};
}

}  // namespace quimbo
