#include "core/numeracion.hpp"

#include <algorithm>

#include "core/limites.hpp"

namespace quimbo {

namespace {

std::string prefijo(std::string_view serie, int anio) {
  std::string p(serie);
  p += '/';
  p += std::to_string(anio);
  p += '/';
  return p;
}

// A value beyond every number the till gives: longer runs of digits read
// as this, so nothing read overflows.
constexpr std::uint64_t kMasAllaDelMaximo = kNumeroDocumentoMaximo + 1;

// Reads the leading decimal digits of the rest; none reads as 0, and a
// value beyond kNumeroDocumentoMaximo as kMasAllaDelMaximo.
std::uint64_t leerValor(std::string_view resto) {
  std::uint64_t v = 0;
  for (char c : resto) {
    if (c < '0' || c > '9') break;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    if (v > kNumeroDocumentoMaximo) return kMasAllaDelMaximo;
  }
  return v;
}

// Calls f(prefix, value) for every "/" of the number that closes a
// "/year/" part: a series may itself hold "/", so each may end a prefix.
template <class F>
void porCadaPrefijo(std::string_view numero, F&& f) {
  for (std::size_t i = 1; i < numero.size(); ++i) {
    if (numero[i] != '/') continue;
    std::size_t j = i;
    while (j > 0 && numero[j - 1] >= '0' && numero[j - 1] <= '9') --j;
    if (j == i || j == 0 || numero[j - 1] != '/') continue;
    f(numero.substr(0, i + 1), leerValor(numero.substr(i + 1)));
  }
}

// The number after the highest, or nothing once the series is exhausted.
std::optional<std::uint64_t> despuesDe(std::uint64_t maximo) {
  if (maximo >= kNumeroDocumentoMaximo) return std::nullopt;
  return maximo + 1;
}

}  // namespace

bool numeroDocumentoAdmitido(std::string_view numero) {
  bool admitido = true;
  porCadaPrefijo(numero, [&](std::string_view, std::uint64_t v) {
    admitido = admitido && v <= kNumeroDocumentoMaximo;
  });
  return admitido;
}

std::string numeroDocumento(std::string_view serie, int anio, std::uint64_t n) {
  std::string cifras = std::to_string(n);
  if (cifras.size() < 4) cifras.insert(0, 4 - cifras.size(), '0');
  return prefijo(serie, anio) + cifras;
}

std::optional<std::uint64_t> siguienteNumero(const std::vector<std::string>& numeros,
                                             std::string_view serie, int anio) {
  const std::string p = prefijo(serie, anio);
  std::uint64_t maximo = 0;
  for (const auto& n : numeros) {
    if (n.size() >= p.size() && n.compare(0, p.size(), p) == 0) {
      maximo = std::max(maximo, leerValor(std::string_view(n).substr(p.size())));
    }
  }
  return despuesDe(maximo);
}

void IndiceNumeros::anotar(std::string_view numero) {
  if (numero.size() > kLargoIndexado) {
    largos_.emplace_back(numero);
    return;
  }
  porCadaPrefijo(numero, [&](std::string_view prefijo, std::uint64_t v) {
    auto [it, nuevo] = maximo_.try_emplace(std::string(prefijo), v);
    if (!nuevo && it->second < v) it->second = v;
  });
}

void IndiceNumeros::vaciar() {
  maximo_.clear();
  largos_.clear();
}

std::optional<std::uint64_t> IndiceNumeros::siguiente(std::string_view serie, int anio) const {
  auto it = maximo_.find(prefijo(serie, anio));
  std::uint64_t maximo = it == maximo_.end() ? 0 : it->second;
  if (!largos_.empty()) {
    const std::optional<std::uint64_t> largo = siguienteNumero(largos_, serie, anio);
    maximo = largo ? std::max(maximo, *largo - 1) : kNumeroDocumentoMaximo;
  }
  return despuesDe(maximo);
}

}  // namespace quimbo
