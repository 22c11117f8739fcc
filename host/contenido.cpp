/*
 * Looks up the embedded table's entries by path through the generated hash. It decompresses an
 * entry's Brotli bytes into a string sized beforehand to the entry's plain length.
 */
#include "host/contenido.hpp"

#include <brotli/decode.h>

#include "host/contenido_generado.hpp"

namespace quimbo::host {

std::optional<Entrada> buscarEntrada(std::string_view ruta) {
  const generado::RutaContenido* r = generado::buscarRuta(ruta);
  if (r == nullptr) return std::nullopt;
  return generado::kEntradas[r->indice];
}

std::span<const Entrada> entradas() { return {generado::kEntradas, generado::kNumeroEntradas}; }

Resultado<std::string> descomprimir(const Entrada& entrada) {
  std::string plano(entrada.plano, '\0');
  std::size_t tamano = plano.size();
  const auto estado = BrotliDecoderDecompress(entrada.comprimido, entrada.datos, &tamano,
                                              reinterpret_cast<std::uint8_t*>(plano.data()));
  // A decode that succeeds but yields fewer bytes than `plano` still counts as damaged.
  if (estado != BROTLI_DECODER_RESULT_SUCCESS || tamano != entrada.plano) {
    return Fallo{"el contenido de " + std::string(entrada.ruta) + " está dañado"};
  }
  return plano;
}

}  // namespace quimbo::host
