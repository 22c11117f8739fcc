#pragma once
// What the counter sale screen and the checkout draw: the category bar and a
// window of the product grid, the open ticket with every line written out,
// and the checkout's figures for the amount tendered so far.

#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"

namespace quimbo::vistas {

struct ArgsRejilla {
  static constexpr const char* kTipo = "ArgsRejilla";
  std::string busqueda;
  std::string categoria = "todas";  // "todas", or one `categoria`
  int desde = 0;
  int cuantos = 0;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("busqueda", s.busqueda, Falta::kPorDefecto);
    v("categoria", s.categoria, Falta::kPorDefecto);
    v("desde", s.desde, Falta::kError);
    v("cuantos", s.cuantos, Falta::kError);
  }
};

struct Categoria {
  static constexpr const char* kTipo = "Categoria";
  std::string valor;  // "todas", or the `categoria`
  std::string texto;  // "Todo", or the `categoria`
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("valor", s.valor, Falta::kError);
    v("texto", s.texto, Falta::kError);
  }
};

struct Tesela {
  static constexpr const char* kTipo = "Tesela";
  std::string id;
  std::string nombre;
  std::string precio;       // money text
  std::string existencias;  // "sin existencias", "quedan 1,5 kg"
  std::string estado;       // "agotado", "bajo" or "normal"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("precio", s.precio, Falta::kError);
    v("existencias", s.existencias, Falta::kError);
    v("estado", s.estado, Falta::kError);
  }
};

struct VistaRejilla {
  static constexpr const char* kTipo = "VistaRejilla";
  std::vector<Categoria> categorias;  // "todas" first, then first appearance
  int total = 0;                      // products shown
  std::vector<Tesela> teselas;        // the window asked for
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("categorias", s.categorias, Falta::kError);
    v("total", s.total, Falta::kError);
    v("teselas", s.teselas, Falta::kError);
  }
};

struct ArgsTicket {
  static constexpr const char* kTipo = "ArgsTicket";
  std::string caja;
  std::optional<std::string> clienteId;  // the customer chosen for an invoice
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("caja", s.caja, Falta::kError);
    v("clienteId", s.clienteId, Falta::kOpcional);
  }
};

struct LineaCarrito {
  static constexpr const char* kTipo = "LineaCarrito";
  std::string productoId;
  std::string nombre;
  std::string detalle;   // "2 ud × 1,20 € · IVA 21 %"
  std::string importe;   // money text of the line
  std::string cantidad;  // the quantity field's text: "1,5"
  double menos = 0;      // the quantity after "Uno menos"
  double mas = 0;        // the quantity after "Uno más"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("productoId", s.productoId, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
    v("importe", s.importe, Falta::kError);
    v("cantidad", s.cantidad, Falta::kError);
    v("menos", s.menos, Falta::kError);
    v("mas", s.mas, Falta::kError);
  }
};

struct VistaCarrito {
  static constexpr const char* kTipo = "VistaCarrito";
  std::string titulo;  // "Ticket en curso · 2,5 art."
  std::vector<LineaCarrito> lineas;
  std::optional<std::string> cliente;  // "{nombre} · {nif}"
  std::string total;                   // money text
  std::string pie;                     // "IVA incluido 0,60 € · 2,5 artículos"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titulo", s.titulo, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
    v("cliente", s.cliente, Falta::kPorDefecto);
    v("total", s.total, Falta::kError);
    v("pie", s.pie, Falta::kError);
  }
};

struct ArgsVistaCobro {
  static constexpr const char* kTipo = "ArgsVistaCobro";
  std::string caja;
  std::string pago = "efectivo";  // "efectivo" or "tarjeta"
  std::string entrega;            // the "Entrega" field's text, as typed
  std::optional<std::string> clienteId;
  bool conFactura = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("caja", s.caja, Falta::kError);
    v("pago", s.pago, Falta::kPorDefecto);
    v("entrega", s.entrega, Falta::kPorDefecto);
    v("clienteId", s.clienteId, Falta::kOpcional);
    v("conFactura", s.conFactura, Falta::kPorDefecto);
  }
};

