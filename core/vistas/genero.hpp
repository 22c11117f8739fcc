#pragma once
// What goods receiving and the stock count draw. The receipt being filled
// and the counts being typed live on the screen until they are stored, so
// the screen hands them in and the core writes out every figure.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"

namespace quimbo::vistas {

struct ArgsRecepcion {
  static constexpr const char* kTipo = "ArgsRecepcion";
  std::vector<LineaCompra> lineas;     // the pending lines, in order
  std::map<std::string, double> pvps;  // product id → new price typed
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("lineas", s.lineas, Falta::kPorDefecto);
    v("pvps", s.pvps, Falta::kPorDefecto);
  }
};

struct OpcionProveedor {
  static constexpr const char* kTipo = "OpcionProveedor";
  std::string id;
  std::string nombre;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
  }
};

struct FilaRecepcion {
  static constexpr const char* kTipo = "FilaRecepcion";
  std::string productoId;
  std::string nombre;
  std::string detalle;  // "8410000010015 · IVA 4 %"
  std::string importe;  // money text of cost × quantity with VAT
  // The line's three fields as they show it: the quantity ("1,255"), the
  // cost ("0,78") and the new price, empty while none is set.
  std::string cantidad;
  std::string coste;
  std::string pvp;
  std::string pistaPvp;       // the "PVP nuevo" field's hint: the price now ("1,15")
  double sugerido = 0;        // the suggested price for the line's cost
  std::string textoSugerido;  // "sug. 6,95 €"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("productoId", s.productoId, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
    v("importe", s.importe, Falta::kError);
    v("cantidad", s.cantidad, Falta::kError);
    v("coste", s.coste, Falta::kError);
    v("pvp", s.pvp, Falta::kError);
    v("pistaPvp", s.pistaPvp, Falta::kError);
    v("sugerido", s.sugerido, Falta::kError);
    v("textoSugerido", s.textoSugerido, Falta::kError);
  }
};

struct EntradaReciente {
  static constexpr const char* kTipo = "EntradaReciente";
  std::string id;
  std::string proveedor;  // the supplier's name, empty when unknown
  std::string total;      // money text of the cost with VAT
  std::string numero;
  std::string detalle;  // "albarán ALB-1 · 31/01/2025 09:42"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("proveedor", s.proveedor, Falta::kError);
    v("total", s.total, Falta::kError);
    v("numero", s.numero, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
  }
};

struct VistaRecepcion {
  static constexpr const char* kTipo = "VistaRecepcion";
  std::vector<OpcionProveedor> proveedores;  // in list order
  std::vector<FilaRecepcion> filas;
  std::string total;                     // "Total albarán con IVA"
  std::string resumen;                   // "2 referencias · 3,5 unidades"
  std::vector<EntradaReciente> ultimas;  // the 8 latest receipts
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("proveedores", s.proveedores, Falta::kError);
    v("filas", s.filas, Falta::kError);
    v("total", s.total, Falta::kError);
    v("resumen", s.resumen, Falta::kError);
    v("ultimas", s.ultimas, Falta::kError);
  }
};

struct ArgsSumarRecepcion {
  static constexpr const char* kTipo = "ArgsSumarRecepcion";
  std::vector<LineaCompra> lineas;
  std::string productoId;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("lineas", s.lineas, Falta::kPorDefecto);
    v("productoId", s.productoId, Falta::kError);
  }
};

struct ArgsRecuento {
  static constexpr const char* kTipo = "ArgsRecuento";
  std::string busqueda;
  std::map<std::string, std::string> contados;  // product id → the count's text, as typed
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("busqueda", s.busqueda, Falta::kPorDefecto);
    v("contados", s.contados, Falta::kPorDefecto);
  }
};

struct FilaRecuento {
  static constexpr const char* kTipo = "FilaRecuento";
  std::string id;
  std::string nombre;
  std::string detalle;      // "8410000010015 · 1,15 €"
  std::string existencias;  // "48 ud"
  // The count as the core reads its text: what "Ajustar" sets the stock
  // to. None while nothing is typed, or what is typed is refused: then
  // `error` says why, and adjusting shows it.
  std::optional<double> contado;
  std::optional<std::string> error;
  // With a count: "cuadra" (verde), "+2" (azul) or "-3" (rojo).
  std::optional<std::string> diferencia;
  std::string colorDiferencia;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
    v("existencias", s.existencias, Falta::kError);
    v("contado", s.contado, Falta::kPorDefecto);
    v("error", s.error, Falta::kPorDefecto);
    v("diferencia", s.diferencia, Falta::kPorDefecto);
    v("colorDiferencia", s.colorDiferencia, Falta::kError);
  }
};

struct VistaRecuento {
  static constexpr const char* kTipo = "VistaRecuento";
  std::vector<FilaRecuento> filas;  // the first 40 that match
  // "2 con diferencia sin aplicar", while some count differs.
  std::optional<std::string> pendientes;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("filas", s.filas, Falta::kError);
    v("pendientes", s.pendientes, Falta::kPorDefecto);
  }
};

Resultado<VistaRecepcion> vistaRecepcion(Almacen& a, const ArgsRecepcion& args);
// The pending lines after one more of a product: +1 on its line, or a new
// line at the end with the product's cost and VAT.
Resultado<std::vector<LineaCompra>> sumarRecepcion(Almacen& a, const ArgsSumarRecepcion& args);
Resultado<VistaRecuento> vistaRecuento(Almacen& a, const ArgsRecuento& args);

}  // namespace quimbo::vistas
