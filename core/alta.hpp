#pragma once
// The set-up form of the welcome screen: the checks of its main button, in
// order, and the shop record it opens. The screen keeps the form's state
// (the password never comes here) and draws what this returns.

#include "core/registros.hpp"

namespace quimbo {

// The form's fields, as the screen holds them.
struct FormularioAlta {
  static constexpr const char* kTipo = "FormularioAlta";
  std::string nombre, email, telefono;
  std::optional<std::string> tipo;  // the chosen shop type's id
  std::string fiscal, nif, direccion, cp, poblacion;
  std::string serieTicket = "T", serieFactura = "A", serieAbono = "R";
  std::string pieTicket = "Gracias por su compra · Cambios y devoluciones con el ticket, 15 días";
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kError);
    v("email", s.email, Falta::kError);
    v("telefono", s.telefono, Falta::kError);
    v("tipo", s.tipo, Falta::kPorDefecto);
    v("fiscal", s.fiscal, Falta::kError);
    v("nif", s.nif, Falta::kError);
    v("direccion", s.direccion, Falta::kError);
    v("cp", s.cp, Falta::kError);
    v("poblacion", s.poblacion, Falta::kError);
    v("serieTicket", s.serieTicket, Falta::kError);
    v("serieFactura", s.serieFactura, Falta::kError);
    v("serieAbono", s.serieAbono, Falta::kOpcional);
    v("pieTicket", s.pieTicket, Falta::kError);
  }
};

// What pressing the main button on a step gives: a message (stay on the
// step), the next step with the form as it must now read, or the shop record
// to open.
struct PasoAlta {
  static constexpr const char* kTipo = "PasoAlta";
  std::string mensaje;  // not empty: the check that failed
  int paso = 0;
  FormularioAlta formulario;
  std::optional<Tienda> tienda;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("mensaje", s.mensaje, Falta::kError);
    v("paso", s.paso, Falta::kError);
    v("formulario", s.formulario, Falta::kError);
    v("tienda", s.tienda, Falta::kPorDefecto);
  }
};

PasoAlta pulsarAlta(int paso, FormularioAlta f);

}  // namespace quimbo
