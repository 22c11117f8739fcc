#pragma once
// The backup file: one UTF-8 JSON text, two-space indentation, non-ASCII
// characters as themselves, numbers in their shortest round-trip form and
// no trailing newline:
//
//   { "programa": "Quimbo", "version": 1, "fecha": <ISO instant>,
//     "contenido": { "ajustes": [...], "productos": [...], "clientes": [...],
//                    "proveedores": [...], "ventas": [...], "compras": [...],
//                    "facturas": [...], "arqueos": [...] } }
//
// `ajustes` holds {clave: "tienda", valor: <shop record>} and any other
// entry a restored file brought, or nothing. This form is stored by
// shopkeepers: change it only with a migration.

#include <string>
#include <string_view>

#include "core/almacen.hpp"
#include "core/contenido.hpp"
#include "core/resultado.hpp"

namespace quimbo {

inline constexpr const char* kNoEsCopia = "Ese fichero no es una copia de Quimbo.";
inline constexpr const char* kSinTienda = "La copia no trae los datos de la tienda.";

// A restore refuses bigger files before reading them (and the reader
// refuses nesting deeper than any shop's data).
inline constexpr std::size_t kTamañoMaximoCopia = 512u * 1024u * 1024u;

// Returns the backup text of the store's state, dated now.
std::string textoCopia(const Almacen& almacen);

// Returns the eight stores of c as one compact JSON object, as the database
// must hold them after a restore: exactly what the restore keeps.
std::string textoContenido(const Contenido& c);

// What a checked backup holds, for the shopkeeper to recognise it before
// it replaces the shop.
struct ResumenCopia {
  static constexpr const char* kTipo = "ResumenCopia";
  bool escribirBaseDeDatos = false;  // the restore will write the database
  std::string nombre;                // the shop's name
  int ventas = 0;
  std::string ultimaVenta;  // date and time of the latest sale, or ""
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("escribirBaseDeDatos", s.escribirBaseDeDatos, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("ventas", s.ventas, Falta::kError);
    v("ultimaVenta", s.ultimaVenta, Falta::kError);
  }
};

// Returns the summary of a checked backup's content (escribirBaseDeDatos
// left to the caller).
ResumenCopia resumirCopia(const Contenido& c, const Reloj& reloj);

// Returns "quimbo-YYYY-MM-DD.json" for the UTC date of the instant ms.
std::string nombreFicheroCopia(double ms);

// The restore check: reads a backup file's bytes (UTF-8, or UTF-16 behind
// its mark) and returns its content, checked whole, or the message to show.
// Nothing is changed either way. Without `exigirTienda` a content without
// its shop is accepted (the device's safety copy, whose journal may bring it).
Resultado<Contenido> comprobarCopia(std::string_view bytes, bool exigirTienda = true);

}  // namespace quimbo
