#pragma once
// The arguments of the store's operations as the interface passes them, one
// struct per operation, read by the same field codec as the records: a
// missing or mistyped argument is refused before anything changes. Views
// and operations both take them; the bridge (puente/) reads them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/registros.hpp"
#include "core/resultado.hpp"

namespace quimbo {

struct ArgsAbrirTienda {
  static constexpr const char* kTipo = "ArgsAbrirTienda";
  Tienda tienda;
  bool conEjemplos = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("tienda", s.tienda, Falta::kError);
    v("conEjemplos", s.conEjemplos, Falta::kError);
  }
};

struct ArgsTienda {
  static constexpr const char* kTipo = "ArgsTienda";
  Tienda tienda;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("tienda", s.tienda, Falta::kError);
  }
};

struct ArgsCodigo {
  static constexpr const char* kTipo = "ArgsCodigo";
  std::string codigo;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("codigo", s.codigo, Falta::kError);
  }
};

struct ArgsId {
  static constexpr const char* kTipo = "ArgsId";
  std::string id;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
  }
};

// `caja` is "mostrador" (the counter) or "movil" (the phone).
// Returns why any other name is refused: a mistake of the caller, not a
// third till.
inline std::optional<Fallo> cajaDesconocida(const std::string& caja) {
  if (caja == "mostrador" || caja == "movil") return std::nullopt;
  return Fallo{"«caja» tiene que ser «mostrador» o «movil»."};
}

struct ArgsCaja {
  static constexpr const char* kTipo = "ArgsCaja";
  std::string caja;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("caja", s.caja, Falta::kError);
  }
};

struct ArgsAñadir {
  static constexpr const char* kTipo = "ArgsAnadir";
  std::string caja;
  std::string productoId;
  double cantidad = 1;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("caja", s.caja, Falta::kError);
    v("productoId", s.productoId, Falta::kError);
    v("cantidad", s.cantidad, Falta::kOpcional);
  }
};

struct ArgsAñadirPorCodigo {
  static constexpr const char* kTipo = "ArgsAnadirPorCodigo";
  std::string caja;
  std::string codigo;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("caja", s.caja, Falta::kError);
    v("codigo", s.codigo, Falta::kError);
  }
};

struct ArgsLinea {
  static constexpr const char* kTipo = "ArgsLinea";
  std::string caja;
  std::string productoId;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("caja", s.caja, Falta::kError);
    v("productoId", s.productoId, Falta::kError);
  }
};

struct ArgsCambiarCantidad {
  static constexpr const char* kTipo = "ArgsCambiarCantidad";
  std::string caja;
  std::string productoId;
  double cantidad = 0;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("caja", s.caja, Falta::kError);
    v("productoId", s.productoId, Falta::kError);
    v("cantidad", s.cantidad, Falta::kError);
  }
};

struct ArgsCobrar {
  static constexpr const char* kTipo = "ArgsCobrar";
  std::string caja;
  std::string pago;  // "efectivo"; anything else is card
  double entregado = 0;
  std::optional<std::string> clienteId;
  bool conFactura = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("caja", s.caja, Falta::kError);
    v("pago", s.pago, Falta::kError);
    v("entregado", s.entregado, Falta::kError);
    v("clienteId", s.clienteId, Falta::kOpcional);
    v("conFactura", s.conFactura, Falta::kOpcional);
  }
};

// The product form's number fields as typed: "0,78", "1.234,50", "".
struct CamposProducto {
  static constexpr const char* kTipo = "CamposProducto";
  std::string coste;
  std::string iva;
  std::string precio;
  std::string stock;
  std::string stockMin;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("coste", s.coste, Falta::kError);
    v("iva", s.iva, Falta::kError);
    v("precio", s.precio, Falta::kError);
    v("stock", s.stock, Falta::kError);
    v("stockMin", s.stockMin, Falta::kError);
  }
};

// A new record comes with an empty `id`; the store gives it one. With
// `textos`, the numbers are those typed in the form, read by the core, and
// the record's own are not looked at.
struct ArgsGuardarProducto {
  static constexpr const char* kTipo = "ArgsGuardarProducto";
  Producto producto;
  std::optional<CamposProducto> textos;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("producto", s.producto, Falta::kError);
    v("textos", s.textos, Falta::kOpcional);
  }
};

struct ArgsGuardarCliente {
  static constexpr const char* kTipo = "ArgsGuardarCliente";
  Cliente cliente;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("cliente", s.cliente, Falta::kError);
  }
};

