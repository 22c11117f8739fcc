#pragma once
// What the customers screen and the customer picker draw: the customers that
// match a search, a window of them at a time, each with the figures of its
// row already written out.

#include <optional>
#include <string>
#include <vector>

#include "core/almacen.hpp"
#include "core/argumentos.hpp"

namespace quimbo::vistas {

// A search and the window of matching rows wanted: rows desde … desde +
// cuantos − 1 of the matches (fewer at the end).
struct ArgsBusqueda {
  static constexpr const char* kTipo = "ArgsBusqueda";
  std::string busqueda;
  int desde = 0;
  int cuantos = 0;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("busqueda", s.busqueda, Falta::kPorDefecto);
    v("desde", s.desde, Falta::kError);
    v("cuantos", s.cuantos, Falta::kError);
  }
};

struct FilaCliente {
  static constexpr const char* kTipo = "FilaCliente";
  std::string id;
  std::string nombre;
  std::string domicilio;  // "C/ Mayor 21 · 06800 Mérida"
  std::string nif;
  std::string telefono;
  std::string email;
  int facturas = 0;      // invoices issued in the customer's name
  std::string comprado;  // money text of every sale that names the customer
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("domicilio", s.domicilio, Falta::kError);
    v("nif", s.nif, Falta::kError);
    v("telefono", s.telefono, Falta::kError);
    v("email", s.email, Falta::kError);
    v("facturas", s.facturas, Falta::kError);
    v("comprado", s.comprado, Falta::kError);
  }
};

struct VistaClientes {
  static constexpr const char* kTipo = "VistaClientes";
  int total = 0;  // customers that match
  std::vector<FilaCliente> filas;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("total", s.total, Falta::kError);
    v("filas", s.filas, Falta::kError);
  }
};

struct OpcionCliente {
  static constexpr const char* kTipo = "OpcionCliente";
  std::string id;
  std::string nombre;
  std::string detalle;  // "B12345678 · Mérida"
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("id", s.id, Falta::kError);
    v("nombre", s.nombre, Falta::kError);
    v("detalle", s.detalle, Falta::kError);
  }
};

struct VistaSelectorClientes {
  static constexpr const char* kTipo = "VistaSelectorClientes";
  int total = 0;
  std::vector<OpcionCliente> filas;
  template <class S, class V>
  static void campos(S& s, V&& v) {
    v("total", s.total, Falta::kError);
    v("filas", s.filas, Falta::kError);
  }
};

// The customers screen: a match is a customer whose name, NIF, telephone
// and e-mail, joined by spaces, hold the search in small letters.
Resultado<VistaClientes> listaClientes(Almacen& a, const ArgsBusqueda& args);
// The customer picker: the same over name, NIF and telephone only.
Resultado<VistaSelectorClientes> selectorClientes(Almacen& a, const ArgsBusqueda& args);
// One customer, for the form that edits it; none when there is no such id.
Resultado<std::optional<Cliente>> cliente(Almacen& a, const ArgsId& args);

}  // namespace quimbo::vistas
