#pragma once
// Records the till could not read. Start-up leaves them out and opens the
// rest of the shop; once the shopkeeper has chosen to go on without them,
// they are listed in the settings entry "apartados", so that later starts
// leave them out quietly and their document numbers are never given again.
// The records themselves stay in the database as they are, for whoever
// repairs it.
//
// The entry, as stored and carried by backups:
//
//   {"clave": "apartados", "valor": [
//     {"almacen": "ventas", "clave": "<id>", "numero": "T/2025/0012",
//      "error": "tiene en «entregado» un número fuera de límites",
//      "fecha": "2025-01-31T09:00:00.000Z"}, …]}
//
// This form is stored by shopkeepers: change it only with a migration.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contenido.hpp"

namespace quimbo {

inline constexpr const char* kClaveApartados = "apartados";

// One record that could not be read, where it is and what is wrong.
struct RegistroDañado {
  std::size_t almacen = 0;            // its store, in kAlmacenes
  Json clave;                         // its key as stored; null when it has none
  std::optional<std::string> numero;  // its document number, when readable
  std::optional<std::string> nombre;  // its name, when readable
  // Where and what, as a restore tells it: "el registro 3 de «ventas» tiene
  // en «entregado» …", "«ventas» no es una lista".
  std::string detalle;
  // What, in the record reader's words ("tiene en «entregado» …"); empty
  // when `detalle` says it of the record itself ("los datos de la tienda no
  // son un objeto").
  std::string error;
};

// Returns how a restore refuses the file for it: "La copia está dañada y no
// se ha tocado nada: <detalle>."
std::string mensajeCopiaDañada(const RegistroDañado& r);

// Returns the record and its fault as the shopkeeper reads them: "la venta
// T/2025/0012 tiene en «entregado» un número fuera de límites", "los datos
// de la tienda no son un objeto".
std::string textoDañado(const RegistroDañado& r);

// Returns whether r is the shop record.
bool esTiendaDañada(const RegistroDañado& r);

// A record listed in the entry "apartados".
struct Apartado {
  static constexpr const char* kTipo = "Apartado";
  std::string almacen;
  Json clave;
  std::optional<std::string> numero;
  std::string error;
  std::string fecha;  // when it was set aside
  Json otros;
  bool operator==(const Apartado&) const = default;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("almacen", s.almacen, Falta::kError);
    v("clave", s.clave, Falta::kError);
    v("numero", s.numero, Falta::kOmitir);
    v("error", s.error, Falta::kPorDefecto);
    v("fecha", s.fecha, Falta::kPorDefecto);
  }
};

// Returns the records listed in the entry "apartados" among the settings
// entries; an item that names no store and key is skipped.
std::vector<Apartado> apartadosDe(const std::vector<Json>& ajustes);

// Returns whether the list holds the record of `almacen` under `clave`.
bool estaApartado(const std::vector<Apartado>& lista, std::string_view almacen, const Json& clave);

// Returns the entry "apartados" holding the list.
Json entradaApartados(const std::vector<Apartado>& lista);

// Returns whether `e` is the settings entry under `clave`.
bool esEntrada(const Json& e, std::string_view clave);

}  // namespace quimbo
