#pragma once
// What the welcome screen draws: the shop types to choose from, the set-up
// form as it starts, each press of its main button, and the sample shop.

#include <vector>

#include "core/almacen.hpp"
#include "core/alta.hpp"
#include "core/muestras.hpp"

namespace quimbo::vistas {

struct ArgsAltaDeTienda {
  static constexpr const char* kTipo = "ArgsAltaDeTienda";
  int paso = 0;
  FormularioAlta formulario;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("paso", s.paso, Falta::kError);
    v("formulario", s.formulario, Falta::kError);
  }
};

Resultado<std::vector<TipoTienda>> tiposDeTienda(Almacen&, const SinArgumentos&);
// The form before anything is typed.
Resultado<FormularioAlta> formularioAlta(Almacen&, const SinArgumentos&);
Resultado<PasoAlta> altaDeTienda(Almacen&, const ArgsAltaDeTienda& args);
Resultado<Tienda> tiendaDeEjemplo(Almacen&, const SinArgumentos&);

}  // namespace quimbo::vistas
