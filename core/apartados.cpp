#include "core/apartados.hpp"

#include <algorithm>

#include "core/campos.hpp"
#include "core/contenido.hpp"

namespace quimbo {

namespace {

// The record as the shopkeeper knows it: by its number, or by its name
// for records that have no number.
std::string quien(const RegistroDañado& r) {
  if (r.almacen == kAjustes) {
    return r.clave.is_string() ? "el ajuste «" + r.clave.get<std::string>() + "»"
                               : std::string("un ajuste");
  }
  return conAlmacen(r.almacen, [&](const auto& d, auto) -> std::string {
    using R = typename std::decay_t<decltype(d)>::Registro;
    if constexpr (requires(R x) { x.numero; }) {
      if (r.numero && !r.numero->empty()) return std::string(d.elRegistro) + " " + *r.numero;
    } else if constexpr (requires(R x) { x.nombre; }) {
      if (r.nombre && !r.nombre->empty()) return std::string(d.elRegistro) + " «" + *r.nombre + "»";
    }
    return d.unRegistro;
  });
}

}  // namespace

std::string mensajeCopiaDañada(const RegistroDañado& r) {
  return "La copia está dañada y no se ha tocado nada: " + r.detalle + ".";
}

std::string textoDañado(const RegistroDañado& r) {
  // The shop record is told in the words a restore uses for it.
  return r.error.empty() || esTiendaDañada(r) ? r.detalle : quien(r) + " " + r.error;
}

bool esTiendaDañada(const RegistroDañado& r) {
  return r.almacen == kAjustes && r.clave == "tienda";
}

bool esEntrada(const Json& e, std::string_view clave) {
  if (!e.is_object()) return false;
  auto c = e.find("clave");
  return c != e.end() && c->is_string() && c->get_ref<const std::string&>() == clave;
}

std::vector<Apartado> apartadosDe(const std::vector<Json>& ajustes) {
  std::vector<Apartado> lista;
  for (const auto& e : ajustes) {
    if (!esEntrada(e, kClaveApartados)) continue;
    auto valor = e.find("valor");
    if (valor == e.end() || !valor->is_array()) continue;
    for (const auto& item : *valor) {
      Json copia = item;
      auto a = leerRegistro<Apartado>(copia);
      if (a.ok()) lista.push_back(std::move(a).valor());
    }
  }
  return lista;
}

bool estaApartado(const std::vector<Apartado>& lista, std::string_view almacen, const Json& clave) {
  return std::any_of(lista.begin(), lista.end(), [&](const Apartado& a) {
    return a.almacen == almacen && mismaClave(a.clave, clave);
  });
}

Json entradaApartados(const std::vector<Apartado>& lista) {
  return Json{{"clave", kClaveApartados}, {"valor", aJson(lista)}};
}

}  // namespace quimbo
