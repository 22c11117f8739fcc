#include "core/numeracion.hpp"

#include <algorithm>
#include <limits>

namespace quimbo {

namespace {

std::string prefijo(std::string_view serie, int anio) {
  std::string p(serie);
  p += '/';
  p += std::to_string(anio);
  p += '/';
  return p;
}

// Reads the leading decimal digits of the rest; none reads as 0. A run of
// digits too long for 64 bits stays at the largest value.
std::uint64_t leerValor(std::string_view resto) {
  std::uint64_t v = 0;
  for (char c : resto) {
    if (c < '0' || c > '9') break;
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
      return std::numeric_limits<std::uint64_t>::max() - 1;
    }
    v = v * 10 + d;
  }
  return v;
}

}  // namespace

std::string numeroDocumento(std::string_view serie, int anio, std::uint64_t n) {
  std::string cifras = std::to_string(n);
  if (cifras.size() < 4) cifras.insert(0, 4 - cifras.size(), '0');
  return prefijo(serie, anio) + cifras;
}

std::uint64_t siguienteNumero(const std::vector<std::string>& numeros, std::string_view serie,
                              int anio) {
  const std::string p = prefijo(serie, anio);
  std::uint64_t maximo = 0;
  for (const auto& n : numeros) {
    if (n.size() >= p.size() && n.compare(0, p.size(), p) == 0) {
      maximo = std::max(maximo, leerValor(std::string_view(n).substr(p.size())));
    }
  }
  return maximo + 1;
}

void IndiceNumeros::anotar(std::string_view numero) {
  if (numero.size() > kLargoIndexado) {
    largos_.emplace_back(numero);
    return;
  }
  // A series may itself hold "/", so every "/" that closes a "/year/" part
  // may end a prefix.
  for (std::size_t i = 1; i < numero.size(); ++i) {
    if (numero[i] != '/') continue;
    std::size_t j = i;
    while (j > 0 && numero[j - 1] >= '0' && numero[j - 1] <= '9') --j;
    if (j == i || j == 0 || numero[j - 1] != '/') continue;
    const std::uint64_t v = leerValor(numero.substr(i + 1));
    auto [it, nuevo] = maximo_.try_emplace(std::string(numero.substr(0, i + 1)), v);
    if (!nuevo && it->second < v) it->second = v;
  }
}

void IndiceNumeros::vaciar() {
  maximo_.clear();
  largos_.clear();
}

std::uint64_t IndiceNumeros::siguiente(std::string_view serie, int anio) const {
  auto it = maximo_.find(prefijo(serie, anio));
  const std::uint64_t indexado = it == maximo_.end() ? 1 : it->second + 1;
  if (largos_.empty()) return indexado;
  return std::max(indexado, siguienteNumero(largos_, serie, anio));
}

}  // namespace quimbo