struct ArgsRecibirGenero {
  static constexpr const char* kTipo = "ArgsRecibirGenero";
  std::string proveedorId;
  std::string albaran;
  std::vector<LineaCompra> lineas;
  std::map<std::string, double> pvps;  // product id → new price with VAT
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("proveedorId", s.proveedorId, Falta::kError);
    v("albaran", s.albaran, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
    v("pvps", s.pvps, Falta::kOpcional);
  }
};

struct ArgsAjustarStock {
  static constexpr const char* kTipo = "ArgsAjustarStock";
  std::string productoId;
  double cantidad = 0;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("productoId", s.productoId, Falta::kError);
    v("cantidad", s.cantidad, Falta::kError);
  }
};

struct ArgsFacturarVenta {
  static constexpr const char* kTipo = "ArgsFacturarVenta";
  std::string ventaId;
  std::string clienteId;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("ventaId", s.ventaId, Falta::kError);
    v("clienteId", s.clienteId, Falta::kError);
  }
};

struct ArgsCerrarCaja {
  static constexpr const char* kTipo = "ArgsCerrarCaja";
  double contado = 0;
  double esperado = 0;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("contado", s.contado, Falta::kError);
    v("esperado", s.esperado, Falta::kError);
  }
};

struct ArgsAvisar {
  static constexpr const char* kTipo = "ArgsAvisar";
  std::string texto;
  // The text reports a failure or a danger (a backup that could not be
  // made or read, an invoice refused).
  bool peligro = false;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("texto", s.texto, Falta::kError);
    v("peligro", s.peligro, Falta::kOpcional);
  }
};

// `titulo` null closes the lock overlay.
struct ArgsBloquear {
  static constexpr const char* kTipo = "ArgsBloquear";
  std::optional<std::string> titulo;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("titulo", s.titulo, Falta::kPorDefecto);
  }
};

// A number typed in a field, to be read by the core: the field's text, its
// label (the message of a refusal starts with it), whether it takes
// negatives, and what an empty field means (nothing, when left out).
struct ArgsLeerNumero {
  static constexpr const char* kTipo = "ArgsLeerNumero";
  std::string texto;
  std::string etiqueta;
  bool negativos = false;
  std::optional<double> siVacio;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("texto", s.texto, Falta::kError);
    v("etiqueta", s.etiqueta, Falta::kError);
    v("negativos", s.negativos, Falta::kOpcional);
    v("siVacio", s.siVacio, Falta::kOpcional);
  }
};

// The number read, or why it cannot be (then `numero` is none); both none
// for an empty field without `siVacio`.
struct LecturaNumero {
  static constexpr const char* kTipo = "LecturaNumero";
  std::optional<double> numero;
  std::optional<std::string> error;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("numero", s.numero, Falta::kPorDefecto);
    v("error", s.error, Falta::kPorDefecto);
  }
};

// What a code entered at a till was: the product one unit of which went to
// the cart, or the sale whose ticket's or invoice's tax QR (or number, typed
// in full) it is, to show its print dialog again; neither for a code the
// catalog does not have.
struct LecturaCodigo {
  static constexpr const char* kTipo = "LecturaCodigo";
  std::optional<Producto> producto;
  std::optional<std::string> ventaId;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("producto", s.producto, Falta::kPorDefecto);
    v("ventaId", s.ventaId, Falta::kPorDefecto);
  }
};

struct RespuestaCobro {
  static constexpr const char* kTipo = "RespuestaCobro";
  Venta venta;
  std::optional<Factura> factura;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("venta", s.venta, Falta::kError);
    v("factura", s.factura, Falta::kPorDefecto);
  }
};

// A return as the dialog hands it over: the lines of the sale (their place,
// from 0) and the quantity of each, and how the money goes back.
struct ArgsDevolver {
  static constexpr const char* kTipo = "ArgsDevolver";
  struct Linea {
    static constexpr const char* kTipo = "LineaDevolver";
    int linea = 0;
    double cantidad = 0;
    template <class S, class V>
    static void campos(S& s, V&& v) {
      v("linea", s.linea, Falta::kError);
      v("cantidad", s.cantidad, Falta::kError);
    }
  };
  std::string ventaId;
  std::vector<Linea> lineas;
  std::string pago;  // "efectivo" or "tarjeta"
  std::string caja;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("ventaId", s.ventaId, Falta::kError);
    v("lineas", s.lineas, Falta::kError);
    v("pago", s.pago, Falta::kError);
    v("caja", s.caja, Falta::kError);
  }
};

struct RespuestaDevolucion {
  static constexpr const char* kTipo = "RespuestaDevolucion";
  Abono abono;
  std::optional<Factura> factura;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("abono", s.abono, Falta::kError);
    v("factura", s.factura, Falta::kPorDefecto);
  }
};

}  // namespace quimbo
