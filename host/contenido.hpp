#pragma once
// The content table: every file of the interface build, Brotli-compressed
// into the program at build time by generador/generar_tabla and looked up by
// its exact path through a gperf perfect hash. The table is static data;
// entries are decompressed only when asked for.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/resultado.hpp"

namespace quimbo::host {

struct Entrada {
  std::string_view ruta;  // absolute, as the page asks for it: "/index.html"
  std::string_view tipo;  // content type, charset included for text
  const unsigned char* datos;
  std::size_t comprimido;  // bytes at datos
  std::size_t plano;       // bytes once decompressed
};

// Returns the entry with exactly this path (no decoding, no case folding, no
// dot segments), or nothing.
[[nodiscard]] std::optional<Entrada> buscarEntrada(std::string_view ruta);

// Returns every entry, in path order.
[[nodiscard]] std::span<const Entrada> entradas();

// Returns the entry's plain bytes.
[[nodiscard]] Resultado<std::string> descomprimir(const Entrada& entrada);

}  // namespace quimbo::host
