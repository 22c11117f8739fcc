/*
 * Accepts the paper a page of our own origin asks for when its sizes are finite and within bounds,
 * capping the height, and returns nothing otherwise.
 */
#include "host/papel.hpp"

#include <algorithm>
#include <cmath>

#include "host/politica.hpp"

namespace quimbo::host {

std::optional<Papel> papelPedido(std::string_view uriPagina, double ancho, double alto,
                                 double margen) {
  if (!atenderPapel(uriPagina)) return std::nullopt;
  if (!std::isfinite(ancho) || !std::isfinite(alto) || !std::isfinite(margen)) return std::nullopt;
  if (ancho < 10 || ancho > 500 || alto < 10 || margen < 0) return std::nullopt;
  alto = std::min(alto, kAltoMaximo);
  // The capped height is used here: 80 × 9000 with a margin of 20 passes, since min(80, 5000) / 4
  // is 20.
  if (margen > std::min(ancho, alto) / 4) return std::nullopt;
  return Papel{ancho, alto, margen};
}

}  // namespace quimbo::host
