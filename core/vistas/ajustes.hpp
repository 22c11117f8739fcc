#pragma once
// What the settings screen draws for the shop record it is editing: the
// choices of its two selects (the shop types and the VAT rates, each with
// the record's own value added when it is none of them), the margin as its
// field shows it, and how the device keeps the shop. A value the record
// lacks shows as the one the till falls back on (VAT 21 %, margin 50 %, the
// type "otro"), and stays absent until it is edited.

#include <string>
#include <vector>

#include "core/almacen.hpp"
#include "core/argumentos.hpp"

namespace quimbo::vistas {

struct OpcionAjustes {
  static constexpr const char* kTipo = "OpcionAjustes";
  std::string valor;
  std::string texto;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("valor", s.valor, Falta::kError);
    v("texto", s.texto, Falta::kError);
  }
};

struct VistaAjustes {
  static constexpr const char* kTipo = "VistaAjustes";
  std::vector<OpcionAjustes> tipos;  // "Tipo de tienda", in the order they are offered
  std::string tipo;                  // the type's option chosen
  std::vector<OpcionAjustes> ivas;   // "IVA por defecto": "4 %", "10 %", "21 %"
  std::string iva;                   // the rate's option chosen
  std::string margen;                // "Margen habitual (%)" as its field shows it: "35", "12,5"
  // How the shop is kept: the badge's colour and text and the text under it.
  bool guardaEnElAparato = true;
  std::string colorDatos;
  std::string insigniaDatos;
  std::string textoDatos;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("tipos", s.tipos, Falta::kError);
    v("tipo", s.tipo, Falta::kError);
    v("ivas", s.ivas, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("margen", s.margen, Falta::kError);
    v("guardaEnElAparato", s.guardaEnElAparato, Falta::kError);
    v("colorDatos", s.colorDatos, Falta::kError);
    v("insigniaDatos", s.insigniaDatos, Falta::kError);
    v("textoDatos", s.textoDatos, Falta::kError);
  }
};

struct ArgsElegirTipo {
  static constexpr const char* kTipo = "ArgsElegirTipo";
  Tienda tienda;
  std::string tipo;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("tienda", s.tienda, Falta::kError);
    v("tipo", s.tipo, Falta::kError);
  }
};

Resultado<VistaAjustes> vistaAjustes(Almacen& a, const ArgsTienda& args);
// Returns the record with `tipo` set; a type of the till also brings its
// VAT rate and usual margin, replacing the record's.
Resultado<Tienda> elegirTipoDeTienda(Almacen&, const ArgsElegirTipo& args);

}  // namespace quimbo::vistas
