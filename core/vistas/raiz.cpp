/*
 * Hands the app's root screens what the store holds: its loading, storage, warning, lock and
 * damage flags, and the heading with the shop name, long date, today's till, items to restock and
 * the unsent warning.
 */
#include "core/vistas/raiz.hpp"

#include "core/texto.hpp"
#include "core/vistas/envio.hpp"

namespace quimbo::vistas {

Resultado<VistaEstado> estado(Almacen& a, const SinArgumentos&) {
  return VistaEstado{a.cargando(),       a.guardaEnElAparato(), a.tienda(),       a.aviso(),
                     a.avisoDePeligro(), a.bloqueada(),         a.datosDañados(), a.tiendaDañada()};
}

Resultado<VistaCabecera> cabecera(Almacen& a, const SinArgumentos&) {
  const auto& t = a.tienda();
  // With no shop, or a shop with no name, the name is empty. The date is the clock's current time.
  return VistaCabecera{t && t->nombre ? *t->nombre : "",
                       textoFechaLarga(a.reloj().ahoraMs(), a.reloj()), textoDinero(a.cajaDeHoy()),
                       static_cast<int>(a.porReponer()), avisoSinEnviar(a)};
}

Resultado<std::vector<Json>> entradasQueSeQuedan(Almacen& a, const SinArgumentos&) {
  return a.entradasQueSeQuedan();
}

}  // namespace quimbo::vistas
