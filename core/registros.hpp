#pragma once
// The records the shop keeps, field by field, in the order they are stored.
// Plain values: a record in a list is replaced whole when it changes. Each
// record keeps the members it does not know in `otros`, so a record read from
// the database or a backup is written back with them; `otros` is null while
// there are none (a big shop holds a million records and lines, and an
// empty object is an allocation each). Each lists its fields once
// (campos.hpp): that list is the stored form, checked when read.
//
// This form is stored by shopkeepers: change it only with a migration.

#include <optional>
#include <string>
#include <vector>

#include "core/campos.hpp"
#include "core/verifactu/registro.hpp"

namespace quimbo {

// The shop record. Any field may be missing in a stored record; readers fall
// back where the rules say so (series "T" and "A", margin 50, VAT 21).
struct Tienda {
  static constexpr const char* kTipo = "Tienda";
  std::optional<std::string> nombre;
  std::optional<std::string> tipo;
  std::optional<std::string> fiscal;
  std::optional<std::string> nif;
  std::optional<std::string> direccion;
  std::optional<std::string> cp;
  std::optional<std::string> poblacion;
  std::optional<std::string> telefono;
  std::optional<std::string> email;
  std::optional<double> iva;
  std::optional<double> margen;
  std::optional<std::string> serieTicket;
  std::optional<std::string> serieFactura;
  // The series of the credit notes of returns ("R" when absent).
  std::optional<std::string> serieAbono;
  std::optional<std::string> pieTicket;
  // The tax QR on tickets and invoices names the agency's test service
  // instead of the real one: for a shop trying the till out. Absent is no.
  std::optional<bool> verifactuPruebas;
  // Where the records are sent instead of the agency: a stand-in on this
  // computer, for tests. Absent: the agency's service (real or test, as
  // above).
  std::optional<std::string> verifactuDireccion;
  Json otros;
  bool operator==(const Tienda&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kOmitir);
    v("tipo", s.tipo, Falta::kOmitir);
    v("fiscal", s.fiscal, Falta::kOmitir);
    v("nif", s.nif, Falta::kOmitir);
    v("direccion", s.direccion, Falta::kOmitir);
    v("cp", s.cp, Falta::kOmitir);
    v("poblacion", s.poblacion, Falta::kOmitir);
    v("telefono", s.telefono, Falta::kOmitir);
    v("email", s.email, Falta::kOmitir);
    v("iva", s.iva, Falta::kOmitir);
    v("margen", s.margen, Falta::kOmitir);
    v("serieTicket", s.serieTicket, Falta::kOmitir);
    v("serieFactura", s.serieFactura, Falta::kOmitir);
    v("serieAbono", s.serieAbono, Falta::kOmitir);
    v("pieTicket", s.pieTicket, Falta::kOmitir);
    v("verifactuPruebas", s.verifactuPruebas, Falta::kOmitir);
    v("verifactuDireccion", s.verifactuDireccion, Falta::kOmitir);
  }
};

struct Producto {
  static constexpr const char* kTipo = "Producto";
  std::string id;
  std::string codigo;
  std::string nombre;
  std::string categoria;
  double precio = 0;
  double iva = 0;
  double coste = 0;
  double stock = 0;
  double stockMin = 0;
  std::string unidad = "ud";
  Json otros;
  bool operator==(const Producto&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("codigo", s.codigo, Falta::kPorDefecto);
    v("nombre", s.nombre, Falta::kError);
    v("categoria", s.categoria, Falta::kPorDefecto);
    v("precio", s.precio, Falta::kPorDefecto);
    v("iva", s.iva, Falta::kPorDefecto);
    v("coste", s.coste, Falta::kPorDefecto);
    v("stock", s.stock, Falta::kPorDefecto);
    v("stockMin", s.stockMin, Falta::kPorDefecto);
    v("unidad", s.unidad, Falta::kPorDefecto);
  }
};

struct Cliente {
  static constexpr const char* kTipo = "Cliente";
  std::string id;
  std::string nombre;
  std::string nif;
  std::string direccion;
  std::string cp;
  std::string poblacion;
  std::string telefono;
  std::string email;
  Json otros;
  bool operator==(const Cliente&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kPorDefecto);
    v("nif", s.nif, Falta::kPorDefecto);
    v("direccion", s.direccion, Falta::kPorDefecto);
    v("cp", s.cp, Falta::kPorDefecto);
    v("poblacion", s.poblacion, Falta::kPorDefecto);
    v("telefono", s.telefono, Falta::kPorDefecto);
    v("email", s.email, Falta::kPorDefecto);
  }
};

struct Proveedor {
  static constexpr const char* kTipo = "Proveedor";
  std::string id;
  std::string nombre;
  std::string nif;
  std::string telefono;
  Json otros;
  bool operator==(const Proveedor&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kPorDefecto);
    v("nif", s.nif, Falta::kPorDefecto);
    v("telefono", s.telefono, Falta::kPorDefecto);
  }
};

