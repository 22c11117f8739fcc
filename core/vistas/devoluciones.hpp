#pragma once
// What a return draws: the sale found from what the shopkeeper typed, the
// return dialog (the sale's lines, what was sold and returned before, what
// is being returned now and what it gives back), and the credit note on
// paper with the print dialog around it. The quantities being typed live on
// the screen; the core reads them and writes every figure.

#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"
#include "core/campos.hpp"
#include "core/resultado.hpp"
#include "core/vistas/documentos.hpp"

namespace quimbo::vistas {

struct ArgsBuscarVenta {
  static constexpr const char* kTipo = "ArgsBuscarVenta";
  // A ticket number as typed: "T/2026/0006", or a short form of this
  // year's tickets ("6", "0006", "2026/6", "T6").
  std::string texto;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("texto", s.texto, Falta::kError);
  }
};

// The sale a typed number names, or why there is none.
struct VentaBuscada {
  static constexpr const char* kTipo = "VentaBuscada";
  std::optional<std::string> ventaId;
  std::optional<std::string> error;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("ventaId", s.ventaId, Falta::kPorDefecto);
    v("error", s.error, Falta::kPorDefecto);
  }
};

// Returns the sale whose ticket or invoice is numbered exactly `numero`.
[[nodiscard]] const Venta* ventaDeNumero(const Almacen& a, const std::string& numero);

// Returns the sale whose ticket (or invoice) has the number typed.
Resultado<VentaBuscada> buscarVenta(Almacen& a, const ArgsBuscarVenta& args);

// One sale found by "Devolución": a row to open its return dialog from.
struct VentaEncontrada {
  static constexpr const char* kTipo = "VentaEncontrada";
  std::string id;
  std::string numero;
  std::string detalle;  // "17/12/2026 10:44 · 2 líneas · efectivo"
  std::string total;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("numero", s.numero, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
    v("total", s.total, Falta::kError);
  }
};

struct VentasEncontradas {
  static constexpr const char* kTipo = "VentasEncontradas";
  std::vector<VentaEncontrada> filas;  // newest first, at most 50
  // What the list is ("Ventas del 17/12/2026", "Ventas de 8,35 €", "Las
  // últimas ventas"), or why it is empty.
  std::string nota;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("filas", s.filas, Falta::kError);
    v("nota", s.nota, Falta::kError);
  }
};

// Past sales by what the shopkeeper remembers of them: a ticket number (as
// buscarVenta reads it), a day ("17/12", "17/12/2026") or the amount paid
// ("8,35", "8,35 €"); nothing typed lists the latest sales.
Resultado<VentasEncontradas> buscarVentas(Almacen& a, const ArgsBuscarVenta& args);

struct ArgsVistaDevolucion {
  static constexpr const char* kTipo = "ArgsVistaDevolucion";
  std::string ventaId;
  // The "A devolver" field of each line of the sale, in its order, as
  // typed; missing or empty fields are 0.
  std::vector<std::string> cantidades;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("ventaId", s.ventaId, Falta::kError);
    v("cantidades", s.cantidades, Falta::kOpcional);
  }
};

// One line of the sale in the return dialog.
struct LineaDevolucion {
  static constexpr const char* kTipo = "LineaDevolucion";
  std::string nombre;
  std::string vendido;   // "3 ud × 1,15 €"
  std::string devuelto;  // "1 ud devuelta antes", or empty
  // What is left to return, as a number and as the field would show it
  // ("2", "1,5"); "Todo" fills the field with it.
  double quedan = 0;
  std::string campoQuedan;
  std::string unidad;                // "ud" or "kg"
  std::string importe;               // what this line gives back now, or empty
  std::optional<std::string> error;  // the field's text cannot be taken
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("nombre", s.nombre, Falta::kError);
    v("vendido", s.vendido, Falta::kError);
    v("devuelto", s.devuelto, Falta::kError);
    v("quedan", s.quedan, Falta::kError);
    v("campoQuedan", s.campoQuedan, Falta::kError);
    v("unidad", s.unidad, Falta::kError);
    v("importe", s.importe, Falta::kError);
    v("error", s.error, Falta::kPorDefecto);
  }
};

// What the return would hand to `devolver`: a line's place and quantity.
struct LineaADevolver {
  static constexpr const char* kTipo = "LineaADevolver";
  int linea = 0;
  double cantidad = 0;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("linea", s.linea, Falta::kError);
    v("cantidad", s.cantidad, Falta::kError);
  }
};

struct VistaDevolucion {
  static constexpr const char* kTipo = "VistaDevolucion";
  std::string titulo;  // "Devolución del ticket T/2026/0006"
  std::string fecha;   // "Vendido el 31/01/2025 a las 10:00"
  // The sale is older than the days the ticket's footer promises: allowed,
  // but said ("Vendido hace 20 días: el ticket dice 15 días").
  std::optional<std::string> fueraDePlazo;
  std::optional<std::string> factura;  // "Facturada en A/2026/0003: …"
  std::string pago;                    // how the sale was paid: "efectivo" or "tarjeta"
  std::vector<LineaDevolucion> lineas;
  std::string total;               // what goes back, money text ("-2,30 €")
  std::vector<FilaIvaTicket> iva;  // of what goes back
  std::vector<LineaADevolver> devolver;
  // Why "Devolver" cannot go ahead now (nothing chosen, a field that cannot
  // be read, more than is left), or none.
  std::optional<std::string> aviso;
  bool todoDevuelto = false;  // nothing is left to return
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titulo", s.titulo, Falta::kError);
    v("fecha", s.fecha, Falta::kError);
    v("fueraDePlazo", s.fueraDePlazo, Falta::kPorDefecto);
    v("factura", s.factura, Falta::kPorDefecto);
    v("pago", s.pago, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
    v("total", s.total, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("devolver", s.devolver, Falta::kError);
    v("aviso", s.aviso, Falta::kPorDefecto);
    v("todoDevuelto", s.todoDevuelto, Falta::kError);
  }
};

// The return dialog of a sale; none for a sale that is not there.
Resultado<std::optional<VistaDevolucion>> vistaDevolucion(Almacen& a,
                                                          const ArgsVistaDevolucion& args);

struct ArgsAbono {
  static constexpr const char* kTipo = "ArgsAbono";
  std::string abonoId;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("abonoId", s.abonoId, Falta::kError);
  }
};

// The credit note on the roll, as the ticket view draws a sale's ticket.
Resultado<std::optional<VistaTicket>> documentoAbono(Almacen& a, const ArgsAbono& args);

// The print dialog around a credit note: "Devolver 2,30 € en efectivo",
// "Abono R/2026/0001 · Ticket T/2026/0006", and the invoice replacing it.
Resultado<std::optional<VistaImpresion>> dialogoAbono(Almacen& a, const ArgsAbono& args);

}  // namespace quimbo::vistas