struct ImporteRapido {
  static constexpr const char* kTipo = "ImporteRapido";
  double importe = 0;
  std::string texto;  // "20 €"
  std::string campo;  // as the "Entrega" field shows it: "20,00"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("importe", s.importe, Falta::kError);
    v("texto", s.texto, Falta::kError);
    v("campo", s.campo, Falta::kError);
  }
};

struct VistaCobro {
  static constexpr const char* kTipo = "VistaCobro";
  double total = 0;
  std::string textoTotal;
  std::string totalCampo;  // the total as the "Entrega" field shows it: "8,30"
  // The amount tendered as the core reads the "Entrega" field: what
  // `cobrar` is given. 0 for an empty field, and for one it cannot read.
  double entregado = 0;
  std::string desglose;  // "IVA 10 %: 0,20 €  ·  IVA 21 %: 0,60 €"
  std::vector<ImporteRapido> rapidos;
  std::string cambio;  // money text, never below 0
  std::string notaTarjeta;
  std::string cliente;  // "A nombre de …" or "Se elige el cliente al marcar"
  // What a confirmation now would say instead of charging, and whether it
  // sends the cashier to pick a customer.
  std::optional<std::string> aviso;
  bool faltaCliente = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("total", s.total, Falta::kError);
    v("textoTotal", s.textoTotal, Falta::kError);
    v("totalCampo", s.totalCampo, Falta::kError);
    v("entregado", s.entregado, Falta::kError);
    v("desglose", s.desglose, Falta::kError);
    v("rapidos", s.rapidos, Falta::kError);
    v("cambio", s.cambio, Falta::kError);
    v("notaTarjeta", s.notaTarjeta, Falta::kError);
    v("cliente", s.cliente, Falta::kError);
    v("aviso", s.aviso, Falta::kPorDefecto);
    v("faltaCliente", s.faltaCliente, Falta::kError);
  }
};

// The quick amounts offered for a total: the bills of 5, 10, 20 and 50 not
// below it, the total rounded up to tens plus 10, and rounded up to fifties;
// without repeats, ascending.
std::vector<double> importesRapidos(double total);

// The phone's till: its own cart, the quick list and, for the mode in
// which the phone reads codes for the counter, how the counter's cart stands.
struct LineaMovil {
  static constexpr const char* kTipo = "LineaMovil";
  std::string productoId;
  std::string nombre;
  std::string importe;   // money text of the line
  std::string cantidad;  // quantity text
  double menos = 0;      // the quantity after "Uno menos": whole units
  double mas = 0;        // the quantity after "Uno más"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("productoId", s.productoId, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("importe", s.importe, Falta::kError);
    v("cantidad", s.cantidad, Falta::kError);
    v("menos", s.menos, Falta::kError);
    v("mas", s.mas, Falta::kError);
  }
};

struct RapidoMovil {
  static constexpr const char* kTipo = "RapidoMovil";
  std::string id;
  std::string nombre;
  std::string codigo;
  std::string precio;  // money text
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("codigo", s.codigo, Falta::kError);
    v("precio", s.precio, Falta::kError);
  }
};

struct VistaVentaMovil {
  static constexpr const char* kTipo = "VistaVentaMovil";
  std::string titulo;  // "Ticket · 2 líneas"
  std::vector<LineaMovil> lineas;
  std::string iva;                   // "IVA 0,60 €"
  std::string total;                 // money text
  std::vector<RapidoMovil> rapidos;  // the catalog's first eight, in its order
  std::string mostrador;             // "… Ahí están 2 líneas por 3,40 €."
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titulo", s.titulo, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("total", s.total, Falta::kError);
    v("rapidos", s.rapidos, Falta::kError);
    v("mostrador", s.mostrador, Falta::kError);
  }
};

Resultado<VistaRejilla> rejillaVenta(Almacen& a, const ArgsRejilla& args);
Resultado<VistaCarrito> ticketVenta(Almacen& a, const ArgsTicket& args);
Resultado<VistaVentaMovil> ventaMovil(Almacen& a, const SinArgumentos&);
Resultado<VistaCobro> vistaCobro(Almacen& a, const ArgsVistaCobro& args);

}  // namespace quimbo::vistas
