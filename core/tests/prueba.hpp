#pragma once
// Test helpers: a shop on a fixed clock in Madrid's zone with deterministic
// identifiers, and a one-line summary of the state to compare sequences of
// operations against.

#include <memory>
#include <sstream>
#include <string>

#include "core/almacen.hpp"
#include "core/fecha.hpp"
#include "core/muestras.hpp"
#include "core/texto.hpp"

namespace quimbo::prueba {

// 31 January 2025, 10:00 in Madrid.
inline const double kAhora = *leerIso("2025-01-31T09:00:00.000Z");

struct Tienda {
  RelojFijo reloj{kAhora, desfaseMadrid};
  // No random bytes: identifiers are "id-<ms>-<n>", the same every run.
  GeneradorIds ids{reloj, [] { return BytesAleatorios{}; }};
  Almacen almacen{reloj, ids};

  Tienda() { almacen.cargar(true, Contenido{}); }
  // Returns the stores named in the writes taken since the last call, each
  // with how many records it puts and, after "/-", how many it deletes.
  std::string escritos() {
    std::string s;
    for (const auto& e : almacen.tomarEscrituras()) {
      s += (s.empty() ? "" : " ") + e.almacen + ":" + std::to_string(e.registros.size());
      if (!e.borrados.empty()) s += "/-" + std::to_string(e.borrados.size());
    }
    return s;
  }
  // Returns "Nombre=stock" for each product in list order.
  std::string stock() const {
    std::string s;
    for (const auto& p : almacen.productos()) {
      s += (s.empty() ? "" : " ") + p.nombre + "=" + textoCantidad(p.stock);
    }
    return s;
  }
  std::string carrito(const char* caja = "mostrador") const {
    std::string s;
    for (const auto& l : almacen.carrito(caja)) {
      s += (s.empty() ? "" : " ") + l.nombre + "×" + textoCantidad(l.cantidad) + "@" +
           textoDinero(l.precio);
    }
    return s;
  }
  const Producto& producto(const std::string& nombre) const {
    for (const auto& p : almacen.productos()) {
      if (p.nombre == nombre) return p;
    }
    throw std::runtime_error("sin producto " + nombre);
  }
};

inline quimbo::Tienda tiendaDePrueba(const char* tipo = "alimentacion") {
  quimbo::Tienda t = tiendaDeEjemplo();
  t.tipo = tipo;
  return t;
}

}  // namespace quimbo::prueba
