// Quimbo, the till of one small shop. Takes no arguments: opens the window and
// returns when the user closes it.

#include <cstdio>
#include <string>

#include "host/configuracion.hpp"
#include "host/ventana.hpp"

namespace {

int sinVentana(const std::string& causa) {
  std::fprintf(stderr, "%s: %s\n", std::string(quimbo::host::kMensajeSinVentana).c_str(),
               causa.c_str());
  return 1;
}

}  // namespace

int main() {
  auto ventana = quimbo::host::abrirVentana();
  if (!ventana.ok()) return sinVentana(ventana.mensaje());
  auto fin = ventana.valor()->ejecutar();
  if (!fin.ok()) return sinVentana(fin.mensaje());
  return 0;
}
