#pragma once
// The one set of limits for what the till stores. A record that breaks
// them is refused by the loader and by the restore check, and every
// operation checks the records it is about to store against the same
// rules before it changes anything, so the till never stores what it could
// not read back:
//
//   - every amount, quantity and rate is a finite number within
//     ±kLimiteNumero;
//   - the lines of a sale or an invoice total within ±kLimiteNumero (the
//     figures work the day's takings out in whole cents);
//   - a document number's own number is at most kNumeroDocumentoMaximo
//     (numeracion.hpp reads it).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quimbo {

// The largest magnitude of any amount, quantity or rate the till keeps: a
// thousand million. Far above any small shop, and far enough below the
// double's range that no sum or product of such numbers overflows.
inline constexpr double kLimiteNumero = 1e9;

// The highest number of a document in one series and year. The next number
// after it is refused, never wrapped.
inline constexpr std::uint64_t kNumeroDocumentoMaximo = 999'999'999;

// Returns whether the till keeps x: finite and within ±kLimiteNumero.
inline bool numeroAdmitido(double x) { return std::fabs(x) <= kLimiteNumero; }

struct Tienda;
struct Producto;
struct Cliente;
struct Proveedor;
struct Venta;
struct Compra;
struct Factura;
struct Arqueo;
struct RegistroFacturacion;
struct Remision;
struct Abono;
struct LineaVenta;

// What keeps a record out of the stores: the first field, in the record's
// own order, that breaks a limit.
struct Exceso {
  enum class Tipo {
    kNumero,           // the field's number
    kTotal,            // the total of the lines in the field
    kNumeroDocumento,  // the document number in the field
  };
  Tipo tipo = Tipo::kNumero;
  std::string campo;
  // The line, from 1, when the field is one of a line's; 0 otherwise.
  std::size_t linea = 0;
  double valor = 0;  // the number, or the total (kNumeroDocumento: none)
};

// Returns what keeps r out of the stores, or nothing.
std::optional<Exceso> excesoDe(const Tienda& r);
std::optional<Exceso> excesoDe(const Producto& r);
std::optional<Exceso> excesoDe(const Cliente& r);
std::optional<Exceso> excesoDe(const Proveedor& r);
std::optional<Exceso> excesoDe(const Venta& r);
std::optional<Exceso> excesoDe(const Compra& r);
std::optional<Exceso> excesoDe(const Factura& r);
std::optional<Exceso> excesoDe(const Arqueo& r);
std::optional<Exceso> excesoDe(const Abono& r);
// An invoicing record is read back as it was made: its figures come from a
// document that kept within the limits, and the numbers read are already
// within them, so nothing keeps one out.
inline std::optional<Exceso> excesoDe(const RegistroFacturacion&) { return std::nullopt; }
// A message to the agency holds no figure the till computes with.
inline std::optional<Exceso> excesoDe(const Remision&) { return std::nullopt; }

// The record reader's words for it: "tiene en «stock» un número fuera de
// límites", "la línea 2 tiene en «cantidad» …", "tiene en «lineas» un total
// fuera de límites".
std::string fragmentoExceso(const Exceso& e);

// What the shopkeeper is told of a number typed into a field that the till
// cannot keep: "Existencias: ese número no cabe en la caja; como mucho
// 1.000.000.000."
std::string textoNoCabe(const std::string& etiqueta, double valor);

// The limit as the shopkeeper reads it, with its sign: "1.000.000.000" or
// "-1.000.000.000".
std::string textoLimite(double haciaDonde);

// Returns a lines total in whole cents. Every stored sale's total keeps
// within the limits, far inside 64 bits; anything else counts as none
// rather than overflow.
std::int64_t centimos(double euros);

// "pasarían de 1.000.000.000" or "bajarían de -1.000.000.000".
std::string pasarian(double valor);

// "como mucho 1.000.000.000 €" or "como poco -1.000.000.000 €".
std::string comoMucho(double valor);

// A sale's, invoice's or credit note's lines, their total or its number
// would not fit: what the shopkeeper is told.
std::string noCabeDocumento(const Exceso& e, const std::vector<LineaVenta>& lineas,
                            const std::string& serie, const char* documentos);

// A series that has given its last number this year.
std::string serieAgotada(const std::string& serie, int anio);

}  // namespace quimbo
