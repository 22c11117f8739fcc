/*
 * Turns each record into its stored JSON and reads it back, both driven by one `campos` overload
 * per record type that lists its fields in order with a `Falta` rule. `escribir` walks that list
 * and writes each value, then adds the record's unknown members from `otros`. `leer` walks the
 * same list over a JSON object: it checks each type, moves texts out of the JSON, stops at the
 * first bad field, and gathers keys it did not list into `otros`. Line lists are read element by
 * element through `leerLineas`, which calls `leer` again. The public `aJson` and `desdeJson`
 * functions are thin entry points over these two walkers.
 */
#include "core/codec.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quimbo {

namespace {

// How a field behaves when it is missing.
enum class Falta {
  kPorDefecto,  // takes the record's default (null reads as missing too)
  kError,       // the record cannot be kept without it
  kOmitir,      // optional: written only when present (shop record)
};

// Each record lists its fields once, in stored order; the writer and the
// reader below walk that list.
template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, Tienda>
void campos(R& r, V&& v) {
  // With kOmitir, an optional field that is empty gets no key at all when written. When reading, a
  // missing key simply leaves the field empty.
  v("nombre", r.nombre, Falta::kOmitir);
  v("tipo", r.tipo, Falta::kOmitir);
  v("fiscal", r.fiscal, Falta::kOmitir);
  v("nif", r.nif, Falta::kOmitir);
  v("direccion", r.direccion, Falta::kOmitir);
  v("cp", r.cp, Falta::kOmitir);
  v("poblacion", r.poblacion, Falta::kOmitir);
  v("telefono", r.telefono, Falta::kOmitir);
  v("email", r.email, Falta::kOmitir);
  v("iva", r.iva, Falta::kOmitir);
  v("margen", r.margen, Falta::kOmitir);
  v("serieTicket", r.serieTicket, Falta::kOmitir);
  v("serieFactura", r.serieFactura, Falta::kOmitir);
  v("pieTicket", r.pieTicket, Falta::kOmitir);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, Producto>
void campos(R& r, V&& v) {
  // Only `id` and `nombre` stop a product from being read. A missing or null value gives "no tiene
  // «id»" or "no tiene «nombre»".
  v("id", r.id, Falta::kError);
  v("codigo", r.codigo, Falta::kPorDefecto);
  v("nombre", r.nombre, Falta::kError);
  v("categoria", r.categoria, Falta::kPorDefecto);
  v("precio", r.precio, Falta::kPorDefecto);
  v("iva", r.iva, Falta::kPorDefecto);
  v("coste", r.coste, Falta::kPorDefecto);
  v("stock", r.stock, Falta::kPorDefecto);
  v("stockMin", r.stockMin, Falta::kPorDefecto);
  v("unidad", r.unidad, Falta::kPorDefecto);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, Cliente>
void campos(R& r, V&& v) {
  v("id", r.id, Falta::kError);
  v("nombre", r.nombre, Falta::kPorDefecto);
  v("nif", r.nif, Falta::kPorDefecto);
  v("direccion", r.direccion, Falta::kPorDefecto);
  v("cp", r.cp, Falta::kPorDefecto);
  v("poblacion", r.poblacion, Falta::kPorDefecto);
  v("telefono", r.telefono, Falta::kPorDefecto);
  v("email", r.email, Falta::kPorDefecto);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, Proveedor>
void campos(R& r, V&& v) {
  v("id", r.id, Falta::kError);
  v("nombre", r.nombre, Falta::kPorDefecto);
  v("nif", r.nif, Falta::kPorDefecto);
  v("telefono", r.telefono, Falta::kPorDefecto);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, LineaVenta>
void campos(R& r, V&& v) {
  // A sale line has no kError field, so an empty object reads as a line holding only defaults.
  v("productoId", r.productoId, Falta::kPorDefecto);
  v("codigo", r.codigo, Falta::kPorDefecto);
  v("nombre", r.nombre, Falta::kPorDefecto);
  v("cantidad", r.cantidad, Falta::kPorDefecto);
  v("precio", r.precio, Falta::kPorDefecto);
  v("iva", r.iva, Falta::kPorDefecto);
  v("unidad", r.unidad, Falta::kPorDefecto);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, Venta>
void campos(R& r, V&& v) {
  v("id", r.id, Falta::kError);
  v("numero", r.numero, Falta::kPorDefecto);
  v("fecha", r.fecha, Falta::kPorDefecto);
  // A vector field goes to the list branch of `leer`, so an error in one line comes back prefixed,
  // e.g. "la línea 2 tiene en «cantidad» …".
  v("lineas", r.lineas, Falta::kPorDefecto);
  v("pago", r.pago, Falta::kPorDefecto);
  v("entregado", r.entregado, Falta::kPorDefecto);
  v("cambio", r.cambio, Falta::kPorDefecto);
  v("clienteId", r.clienteId, Falta::kPorDefecto);
  v("facturaId", r.facturaId, Falta::kPorDefecto);
  v("origen", r.origen, Falta::kPorDefecto);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, LineaCompra>
void campos(R& r, V&& v) {
  v("productoId", r.productoId, Falta::kPorDefecto);
  v("codigo", r.codigo, Falta::kPorDefecto);
  v("nombre", r.nombre, Falta::kPorDefecto);
  v("cantidad", r.cantidad, Falta::kPorDefecto);
  v("coste", r.coste, Falta::kPorDefecto);
  v("iva", r.iva, Falta::kPorDefecto);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, Compra>
void campos(R& r, V&& v) {
  v("id", r.id, Falta::kError);
  v("numero", r.numero, Falta::kPorDefecto);
  v("fecha", r.fecha, Falta::kPorDefecto);
  v("proveedorId", r.proveedorId, Falta::kPorDefecto);
  v("albaran", r.albaran, Falta::kPorDefecto);
  v("lineas", r.lineas, Falta::kPorDefecto);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, Factura>
void campos(R& r, V&& v) {
  v("id", r.id, Falta::kError);
  v("numero", r.numero, Falta::kPorDefecto);
  v("fecha", r.fecha, Falta::kPorDefecto);
  v("clienteId", r.clienteId, Falta::kPorDefecto);
  v("ventaId", r.ventaId, Falta::kPorDefecto);
  v("lineas", r.lineas, Falta::kPorDefecto);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, Arqueo>
void campos(R& r, V&& v) {
  v("id", r.id, Falta::kError);
  v("fecha", r.fecha, Falta::kPorDefecto);
  v("esperado", r.esperado, Falta::kPorDefecto);
  v("contado", r.contado, Falta::kPorDefecto);
}

// --- writing -------------------------------------------------------------

Json valorJson(const std::string& s) { return s; }
// Whole values are written as integers: 3.0 becomes 3, while NaN or infinity becomes null.
Json valorJson(double x) { return numeroJson(x); }
template <class L>
Json valorJson(const std::vector<L>& lineas) {
  Json a = Json::array();
  // Each element goes through the `aJson` overload of its own line type, so lines also keep their
  // unknown members.
  for (const auto& l : lineas) a.push_back(aJson(l));
  return a;
}

template <class R>
Json escribir(const R& r) {
  Json j = Json::object();
  campos(r, [&j](const char* nombre, const auto& campo, Falta falta) {
    using T = std::decay_t<decltype(campo)>;
    // An empty optional is written as null under kPorDefecto and kError, and left out entirely
    // under kOmitir.
    if constexpr (std::is_same_v<T, std::optional<std::string>> ||
                  std::is_same_v<T, std::optional<double>>) {
      if (campo) {
        j[nombre] = valorJson(*campo);
      } else if (falta != Falta::kOmitir) {
        j[nombre] = nullptr;
      }
    } else {
      j[nombre] = valorJson(campo);
    }
  });
  // Unknown members come after the known fields. A stored key that clashes with a known field
  // never overwrites the value just written.
  for (const auto& [clave, valor] : r.otros.items()) {
    if (!j.contains(clave)) j[clave] = valor;
  }
  return j;
}

// --- reading -------------------------------------------------------------

std::string entreComillas(const char* nombre) { return std::string("«") + nombre + "»"; }

// The reader owns the JSON it reads: texts are moved out, not copied.
bool leerValor(Json& j, std::string& destino) {
  if (!j.is_string()) return false;
  // The string is moved out and the JSON node is left emptied, which is why the readers take
  // `Json&` and the const overload of `desdeJson` copies first.
  destino = std::move(j.get_ref<std::string&>());
  return true;
}

bool leerValor(const Json& j, double& destino) {
  if (!j.is_number()) return false;
  double x = j.get<double>();
  // NaN and infinities are refused like a non-number, so the field keeps its default and the
  // caller gets the "no es un número" message.
  if (!std::isfinite(x)) return false;
  destino = x;
  return true;
}

template <class R>
Resultado<R> leer(Json& j);

template <class L>
std::string leerLineas(Json& j, std::vector<L>& destino) {
  destino.clear();
  destino.reserve(j.size());
  // Reading stops at the first bad line and numbers it from one: a failing third element gives "la
  // línea 3 no tiene «id»".
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto linea = leer<L>(j[i]);
    if (!linea.ok()) return "la línea " + std::to_string(i + 1) + " " + linea.mensaje();
    destino.push_back(std::move(linea).valor());
  }
  return {};
}

template <class R>
const std::vector<std::string>& nombresConocidos() {
  // The name list is built once per record type on first use. A default record is walked only to
  // collect the names.
  static const std::vector<std::string> nombres = [] {
    std::vector<std::string> v;
    R r;
    campos(r, [&v](const char* nombre, auto&, Falta) { v.emplace_back(nombre); });
    return v;
  }();
  return nombres;
}

template <class R>
Resultado<R> leer(Json& j) {
  if (!j.is_object()) return Fallo{"no es un objeto"};
  R r;
  std::string error;
  std::size_t conocidos = 0;
  campos(r, [&](const char* nombre, auto& campo, Falta falta) {
    // After the first error the remaining fields are skipped, so the message names exactly one
    // field.
    if (!error.empty()) return;
    auto it = j.find(nombre);
    if (it == j.end() || it->is_null()) {
      if (falta == Falta::kError) error = "no tiene " + entreComillas(nombre);
      // A known key holding null still counts as known. Otherwise it would make the key count
      // exceed `conocidos` and force a pointless scan for unknown members.
      if (it != j.end()) ++conocidos;
      return;
    }
    ++conocidos;
    using T = std::decay_t<decltype(campo)>;
    if constexpr (std::is_same_v<T, std::string>) {
      if (!leerValor(*it, campo))
        error = "tiene en " + entreComillas(nombre) + " algo que no es un texto";
    } else if constexpr (std::is_same_v<T, double>) {
      if (!leerValor(*it, campo))
        error = "tiene en " + entreComillas(nombre) + " algo que no es un número";
    } else if constexpr (std::is_same_v<T, std::optional<std::string>> ||
                         std::is_same_v<T, std::optional<double>>) {
      // Reading goes through a temporary so that the field stays empty when the value has the
      // wrong type.
      typename T::value_type v{};
      if (!leerValor(*it, v)) {
        error = "tiene en " + entreComillas(nombre) + " algo que no es " +
                (std::is_same_v<T, std::optional<double>> ? "un número" : "un texto");
      } else {
        campo = std::move(v);
      }
    } else {
      if (!it->is_array()) {
        error = "tiene en " + entreComillas(nombre) + " algo que no es una lista";
      } else {
        // `leerLineas` returns an empty string on success, which leaves `error` unset and lets the
        // walk go on.
        error = leerLineas(*it, campo);
      }
    }
  });
  if (!error.empty()) return Fallo{std::move(error)};
  // When every key was a known field, the name search is skipped. Example: {"id":"a","x":1} read
  // as an Arqueo counts 1 known key against a size of 2, so "x" lands in `otros`.
  if (j.size() > conocidos) {
    const auto& nombres = nombresConocidos<R>();
    for (auto& [clave, valor] : j.items()) {
      if (std::find(nombres.begin(), nombres.end(), clave) == nombres.end()) {
        // The value is moved, not copied, so the source JSON keeps only emptied values under these
        // keys.
        r.otros[clave] = std::move(valor);
      }
    }
  }
  return r;
}

}  // namespace

// 2.5 stays a double, 1e20 stays a double because it lies beyond 2^53, and −0.0 passes the
// truncation test and becomes the integer 0.
Json numeroJson(double x) {
  // 2^53: beyond it not every whole number is a double of its own.
  constexpr double kEnteroExacto = 9007199254740992.0;
  // −0 is written 0, as JSON.stringify does.
  if (std::isfinite(x) && std::trunc(x) == x && std::fabs(x) <= kEnteroExacto) {
    return static_cast<std::int64_t>(x);
  }
  // Reached for NaN, infinities, fractions and whole numbers above 2^53; only the first two become
  // null.
  if (!std::isfinite(x)) return nullptr;  // JSON has no such numbers
  return x;
}

Json aJson(const Tienda& r) { return escribir(r); }
Json aJson(const Producto& r) { return escribir(r); }
Json aJson(const Cliente& r) { return escribir(r); }
Json aJson(const Proveedor& r) { return escribir(r); }
Json aJson(const LineaVenta& r) { return escribir(r); }
Json aJson(const Venta& r) { return escribir(r); }
Json aJson(const LineaCompra& r) { return escribir(r); }
Json aJson(const Compra& r) { return escribir(r); }
Json aJson(const Factura& r) { return escribir(r); }
Json aJson(const Arqueo& r) { return escribir(r); }

template <class R>
Resultado<R> desdeJson(const Json& j) {
  // The copy gives `leer` JSON it may move texts out of, so the caller's value is left untouched.
  Json copia = j;
  return leer<R>(copia);
}

template <class R>
Resultado<R> desdeJson(Json&& j) {
  // `j` is a named reference here, so it binds to `leer`'s `Json&`, and the caller's JSON loses
  // its texts.
  return leer<R>(j);
}

// The templates are defined only in this file, so each record type is instantiated here in both
// forms, one taking a const JSON and one taking a temporary.
template Resultado<Tienda> desdeJson<Tienda>(const Json&);
template Resultado<Tienda> desdeJson<Tienda>(Json&&);
template Resultado<Producto> desdeJson<Producto>(const Json&);
template Resultado<Producto> desdeJson<Producto>(Json&&);
template Resultado<Cliente> desdeJson<Cliente>(const Json&);
template Resultado<Cliente> desdeJson<Cliente>(Json&&);
template Resultado<Proveedor> desdeJson<Proveedor>(const Json&);
template Resultado<Proveedor> desdeJson<Proveedor>(Json&&);
template Resultado<LineaVenta> desdeJson<LineaVenta>(const Json&);
template Resultado<LineaVenta> desdeJson<LineaVenta>(Json&&);
template Resultado<Venta> desdeJson<Venta>(const Json&);
template Resultado<Venta> desdeJson<Venta>(Json&&);
template Resultado<LineaCompra> desdeJson<LineaCompra>(const Json&);
template Resultado<LineaCompra> desdeJson<LineaCompra>(Json&&);
template Resultado<Compra> desdeJson<Compra>(const Json&);
template Resultado<Compra> desdeJson<Compra>(Json&&);
template Resultado<Factura> desdeJson<Factura>(const Json&);
template Resultado<Factura> desdeJson<Factura>(Json&&);
template Resultado<Arqueo> desdeJson<Arqueo>(const Json&);
template Resultado<Arqueo> desdeJson<Arqueo>(Json&&);

}  // namespace quimbo
