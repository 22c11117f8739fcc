#include "core/nucleo.hpp"

#include "core/alta.hpp"
#include "core/codec.hpp"
#include "core/copia.hpp"
#include "core/dinero.hpp"
#include "core/lector.hpp"
#include "core/muestras.hpp"
#include "core/texto.hpp"

namespace quimbo {

namespace {

// Argument readers: a missing or mistyped argument takes the default, as
// the store takes whatever its callers pass.
std::string texto(const Json& a, const char* k, std::string porDefecto = {}) {
  auto it = a.find(k);
  return it != a.end() && it->is_string() ? it->get<std::string>() : porDefecto;
}

double numero(const Json& a, const char* k, double porDefecto = 0) {
  auto it = a.find(k);
  return it != a.end() && it->is_number() ? it->get<double>() : porDefecto;
}

bool siNo(const Json& a, const char* k) {
  auto it = a.find(k);
  return it != a.end() && it->is_boolean() && it->get<bool>();
}

std::optional<std::string> textoONulo(const Json& a, const char* k) {
  auto it = a.find(k);
  if (it == a.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

template <class R>
Resultado<R> registro(const Json& a, const char* k) {
  auto it = a.find(k);
  if (it == a.end()) return Fallo{std::string("Falta «") + k + "»."};
  auto r = desdeJson<R>(*it);
  if (!r.ok()) return Fallo{std::string("«") + k + "» " + r.mensaje() + "."};
  return r;
}

// Returns the arguments with an empty `id` in the record k when it has none.
Json conId(const Json& args, const char* k) {
  Json r = args;
  if (auto it = r.find(k); it != r.end() && it->is_object() && !it->contains("id")) {
    (*it)["id"] = "";
  }
  return r;
}

Json productoONulo(const Producto* p) { return p ? aJson(*p) : Json(nullptr); }

Json lineasJson(const std::vector<LineaVenta>& lineas) {
  Json a = Json::array();
  for (const auto& l : lineas) a.push_back(aJson(l));
  return a;
}

Json tipoJson(const TipoTienda& t) {
  return Json{{"id", t.id},
              {"titulo", t.titulo},
              {"ejemplos", t.ejemplos},
              {"iva", numeroJson(t.iva)},
              {"margen", numeroJson(t.margen)}};
}

}  // namespace

Nucleo::Nucleo(std::unique_ptr<Reloj> reloj, GeneradorIds::Fuente fuente)
    : reloj_(std::move(reloj)), ids_(*reloj_, std::move(fuente)), almacen_(*reloj_, ids_) {
  registrar();
}

std::string Nucleo::llamar(std::string_view nombre, std::string_view argumentos) {
  Json respuesta;
  try {
    if (nombre == "cargar") return cargar(argumentos);
    auto op = operaciones_.find(std::string(nombre));
    if (op == operaciones_.end()) {
      respuesta = Json{{"ok", false}, {"error", "Operación desconocida: " + std::string(nombre)}};
    } else {
      Json args = argumentos.empty() ? Json::object()
                                     : Json::parse(argumentos, nullptr, /*allow_exceptions=*/false);
      if (args.is_discarded()) {
        return Json{{"ok", false}, {"error", "Los datos de la llamada no son JSON."}}.dump();
      }
      if (!args.is_object()) args = Json::object();
      auto r = op->second(args);
      if (r.ok()) {
        respuesta = exito(std::move(r).valor());
      } else {
        (void)almacen_.tomarEscrituras();
        respuesta = Json{{"ok", false}, {"error", r.mensaje()}};
      }
    }
  } catch (const std::exception& e) {
    (void)almacen_.tomarEscrituras();
    respuesta = Json{{"ok", false}, {"error", std::string("Error interno: ") + e.what()}};
  }
  return respuesta.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Nucleo::exito(Json valor) {
  Json escrituras = Json::array();
  for (auto& e : almacen_.tomarEscrituras()) {
    escrituras.push_back(Json{{"almacen", e.almacen}, {"registros", std::move(e.registros)}});
  }
  return Json{{"ok", true}, {"valor", std::move(valor)}, {"escrituras", std::move(escrituras)}};
}

// Start-up hands the whole database, so its text is read store by store
// instead of as one document: {"disponible": bool, "datos": {stores} | null}.
// Stores that cannot be read count as a failed read.
std::string Nucleo::cargar(std::string_view argumentos) {
  Lectura l = leerAlmacenes(argumentos, "datos");
  if (l.errorJson || l.profundidadExcedida) {
    return Json{{"ok", false},
                {"error", l.errorJson.value_or("Los datos de la llamada no son JSON.")}}
        .dump();
  }
  std::optional<Contenido> datos;
  if (l.hayAlmacenes && !l.errorRegistro) datos = std::move(l.contenido);
  almacen_.cargar(l.otros.value("disponible", false), std::move(datos));
  return exito(nullptr).dump();
}

std::string Nucleo::comprobarCopia(std::string_view texto) {
  auto c = quimbo::comprobarCopia(texto);
  if (!c.ok()) return Json{{"ok", false}, {"error", c.mensaje()}}.dump();
  copiaPendiente_ = std::move(c).valor();
  return exito(Json{{"escribirBaseDeDatos", almacen_.guardaEnElAparato()}}).dump();
}

void Nucleo::registrar() {
  auto& ops = operaciones_;
  Almacen& a = almacen_;

  // --- start-up, mode and state ---------------------------------------------
  ops["fallaEscritura"] = [&a](const Json&) -> Resultado<Json> {
    a.fallaEscritura();
    return Json(nullptr);
  };
  ops["estado"] = [&a](const Json&) -> Resultado<Json> {
    return Json{{"cargando", a.cargando()},
                {"guardaEnElAparato", a.guardaEnElAparato()},
                {"tienda", a.tienda() ? aJson(*a.tienda()) : Json(nullptr)},
                {"aviso", a.aviso() ? Json(*a.aviso()) : Json(nullptr)},
                {"bloqueada", a.bloqueada() ? Json(*a.bloqueada()) : Json(nullptr)}};
  };
  ops["cabecera"] = [&a](const Json&) -> Resultado<Json> {
    const auto& t = a.tienda();
    return Json{{"nombre", t && t->nombre ? *t->nombre : ""},
                {"fechaLarga", textoFechaLarga(a.reloj().ahoraMs(), a.reloj())},
                {"cajaDeHoy", textoDinero(a.cajaDeHoy())},
                {"reponer", a.porReponer()}};
  };
  ops["tiposDeTienda"] = [](const Json&) -> Resultado<Json> {
    Json lista = Json::array();
    for (const auto& t : tiposDeTienda()) lista.push_back(tipoJson(t));
    return lista;
  };
  ops["altaDeTienda"] = [](const Json& args) -> Resultado<Json> {
    auto it = args.find("paso");
    const int paso = it != args.end() && it->is_number() ? it->get<int>() : 0;
    PasoAlta r = pulsarAlta(paso, formularioDesdeJson(args.value("formulario", Json::object())));
    if (!r.mensaje.empty()) return Json{{"mensaje", r.mensaje}};
    if (r.tienda) return Json{{"tienda", aJson(*r.tienda)}};
    return Json{{"paso", r.paso}, {"formulario", aJson(r.formulario)}};
  };
  ops["tiendaDeEjemplo"] = [](const Json&) -> Resultado<Json> { return aJson(tiendaDeEjemplo()); };

  // --- the shop as a whole -----------------------------------------------------
  ops["abrirTienda"] = [&a](const Json& args) -> Resultado<Json> {
    auto t = registro<Tienda>(args, "tienda");
    if (!t.ok()) return Fallo{t.mensaje()};
    a.abrirTienda(t.valor(), siNo(args, "conEjemplos"));
    return Json(nullptr);
  };
  ops["guardarTienda"] = [&a](const Json& args) -> Resultado<Json> {
    auto t = registro<Tienda>(args, "tienda");
    if (!t.ok()) return Fallo{t.mensaje()};
    a.guardarTienda(t.valor());
    return Json(nullptr);
  };
  ops["borrarTodo"] = [this](const Json&) -> Resultado<Json> {
    copiaPendiente_.reset();
    almacen_.borrarTodo();
    return Json(nullptr);
  };
  ops["nombreCopia"] = [&a](const Json&) -> Resultado<Json> { return Json(a.nombreCopia()); };
  ops["aplicarCopia"] = [this](const Json&) -> Resultado<Json> {
    if (!copiaPendiente_) return Fallo{"No hay ninguna copia comprobada que restaurar."};
    almacen_.restaurarCopia(std::move(*copiaPendiente_));
    copiaPendiente_.reset();
    return Json(nullptr);
  };
  ops["descartarCopia"] = [this](const Json&) -> Resultado<Json> {
    copiaPendiente_.reset();
    return Json(nullptr);
  };

  // --- lookups and carts -----------------------------------------------------------
  ops["porCodigo"] = [&a](const Json& args) -> Resultado<Json> {
    return productoONulo(a.porCodigo(texto(args, "codigo")));
  };
  ops["porId"] = [&a](const Json& args) -> Resultado<Json> {
    return productoONulo(a.porId(texto(args, "id")));
  };
  ops["añadir"] = [&a](const Json& args) -> Resultado<Json> {
    const Producto* p = a.porId(texto(args, "productoId"));
    if (!p) return Fallo{"Ese producto ya no está en el catálogo."};
    a.añadir(texto(args, "caja", "mostrador"), *p, numero(args, "cantidad", 1));
    return Json(nullptr);
  };
  ops["añadirPorCodigo"] = [&a](const Json& args) -> Resultado<Json> {
    return productoONulo(
        a.añadirPorCodigo(texto(args, "caja", "mostrador"), texto(args, "codigo")));
  };
  ops["cambiarCantidad"] = [&a](const Json& args) -> Resultado<Json> {
    a.cambiarCantidad(texto(args, "caja", "mostrador"), texto(args, "productoId"),
                      numero(args, "cantidad"));
    return Json(nullptr);
  };
  ops["quitar"] = [&a](const Json& args) -> Resultado<Json> {
    a.quitar(texto(args, "caja", "mostrador"), texto(args, "productoId"));
    return Json(nullptr);
  };
  ops["vaciarCarrito"] = [&a](const Json& args) -> Resultado<Json> {
    a.vaciarCarrito(texto(args, "caja", "mostrador"));
    return Json(nullptr);
  };
  ops["carrito"] = [&a](const Json& args) -> Resultado<Json> {
    return lineasJson(a.carrito(texto(args, "caja", "mostrador")));
  };

  // --- records ------------------------------------------------------------------------
  ops["cobrar"] = [&a](const Json& args) -> Resultado<Json> {
    Cobro c;
    c.caja = texto(args, "caja", "mostrador");
    c.pago = texto(args, "pago", "efectivo");
    c.entregado = numero(args, "entregado");
    c.clienteId = textoONulo(args, "clienteId");
    c.conFactura = siNo(args, "conFactura");
    auto r = a.cobrar(c);
    return Json{{"venta", aJson(r.venta)},
                {"factura", r.factura ? aJson(*r.factura) : Json(nullptr)}};
  };
  // A new record comes without its id; the store gives it one.
  ops["guardarProducto"] = [&a](const Json& args) -> Resultado<Json> {
    auto p = registro<Producto>(conId(args, "producto"), "producto");
    if (!p.ok()) return Fallo{p.mensaje()};
    return aJson(a.guardarProducto(std::move(p).valor()));
  };
  ops["guardarCliente"] = [&a](const Json& args) -> Resultado<Json> {
    auto c = registro<Cliente>(conId(args, "cliente"), "cliente");
    if (!c.ok()) return Fallo{c.mensaje()};
    return aJson(a.guardarCliente(std::move(c).valor()));
  };
  ops["recibirGenero"] = [&a](const Json& args) -> Resultado<Json> {
    Recepcion r;
    r.proveedorId = texto(args, "proveedorId");
    r.albaran = texto(args, "albaran");
    if (auto l = args.find("lineas"); l != args.end() && l->is_array()) {
      for (const auto& j : *l) {
        auto linea = desdeJson<LineaCompra>(j);
        if (!linea.ok()) return Fallo{"Una línea del albarán " + linea.mensaje() + "."};
        r.lineas.push_back(std::move(linea).valor());
      }
    }
    if (auto p = args.find("pvps"); p != args.end() && p->is_object()) {
      for (const auto& [id, v] : p->items()) {
        if (v.is_number()) r.pvps[id] = v.get<double>();
      }
    }
    return aJson(a.recibirGenero(r));
  };
  ops["ajustarStock"] = [&a](const Json& args) -> Resultado<Json> {
    a.ajustarStock(texto(args, "productoId"), numero(args, "cantidad"));
    return Json(nullptr);
  };
  ops["facturarVenta"] = [&a](const Json& args) -> Resultado<Json> {
    auto f = a.facturarVenta(texto(args, "ventaId"), texto(args, "clienteId"));
    if (!f.ok()) return Fallo{f.mensaje()};
    return aJson(f.valor());
  };
  ops["cerrarCaja"] = [&a](const Json& args) -> Resultado<Json> {
    a.cerrarCaja(numero(args, "contado"), numero(args, "esperado"));
    return Json(nullptr);
  };
  ops["avisar"] = [&a](const Json& args) -> Resultado<Json> {
    a.avisar(texto(args, "texto"));
    return Json(nullptr);
  };
  ops["bloquear"] = [&a](const Json& args) -> Resultado<Json> {
    a.bloquear(textoONulo(args, "titulo"));
    return Json(nullptr);
  };

  // --- rules the screens show ---------------------------------------------------------
  ops["textoDinero"] = [](const Json& args) -> Resultado<Json> {
    return Json(textoDinero(numero(args, "x")));
  };
  ops["textoCantidad"] = [](const Json& args) -> Resultado<Json> {
    return Json(textoCantidad(numero(args, "x")));
  };
  ops["precioSugerido"] = [](const Json& args) -> Resultado<Json> {
    return numeroJson(
        precioSugerido(numero(args, "coste"), numero(args, "margen", 50), numero(args, "iva", 21)));
  };
  ops["margenPorcentaje"] = [](const Json& args) -> Resultado<Json> {
    return numeroJson(
        margenPorcentaje(numero(args, "precio"), numero(args, "iva", 21), numero(args, "coste")));
  };
}

}  // namespace quimbo
