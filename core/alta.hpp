#pragma once
// The set-up form of the welcome screen: the checks of its main button, in
// order, and the shop record it opens. The screen keeps the form's state
// (the password never comes here) and draws what this returns.

#include "core/registros.hpp"

namespace quimbo {

// The form's fields, as the screen holds them.
struct FormularioAlta {
  std::string nombre, email, telefono;
  std::optional<std::string> tipo;  // the chosen shop type's id
  std::string fiscal, nif, direccion, cp, poblacion;
  std::string serieTicket = "T", serieFactura = "A";
  std::string pieTicket = "Gracias por su compra · Cambios y devoluciones con el ticket, 15 días";
};

// What pressing the main button on a step gives: a message (stay on the
// step), the next step with the form as it must now read, or the shop record
// to open.
struct PasoAlta {
  std::string mensaje;  // not empty: the check that failed
  int paso = 0;
  FormularioAlta formulario;
  std::optional<Tienda> tienda;
};

PasoAlta pulsarAlta(int paso, FormularioAlta f);

Json aJson(const FormularioAlta& f);
FormularioAlta formularioDesdeJson(const Json& j);

}  // namespace quimbo
