#include "core/limites.hpp"

#include <string_view>
#include <type_traits>

#include "core/dinero.hpp"
#include "core/numeracion.hpp"
#include "core/registros.hpp"
#include "core/texto.hpp"

namespace quimbo {

namespace {

template <class R>
constexpr bool kEsDocumento =
    std::is_same_v<R, Venta> || std::is_same_v<R, Compra> || std::is_same_v<R, Factura>;

// Walks r's fields in their order; `linea` is r's place when r is a line.
template <class R>
std::optional<Exceso> recorrer(const R& r, std::size_t linea) {
  std::optional<Exceso> e;
  R::campos(r, [&](const char* nombre, const auto& campo, Falta) {
    if (e) return;
    using T = std::decay_t<decltype(campo)>;
    if constexpr (std::is_same_v<T, double>) {
      if (!numeroAdmitido(campo)) e = Exceso{Exceso::Tipo::kNumero, nombre, linea, campo};
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
      if (campo && !numeroAdmitido(*campo)) {
        e = Exceso{Exceso::Tipo::kNumero, nombre, linea, *campo};
      }
    } else if constexpr (EsLista<T>::value) {
      for (std::size_t i = 0; i < campo.size() && !e; ++i) e = recorrer(campo[i], i + 1);
      if constexpr (std::is_same_v<T, std::vector<LineaVenta>>) {
        // The day's figures count these totals in whole cents.
        const double total = totalLineas(campo);
        if (!e && !numeroAdmitido(total)) e = Exceso{Exceso::Tipo::kTotal, nombre, 0, total};
      }
    } else if constexpr (std::is_same_v<T, std::string> && kEsDocumento<R>) {
      if (std::string_view(nombre) == "numero" && !numeroDocumentoAdmitido(campo)) {
        e = Exceso{Exceso::Tipo::kNumeroDocumento, nombre, 0, 0};
      }
    }
  });
  return e;
}

}  // namespace

std::optional<Exceso> excesoDe(const Tienda& r) { return recorrer(r, 0); }
std::optional<Exceso> excesoDe(const Producto& r) { return recorrer(r, 0); }
std::optional<Exceso> excesoDe(const Cliente& r) { return recorrer(r, 0); }
std::optional<Exceso> excesoDe(const Proveedor& r) { return recorrer(r, 0); }
std::optional<Exceso> excesoDe(const Venta& r) { return recorrer(r, 0); }
std::optional<Exceso> excesoDe(const Compra& r) { return recorrer(r, 0); }
std::optional<Exceso> excesoDe(const Factura& r) { return recorrer(r, 0); }
std::optional<Exceso> excesoDe(const Arqueo& r) { return recorrer(r, 0); }

std::string fragmentoExceso(const Exceso& e) {
  std::string s = e.linea > 0 ? "la línea " + std::to_string(e.linea) + " " : "";
  s += "tiene en «" + e.campo + "» ";
  switch (e.tipo) {
    case Exceso::Tipo::kNumero:
      return s + "un número fuera de límites";
    case Exceso::Tipo::kTotal:
      return s + "un total fuera de límites";
    case Exceso::Tipo::kNumeroDocumento:
      return s + "un número de documento que la caja no puede haber dado";
  }
  return s;
}

std::string textoLimite(double haciaDonde) {
  return textoCantidad(haciaDonde < 0 ? -kLimiteNumero : kLimiteNumero);
}

std::string textoNoCabe(const std::string& etiqueta, double valor) {
  return etiqueta + ": ese número no cabe en la caja; " +
         (valor < 0 ? "como poco " : "como mucho ") + textoLimite(valor) + ".";
}

}  // namespace quimbo
