#pragma once
// What the catalog screen and the product form draw: the heading's figures,
// the filters, a window of the matching products with each row written out,
// the form as it starts, and the margin hint that follows every keystroke.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"
#include "core/argumentos.hpp"

namespace quimbo::vistas {

struct ArgsCatalogo {
  static constexpr const char* kTipo = "ArgsCatalogo";
  std::string busqueda;
  std::string familia = "todas";  // "todas", or one `categoria`
  bool bajoMinimo = false;
  int desde = 0;
  int cuantos = 0;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("busqueda", s.busqueda, Falta::kPorDefecto);
    v("familia", s.familia, Falta::kPorDefecto);
    v("bajoMinimo", s.bajoMinimo, Falta::kPorDefecto);
    v("desde", s.desde, Falta::kError);
    v("cuantos", s.cuantos, Falta::kError);
  }
};

struct FilaProducto {
  static constexpr const char* kTipo = "FilaProducto";
  std::string id;
  std::string nombre;
  std::string categoria;
  std::string codigo;
  std::string coste;  // money texts
  std::string precio;
  std::string iva;          // "21 %"
  std::string margen;       // "36 %"
  std::string colorMargen;  // badge colour: "rojo", "ambar" or "verde"
  std::string existencias;  // "1,5 kg"
  std::string estado;       // "agotado" (stock ≤ 0), "bajo" (≤ minimum) or "normal"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("categoria", s.categoria, Falta::kError);
    v("codigo", s.codigo, Falta::kError);
    v("coste", s.coste, Falta::kError);
    v("precio", s.precio, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("margen", s.margen, Falta::kError);
    v("colorMargen", s.colorMargen, Falta::kError);
    v("existencias", s.existencias, Falta::kError);
    v("estado", s.estado, Falta::kError);
  }
};

struct VistaCatalogo {
  static constexpr const char* kTipo = "VistaCatalogo";
  std::string resumen;  // "12 referencias · 345,60 € en almacén a precio de coste"
  std::vector<std::string> familias;  // in order of first appearance
  int bajoMinimo = 0;                 // in the whole catalog
  int total = 0;                      // products that pass the filters
  std::vector<FilaProducto> filas;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("resumen", s.resumen, Falta::kError);
    v("familias", s.familias, Falta::kError);
    v("bajoMinimo", s.bajoMinimo, Falta::kError);
    v("total", s.total, Falta::kError);
    v("filas", s.filas, Falta::kError);
  }
};

struct ArgsFormularioProducto {
  static constexpr const char* kTipo = "ArgsFormularioProducto";
  std::optional<std::string> id;             // the product to edit
  std::optional<std::string> codigoInicial;  // a code to fill in for a new one
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kPorDefecto);
    v("codigoInicial", s.codigoInicial, Falta::kPorDefecto);
  }
};

struct VistaFormularioProducto {
  static constexpr const char* kTipo = "VistaFormularioProducto";
  Producto producto;                  // the starting values
  CamposProducto textos;              // its numbers as the fields show them
  std::vector<std::string> familias;  // suggestions, in plain character order
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("producto", s.producto, Falta::kError);
    v("textos", s.textos, Falta::kError);
    v("familias", s.familias, Falta::kError);
  }
};

// The form's fields as typed.
struct ArgsPistaMargen {
  static constexpr const char* kTipo = "ArgsPistaMargen";
  std::string precio;
  std::string iva;
  std::string coste;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("precio", s.precio, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("coste", s.coste, Falta::kError);
  }
};

struct PistaMargen {
  static constexpr const char* kTipo = "PistaMargen";
  std::string margen;       // "36"
  std::string colorMargen;  // "rojo", "ambar" or "verde"
  double sugerido = 0;      // the suggested price with VAT
  std::string textoSugerido;
  std::string sugeridoCampo;  // as "PVP con IVA" shows it: "1,50"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("margen", s.margen, Falta::kError);
    v("colorMargen", s.colorMargen, Falta::kError);
    v("sugerido", s.sugerido, Falta::kError);
    v("textoSugerido", s.textoSugerido, Falta::kError);
    v("sugeridoCampo", s.sugeridoCampo, Falta::kError);
  }
};

// What the searches over the catalog look through, kept until the shop
// changes: per product, "nombre codigo categoria" in small letters (the
// counter's search looks only at its first largoNombreCodigo bytes), and the
// families in order of first appearance. `todo` holds every product's text
// one after another, each ended by a '\0', product i's from inicio[i]: a
// search goes through it in one pass instead of product by product.
struct TextosProductos {
  std::uint64_t generacion = 0;
  std::vector<std::array<std::string, 3>> campos;  // nombre, codigo, categoria as last written
  std::vector<std::string> busqueda;
  std::vector<std::size_t> largoNombreCodigo;
  std::vector<std::string> familias;
  std::string todo;
  std::vector<std::size_t> inicio;
};
const TextosProductos& textosProductos(const Almacen& a);

// One mark per product: whether its text holds `aguja` (already in small
// letters), or only its name and code with `soloNombreCodigo`.
std::vector<char> contienen(const TextosProductos& t, std::string_view aguja,
                            bool soloNombreCodigo = false);

Resultado<VistaCatalogo> catalogo(Almacen& a, const ArgsCatalogo& args);
Resultado<VistaFormularioProducto> formularioProducto(Almacen& a,
                                                      const ArgsFormularioProducto& args);
// The hint under the prices while the cost is above 0; none otherwise, and
// none while a figure typed is one the core cannot read.
Resultado<std::optional<PistaMargen>> pistaMargen(Almacen& a, const ArgsPistaMargen& args);

}  // namespace quimbo::vistas
