/*
 * Checks records against the till's limits and words the messages the shopkeeper is given when a
 * number, a lines total or a document number does not fit. recorrer walks a record's described
 * fields through R::campos, going into lists of lines, and keeps the first field that breaks a
 * rule; each excesoDe overload hands its record to it. The message helpers turn that Exceso, or a
 * value's sign, into Spanish text, taking the limit's side from the sign.
 */
#include "core/limites.hpp"

#include <string_view>
#include <type_traits>

#include "core/dinero.hpp"
#include "core/numeracion.hpp"
#include "core/registros.hpp"
#include "core/texto.hpp"

namespace quimbo {

namespace {

// Only these four record kinds have their "numero" text checked as a document number.
template <class R>
constexpr bool kEsDocumento = std::is_same_v<R, Venta> || std::is_same_v<R, Compra> ||
                              std::is_same_v<R, Factura> || std::is_same_v<R, Abono>;

// Walks r's fields in their order; `linea` is r's place when r is a line.
template <class R>
std::optional<Exceso> recorrer(const R& r, std::size_t linea) {
  std::optional<Exceso> e;
  R::campos(r, [&](const char* nombre, const auto& campo, Falta) {
    // Once a field has failed, the rest are skipped, so the Exceso is the first in the record's
    // own field order.
    if (e) return;
    using T = std::decay_t<decltype(campo)>;
    if constexpr (std::is_same_v<T, double>) {
      // NaN compares false with the limit and infinities exceed it, so neither is admitted.
      if (!numeroAdmitido(campo)) e = Exceso{Exceso::Tipo::kNumero, nombre, linea, campo};
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
      // An absent optional is never a breach; only a present value is checked.
      if (campo && !numeroAdmitido(*campo)) {
        e = Exceso{Exceso::Tipo::kNumero, nombre, linea, *campo};
      }
    } else if constexpr (EsLista<T>::value) {
      // Each element is walked with its 1-based place, so a breach in the second line carries
      // linea 2; the loop stops at the first element that fails.
      for (std::size_t i = 0; i < campo.size() && !e; ++i) e = recorrer(campo[i], i + 1);
      if constexpr (std::is_same_v<T, std::vector<LineaVenta>>) {
        // The day's figures count these totals in whole cents.
        const double total = totalLineas(campo);
        if (!e && !numeroAdmitido(total)) e = Exceso{Exceso::Tipo::kTotal, nombre, 0, total};
      }
    } else if constexpr (std::is_same_v<T, std::string> && kEsDocumento<R>) {
      // Other text fields are never checked; only a document's "numero" is.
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
std::optional<Exceso> excesoDe(const Abono& r) { return recorrer(r, 0); }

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
  // Reached only for a tipo outside the three listed values; the text then stops after the field
  // name.
  return s;
}

std::string textoLimite(double haciaDonde) {
  // Zero counts as positive: textoLimite(0) gives the positive limit.
  return textoCantidad(haciaDonde < 0 ? -kLimiteNumero : kLimiteNumero);
}

std::string textoNoCabe(const std::string& etiqueta, double valor) {
  return etiqueta + ": ese número no cabe en la caja; " +
         (valor < 0 ? "como poco " : "como mucho ") + textoLimite(valor) + ".";
}

// Returns a lines total in whole cents. Every stored sale's total keeps
// within the limits (limites.hpp), far inside 64 bits; anything else
// counts as none rather than overflow.
std::int64_t centimos(double euros) {
  // A refused or NaN amount gives 0 cents; within ±1e9 euros the product is at most 1e11 cents,
  // far inside 64 bits.
  if (!numeroAdmitido(euros)) return 0;
  return static_cast<std::int64_t>(redondeoEntero(euros * 100));
}

// "pasarían de 1.000.000.000" or "bajarían de -1.000.000.000".
std::string pasarian(double valor) {
  return (valor < 0 ? "bajarían de " : "pasarían de ") + textoLimite(valor);
}

// "como mucho 1.000.000.000 €" or "como poco -1.000.000.000 €".
std::string comoMucho(double valor) {
  return (valor < 0 ? "como poco " : "como mucho ") + textoLimite(valor) + " €";
}

// A sale's or an invoice's lines, their total or its number would not fit.
std::string noCabeDocumento(const Exceso& e, const std::vector<LineaVenta>& lineas,
                            const std::string& serie, const char* documentos) {
  switch (e.tipo) {
    case Exceso::Tipo::kTotal:
      return "Esta venta suma " + textoDinero(e.valor) +
             " y no cabe en la caja: " + comoMucho(e.valor) + ".";
    case Exceso::Tipo::kNumeroDocumento:
      return std::string("Con la serie «") + serie + "» los números de " + documentos +
             " no caben en la caja: cambia la serie en Ajustes.";
    case Exceso::Tipo::kNumero:
      break;
  }
  if (e.linea > 0 && e.linea <= lineas.size()) {
    return textoNoCabe("«" + lineas[e.linea - 1].nombre + "»", e.valor);
  }
  return textoNoCabe("«" + e.campo + "»", e.valor);
}

// A series that has given its last number this year.
std::string serieAgotada(const std::string& serie, int anio) {
  return "La serie «" + serie + "» ya ha dado su último número de " + std::to_string(anio) + " (" +
         textoCantidad(static_cast<double>(kNumeroDocumentoMaximo)) +
         "): cambia la serie en Ajustes para seguir.";
}

}  // namespace quimbo
