#pragma once
// What the day's till screen ("Caja de hoy") draws: what has come in today
// and how, the day's sales, what sold most, what to restock, and the cash
// count against the drawer with the closings made so far. The count being
// typed lives on the screen; the core writes every figure, text and colour
// from it.
//
// Today's sales are those whose `fecha` falls on the local date of the
// store's clock, from both tills. The drawer is expected to hold exactly
// the day's cash sales (there is no opening float), so a second closing of
// the same day expects the whole day's cash again. A return made today
// takes its refund off the day's figures and, paid in cash, off the drawer.

#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"

namespace quimbo::vistas {

struct ArgsVistaCaja {
  static constexpr const char* kTipo = "ArgsVistaCaja";
  // The "Contado a mano" field's text, as typed; empty while nothing is.
  std::string contado;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("contado", s.contado, Falta::kOpcional);
  }
};

// One of today's sales, as its row shows it.
struct VentaDeHoy {
  static constexpr const char* kTipo = "VentaDeHoy";
  std::string id;  // to reprint its ticket
  std::string numero;
  std::string detalle;    // "09:42 · 3 líneas · desde el móvil"
  std::string pago;       // "Efectivo" or "Tarjeta"
  std::string colorPago;  // its badge: "gris" or "azul"
  bool factura = false;   // it has an invoice
  std::string total;      // money text of its lines total
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("numero", s.numero, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
    v("pago", s.pago, Falta::kError);
    v("colorPago", s.colorPago, Falta::kError);
    v("factura", s.factura, Falta::kError);
    v("total", s.total, Falta::kError);
  }
};

// One of today's returns, as its row shows it.
struct DevolucionDeHoy {
  static constexpr const char* kTipo = "DevolucionDeHoy";
  std::string id;  // the return's, to reprint its credit note
  std::string ventaId;
  std::string numero;
  std::string detalle;    // "11:02 · del ticket T/2025/0006 · 1 línea"
  std::string pago;       // "Efectivo" or "Tarjeta"
  std::string colorPago;  // its badge: "gris" or "azul"
  std::string total;      // money text, below zero
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("ventaId", s.ventaId, Falta::kError);
    v("numero", s.numero, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
    v("pago", s.pago, Falta::kError);
    v("colorPago", s.colorPago, Falta::kError);
    v("total", s.total, Falta::kError);
  }
};

// A product among today's best sellers.
struct MasVendido {
  static constexpr const char* kTipo = "MasVendido";
  std::string productoId;
  std::string nombre;    // as its first line of the day has it
  std::string unidades;  // "3 ud.", whatever the product's unit
  std::string importe;   // money text
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("productoId", s.productoId, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("unidades", s.unidades, Falta::kError);
    v("importe", s.importe, Falta::kError);
  }
};

// A product at or below its minimum.
struct PorReponer {
  static constexpr const char* kTipo = "PorReponer";
  std::string id;
  std::string nombre;
  std::string existencias;  // "2 / 6 ud": stock and minimum
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("existencias", s.existencias, Falta::kError);
  }
};

// One of the latest closings.
struct CierreDeCaja {
  static constexpr const char* kTipo = "CierreDeCaja";
  std::string id;
  std::string hora;   // "20:15", without the date
  std::string linea;  // "contado 40,00 € · cuadra" or "contado 10,00 € · -2,30 €"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("hora", s.hora, Falta::kError);
    v("linea", s.linea, Falta::kError);
  }
};

// The count against the drawer, while a count is typed.
struct Descuadre {
  static constexpr const char* kTipo = "Descuadre";
  std::string texto;  // "+7,70 €", "-2,30 €", "0,00 €"
  // "cuadra" (0), "leve" (under 5 € either way) or "grave" (5 € or more).
  std::string clase;
  // What closing now announces: "Caja cerrada y cuadrada." or
  // "Caja cerrada con un descuadre de -2,30 €.".
  std::string aviso;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("texto", s.texto, Falta::kError);
    v("clase", s.clase, Falta::kError);
    v("aviso", s.aviso, Falta::kError);
  }
};

struct VistaCaja {
  static constexpr const char* kTipo = "VistaCaja";
  std::string vendido;   // sold today less today's returns, money text
  std::string pie;       // "5 tickets · medio 8,20 €"
  std::string efectivo;  // cash sales less cash refunds
  std::string tarjeta;   // card sales less card refunds
  std::string facturas;  // every invoice ever issued, as a plain number
  // The cash expected in the drawer, unrounded (cash sales less cash
  // refunds): what a closing stores as `esperado`.
  double esperado = 0;
  std::string tituloVentas;  // "Ventas de hoy · 5"
  std::vector<VentaDeHoy> ventas;
  std::string tituloDevoluciones;  // "Devoluciones de hoy · 1"
  std::vector<DevolucionDeHoy> devoluciones;
  std::vector<MasVendido> masVendidos;  // the first 6, net of today's returns
  std::vector<PorReponer> reponer;      // the first 10
  int numeroReponer = 0;                // all of them
  std::string colorReponer;             // its badge: "ambar", or "verde" at 0
  // The cash counted as the core reads the field: what a closing stores as
  // `contado`. None while nothing is typed, or what is typed is refused:
  // then `errorContado` says why, and closing shows it.
  std::optional<double> contado;
  std::optional<std::string> errorContado;
  std::optional<Descuadre> descuadre;  // only with a count
  std::vector<CierreDeCaja> cierres;   // the three latest
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("vendido", s.vendido, Falta::kError);
    v("pie", s.pie, Falta::kError);
    v("efectivo", s.efectivo, Falta::kError);
    v("tarjeta", s.tarjeta, Falta::kError);
    v("facturas", s.facturas, Falta::kError);
    v("esperado", s.esperado, Falta::kError);
    v("tituloVentas", s.tituloVentas, Falta::kError);
    v("ventas", s.ventas, Falta::kError);
    v("tituloDevoluciones", s.tituloDevoluciones, Falta::kError);
    v("devoluciones", s.devoluciones, Falta::kError);
    v("masVendidos", s.masVendidos, Falta::kError);
    v("reponer", s.reponer, Falta::kError);
    v("numeroReponer", s.numeroReponer, Falta::kError);
    v("colorReponer", s.colorReponer, Falta::kError);
    v("contado", s.contado, Falta::kPorDefecto);
    v("errorContado", s.errorContado, Falta::kPorDefecto);
    v("descuadre", s.descuadre, Falta::kPorDefecto);
    v("cierres", s.cierres, Falta::kError);
  }
};

// The history line of a closing: "contado {contado} · " and "cuadra" when
// contado − esperado rounds to 0 cents, otherwise that difference as money
// text. The same test as the closing's notice: a closing announced as
// balanced reads "cuadra", also when its `esperado` carries floating-point
// noise (cash sales of 0,10 € and 0,20 € expect a hair above 0,30 €).
[[nodiscard]] std::string lineaDeCierre(const Arqueo& arqueo);

Resultado<VistaCaja> vistaCaja(Almacen& a, const ArgsVistaCaja& args);

}  // namespace quimbo::vistas
