#include "core/apartados.hpp"

#include <algorithm>

#include "core/campos.hpp"

namespace quimbo {

namespace {

constexpr std::size_t kAjustes = 0;

// The record as the shopkeeper knows it: by its number or its name.
std::string quien(const RegistroDañado& r) {
  const auto conNumero = [&](const char* el, const char* uno) {
    return r.numero && !r.numero->empty() ? std::string(el) + " " + *r.numero : std::string(uno);
  };
  const auto conNombre = [&](const char* el, const char* uno) {
    return r.nombre && !r.nombre->empty() ? std::string(el) + " «" + *r.nombre + "»"
                                          : std::string(uno);
  };
  switch (r.almacen) {
    case kAjustes:
      return r.clave.is_string() ? "el ajuste «" + r.clave.get<std::string>() + "»"
                                 : std::string("un ajuste");
    case 1:
      return conNombre("el producto", "un producto");
    case 2:
      return conNombre("el cliente", "un cliente");
    case 3:
      return conNombre("el proveedor", "un proveedor");
    case 4:
      return conNumero("la venta", "una venta");
    case 5:
      return conNumero("la entrada", "una entrada de género");
    case 6:
      return conNumero("la factura", "una factura");
    default:
      return "un cierre de caja";
  }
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
