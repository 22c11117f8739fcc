#pragma once
// What the printed documents draw — the sale ticket and the A4 invoice — and
// the print dialog around them, every figure already written out: amounts as
// money text, quantities as quantity text, moments as date-and-time text,
// the VAT rows, the bars of the strip under the ticket.
//
// Texts that come from records (the shop's and the customer's data, product
// names, the ticket footer) are handed over on their own, not glued to the
// fixed words around them ("NIF: ", "Tel. ", "Cliente: "): the screen puts
// each in its own isolated run, so a right-to-left mark typed into a name
// cannot turn the words beside it around. The few glued into a sentence (a
// line's unit before its price, the invoice series in the legal footer) lose
// their invisible format characters instead (cadenas.hpp). The shop's and the customer's data
// are those of the records now, not of the moment of sale: editing the shop
// changes every later reprint.
//
// Each view answers null when there is nothing to draw: no shop record yet,
// or no sale or invoice with that id (a stale reference is tolerated, never
// an error).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/almacen.hpp"

namespace quimbo::vistas {

// One bar of the strip under the ticket: its width in px (1, 2 or 3) and
// whether it takes the strip's full height (otherwise 82 % of it).
struct Barra {
  static constexpr const char* kTipo = "Barra";
  int ancho = 1;
  bool completa = false;
  bool operator==(const Barra&) const = default;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("ancho", s.ancho, Falta::kError);
    v("completa", s.completa, Falta::kError);
  }
};

// Returns the bars of `texto`: one per code point, its width the character
// code mod 3 plus 1 (beyond the 16-bit range, the code of the first UTF-16
// unit), full height at positions 0, 4, 8…
[[nodiscard]] std::vector<Barra> barras(std::string_view texto);

// The tax QR at the head of a document: the address of the agency's check
// service for the document's invoicing record, and its symbol ready to
// draw (the screen adds the quiet zone around it).
struct QrDocumento {
  static constexpr const char* kTipo = "QrDocumento";
  std::string texto;  // what the symbol holds
  int modulos = 0;    // the symbol's side in modules
  std::string trazo;  // its dark modules as one SVG path, a unit per module
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("texto", s.texto, Falta::kError);
    v("modulos", s.modulos, Falta::kError);
    v("trazo", s.trazo, Falta::kError);
  }
};

// The shop as both documents head it; empty texts where the record has none.
struct EmisorDocumento {
  static constexpr const char* kTipo = "EmisorDocumento";
  std::string nombre;  // in capitals on the ticket, as typed on the invoice
  std::string fiscal;
  std::string nif;
  std::string direccion;
  std::string cp;
  std::string poblacion;
  std::string telefono;
  std::string email;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kError);
    v("fiscal", s.fiscal, Falta::kError);
    v("nif", s.nif, Falta::kError);
    v("direccion", s.direccion, Falta::kError);
    v("cp", s.cp, Falta::kError);
    v("poblacion", s.poblacion, Falta::kError);
    v("telefono", s.telefono, Falta::kError);
    v("email", s.email, Falta::kError);
  }
};

// One row of the ticket's VAT table: "21 %", base and quota as money text.
struct FilaIvaTicket {
  static constexpr const char* kTipo = "FilaIvaTicket";
  std::string tipo;
  std::string base;
  std::string cuota;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("tipo", s.tipo, Falta::kError);
    v("base", s.base, Falta::kError);
    v("cuota", s.cuota, Falta::kError);
  }
};

// One block of the ticket per sale line.
struct LineaTicket {
  static constexpr const char* kTipo = "LineaTicket";
  std::string nombre;    // in capitals
  std::string cantidad;  // "1,5 kg × 1,05 €"
  std::string importe;   // the line amount
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kError);
    v("cantidad", s.cantidad, Falta::kError);
    v("importe", s.importe, Falta::kError);
  }
};

struct VistaTicket {
  static constexpr const char* kTipo = "VistaTicket";
  // The tax QR at the top, for the sale's ticket record. None without a record.
  std::optional<QrDocumento> qr;
  EmisorDocumento tienda;
  std::string rotulo;  // before the number: "Ticket", or "Abono" for a credit note
  // "Factura simplificada", or "Factura rectificativa simplificada".
  std::string clase;
  // A credit note's "Rectifica el ticket T/2026/0006 de 31/01/2026".
  std::optional<std::string> rectifica;
  std::string numero;
  std::string fecha;                   // date-and-time text of the sale
  std::optional<std::string> cliente;  // the customer's name, when the sale has one
  std::string origen;                  // the till, as stored
  std::vector<LineaTicket> lineas;
  std::string total;  // the lines total
  std::string pago;   // "Efectivo" or "Tarjeta"
  std::string entregado;
  std::optional<std::string> cambio;  // cash sales only
  std::vector<FilaIvaTicket> iva;     // rates ascending
  std::string pie;                    // the shop's ticket footer
  std::vector<Barra> barras;          // of the sale number followed by the shop's NIF
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("qr", s.qr, Falta::kPorDefecto);
    v("tienda", s.tienda, Falta::kError);
    v("rotulo", s.rotulo, Falta::kError);
    v("clase", s.clase, Falta::kError);
    v("rectifica", s.rectifica, Falta::kPorDefecto);
    v("numero", s.numero, Falta::kError);
    v("fecha", s.fecha, Falta::kError);
    v("cliente", s.cliente, Falta::kPorDefecto);
    v("origen", s.origen, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
    v("total", s.total, Falta::kError);
    v("pago", s.pago, Falta::kError);
    v("entregado", s.entregado, Falta::kError);
    v("cambio", s.cambio, Falta::kPorDefecto);
    v("iva", s.iva, Falta::kError);
    v("pie", s.pie, Falta::kError);
    v("barras", s.barras, Falta::kError);
  }
};

