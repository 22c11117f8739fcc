/*
 * Each welcome-screen handler leaves the store untouched and returns what a core function gives,
 * or a new empty form.
 */
#include "core/vistas/bienvenida.hpp"

namespace quimbo::vistas {

Resultado<std::vector<TipoTienda>> tiposDeTienda(Almacen&, const SinArgumentos&) {
  return quimbo::tiposDeTienda();
}

Resultado<FormularioAlta> formularioAlta(Almacen&, const SinArgumentos&) {
  return FormularioAlta{};
}

Resultado<PasoAlta> altaDeTienda(Almacen&, const ArgsAltaDeTienda& args) {
  // The screen sends the step and the form with each press, since nothing is kept here between
  // presses.
  return pulsarAlta(args.paso, args.formulario);
}

Resultado<Tienda> tiendaDeEjemplo(Almacen&, const SinArgumentos&) {
  return quimbo::tiendaDeEjemplo();
}

}  // namespace quimbo::vistas
