// Reads the input as a day at the till: a shop restored from a backup, then
// a sequence of calls into the core as the interface makes them (carts,
// checkouts, products, customers, goods receipts, stock counts, closings,
// settings, views, the clock moving), with absurd numbers and texts among
// the arguments. Every operation's writes go to a journal, framed as the
// page frames them for the device's safety copy. At the end a fresh core
// brings the shop back from the full copy taken after the restore and that
// journal, as after a crash, and it must be the same shop: the same backup
// text. Nothing may crash, no call may fail inside the core, and the
// journal must be replayed whole.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/codec.hpp"
#include "core/fecha.hpp"
#include "core/json.hpp"
#include "core/linea_diario.hpp"
#include "core/muestras.hpp"
#include "core/nucleo.hpp"

namespace {

using quimbo::Json;
using quimbo::Nucleo;
using quimbo::RelojFijo;

// 31 January 2025, 10:00 in Madrid.
constexpr double kInicio = 1738314000000.0;
// The clock never leaves 1970–2200, the years a till's clock may show.
constexpr double kRelojMaximo = 7258118400000.0;

[[noreturn]] void hallazgo(const std::string& que) {
  std::fprintf(stderr, "%s\n", que.c_str());
  std::abort();
}

// Identifiers without random bytes: "id-<ms>-<n>", the same every run.
std::unique_ptr<Nucleo> nuevoNucleo(RelojFijo*& reloj, double ahora) {
  auto r = std::make_unique<RelojFijo>(ahora, quimbo::desfaseMadrid);
  reloj = r.get();
  return std::make_unique<Nucleo>(std::move(r), [] { return quimbo::BytesAleatorios{}; });
}

Json llamar(Nucleo& n, const std::string& nombre, const Json& args) {
  const std::string respuesta = n.llamar(nombre, args.dump());
  Json r = Json::parse(respuesta, nullptr, /*allow_exceptions=*/false);
  if (r.is_discarded() || !r.is_object() || !r.contains("ok")) {
    hallazgo(nombre + " no responde JSON: " + respuesta);
  }
  // A refusal is the shopkeeper's; a failure inside the core is a fault.
  if (!r["ok"] && r.value("tipo", "") == "interno") hallazgo(nombre + ": " + respuesta);
  return r;
}

void cargarVacia(Nucleo& n) {
  const Json r = Json::parse(n.cargar(R"({"disponible":true,"contenido":{}})"));
  if (!r["ok"]) hallazgo("no carga una tienda vacía");
}

// A backup's text as the database would hold it: every store's records by
// their key, and the file's other members. A backup the till writes never
// has two records under one key. (Members of an object compare in any
// order here.)
nlohmann::json porClave(const std::string& texto) {
  nlohmann::json copia = nlohmann::json::parse(texto);
  nlohmann::json almacenes = nlohmann::json::object();
  for (const auto& a : quimbo::kAlmacenes) {
    nlohmann::json registros = nlohmann::json::object();
    const nlohmann::json& lista = copia["contenido"][a.nombre];
    for (const auto& r : lista) registros[r.at(a.clave).dump()] = r;
    if (registros.size() != lista.size()) hallazgo(std::string("claves repetidas en ") + a.nombre);
    almacenes[a.nombre] = std::move(registros);
  }
  copia["contenido"] = std::move(almacenes);
  return copia;
}

// The backups a day starts from: the corpus's small odd one, and the
// sample shop of every type.
std::vector<std::string> hacerSemillas() {
  std::vector<std::string> semillas;
  std::ifstream f(QUIMBO_SEMILLA);
  std::stringstream s;
  s << f.rdbuf();
  if (!s.str().empty()) semillas.push_back(s.str());
  for (const auto& tipo : quimbo::tiposDeTienda()) {
    RelojFijo* reloj = nullptr;
    auto n = nuevoNucleo(reloj, kInicio);
    cargarVacia(*n);
    quimbo::Tienda t = quimbo::tiendaDeEjemplo();
    t.tipo = tipo.id;
    llamar(*n, "abrirTienda", {{"tienda", quimbo::aJson(t)}, {"conEjemplos", true}});
    semillas.push_back(n->textoCopia());
  }
  return semillas;
}

const std::vector<std::string>& semillas() {
  static const std::vector<std::string> s = hacerSemillas();
  return s;
}

// The arguments, read from the input.
class Argumentos {
 public:
  Argumentos(FuzzedDataProvider& d, Nucleo& n) : d_(d), n_(n) {}

  double numero() {
    static constexpr double kRaros[] = {0,
                                        -0.0,
                                        1,
                                        -1,
                                        0.005,
                                        0.015,
                                        1.005,
                                        2.675,
                                        0.1,
                                        99999.995,
                                        100000,
                                        100000.01,
                                        9007199254740993.0,
                                        1e15,
                                        1e21,
                                        1e308,
                                        -1e308,
                                        5e-324,
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::lowest()};
    switch (d_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return d_.PickValueInArray(kRaros);
      case 1:
        return d_.ConsumeIntegralInRange(-1000, 100000);
      case 2:
        return d_.ConsumeIntegralInRange(-100000, 10000000) / 100.0;
      default:
        return d_.ConsumeFloatingPoint<double>();
    }
  }

