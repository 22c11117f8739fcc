#pragma once
// What the invoices screen draws: the heading, a window of the invoices with
// each row written out, and the sales that can still be invoiced.

#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"

namespace quimbo::vistas {

struct ArgsTramo {
  static constexpr const char* kTipo = "ArgsTramo";
  int desde = 0;
  int cuantos = 0;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("desde", s.desde, Falta::kError);
    v("cuantos", s.cuantos, Falta::kError);
  }
};

struct FilaFactura {
  static constexpr const char* kTipo = "FilaFactura";
  std::string id;
  std::string numero;
  std::string fecha;    // date text, no time
  std::string cliente;  // empty when the customer is not found
  std::string nif;
  std::optional<std::string> ticket;  // the sale's number; none when not found
  // The credit note it replaces (a return of the sale), by number.
  std::optional<std::string> abono;
  std::string total;  // money text of the lines total
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("numero", s.numero, Falta::kError);
    v("fecha", s.fecha, Falta::kError);
    v("cliente", s.cliente, Falta::kError);
    v("nif", s.nif, Falta::kError);
    v("ticket", s.ticket, Falta::kPorDefecto);
    v("abono", s.abono, Falta::kPorDefecto);
    v("total", s.total, Falta::kError);
  }
};

struct VistaFacturas {
  static constexpr const char* kTipo = "VistaFacturas";
  std::string resumen;  // "Serie F · numeración correlativa · 3 emitidas"
  int total = 0;        // invoices in all
  std::vector<FilaFactura> filas;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("resumen", s.resumen, Falta::kError);
    v("total", s.total, Falta::kError);
    v("filas", s.filas, Falta::kError);
  }
};

struct VentaPorFacturar {
  static constexpr const char* kTipo = "VentaPorFacturar";
  std::string id;
  std::string numero;
  std::string detalle;  // "31/01/2025 09:42 · 3 líneas · efectivo"
  std::string total;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("numero", s.numero, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
    v("total", s.total, Falta::kError);
  }
};

// Invoices newest first, rows desde … desde + cuantos − 1.
Resultado<VistaFacturas> listaFacturas(Almacen& a, const ArgsTramo& args);
// The 20 most recent sales without an invoice, whatever their day.
Resultado<std::vector<VentaPorFacturar>> ventasPorFacturar(Almacen& a, const SinArgumentos&);

}  // namespace quimbo::vistas