// The customer box of the invoice; no phone line when it has none.
struct ClienteFactura {
  static constexpr const char* kTipo = "ClienteFactura";
  std::string nombre;
  std::string nif;
  std::string direccion;
  std::string cp;
  std::string poblacion;
  std::optional<std::string> telefono;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kError);
    v("nif", s.nif, Falta::kError);
    v("direccion", s.direccion, Falta::kError);
    v("cp", s.cp, Falta::kError);
    v("poblacion", s.poblacion, Falta::kError);
    v("telefono", s.telefono, Falta::kPorDefecto);
  }
};

// One row of the invoice's lines table: prices and amounts without VAT.
struct LineaFactura {
  static constexpr const char* kTipo = "LineaFactura";
  std::string nombre;
  std::string codigo;
  std::string cantidad;  // "1,5 kg"
  std::string precio;    // unit price without VAT
  std::string iva;       // "21 %"
  std::string importe;   // line base without VAT
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kError);
    v("codigo", s.codigo, Falta::kError);
    v("cantidad", s.cantidad, Falta::kError);
    v("precio", s.precio, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("importe", s.importe, Falta::kError);
  }
};

// One VAT row of the invoice's totals: "IVA 21 % sobre 1,30 €" and the quota.
struct FilaIvaFactura {
  static constexpr const char* kTipo = "FilaIvaFactura";
  std::string concepto;
  std::string cuota;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("concepto", s.concepto, Falta::kError);
    v("cuota", s.cuota, Falta::kError);
  }
};

struct VistaFactura {
  static constexpr const char* kTipo = "VistaFactura";
  // The tax QR at the top of page 1, for the invoice's record. None without a record.
  std::optional<QrDocumento> qr;
  EmisorDocumento tienda;
  std::string numero;
  std::string fecha;                  // date-and-time text of the invoice
  std::optional<std::string> ticket;  // the number of the sale it was made from
  // None when the customer is not found: then the document is not drawn.
  std::optional<ClienteFactura> cliente;
  std::vector<LineaFactura> lineas;
  std::string baseImponible;  // the sum of the breakdown's rounded bases
  std::vector<FilaIvaFactura> iva;
  std::string totalFactura;  // rounded bases plus rounded quotas
  std::string pieLegal;      // names the shop's current invoice series
  // Not on paper: the returns of the invoiced sale, for the screen ("Con
  // devoluciones: abono R/2026/0001 (factura A/2026/0004)").
  std::optional<std::string> devoluciones;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("qr", s.qr, Falta::kPorDefecto);
    v("tienda", s.tienda, Falta::kError);
    v("numero", s.numero, Falta::kError);
    v("fecha", s.fecha, Falta::kError);
    v("ticket", s.ticket, Falta::kPorDefecto);
    v("cliente", s.cliente, Falta::kPorDefecto);
    v("lineas", s.lineas, Falta::kError);
    v("baseImponible", s.baseImponible, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("totalFactura", s.totalFactura, Falta::kError);
    v("pieLegal", s.pieLegal, Falta::kError);
    v("devoluciones", s.devoluciones, Falta::kPorDefecto);
  }
};

// The print dialog's heading and whether the sale has an invoice to offer.
struct VistaImpresion {
  static constexpr const char* kTipo = "VistaImpresion";
  std::string titulo;     // "Cambio: 0,50 €" or "Cobrado con tarjeta"
  std::string subtitulo;  // "Ticket T/2025/0006 · Factura A/2025/0001"
  std::optional<std::string> facturaId;
  // Something of the sale can still be returned (not for a sample sale, nor
  // for a credit note).
  bool devolver = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titulo", s.titulo, Falta::kError);
    v("subtitulo", s.subtitulo, Falta::kError);
    v("facturaId", s.facturaId, Falta::kPorDefecto);
    v("devolver", s.devolver, Falta::kError);
  }
};

struct ArgsVenta {
  static constexpr const char* kTipo = "ArgsVenta";
  std::string ventaId;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("ventaId", s.ventaId, Falta::kError);
  }
};

// The invoice by its id. From the print dialog `ventaId` names the sale it
// is shown with: that sale's customer and the sale itself stand in for the
// ones the invoice names.
struct ArgsFactura {
  static constexpr const char* kTipo = "ArgsFactura";
  std::string facturaId;
  std::optional<std::string> ventaId;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("facturaId", s.facturaId, Falta::kError);
    v("ventaId", s.ventaId, Falta::kOpcional);
  }
};

Resultado<std::optional<VistaTicket>> documentoTicket(Almacen& a, const ArgsVenta& args);
Resultado<std::optional<VistaFactura>> documentoFactura(Almacen& a, const ArgsFactura& args);
Resultado<std::optional<VistaImpresion>> dialogoImpresion(Almacen& a, const ArgsVenta& args);

// What the ticket and the credit note share (devoluciones.cpp draws the latter).
[[nodiscard]] EmisorDocumento emisor(const Tienda& t);
// A VAT rate as the documents print it: "21 %".
[[nodiscard]] std::string textoTipo(double tipo);
// The QR of a document whose record gives this address.
[[nodiscard]] std::optional<QrDocumento> qrDocumento(const std::optional<std::string>& texto);
// A line as the roll prints it: name in capitals, "1,5 kg × 1,95 €", amount.
[[nodiscard]] LineaTicket lineaTicket(const LineaVenta& l);
// The roll's VAT table of these lines.
[[nodiscard]] std::vector<FilaIvaTicket> ivaTicket(const std::vector<LineaVenta>& lineas);

}  // namespace quimbo::vistas