  // A text as the page can send it: valid UTF-8 (a byte that is not
  // becomes U+FFFD).
  std::string texto() {
    const std::string t = textoCualquiera();
    return Json::parse(Json(t).dump(-1, ' ', false, Json::error_handler_t::replace))
        .get<std::string>();
  }

 private:
  std::string textoCualquiera() {
    static constexpr const char* kRaros[] = {"",
                                             " ",
                                             "0",
                                             "-1",
                                             "1,5",
                                             "1.234,56",
                                             "1e308",
                                             "NaN",
                                             "\u202e",
                                             " \u200b ",
                                             "Ñandú",
                                             "T/2025/0001",
                                             "A",
                                             "8410000010039",
                                             "\"<b>\\",
                                             "\xF0\x9F\x98\x80"};
    switch (d_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return d_.PickValueInArray(kRaros);
      case 1:
        return std::string(d_.ConsumeIntegralInRange<std::size_t>(0, 3000),
                           d_.ConsumeIntegralInRange<char>('0', 'z'));
      default:
        return d_.ConsumeRandomLengthString(64);
    }
  }


 public:
  bool si() { return d_.ConsumeBool(); }
  std::string caja() { return si() ? "mostrador" : (si() ? "movil" : texto()); }
  std::size_t hasta(std::size_t n) { return d_.ConsumeIntegralInRange<std::size_t>(0, n); }

  // An id of a record of the list, now and then one that is not there.
  template <class Lista>
  std::string idDe(const Lista& lista) {
    if (lista.size() == 0 || d_.ConsumeIntegralInRange(0, 7) == 0) return texto();
    return lista[hasta(lista.size() - 1)].id;
  }
  std::string producto() { return idDe(n_.almacen().productos()); }
  std::string cliente() { return idDe(n_.almacen().clientes()); }
  std::string proveedor() { return idDe(n_.almacen().proveedores()); }
  std::string venta() { return idDe(n_.almacen().ventas()); }
  std::string factura() { return idDe(n_.almacen().facturas()); }
  std::string codigo() {
    const auto& p = n_.almacen().productos();
    if (p.empty() || si()) return texto();
    return p[hasta(p.size() - 1)].codigo;
  }

