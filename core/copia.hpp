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

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/almacen.hpp"
#include "core/contenido.hpp"
#include "core/resultado.hpp"

namespace quimbo {

inline constexpr const char* kNoEsCopia = "Ese fichero no es una copia de Quimbo.";
inline constexpr const char* kSinTienda = "La copia no trae los datos de la tienda.";
inline constexpr const char* kVersionNueva =
    "Esta copia es de una versión más nueva de Quimbo. Actualiza la caja para poder restaurarla.";

// The version of the backup file this till writes, and the newest it reads.
inline constexpr int kVersionCopia = 1;

// A restore refuses bigger files before reading them (and the reader
// refuses nesting deeper than any shop's data).
inline constexpr std::size_t kTamañoMaximoCopia = 512u * 1024u * 1024u;

// A restored content written out for the database a store's piece at a
// time: each piece is the JSON list of some records of one store, so the
// page stores one piece while the next is made and never holds them all.
// Every store gives at least one piece, empty when it has no records.
class ContenidoPorTrozos {
 public:
  struct Trozo {
    const char* almacen = nullptr;
    std::string registros;  // a JSON list
  };
  // The next piece of at most `cuantos` records; nothing once every store
  // is written.
  std::optional<Trozo> siguiente(const Contenido& c, std::size_t cuantos);
  [[nodiscard]] std::size_t escritos() const { return escritos_; }

 private:
  std::size_t lista_ = 0;
  std::size_t registro_ = 0;
  std::size_t escritos_ = 0;
};

// Returns how many records `c` holds in all.
std::size_t registrosDe(const Contenido& c);

// Returns the backup text of the store's state, dated now.
std::string textoCopia(const Almacen& almacen);

// The backup text of the store's state, dated when this is made, written a
// piece at a time: a big shop's backup runs to hundreds of megabytes, and
// in pieces the page can draw between them and never holds the whole text.
// The pieces joined are textoCopia() of that instant, provided the store
// does not change until the last one (Almacen::generacion() tells).
class CopiaPorPartes {
 public:
  explicit CopiaPorPartes(const Almacen& almacen);
  ~CopiaPorPartes();
  CopiaPorPartes(const CopiaPorPartes&) = delete;
  CopiaPorPartes& operator=(const CopiaPorPartes&) = delete;

  // Appends the next piece to out: whole records until it has grown by
  // `bytes` or more, or to the end of the text. Returns true once the text
  // is complete.
  bool anexar(std::string& out, std::size_t bytes);
  // Returns the records written so far, and how many there are.
  [[nodiscard]] std::size_t escritos() const;
  [[nodiscard]] std::size_t total() const;

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

// What a checked backup holds, for the shopkeeper to recognise it before
// it replaces the shop.
struct ResumenCopia {
  static constexpr const char* kTipo = "ResumenCopia";
  bool escribirBaseDeDatos = false;  // the restore will write the database
  std::string nombre;                // the shop's name
  int ventas = 0;
  std::string textoVentas;  // the count as the offer says it: "1 venta", "19.005 ventas"
  std::string ultimaVenta;  // date and time of the latest sale, or ""
  // What the copy leaves out of the shop, a sentence each: only the
  // device's safety copy may (recuperacion.hpp).
  std::vector<std::string> faltas;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("escribirBaseDeDatos", s.escribirBaseDeDatos, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("ventas", s.ventas, Falta::kError);
    v("textoVentas", s.textoVentas, Falta::kError);
    v("ultimaVenta", s.ultimaVenta, Falta::kError);
    v("faltas", s.faltas, Falta::kError);
  }
};

// Returns the summary of a checked backup's content (escribirBaseDeDatos
// left to the caller).
ResumenCopia resumirCopia(const Contenido& c, const Reloj& reloj);

// Returns "quimbo-YYYY-MM-DD.json" for the UTC date of the instant ms.
std::string nombreFicheroCopia(double ms);

// The restore check: reads a backup file's bytes (UTF-8, or UTF-16 behind
// its mark) and returns its content, checked whole, or the message to show.
// Nothing is changed either way. A file whose `version` is a number above
// kVersionCopia is refused (its stores may mean something else); one with
// another `programa`, or a `version` that is missing or no number, is read.
// A record that cannot be read refuses the file, unless the file's own entry
// "apartados" lists it (apartados.hpp): then it is left out, as start-up
// leaves it out of the database the file was taken from. Without
// `exigirTienda` a content without its shop is accepted (the device's
// safety copy, whose journal may bring it).
Resultado<Contenido> comprobarCopia(std::string_view bytes, bool exigirTienda = true);

}  // namespace quimbo