// A line of a cart, a sale or an invoice: a snapshot of the product when the
// line was made.
struct LineaVenta {
  static constexpr const char* kTipo = "LineaVenta";
  std::string productoId;
  std::string codigo;
  std::string nombre;
  double cantidad = 0;
  double precio = 0;
  double iva = 0;
  std::string unidad = "ud";
  Json otros;
  bool operator==(const LineaVenta&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("productoId", s.productoId, Falta::kPorDefecto);
    v("codigo", s.codigo, Falta::kPorDefecto);
    v("nombre", s.nombre, Falta::kPorDefecto);
    v("cantidad", s.cantidad, Falta::kPorDefecto);
    v("precio", s.precio, Falta::kPorDefecto);
    v("iva", s.iva, Falta::kPorDefecto);
    v("unidad", s.unidad, Falta::kPorDefecto);
  }
};

struct Venta {
  static constexpr const char* kTipo = "Venta";
  std::string id;
  std::string numero;
  std::string fecha;
  std::vector<LineaVenta> lineas;
  std::string pago;
  double entregado = 0;
  double cambio = 0;
  std::optional<std::string> clienteId;
  std::optional<std::string> facturaId;
  std::string origen = "mostrador";
  // A sale of the sample data: shown and counted like any other, but never
  // an invoice, so it makes no invoicing record.
  std::optional<bool> ejemplo;
  Json otros;
  bool operator==(const Venta&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("numero", s.numero, Falta::kPorDefecto);
    v("fecha", s.fecha, Falta::kPorDefecto);
    v("lineas", s.lineas, Falta::kPorDefecto);
    v("pago", s.pago, Falta::kPorDefecto);
    v("entregado", s.entregado, Falta::kPorDefecto);
    v("cambio", s.cambio, Falta::kPorDefecto);
    v("clienteId", s.clienteId, Falta::kPorDefecto);
    v("facturaId", s.facturaId, Falta::kPorDefecto);
    v("origen", s.origen, Falta::kPorDefecto);
    v("ejemplo", s.ejemplo, Falta::kOmitir);
  }
};

struct LineaCompra {
  static constexpr const char* kTipo = "LineaCompra";
  std::string productoId;
  std::string codigo;
  std::string nombre;
  double cantidad = 0;
  double coste = 0;
  double iva = 0;
  Json otros;
  bool operator==(const LineaCompra&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("productoId", s.productoId, Falta::kPorDefecto);
    v("codigo", s.codigo, Falta::kPorDefecto);
    v("nombre", s.nombre, Falta::kPorDefecto);
    v("cantidad", s.cantidad, Falta::kPorDefecto);
    v("coste", s.coste, Falta::kPorDefecto);
    v("iva", s.iva, Falta::kPorDefecto);
  }
};

struct Compra {
  static constexpr const char* kTipo = "Compra";
  std::string id;
  std::string numero;
  std::string fecha;
  std::string proveedorId;
  std::string albaran;
  std::vector<LineaCompra> lineas;
  Json otros;
  bool operator==(const Compra&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("numero", s.numero, Falta::kPorDefecto);
    v("fecha", s.fecha, Falta::kPorDefecto);
    v("proveedorId", s.proveedorId, Falta::kPorDefecto);
    v("albaran", s.albaran, Falta::kPorDefecto);
    v("lineas", s.lineas, Falta::kPorDefecto);
  }
};

struct Factura {
  static constexpr const char* kTipo = "Factura";
  std::string id;
  std::string numero;
  std::string fecha;
  std::string clienteId;
  std::string ventaId;
  std::vector<LineaVenta> lineas;
  // The return whose credit note this invoice replaces for the customer
  // (its lines then below zero); absent for the invoice of a sale.
  std::optional<std::string> abonoId;
  Json otros;
  bool operator==(const Factura&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("numero", s.numero, Falta::kPorDefecto);
    v("fecha", s.fecha, Falta::kPorDefecto);
    v("clienteId", s.clienteId, Falta::kPorDefecto);
    v("ventaId", s.ventaId, Falta::kPorDefecto);
    v("lineas", s.lineas, Falta::kPorDefecto);
    v("abonoId", s.abonoId, Falta::kOmitir);
  }
};

// A return: lines of one sale taken back, documented by a credit note (a
// corrective simplified invoice) numbered in the series `serieAbono`, and
// the money given back in cash or to the card. Its lines are the sale's,
// with the quantity returned below zero, so amounts and VAT come out below
// zero by the sale's own rules.
struct Abono {
  static constexpr const char* kTipo = "Abono";
  std::string id;
  std::string numero;
  std::string fecha;
  std::string ventaId;
  std::vector<LineaVenta> lineas;
  std::string pago;  // "efectivo" or "tarjeta"
  // The invoice made in its place when the sale had been invoiced.
  std::optional<std::string> facturaId;
  std::string origen = "mostrador";
  Json otros;
  bool operator==(const Abono&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("numero", s.numero, Falta::kPorDefecto);
    v("fecha", s.fecha, Falta::kPorDefecto);
    v("ventaId", s.ventaId, Falta::kPorDefecto);
    v("lineas", s.lineas, Falta::kPorDefecto);
    v("pago", s.pago, Falta::kPorDefecto);
    v("facturaId", s.facturaId, Falta::kOmitir);
    v("origen", s.origen, Falta::kPorDefecto);
  }
};