 private:
  FuzzedDataProvider& d_;
  Nucleo& n_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamaño) {
  FuzzedDataProvider d(datos, tamaño);
  const auto& s = semillas();
  const std::string& semilla = s[d.ConsumeIntegralInRange<std::size_t>(0, s.size() - 1)];

  RelojFijo* reloj = nullptr;
  auto n = nuevoNucleo(reloj, kInicio);
  cargarVacia(*n);
  if (!Json::parse(n->comprobarCopia(semilla))["ok"]) hallazgo("la semilla no se restaura");
  llamar(*n, "aplicarCopia", Json::object());
  // The safety copy starts over after a restore: a full copy, no journal.
  const std::string instantanea = n->textoCopia();
  const std::string fechaInstantanea = quimbo::textoIso(reloj->ahoraMs());
  std::string diario;

  Argumentos a(d, *n);
  for (int paso = 0; paso < 64 && d.remaining_bytes() > 0; ++paso) {
    std::string nombre;
    Json args = Json::object();
    switch (d.ConsumeIntegralInRange(0, 21)) {
      case 0:
        nombre = "añadir";
        args = {{"caja", a.caja()}, {"productoId", a.producto()}};
        if (a.si()) args["cantidad"] = a.numero();
        break;
      case 1:
        nombre = "añadirPorCodigo";
        args = {{"caja", a.caja()}, {"codigo", a.codigo()}};
        break;
      case 2:
        nombre = "cambiarCantidad";
        args = {{"caja", a.caja()}, {"productoId", a.producto()}, {"cantidad", a.numero()}};
        break;
      case 3:
        nombre = a.si() ? "quitar" : "vaciarCarrito";
        args = {{"caja", a.caja()}, {"productoId", a.producto()}};
        break;
      case 4:
      case 5:
        nombre = "cobrar";
        args = {{"caja", a.caja()},
                {"pago", a.si() ? "efectivo" : "tarjeta"},
                {"entregado", a.numero()},
                {"conFactura", a.si()}};
        if (a.si()) args["clienteId"] = a.cliente();
        break;
      case 6:
      case 7: {
        nombre = "guardarProducto";
        Json p = {{"id", ""}, {"nombre", a.texto()}};
        if (a.si()) {
          const Json actual =
              Json::parse(n->llamar("porId", Json{{"id", a.producto()}}.dump()))["valor"];
          if (actual.is_object()) p = actual;
        }
        for (const char* campo : {"precio", "coste", "iva", "stock", "stockMin"}) {
          if (a.si()) p[campo] = a.numero();
        }
        for (const char* campo : {"nombre", "codigo", "categoria"}) {
          if (a.si()) p[campo] = a.texto();
        }
        if (a.si()) p["unidad"] = a.si() ? "kg" : "ud";
        args = {{"producto", p}};
        if (a.si()) {
          args["textos"] = {{"coste", a.texto()},
                            {"iva", a.texto()},
                            {"precio", a.texto()},
                            {"stock", a.texto()},
                            {"stockMin", a.texto()}};
        }
        break;
      }
      case 8: {
        nombre = "guardarCliente";
        Json c = {{"id", a.si() ? std::string() : a.cliente()}};
        for (const char* campo :
             {"nombre", "nif", "direccion", "cp", "poblacion", "telefono", "email"}) {
          c[campo] = a.texto();
        }
        args = {{"cliente", c}};
        break;
      }
      case 9:
      case 10: {
        nombre = "recibirGenero";
        Json lineas = Json::array();
        for (std::size_t i = a.hasta(4); i > 0; --i) {
          Json l = {{"productoId", a.producto()},
                    {"cantidad", a.numero()},
                    {"coste", a.numero()},
                    {"iva", a.numero()}};
          if (a.si()) l["nombre"] = a.texto();
          if (a.si()) l["codigo"] = a.codigo();
          lineas.push_back(std::move(l));
        }
        Json pvps = Json::object();
        if (a.si()) pvps[a.producto()] = a.numero();
        args = {{"proveedorId", a.proveedor()},
                {"albaran", a.texto()},
                {"lineas", lineas},
                {"pvps", pvps}};
        break;
      }
      case 11:
        nombre = "ajustarStock";
        args = {{"productoId", a.producto()}, {"cantidad", a.numero()}};
        break;
      case 12:
        nombre = "facturarVenta";
        args = {{"ventaId", a.venta()}, {"clienteId", a.cliente()}};
        break;
      case 13:
        nombre = "cerrarCaja";
        args = {{"contado", a.numero()}, {"esperado", a.numero()}};
        break;
      case 14: {
        nombre = "guardarTienda";
        Json tienda = n->almacen().tienda() ? quimbo::aJson(*n->almacen().tienda()) : Json::object();
        for (const char* campo : {"nombre", "tipo", "nif", "serieTicket", "serieFactura",
                                  "pieTicket", "direccion", "fiscal"}) {
          if (a.si()) tienda[campo] = a.texto();
        }
        for (const char* campo : {"iva", "margen"}) {
          if (a.si()) tienda[campo] = a.numero();
        }
        args = {{"tienda", tienda}};
        break;
      }
      case 15: {
        // The clock moves, forward or back: minutes, days or years.
        static constexpr double kSaltos[] = {60e3, 3600e3, 86400e3, 31 * 86400e3, 366 * 86400e3};
        const double salto = d.PickValueInArray(kSaltos) * d.ConsumeIntegralInRange(-3, 40);
        reloj->fijar(std::clamp(reloj->ahoraMs() + salto, 0.0, kRelojMaximo));
        continue;
      }
      case 16:
        nombre = "avisar";
        args = {{"texto", a.texto()}, {"peligro", a.si()}};
        break;
      case 17:
        nombre = "bloquear";
        args = {{"titulo", a.si() ? Json(a.texto()) : Json()}};
        break;
      case 18:
        nombre = "vistaCaja";
        args = {{"contado", a.texto()}};
        break;
      case 19:
        nombre = "vistaCobro";
        args = {{"caja", a.caja()},
                {"pago", a.si() ? "efectivo" : "tarjeta"},
                {"entrega", a.texto()},
                {"conFactura", a.si()}};
        break;
      case 20:
        nombre = a.si() ? "documentoTicket" : "dialogoImpresion";
        args = {{"ventaId", a.venta()}};
        break;
      default:
        nombre = "documentoFactura";
        args = {{"facturaId", a.factura()}};
        break;
    }
    const Json r = llamar(*n, nombre, args);
    if (r["ok"] && !r["escrituras"].empty()) {
      diario += quimbo::enmarcarLinea(r["escrituras"].dump()) + "\n";
    }
    // A second passes between two calls.
    reloj->fijar(std::min(reloj->ahoraMs() + 1000, kRelojMaximo));
  }

  // After a crash: the full copy and its journal, in a fresh core.
  RelojFijo* relojOtro = nullptr;
  auto otro = nuevoNucleo(relojOtro, reloj->ahoraMs());
  cargarVacia(*otro);
  const Json generacion = {{"fecha", fechaInstantanea},
                           {"anterior", false},
                           {"conDiario", true},
                           {"hayAnterior", false}};
  const std::string respuesta = otro->comprobarCopiaSegura(instantanea, diario, generacion.dump());
  const Json r = Json::parse(respuesta);
  if (!r["ok"] || r["valor"]["resumen"].is_null() || !r["valor"]["resumen"]["faltas"].empty()) {
    hallazgo("el diario no se repone entero: " + respuesta);
  }
  llamar(*otro, "aplicarCopia", Json::object());
  const std::string original = n->textoCopia();
  const std::string repuesta = otro->textoCopia();
  if (porClave(repuesta) != porClave(original)) {
    hallazgo("la tienda repuesta no es la misma:\n" + original + "\n---\n" + repuesta);
  }
  return 0;
}
