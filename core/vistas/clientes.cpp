#include "core/vistas/clientes.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/cadenas.hpp"
#include "core/dinero.hpp"
#include "core/texto.hpp"

namespace quimbo::vistas {

namespace {

// What the two searches look through, kept until the shop changes: with
// thousands of customers each keystroke only compares texts.
struct TextosClientes {
  std::uint64_t generacion = 0;
  std::vector<std::string> pantalla;  // nombre nif telefono email, in small letters
  std::vector<std::string> selector;  // nombre nif telefono, in small letters
};

// Each customer's invoices and purchases, kept until the shop changes: one
// pass over every sale and invoice, not one per row.
struct CifrasClientes {
  std::uint64_t generacion = 0;
  std::unordered_map<std::string, double> comprado;
  std::unordered_map<std::string, int> facturas;
};

const TextosClientes& textos(const Almacen& a) {
  auto& t = a.guardadoDeVista<TextosClientes>();
  if (t.generacion != a.generacion() || t.generacion == 0) {
    t.pantalla.clear();
    t.selector.clear();
    for (const auto& c : a.clientes()) {
      std::string s = minusculas(c.nombre + ' ' + c.nif + ' ' + c.telefono);
      t.pantalla.push_back(s + ' ' + minusculas(c.email));
      t.selector.push_back(std::move(s));
    }
    t.generacion = a.generacion();
  }
  return t;
}

const CifrasClientes& cifras(const Almacen& a) {
  auto& c = a.guardadoDeVista<CifrasClientes>();
  if (c.generacion != a.generacion() || c.generacion == 0) {
    c.comprado.clear();
    c.facturas.clear();
    for (const auto& v : a.ventas()) {
      if (v.clienteId && !v.clienteId->empty()) c.comprado[*v.clienteId] += sumaLineas(v.lineas);
    }
    for (const auto& f : a.facturas()) ++c.facturas[f.clienteId];
    c.generacion = a.generacion();
  }
  return c;
}

// Calls f(i) for the matches desde … desde + cuantos − 1 and returns how many
// match in all.
template <class F>
int buscar(const std::vector<std::string>& textos, const ArgsBusqueda& args, F&& f) {
  const std::string aguja = minusculas(args.busqueda);
  const int desde = std::max(args.desde, 0);
  const int hasta = desde + std::clamp(args.cuantos, 0, 1000);
  int n = 0;
  for (std::size_t i = 0; i < textos.size(); ++i) {
    if (!aguja.empty() && textos[i].find(aguja) == std::string::npos) continue;
    if (n >= desde && n < hasta) f(i);
    ++n;
  }
  return n;
}

}  // namespace

Resultado<VistaClientes> listaClientes(Almacen& a, const ArgsBusqueda& args) {
  const auto& t = textos(a);
  const auto& c = cifras(a);
  VistaClientes v;
  v.total = buscar(t.pantalla, args, [&](std::size_t i) {
    const Cliente& k = a.clientes()[i];
    auto comprado = c.comprado.find(k.id);
    auto facturas = c.facturas.find(k.id);
    v.filas.push_back({k.id, k.nombre, k.direccion + " · " + k.cp + ' ' + k.poblacion, k.nif,
                       k.telefono, k.email, facturas == c.facturas.end() ? 0 : facturas->second,
                       textoDinero(comprado == c.comprado.end() ? 0 : comprado->second)});
  });
  return v;
}

Resultado<VistaSelectorClientes> selectorClientes(Almacen& a, const ArgsBusqueda& args) {
  VistaSelectorClientes v;
  v.total = buscar(textos(a).selector, args, [&](std::size_t i) {
    const Cliente& k = a.clientes()[i];
    v.filas.push_back({k.id, k.nombre, k.nif + " · " + k.poblacion});
  });
  return v;
}

Resultado<std::optional<Cliente>> cliente(Almacen& a, const ArgsId& args) {
  const Cliente* c = a.clientePorId(args.id);
  return c ? std::optional<Cliente>(*c) : std::nullopt;
}

}  // namespace quimbo::vistas