struct Arqueo {
  static constexpr const char* kTipo = "Arqueo";
  std::string id;
  std::string fecha;
  double esperado = 0;
  double contado = 0;
  Json otros;
  bool operator==(const Arqueo&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("fecha", s.fecha, Falta::kPorDefecto);
    v("esperado", s.esperado, Falta::kPorDefecto);
    v("contado", s.contado, Falta::kPorDefecto);
  }
};

// One invoicing record as the till keeps it: the agency's registration
// record (`alta`), never changed once made, with its place in this
// installation's chain (`orden`, 1 for the first, one more for each) and
// the sale and invoice it records.
struct RegistroFacturacion {
  static constexpr const char* kTipo = "RegistroFacturacion";
  std::string id;
  int orden = 0;
  std::string ventaId;
  std::optional<std::string> facturaId;
  std::optional<std::string> abonoId;  // the return it records (R5, or the F3 replacing it)
  verifactu::RegistroAlta alta;
  Json otros;
  bool operator==(const RegistroFacturacion&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("orden", s.orden, Falta::kError);
    v("ventaId", s.ventaId, Falta::kError);
    v("facturaId", s.facturaId, Falta::kOmitir);
    v("abonoId", s.abonoId, Falta::kOmitir);
    v("alta", s.alta, Falta::kError);
  }
};

// What a message to the agency said of one record it carried. `estado` is
// empty until the answer came (or when it came without a line for it).
struct LineaRemision {
  static constexpr const char* kTipo = "LineaRemision";
  std::string registro;  // the RegistroFacturacion's id
  std::string estado;    // Correcto, AceptadoConErrores, Incorrecto
  std::optional<std::string> codigo;
  std::optional<std::string> descripcion;
  bool duplicado = false;                 // refused as a duplicate
  bool yaRegistrado = false;              // …of its own earlier send, so registered
  std::optional<std::string> correccion;  // the record made to correct it
  // Why no correction was made: the record fails this till's own checks,
  // so a correction would carry the same fault. Shown, never sent again.
  std::optional<std::string> sinCorregir;
  bool operator==(const LineaRemision&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("registro", s.registro, Falta::kError);
    v("estado", s.estado, Falta::kPorDefecto);
    v("codigo", s.codigo, Falta::kOmitir);
    v("descripcion", s.descripcion, Falta::kOmitir);
    v("duplicado", s.duplicado, Falta::kPorDefecto);
    v("yaRegistrado", s.yaRegistrado, Falta::kPorDefecto);
    v("correccion", s.correccion, Falta::kOmitir);
    v("sinCorregir", s.sinCorregir, Falta::kOmitir);
  }
};

// One message sent to the agency with this installation's records, and
// what came of it: "enCurso" from when it is made until its answer or its
// failure is stored, then "respondida" or "fallida". One being sent when
// the till stops is sent again, as it was, when it starts.
struct Remision {
  static constexpr const char* kTipo = "Remision";
  std::string id;
  std::string fecha;  // when it was made, ISO
  bool incidencia = false;
  std::string estado = "enCurso";
  std::vector<LineaRemision> lineas;     // one per record, in the message's order
  std::optional<std::string> terminada;  // ISO
  std::optional<std::string> csv;
  std::optional<std::string> estadoEnvio;  // Correcto, ParcialmenteCorrecto, Incorrecto
  std::optional<int> tiempoEspera;         // seconds, from the answer
  // "red" (no answer: time-out, refused, cut), "servidor" (the service's
  // fault: sent again) or "cliente" (the message refused: the queue stops).
  std::optional<std::string> fallo;
  std::optional<std::string> textoFallo;
  bool reanudada = false;  // "Enviar ahora" after a stop
  // Sent again as it was after the till stopped while it was on its way.
  bool reenviada = false;
  Json otros;
  bool operator==(const Remision&) const = default;

  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("fecha", s.fecha, Falta::kError);
    v("incidencia", s.incidencia, Falta::kPorDefecto);
    v("estado", s.estado, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
    v("terminada", s.terminada, Falta::kOmitir);
    v("csv", s.csv, Falta::kOmitir);
    v("estadoEnvio", s.estadoEnvio, Falta::kOmitir);
    v("tiempoEspera", s.tiempoEspera, Falta::kOmitir);
    v("fallo", s.fallo, Falta::kOmitir);
    v("textoFallo", s.textoFallo, Falta::kOmitir);
    v("reanudada", s.reanudada, Falta::kPorDefecto);
    v("reenviada", s.reenviada, Falta::kPorDefecto);
  }
};

}  // namespace quimbo
