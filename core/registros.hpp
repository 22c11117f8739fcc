#pragma once
// The records the shop keeps, field by field, in the order they are stored.
// Plain values: a record in a list is replaced whole when it changes. Each
// record keeps the members it does not know in `otros`, so a record read from
// the database or a backup is written back with them.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quimbo {

using Json = nlohmann::ordered_json;

// The shop record. Any field may be missing in a stored record; readers fall
// back where the rules say so (series "T" and "A", margin 50, VAT 21).
struct Tienda {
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
  std::optional<std::string> pieTicket;
  Json otros = Json::object();
  bool operator==(const Tienda&) const = default;
};

struct Producto {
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
  Json otros = Json::object();
  bool operator==(const Producto&) const = default;
};

struct Cliente {
  std::string id;
  std::string nombre;
  std::string nif;
  std::string direccion;
  std::string cp;
  std::string poblacion;
  std::string telefono;
  std::string email;
  Json otros = Json::object();
  bool operator==(const Cliente&) const = default;
};

struct Proveedor {
  std::string id;
  std::string nombre;
  std::string nif;
  std::string telefono;
  Json otros = Json::object();
  bool operator==(const Proveedor&) const = default;
};

// A line of a cart, a sale or an invoice: a snapshot of the product when the
// line was made.
struct LineaVenta {
  std::string productoId;
  std::string codigo;
  std::string nombre;
  double cantidad = 0;
  double precio = 0;
  double iva = 0;
  std::string unidad = "ud";
  Json otros = Json::object();
  bool operator==(const LineaVenta&) const = default;
};

struct Venta {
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
  Json otros = Json::object();
  bool operator==(const Venta&) const = default;
};

struct LineaCompra {
  std::string productoId;
  std::string codigo;
  std::string nombre;
  double cantidad = 0;
  double coste = 0;
  double iva = 0;
  Json otros = Json::object();
  bool operator==(const LineaCompra&) const = default;
};

struct Compra {
  std::string id;
  std::string numero;
  std::string fecha;
  std::string proveedorId;
  std::string albaran;
  std::vector<LineaCompra> lineas;
  Json otros = Json::object();
  bool operator==(const Compra&) const = default;
};

struct Factura {
  std::string id;
  std::string numero;
  std::string fecha;
  std::string clienteId;
  std::string ventaId;
  std::vector<LineaVenta> lineas;
  Json otros = Json::object();
  bool operator==(const Factura&) const = default;
};

struct Arqueo {
  std::string id;
  std::string fecha;
  double esperado = 0;
  double contado = 0;
  Json otros = Json::object();
  bool operator==(const Arqueo&) const = default;
};

}  // namespace quimbo
