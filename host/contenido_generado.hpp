#pragma once
// What generador/generar_tabla emits, seen from the hand-written side: the
// entries in path order and the perfect hash from a path to its index.

#include <cstddef>
#include <string_view>

#include "host/contenido.hpp"

namespace quimbo::host::generado {

struct RutaContenido {
  const char* name;  // gperf's key field
  int indice;        // into kEntradas
};

extern const Entrada kEntradas[];
extern const std::size_t kNumeroEntradas;

// Returns the hash table's slot for exactly this path, or nullptr.
const RutaContenido* buscarRuta(std::string_view ruta);

}  // namespace quimbo::host::generado
