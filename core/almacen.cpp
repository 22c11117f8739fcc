/*
 * Holds the whole shop in memory and turns every change into queued writes for the database.
 * ponerContenido takes content from the database, a backup or the sample set; it orders the lists
 * and rebuilds the indexes by id, by code and by document number. Operations such as cobrar and
 * recibirGenero work in three steps. First they compute new records and numbers and check them
 * against the limits; only when all of that passes do they change the lists, and then they queue
 * writes through escribir. Each ticket or invoice is then chained as an invoicing record, through
 * registrar, encadenarYAnadir and anadirRegistro. tocar marks every change. Writes pile up until
 * tomarEscrituras hands them over, unless memory-only mode is on. Today's takings are cached in
 * hoy_ and kept up to date as sales are added.
 */
#include "core/almacen.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "core/cadenas.hpp"
#include "core/codec.hpp"
#include "core/colacion.hpp"
#include "core/dinero.hpp"
#include "core/fecha.hpp"
#include "core/limites.hpp"
#include "core/muestras.hpp"
#include "core/texto.hpp"
#include "core/verifactu/comprobacion.hpp"
#include "core/verifactu/formato.hpp"
#include "core/verifactu/huella.hpp"
#include "core/verifactu/importes.hpp"
#include "core/verifactu/sistema.hpp"

namespace quimbo {

namespace {

// Stable sort by name under the Spanish collation, comparing precomputed
// keys. Returns the keys in the new order.
template <class R>
std::vector<std::string> ordenarPorNombre(std::vector<R>& lista, std::vector<std::string> claves) {
  // Sorts positions rather than records, so each record is moved only once. Stability keeps equal
  // names in their previous order: keys {"b","a","b"} give positions {1,0,2}.
  std::vector<std::size_t> orden(lista.size());
  std::iota(orden.begin(), orden.end(), 0);
  std::stable_sort(orden.begin(), orden.end(),
                   [&claves](std::size_t a, std::size_t b) { return claves[a] < claves[b]; });
  std::vector<R> ordenada;
  std::vector<std::string> clavesOrdenadas;
  ordenada.reserve(lista.size());
  clavesOrdenadas.reserve(lista.size());
  for (std::size_t i : orden) {
    ordenada.push_back(std::move(lista[i]));
    clavesOrdenadas.push_back(std::move(claves[i]));
  }
  lista = std::move(ordenada);
  return clavesOrdenadas;
}

// One collation key per record, in list order, so key i always belongs to record i.
template <class R>
std::vector<std::string> clavesDe(const std::vector<R>& lista) {
  std::vector<std::string> claves;
  claves.reserve(lista.size());
  for (const auto& r : lista) claves.push_back(claveNombre(r.nombre));
  return claves;
}

// Returns the first position from which the list is newest first.
template <class R>
std::size_t inicioEnOrden(const Recientes<R>& lista) {
  // Keeps the position after the last place where a date rises. Dates 10,9,12,8,7 rise at index 2,
  // so the result is 2, and 12,8,7 is newest first. An empty list or a single record gives 0.
  std::size_t inicio = 0;
  for (std::size_t i = 1; i < lista.size(); ++i) {
    if (lista[i - 1].fecha < lista[i].fecha) inicio = i;
  }
  return inicio;
}

// Stock equal to the minimum already counts: stock 6 with a minimum of 6 is below the minimum
// here.
bool bajoMinimo(const Producto& p) { return p.stock <= p.stockMin; }

bool esEntradaTienda(const Json& e) {
  auto clave = e.find("clave");
  // The shop's own entry is kept apart, in tienda_, and never stays in otrosAjustes_.
  return clave != e.end() && *clave == "tienda";
}

// --- what the shopkeeper is told when a figure would not fit ----------------

// A field of a record, by the label the shopkeeper typed it under.
struct Etiqueta {
  // The stored field name, as Exceso::campo reports it.
  const char* campo;
  // The label the shopkeeper sees in the form.
  std::string texto;
};

// The shopkeeper's message for a number typed under one of the labels;
// another field is named as it is stored.
std::string noCabe(const Exceso& e, const std::vector<Etiqueta>& etiquetas) {
  // The first label that matches wins. A field with no label is shown by its stored name, in « »
  // quotes.
  for (const auto& et : etiquetas) {
    if (e.campo == et.campo) return textoNoCabe(et.texto, e.valor);
  }
  return textoNoCabe("«" + e.campo + "»", e.valor);
}

}  // namespace

template <class R>
std::vector<std::uint32_t> ordenRecientes(const std::vector<R>& lista) {
  // Returns positions newest first; records with equal dates keep the order they were read in.
  std::vector<std::uint32_t> orden(lista.size());
  // A list read from the database comes in key order, and keys are random
  // UUIDs: any order at all. The cheap cases come first: records appended as
  // they were made, oldest first, are the order read backwards (every date
  // differs from the one before, so no tie changes places); a list already
  // newest first is the order as it is; anything else is sorted.
  const bool enAumento = std::adjacent_find(lista.begin(), lista.end(), [](const R& a, const R& b) {
                           // Equal neighbours fail this test as well, so a list with a tie falls
                           // through to the checks below.
                           return !(a.fecha < b.fecha);
                         }) == lista.end();
  if (enAumento) {
    // Filling from the back: dates 1,2,3 give positions {2,1,0}.
    std::iota(orden.rbegin(), orden.rend(), 0u);
    return orden;
  }
  std::iota(orden.begin(), orden.end(), 0u);
  const auto masReciente = [](const R& a, const R& b) { return a.fecha > b.fecha; };
  if (std::is_sorted(lista.begin(), lista.end(), masReciente)) return orden;
  // Stable, so records with the same date stay in the order they were read.
  std::stable_sort(orden.begin(), orden.end(), [&lista](std::uint32_t a, std::uint32_t b) {
    return lista[a].fecha > lista[b].fecha;
  });
  return orden;
}
// Instantiated here, for the four dated lists, so that other translation units can call it.
template std::vector<std::uint32_t> ordenRecientes(const std::vector<Venta>&);
template std::vector<std::uint32_t> ordenRecientes(const std::vector<Compra>&);
template std::vector<std::uint32_t> ordenRecientes(const std::vector<Factura>&);
template std::vector<std::uint32_t> ordenRecientes(const std::vector<Arqueo>&);

Almacen::Almacen(const Reloj& reloj, GeneradorIds& ids) : reloj_(reloj), ids_(ids) {}

const std::vector<LineaVenta>& Almacen::carrito(std::string_view caja) const {
  // Any caja name other than "movil" means the counter cart.
  return caja == "movil" ? movil_ : mostrador_;
}

std::vector<LineaVenta>& Almacen::carritoDe(std::string_view caja) {
  return caja == "movil" ? movil_ : mostrador_;
}

// Hands over every pending write and leaves the queue empty, so each write is taken once.
std::vector<Escritura> Almacen::tomarEscrituras() { return std::exchange(escrituras_, {}); }

template <class R>
void Almacen::escribir(const char* almacen, const std::vector<const R*>& registros) {
  // The generation advances even when nothing is queued: in memory-only mode, and for an empty
  // list.
  tocar();
  if (soloMemoria_ || registros.empty()) return;
  // The third list carries ids to delete, as quitarVentasDeEjemplo fills it.
  Escritura e{almacen, {}, {}};
  e.registros.reserve(registros.size());
  for (const R* r : registros) e.registros.push_back(aJson(*r));
  escrituras_.push_back(std::move(e));
}

template <class Lista>
void Almacen::escribirTodos(const char* almacen, const Lista& lista) {
  // The pointers go into lista; escribir turns them into JSON right away, before the list can
  // change.
  std::vector<const typename Lista::value_type*> registros;
  for (const auto& r : lista) registros.push_back(&r);
  escribir(almacen, registros);
}

// The sending to the agency (remision.cpp) writes these too.
template void Almacen::escribir(const char*, const std::vector<const RegistroFacturacion*>&);
template void Almacen::escribir(const char*, const std::vector<const Remision*>&);
// And the returns (devolucion.cpp).
template void Almacen::escribir(const char*, const std::vector<const Abono*>&);

// Bumped on every change, whether or not a write gets queued.
void Almacen::tocar() { ++generacion_; }

void Almacen::escribirTienda() {
  tocar();
  if (soloMemoria_ || !tienda_) return;
  // The whole shop is written again, as the settings entry built by entradaTienda.
  escrituras_.push_back({"ajustes", {entradaTienda(*tienda_)}, {}});
}

// --- start-up and mode ---------------------------------------------------------

void Almacen::cargar(bool disponible, std::optional<Contenido> datos,
                     std::vector<RegistroDañado> dañados) {
  // Data is used only when the database is available and content was read. Anything else leaves an
  // empty shop in memory-only mode.
  if (disponible && datos) {
    ponerContenido(std::move(*datos), Origen::kBaseDeDatos);
    // Set after ponerContenido, since ponerContenido clears the damaged list.
    dañados_ = std::move(dañados);
    const std::vector<Apartado> listados = apartadosDe(otrosAjustes_);
    std::size_t nuevos = 0;
    const RegistroDañado* primero = nullptr;
    for (const auto& d : dañados_) {
      // The number is kept even for a record that was set aside, so a damaged document's number is
      // never issued again.
      if (d.numero) reservarNumero(d.almacen, *d.numero);
      if (estaApartado(listados, kAlmacenes[d.almacen].nombre, d.clave)) continue;
      // Only damaged records not yet set aside are counted, and the first one of them is named.
      // With three, the message reads "3 registros no se pueden leer: …".
      if (nuevos++ == 0) primero = &d;
    }
    if (primero) {
      datosDañados_ = (nuevos == 1 ? std::string("1 registro no se puede leer: ")
                                   : textoCantidad(static_cast<double>(nuevos)) +
                                         " registros no se pueden leer: ") +
                      textoDañado(*primero) + ".";
    }
    cargando_ = false;
    return;
  }
  soloMemoria_ = true;
  guardaEnElAparato_ = false;
  cargando_ = false;
}

bool Almacen::tiendaDañada() const {
  return std::any_of(dañados_.begin(), dañados_.end(), esTiendaDañada);
}

Resultado<Nada> Almacen::apartarDañados() {
  // With no pending message there is nothing new to set aside.
  if (!datosDañados_) return Nada{};
  // The list grows: the items already there are kept as they are.
  auto entrada = std::find_if(otrosAjustes_.begin(), otrosAjustes_.end(),
                              [](const Json& e) { return esEntrada(e, kClaveApartados); });
  const std::vector<Apartado> listados = apartadosDe(otrosAjustes_);
  // An entry whose value is not an array starts over as an empty list.
  Json lista =
      entrada != otrosAjustes_.end() ? entrada->value("valor", Json::array()) : Json::array();
  if (!lista.is_array()) lista = Json::array();
  // Everything set aside in one call shares this one timestamp.
  const std::string ahora = ahoraIso(reloj_);
  for (const auto& d : dañados_) {
    const char* almacen = kAlmacenes[d.almacen].nombre;
    // A record with no key cannot be found again: it is told at every start.
    if (d.clave.is_null() || estaApartado(listados, almacen, d.clave)) continue;
    Apartado a;
    a.almacen = almacen;
    a.clave = d.clave;
    a.numero = d.numero;
    // The error text is used when there is one, and the detail otherwise.
    a.error = d.error.empty() ? d.detalle : d.error;
    a.fecha = ahora;
    lista.push_back(aJson(a));
  }
  Json nueva = Json{{"clave", kClaveApartados}, {"valor", std::move(lista)}};
  if (entrada != otrosAjustes_.end()) {
    *entrada = nueva;
  } else {
    otrosAjustes_.push_back(nueva);
  }
  // Clearing the message here means the same records are not reported again; the entry is queued
  // only outside memory-only mode.
  datosDañados_.reset();
  tocar();
  if (!soloMemoria_) escrituras_.push_back({"ajustes", {std::move(nueva)}, {}});
  return Nada{};
}

void Almacen::reservarNumero(std::size_t almacen, const std::string& numero) {
  // A number the till could never have given takes no place in a series.
  if (!numeroDocumentoAdmitido(numero)) return;
  // The store's position picks the series; stores with no series are ignored.
  if (almacen == kLugarDe<&Contenido::ventas>) numerosVentas_.anotar(numero);
  if (almacen == kLugarDe<&Contenido::compras>) numerosCompras_.anotar(numero);
  if (almacen == kLugarDe<&Contenido::facturas>) numerosFacturas_.anotar(numero);
  if (almacen == kLugarDe<&Contenido::abonos>) numerosAbonos_.anotar(numero);
}

// From here on, changes live only in memory. The writes still queued are dropped, and the warning
// is shown as a danger.
void Almacen::fallaEscritura() {
  soloMemoria_ = true;
  guardaEnElAparato_ = false;
  escrituras_.clear();
  avisar(kAvisoSinGuardar, true);
}

void Almacen::ponerContenido(Contenido c, Origen origen) {
  // Whatever was damaged belongs to the previous content and is forgotten.
  tocar();
  datosDañados_.reset();
  dañados_.clear();
  // Lists as each origin leaves them: the database's and a backup's in name
  // and newest-first order (customers in the file's order after a restore);
  // a new shop's samples in the order they were made.
  tienda_ = std::move(c.tienda);
  // Every settings entry except the shop's own is kept; escribirTienda writes the shop back
  // separately.
  otrosAjustes_.clear();
  for (auto& e : c.ajustes) {
    if (!esEntradaTienda(e)) otrosAjustes_.push_back(std::move(e));
  }
  productos_ = std::move(c.productos);
  // Keys are computed for every origin; samples keep the order they were made in.
  clavesNombre_ = clavesDe(productos_);
  if (origen != Origen::kMuestras) {
    clavesNombre_ = ordenarPorNombre(productos_, std::move(clavesNombre_));
  }
  clientes_ = std::move(c.clientes);
  // Customers are sorted only when they come from the database; the returned keys are not kept.
  if (origen == Origen::kBaseDeDatos) ordenarPorNombre(clientes_, clavesDe(clientes_));
  proveedores_ = std::move(c.proveedores);
  // Each record moves once, from the list read straight to its place.
  const auto recientes = [](auto& destino, auto lista) {
    const auto orden = ordenRecientes(lista);
    destino.asignar(std::move(lista), orden);
  };
  if (origen == Origen::kMuestras) {
    // Samples are assigned as made, with no order computed.
    ventas_.asignar(std::move(c.ventas));
  } else {
    recientes(ventas_, std::move(c.ventas));
  }
  recientes(compras_, std::move(c.compras));
  recientes(facturas_, std::move(c.facturas));
  recientes(arqueos_, std::move(c.arqueos));
  // Emptied first, so only stores whose lists live in sinReglas_ are filled below. Products, sales
  // and the other stores moved above are left alone by the address test.
  sinReglas_ = Contenido{};
  paraCadaAlmacen([&](const auto& d, auto i) {
    constexpr auto kLista = std::decay_t<decltype(d)>::lista;
    // lista() gives a const list: the one kept here is the store's when
    // lista() names it.
    using Propia = decltype(&lista<kLista>());
    if constexpr (i != kAjustes &&
                  std::is_same_v<Propia, decltype(&std::as_const(sinReglas_.*kLista))>) {
      if (&lista<kLista>() == &(sinReglas_.*kLista)) sinReglas_.*kLista = std::move(c.*kLista);
    }
  });
  // The chain in the order it was made; records of another installation
  // (a restored backup's) keep their own order after this one's.
  std::stable_sort(
      sinReglas_.registrosFacturacion.begin(), sinReglas_.registrosFacturacion.end(),
      [](const RegistroFacturacion& a, const RegistroFacturacion& b) { return a.orden < b.orden; });
  // The messages to the agency in the order they were made.
  std::stable_sort(sinReglas_.remisiones.begin(), sinReglas_.remisiones.end(),
                   [](const Remision& a, const Remision& b) { return a.fecha < b.fecha; });
  // The returns in the order they were made.
  std::stable_sort(sinReglas_.abonos.begin(), sinReglas_.abonos.end(),
                   [](const Abono& a, const Abono& b) { return a.fecha < b.fecha; });
  mostrador_.clear();
  movil_.clear();
  // The indexes are rebuilt only after every list is in place: reindexarNumeros reads sinReglas_
  // and otrosAjustes_.
  reindexarProductos();
  clientePorId_.clear();
  // With a duplicate id, the first position is the one kept.
  for (std::size_t i = 0; i < clientes_.size(); ++i) clientePorId_.try_emplace(clientes_[i].id, i);
  reindexarAbonos();
  reindexarNumeros();
  reindexarRemisiones();
  // Sales from the database come newest first, so this is usually 0.
  ventasDesordenadas_ = inicioEnOrden(ventas_);
  porReponer_ =
      static_cast<std::size_t>(std::count_if(productos_.begin(), productos_.end(), bajoMinimo));
  // Dropped so that cifrasDeHoy recomputes from the new lists.
  hoy_.reset();
}

// Every series is rebuilt from the lists, from the invoicing records, and from the entries set
// aside.
void Almacen::reindexarNumeros() {
  numerosVentas_.vaciar();
  for (const auto& v : ventas_) numerosVentas_.anotar(v.numero);
  numerosCompras_.vaciar();
  for (const auto& c : compras_) numerosCompras_.anotar(c.numero);
  numerosFacturas_.vaciar();
  for (const auto& f : facturas_) numerosFacturas_.anotar(f.numero);
  numerosAbonos_.vaciar();
  for (const auto& a : sinReglas_.abonos) numerosAbonos_.anotar(a.numero);
  registroPorNumero_.clear();
  registroPorId_.clear();
  for (std::size_t i = 0; i < sinReglas_.registrosFacturacion.size(); ++i) {
    const RegistroFacturacion& r = sinReglas_.registrosFacturacion[i];
    // With a duplicate number or id, the later record in the chain overwrites the earlier one.
    registroPorNumero_[r.alta.idFactura.numSerieFactura] = i;
    registroPorId_[r.id] = i;
  }
  // A number an invoicing record names was issued: it is never issued
  // again, even when the sale or invoice itself is not in the lists (a
  // restore of an older backup).
  for (const auto& r : sinReglas_.registrosFacturacion) {
    const std::string& numero = r.alta.idFactura.numSerieFactura;
    if (!numeroDocumentoAdmitido(numero)) continue;
    const std::string& tipo = r.alta.tipoFactura;
    (tipo == "F2"   ? numerosVentas_
     : tipo == "R5" ? numerosAbonos_
                    : numerosFacturas_)
        .anotar(numero);
  }
  // Documents set aside keep their numbers, also in a shop restored from a
  // backup that lists them.
  for (const auto& a : apartadosDe(otrosAjustes_)) {
    for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) {
      // Each set-aside entry is matched to its store by name before its number is reserved.
      if (a.numero && a.almacen == kAlmacenes[i].nombre) reservarNumero(i, *a.numero);
    }
  }
}

void Almacen::reindexarProductos() {
  productoPorId_.clear();
  productosPorCodigo_.clear();
  productoPorId_.reserve(productos_.size());
  productosPorCodigo_.reserve(productos_.size());
  for (std::size_t i = 0; i < productos_.size(); ++i) {
    // For a duplicate id, the first position wins.
    productoPorId_.try_emplace(productos_[i].id, i);
    // Positions go in rising order, so each bucket stays sorted and porCodigo gets the lowest
    // position.
    productosPorCodigo_[productos_[i].codigo].push_back(i);
  }
}

// Sorting moves positions, so every index is built again.
void Almacen::ordenarProductos() {
  clavesNombre_ = ordenarPorNombre(productos_, std::move(clavesNombre_));
  reindexarProductos();
}

// The product keeps its position, so only its code bucket, its name key and the restock count need
// changing.
void Almacen::reemplazarProducto(std::size_t pos, Producto p) {
  Producto& actual = productos_[pos];
  if (actual.codigo != p.codigo) {
    auto& antes = productosPorCodigo_[actual.codigo];
    antes.erase(std::find(antes.begin(), antes.end(), pos));
    if (antes.empty()) productosPorCodigo_.erase(actual.codigo);
    auto& despues = productosPorCodigo_[p.codigo];
    // Inserted in order, so front() is still the lowest position.
    despues.insert(std::lower_bound(despues.begin(), despues.end(), pos), pos);
  }
  if (actual.nombre != p.nombre) clavesNombre_[pos] = claveNombre(p.nombre);
  // The old product is taken out of the count and the new one added. Stock going from 3 to 10,
  // with a minimum of 6, lowers porReponer_ by one.
  porReponer_ = porReponer_ - (bajoMinimo(actual) ? 1 : 0) + (bajoMinimo(p) ? 1 : 0);
  actual = std::move(p);
}

// --- operations ----------------------------------------------------------------

namespace {

const std::vector<Etiqueta>& etiquetasTienda() {
  static const std::vector<Etiqueta> e = {{"iva", "IVA por defecto"},
                                          {"margen", "Margen habitual"}};
  return e;
}

}  // namespace

Resultado<Nada> Almacen::abrirTienda(const Tienda& tienda, bool conEjemplos) {
  // Limits are checked before anything changes, and a failure names the field by its form label.
  if (auto e = excesoDe(tienda)) return Fallo{noCabe(*e, etiquetasTienda())};
  Contenido c;
  c.tienda = tienda;
  if (conEjemplos) {
    // Samples take ids from ids_ and the current year; suppliers are added even without samples.
    c.productos = catalogoDeEjemplo(tienda.tipo.value_or(""), ids_);
    c.clientes = clientesDeEjemplo();
    c.ventas = ventasDeEjemplo(c.productos, tienda.serieTicket.value_or("T"), anioActual(reloj_),
                               reloj_, ids_);
  }
  c.proveedores = proveedoresDeEjemplo();

  // Samples keep the order they were made in: no sorting.
  ponerContenido(std::move(c), Origen::kMuestras);

  escribirTienda();
  escribirTodos("productos", productos_);
  escribirTodos("clientes", clientes_);
  escribirTodos("proveedores", proveedores_);
  escribirTodos("ventas", ventas_);
  return Nada{};
}

Resultado<Nada> Almacen::guardarTienda(const Tienda& tienda) {
  if (auto e = excesoDe(tienda)) return Fallo{noCabe(*e, etiquetasTienda())};
  tienda_ = tienda;
  escribirTienda();
  return Nada{};
}

Resultado<Nada> Almacen::usarEntornoDePruebas(bool pruebas) {
  if (!tienda_) return Fallo{"No hay ninguna tienda abierta."};
  // Turning test mode off removes the flag rather than storing false.
  tienda_->verifactuPruebas = pruebas ? std::optional<bool>(true) : std::nullopt;
  escribirTienda();
  return Nada{};
}

Resultado<Nada> Almacen::usarDireccionDeEnvio(std::optional<std::string> direccion) {
  if (!tienda_) return Fallo{"No hay ninguna tienda abierta."};
  tienda_->verifactuDireccion = std::move(direccion);
  escribirTienda();
  return Nada{};
}

namespace {

bool esDeEjemplo(const Venta& v) { return v.ejemplo.value_or(false); }

}  // namespace

std::size_t Almacen::cuantasVentasDeEjemplo() const {
  return static_cast<std::size_t>(std::count_if(ventas_.begin(), ventas_.end(), esDeEjemplo));
}

bool Almacen::puedeQuitarEjemplos() const {
  // Only possible while no invoicing record exists, since a record would name a sample sale.
  return sinReglas_.registrosFacturacion.empty() && cuantasVentasDeEjemplo() > 0;
}

Resultado<std::size_t> Almacen::quitarVentasDeEjemplo() {
  if (!sinReglas_.registrosFacturacion.empty()) {
    return Fallo{
        "La caja ya ha hecho registros de facturación: las ventas de ejemplo se quedan con "
        "ellos."};
  }
  std::vector<Venta> quedan;
  std::vector<std::string> ventasFuera;
  std::unordered_set<std::string> deEjemplo;
  // Splits the sales into samples to drop, by id, and sales to keep, by copy.
  for (const auto& v : ventas_) {
    if (esDeEjemplo(v)) {
      ventasFuera.push_back(v.id);
      deEjemplo.insert(v.id);
    } else {
      quedan.push_back(v);
    }
  }
  // Nothing is changed when there were no samples.
  if (ventasFuera.empty()) return Fallo{"No quedan ventas de ejemplo."};
  // An invoice of a sample sale goes with it: it made no record either.
  std::vector<Factura> facturasQuedan;
  std::vector<std::string> facturasFuera;
  for (const auto& f : facturas_) {
    if (deEjemplo.contains(f.ventaId)) {
      facturasFuera.push_back(f.id);
    } else {
      facturasQuedan.push_back(f);
    }
  }
  // Stock stays as it is: a sample sale never lowered it. The cash
  // closings stay too: they are what the drawer held when they were made.
  ventas_.asignar(std::move(quedan));
  facturas_.asignar(std::move(facturasQuedan));
  // Rebuilt from what is left, so the dropped numbers are no longer taken.
  reindexarNumeros();
  ventasDesordenadas_ = inicioEnOrden(ventas_);
  hoy_.reset();
  tocar();
  if (!soloMemoria_) {
    // Deletions are sent by id in the third list.
    escrituras_.push_back({"ventas", {}, ventasFuera});
    if (!facturasFuera.empty()) escrituras_.push_back({"facturas", {}, std::move(facturasFuera)});
  }
  return ventasFuera.size();
}

void Almacen::borrarTodo() {
  // A backup that was prepared but not yet restored is dropped.
  copiaPendiente_.reset();
  auto aviso = aviso_;
  const bool peligro = avisoDePeligro_;
  auto bloqueada = bloqueada_;
  // Content is replaced with nothing; the warning, its danger flag and the lock are carried across
  // unchanged.
  ponerContenido(Contenido{}, Origen::kBaseDeDatos);
  aviso_ = std::move(aviso);
  avisoDePeligro_ = peligro;
  bloqueada_ = std::move(bloqueada);
}

namespace {

constexpr const char* kClaveInstalacion = "instalacion";

bool esEntradaInstalacion(const Json& e) {
  return e.is_object() && e.contains("clave") && e["clave"] == kClaveInstalacion;
}

}  // namespace

// Only the installation entry survives a restore.
std::vector<Json> Almacen::entradasQueSeQuedan() const {
  std::vector<Json> quedan;
  for (const auto& e : otrosAjustes_) {
    if (esEntradaInstalacion(e)) quedan.push_back(e);
  }
  return quedan;
}

void Almacen::prepararCopia(Contenido c) {
  // This device's installation number, not the backup's: another's would
  // fork its chain.
  if (auto quedan = entradasQueSeQuedan(); !quedan.empty()) {
    // Only when this device has an installation: the backup's entries are removed and this
    // device's are added.
    std::erase_if(c.ajustes, esEntradaInstalacion);
    for (auto& e : quedan) c.ajustes.push_back(std::move(e));
  }
  // Records are never dropped: the ones made here since the backup stay.
  auto& registros = c.registrosFacturacion;
  std::unordered_map<std::string, std::size_t> enCopia;
  // The first position of each id in the backup.
  for (std::size_t i = 0; i < registros.size(); ++i) enCopia.try_emplace(registros[i].id, i);
  // Lists the records the backup lacked or held in another form.
  registrosAnadidos_.clear();
  for (const auto& r : sinReglas_.registrosFacturacion) {
    auto it = enCopia.find(r.id);
    if (it == enCopia.end()) {
      registros.push_back(r);
      registrosAnadidos_.push_back(r);
    } else if (!(registros[it->second] == r)) {
      // Records are never changed: a backup's other text of one is not kept.
      registros[it->second] = r;
      registrosAnadidos_.push_back(r);
    }
  }
  // Nor what the agency was sent: a record answered here is not sent again,
  // and a message's later state (its answer) wins over the backup's.
  auto& remisiones = c.remisiones;
  std::unordered_map<std::string, std::size_t> remisionEnCopia;
  for (std::size_t i = 0; i < remisiones.size(); ++i)
    remisionEnCopia.try_emplace(remisiones[i].id, i);
  for (const auto& r : sinReglas_.remisiones) {
    auto it = remisionEnCopia.find(r.id);
    if (it == remisionEnCopia.end()) {
      remisiones.push_back(r);
    } else {
      // Our copy replaces the backup's whenever the same id is in both.
      remisiones[it->second] = r;
    }
  }
  // Held until restaurarCopia applies it.
  copiaPendiente_ = std::move(c);
}

std::optional<std::string> Almacen::instalacion() const {
  // The first well-formed entry wins; malformed entries are skipped.
  for (const auto& e : otrosAjustes_) {
    if (esEntradaInstalacion(e) && e.contains("valor") && e["valor"].is_object() &&
        e["valor"].contains("numero") && e["valor"]["numero"].is_string()) {
      return e["valor"]["numero"].get<std::string>();
    }
  }
  return std::nullopt;
}

std::string Almacen::numeroInstalacion() {
  // Made once: a new id and today's date, stored and queued.
  if (auto n = instalacion()) return *n;
  std::string numero = ids_.nuevo();
  Json nueva = Json{{"clave", kClaveInstalacion},
                    {"valor", Json{{"numero", numero}, {"fecha", ahoraIso(reloj_)}}}};
  std::erase_if(otrosAjustes_, esEntradaInstalacion);
  otrosAjustes_.push_back(nueva);
  if (!soloMemoria_) escrituras_.push_back({"ajustes", {std::move(nueva)}, {}});
  return numero;
}

void Almacen::registrar(const Venta& venta, const Factura* factura) {
  // A copy, so a missing shop or missing fields give empty text.
  const Tienda t = tienda_.value_or(Tienda{});
  const auto o = [](const std::optional<std::string>& s) { return s.value_or(""); };

  RegistroFacturacion r;
  r.ventaId = venta.id;
  verifactu::RegistroAlta& a = r.alta;
  if (factura) {
    r.facturaId = factura->id;
    // An invoice gets its own id and names the ticket it replaces, both with the shop's NIF.
    a.idFactura = {o(t.nif), factura->numero, fechaExpedicionDe(factura->fecha)};
    a.tipoFactura = "F3";
    a.facturasSustituidas = {{o(t.nif), venta.numero, fechaExpedicionDe(venta.fecha)}};
    a.descripcionOperacion = "Factura en sustitución del ticket " + venta.numero;
    // Recipients are set only when the customer is found.
    if (const Cliente* c = clientePorId(factura->clienteId)) {
      a.destinatarios = {{c->nombre, c->nif}};
    }
  } else {
    a.idFactura = {o(t.nif), venta.numero, fechaExpedicionDe(venta.fecha)};
    a.tipoFactura = "F2";
    a.descripcionOperacion = "Venta en tienda";
  }
  // Amounts come from the invoice's lines when there is an invoice, and from the sale's lines
  // otherwise.
  const auto importes =
      verifactu::importesDe(factura ? factura->lineas : venta.lineas, a.tipoFactura);
  a.desglose = importes.desglose;
  a.cuotaTotal = importes.cuotaTotal;
  a.importeTotal = importes.importeTotal;
  encadenarYAnadir(std::move(r));
}

std::string Almacen::fechaExpedicionDe(const std::string& iso) const {
  // An unreadable date falls back to now, with the offset of that moment.
  const double ms = leerIso(iso).value_or(reloj_.ahoraMs());
  return verifactu::fechaExpedicion(ms, reloj_.desfaseMinutos(ms));
}

void Almacen::encadenarYAnadir(RegistroFacturacion r) {
  const double ahora = reloj_.ahoraMs();
  // May create the installation entry when the first record is made.
  const std::string instalacion = numeroInstalacion();
  const Tienda t = tienda_.value_or(Tienda{});
  verifactu::RegistroAlta& a = r.alta;
  // The fiscal name unless it is empty, and the shop name otherwise.
  a.nombreRazonEmisor = t.fiscal.value_or("").empty() ? t.nombre.value_or("") : *t.fiscal;

  // This installation's last record is the one this follows.
  const RegistroFacturacion* anterior = nullptr;
  // Searched from the end, so the link goes to this installation's latest record; records of
  // another installation are skipped.
  for (auto it = sinReglas_.registrosFacturacion.rbegin();
       it != sinReglas_.registrosFacturacion.rend(); ++it) {
    if (it->alta.sistemaInformatico.numeroInstalacion == instalacion) {
      anterior = &*it;
      break;
    }
  }
  // With no earlier record, the chain starts here with no link.
  if (anterior) a.registroAnterior = verifactu::enlaceCon(anterior->alta);
  a.sistemaInformatico = verifactu::sistemaQuimbo(instalacion);
  a.fechaHoraHusoGenRegistro = verifactu::fechaHoraHuso(ahora, reloj_.desfaseMinutos(ahora));
  // Sealed once the link, the system and the timestamp are set.
  verifactu::sellar(a);

  const auto fallos = verifactu::comprobarRegistro(a, anterior ? &anterior->alta : nullptr, ahora);
  // A failed check does not stop anything: the record is still added, and the first failure is
  // shown as a danger.
  if (!fallos.empty()) {
    avisar("El registro de facturación de " + a.idFactura.numSerieFactura +
               " se ha hecho, pero no pasa sus comprobaciones: " + fallos.front(),
           true);
  }
  anadirRegistro(std::move(r));
}

const RegistroFacturacion& Almacen::anadirRegistro(RegistroFacturacion r) {
  // The list is kept in chain order (sorted on load, appended here): the
  // last one holds the highest place.
  auto& hechos = sinReglas_.registrosFacturacion;
  // The last record's orden plus one: after 41 comes 42, and an empty chain starts at 1.
  r.orden = (hechos.empty() ? 0 : hechos.back().orden) + 1;
  r.id = ids_.nuevo();
  // Its position is the current size, taken before push_back.
  registroPorNumero_[r.alta.idFactura.numSerieFactura] = hechos.size();
  registroPorId_[r.id] = hechos.size();
  hechos.push_back(std::move(r));
  escribir("registrosFacturacion", std::vector<const RegistroFacturacion*>{&hechos.back()});
  return hechos.back();
}

bool Almacen::restaurarCopia() {
  if (!copiaPendiente_) return false;
  Contenido c = std::move(*copiaPendiente_);
  copiaPendiente_.reset();
  ponerContenido(std::move(c), Origen::kCopia);
  return true;
}

const Producto* Almacen::porCodigo(std::string_view codigo) const {
  // Trimmed before looking up; with shared codes, the lowest position is returned.
  auto it = productosPorCodigo_.find(std::string(recortar(codigo)));
  return it == productosPorCodigo_.end() ? nullptr : &productos_[it->second.front()];
}

// Each lookup returns nullptr when the key is absent.
const RegistroFacturacion* Almacen::registroPorNumero(std::string_view numSerie) const {
  auto it = registroPorNumero_.find(std::string(numSerie));
  return it == registroPorNumero_.end() ? nullptr : &sinReglas_.registrosFacturacion[it->second];
}

const RegistroFacturacion* Almacen::registroPorId(std::string_view id) const {
  auto it = registroPorId_.find(std::string(id));
  return it == registroPorId_.end() ? nullptr : &sinReglas_.registrosFacturacion[it->second];
}

const Producto* Almacen::porId(std::string_view id) const {
  auto it = productoPorId_.find(std::string(id));
  return it == productoPorId_.end() ? nullptr : &productos_[it->second];
}

const Cliente* Almacen::clientePorId(std::string_view id) const {
  auto it = clientePorId_.find(std::string(id));
  return it == clientePorId_.end() ? nullptr : &clientes_[it->second];
}

void Almacen::añadir(std::string_view caja, const Producto& producto, double cantidad) {
  auto& carrito = carritoDe(caja);
  // The same product again adds to its line, rounded to cents: 0.1 + 0.2 gives 0.3.
  for (auto& l : carrito) {
    if (l.productoId == producto.id) {
      l.cantidad = redondeoCentimos(l.cantidad + cantidad);
      return;
    }
  }
  // The line copies the price and VAT as they are now; a later price change leaves the line as it
  // is.
  LineaVenta l;
  l.productoId = producto.id;
  l.codigo = producto.codigo;
  l.nombre = producto.nombre;
  l.cantidad = cantidad;
  l.precio = producto.precio;
  l.iva = producto.iva;
  l.unidad = producto.unidad;
  carrito.push_back(std::move(l));
}

const Producto* Almacen::añadirPorCodigo(std::string_view caja, std::string_view codigo) {
  const Producto* p = porCodigo(codigo);
  if (p) añadir(caja, *p, 1);
  return p;
}

void Almacen::cambiarCantidad(std::string_view caja, std::string_view productoId, double cantidad) {
  auto& carrito = carritoDe(caja);
  auto it = std::find_if(carrito.begin(), carrito.end(),
                         [&](const LineaVenta& l) { return l.productoId == productoId; });
  // An unknown product does nothing; zero or less removes the line.
  if (it == carrito.end()) return;
  if (cantidad <= 0) {
    carrito.erase(it);
  } else {
    it->cantidad = redondeoCentimos(cantidad);
  }
}

void Almacen::quitar(std::string_view caja, std::string_view productoId) {
  auto& carrito = carritoDe(caja);
  std::erase_if(carrito, [&](const LineaVenta& l) { return l.productoId == productoId; });
}

void Almacen::vaciarCarrito(std::string_view caja) { carritoDe(caja).clear(); }

std::string Almacen::serieTicket() const {
  // With no shop or no series set, tickets use "T" and invoices "A".
  return tienda_ && tienda_->serieTicket ? *tienda_->serieTicket : "T";
}

std::string Almacen::serieFactura() const {
  return tienda_ && tienda_->serieFactura ? *tienda_->serieFactura : "A";
}

namespace {

const std::vector<Etiqueta>& etiquetasProducto() {
  static const std::vector<Etiqueta> e = {{"precio", "PVP con IVA"},
                                          {"iva", "IVA"},
                                          {"coste", "Coste sin IVA"},
                                          {"stock", "Existencias"},
                                          {"stockMin", "Avisar por debajo de"}};
  return e;
}

}  // namespace

Resultado<ResultadoCobro> Almacen::cobrar(const Cobro& cobro) {
  // All checks come before any change, so a failure leaves the cart, the lists and the stock
  // untouched.
  auto& carrito = carritoDe(cobro.caja);
  std::vector<LineaVenta> lineas = carrito;
  const double total = totalLineas(lineas);
  const int anio = anioActual(reloj_);
  const std::string ahora = ahoraIso(reloj_);
  // An invoice only when a customer is named.
  const bool conFactura = cobro.conFactura && cobro.clienteId;

  const std::optional<std::uint64_t> numero = siguienteEnSerie(serieTicket(), anio);
  if (!numero) return Fallo{serieAgotada(serieTicket(), anio)};
  std::optional<std::uint64_t> numeroFactura;
  if (conFactura) {
    numeroFactura = siguienteEnSerie(serieFactura(), anio);
    if (!numeroFactura) return Fallo{serieAgotada(serieFactura(), anio)};
    // Tickets and invoices in one series: the invoice takes the next one.
    if (serieFactura() == serieTicket()) numeroFactura = std::max(*numeroFactura, *numero + 1);
  }

  Venta v;
  v.numero = numeroDocumento(serieTicket(), anio, *numero);
  v.fecha = ahora;
  v.lineas = lineas;
  const bool efectivo = cobro.pago == "efectivo";
  v.pago = cobro.pago;
  // Cash: handing 20 on a total of 12.35 gives 7.65 change. Card: the amount handed equals the
  // total, and the change is 0.
  v.entregado = efectivo ? cobro.entregado : total;
  v.cambio = efectivo ? redondeoCentimos(cobro.entregado - total) : 0;
  v.clienteId = cobro.clienteId;
  v.origen = cobro.caja == "movil" ? "movil" : "mostrador";
  if (auto e = excesoDe(v)) {
    if (e->campo == "entregado") return Fallo{textoNoCabe("Entrega", e->valor)};
    if (e->campo == "cambio") {
      return Fallo{"Con esa entrega el cambio sería de " + textoDinero(e->valor) +
                   " y no cabe en la caja: " + comoMucho(e->valor) + "."};
    }
    return Fallo{noCabeDocumento(*e, lineas, serieTicket(), "ticket")};
  }

  std::optional<Factura> factura;
  if (conFactura) {
    factura.emplace();
    factura->numero = numeroDocumento(serieFactura(), anio, *numeroFactura);
    factura->fecha = v.fecha;
    factura->clienteId = *cobro.clienteId;
    factura->lineas = lineas;
    if (auto e = excesoDe(*factura)) {
      return Fallo{noCabeDocumento(*e, lineas, serieFactura(), "factura")};
    }
  }

  // The products as the sale leaves them, each once.
  std::vector<std::pair<std::size_t, Producto>> cambiados;
  // One copy per product, with every line of it subtracted; lines for an unknown product are
  // skipped.
  for (const auto& l : lineas) {
    auto it = productoPorId_.find(l.productoId);
    if (it == productoPorId_.end()) continue;
    auto c = std::find_if(cambiados.begin(), cambiados.end(),
                          [&](const auto& p) { return p.first == it->second; });
    if (c == cambiados.end()) c = cambiados.insert(c, {it->second, productos_[it->second]});
    c->second.stock = redondeoCentimos(c->second.stock - l.cantidad);
  }
  for (const auto& [pos, p] : cambiados) {
    // The new stock is checked against the limits before anything is stored.
    if (auto e = excesoDe(p)) {
      if (e->campo == "stock") {
        return Fallo{"Con esta venta las existencias de «" + p.nombre + "» " + pasarian(e->valor) +
                     "."};
      }
      return Fallo{noCabe(*e, etiquetasProducto())};
    }
  }

  // Ids are taken only once every check has passed, so a failure uses up none.
  v.id = ids_.nuevo();
  if (factura) {
    factura->id = ids_.nuevo();
    factura->ventaId = v.id;
    v.facturaId = factura->id;
  }
  for (auto& [pos, p] : cambiados) reemplazarProducto(pos, std::move(p));

  // A new front older than the current front opens an out-of-order head. Once there is one, each
  // sale put in front lengthens it by one.
  if (ventasDesordenadas_ > 0 || (!ventas_.empty() && ventas_[0].fecha > v.fecha)) {
    ++ventasDesordenadas_;
  }
  numerosVentas_.anotar(v.numero);
  ventas_.ponerDelante(v);
  // Only an existing cache is updated, and only for a sale dated today.
  if (hoy_) {
    const std::optional<double> ms = leerIso(v.fecha);
    if (ms && hoy_->dia.contiene(*ms)) {
      hoy_->ventas.insert(hoy_->ventas.begin(), v.id);
      hoy_->centimos += centimos(total);
    }
  }
  if (factura) {
    numerosFacturas_.anotar(factura->numero);
    facturas_.ponerDelante(*factura);
  }
  carrito.clear();

  // ponerDelante puts each new record at position 0.
  escribir("ventas", std::vector<const Venta*>{&ventas_[0]});
  if (factura) escribir("facturas", std::vector<const Factura*>{&facturas_[0]});
  // The ticket is issued, then the invoice that replaces it.
  registrar(v, nullptr);
  if (factura) registrar(v, &*factura);
  std::vector<const Producto*> ps;
  for (const auto& [pos, p] : cambiados) ps.push_back(&productos_[pos]);
  // The changed products are written last, after the records.
  escribir("productos", ps);
  return ResultadoCobro{std::move(v), std::move(factura)};
}

Resultado<Producto> Almacen::guardarProducto(Producto producto) {
  if (auto e = excesoDe(producto)) return Fallo{noCabe(*e, etiquetasProducto())};
  // An empty id means a new product.
  auto it = producto.id.empty() ? productoPorId_.end() : productoPorId_.find(producto.id);
  if (it != productoPorId_.end()) {
    reemplazarProducto(it->second, producto);
  } else {
    // A product whose id is not in the list is added as new, keeping its id,
    // so memory and the database hold the same.
    if (producto.id.empty()) producto.id = ids_.nuevo();
    productos_.push_back(producto);
    if (bajoMinimo(producto)) ++porReponer_;
    clavesNombre_.push_back(claveNombre(producto.nombre));
    // Sorting reindexes everything, since positions move.
    ordenarProductos();
  }
  // The argument is written, and it carries the product's final id.
  escribir("productos", std::vector<const Producto*>{&producto});
  return producto;
}

Cliente Almacen::guardarCliente(Cliente cliente) {
  auto it = cliente.id.empty() ? clientePorId_.end() : clientePorId_.find(cliente.id);
  // No limits check and no re-sorting: a new customer goes at the end.
  if (it != clientePorId_.end()) {
    clientes_[it->second] = cliente;
  } else {
    if (cliente.id.empty()) cliente.id = ids_.nuevo();
    clientePorId_.try_emplace(cliente.id, clientes_.size());
    clientes_.push_back(cliente);
  }
  escribir("clientes", std::vector<const Cliente*>{&cliente});
  return cliente;
}

Resultado<Compra> Almacen::recibirGenero(const Recepcion& recepcion) {
  const int anio = anioActual(reloj_);
  const std::optional<std::uint64_t> numero = numerosCompras_.siguiente("E", anio);
  if (!numero) {
    return Fallo{"Las entradas de género ya han llegado a su último número de " +
                 std::to_string(anio) + " (" +
                 textoCantidad(static_cast<double>(kNumeroDocumentoMaximo)) + ")."};
  }
  Compra c;
  c.numero = numeroDocumento("E", anio, *numero);
  c.fecha = ahoraIso(reloj_);
  c.proveedorId = recepcion.proveedorId;
  c.albaran = recepcion.albaran;
  c.lineas = recepcion.lineas;
  if (auto e = excesoDe(c)) {
    // Line is counted from 1; 0 or a number out of range names the field as it is stored.
    if (e->linea == 0 || e->linea > c.lineas.size()) return Fallo{textoNoCabe(e->campo, e->valor)};
    const std::string de = " de «" + c.lineas[e->linea - 1].nombre + "»";
    return Fallo{noCabe(
        *e,
        {{"cantidad", "Cantidad" + de}, {"coste", "Coste por unidad" + de}, {"iva", "IVA" + de}})};
  }

  // The products as the receipt leaves them; the first line of each counts.
  std::vector<std::pair<std::size_t, Producto>> cambiados;
  for (const auto& l : c.lineas) {
    auto it = productoPorId_.find(l.productoId);
    if (it == productoPorId_.end()) continue;
    const std::size_t pos = it->second;
    // Only the first line of each product changes stock, cost and price.
    if (std::any_of(cambiados.begin(), cambiados.end(),
                    [&](const auto& p) { return p.first == pos; })) {
      continue;
    }
    Producto p = productos_[pos];
    p.stock = redondeoCentimos(p.stock + l.cantidad);
    p.coste = l.coste;
    // The new PVP counts only when it is above zero.
    if (auto pvp = recepcion.pvps.find(p.id); pvp != recepcion.pvps.end() && pvp->second > 0) {
      p.precio = pvp->second;
    }
    cambiados.emplace_back(pos, std::move(p));
  }
  for (const auto& [pos, p] : cambiados) {
    if (auto e = excesoDe(p)) {
      if (e->campo == "stock") {
        return Fallo{"Con esa entrada las existencias de «" + p.nombre + "» " + pasarian(e->valor) +
                     "."};
      }
      if (e->campo == "precio")
        return Fallo{textoNoCabe("PVP nuevo de «" + p.nombre + "»", e->valor)};
      return Fallo{noCabe(*e, etiquetasProducto())};
    }
  }

  c.id = ids_.nuevo();
  for (auto& [pos, p] : cambiados) reemplazarProducto(pos, std::move(p));
  numerosCompras_.anotar(c.numero);
  compras_.ponerDelante(c);
  escribir("compras", std::vector<const Compra*>{&compras_[0]});
  std::vector<const Producto*> ps;
  for (const auto& [pos, p] : cambiados) ps.push_back(&productos_[pos]);
  escribir("productos", ps);
  return c;
}

Resultado<Nada> Almacen::ajustarStock(std::string_view productoId, double cantidad) {
  auto it = productoPorId_.find(std::string(productoId));
  // An unknown product is success, with nothing changed.
  if (it == productoPorId_.end()) return Nada{};
  Producto p = productos_[it->second];
  // Sets the stock to the counted amount; it does not add to it.
  p.stock = redondeoCentimos(cantidad);
  if (auto e = excesoDe(p)) {
    return Fallo{noCabe(*e, {{"stock", "Contado de «" + p.nombre + "»"}})};
  }
  reemplazarProducto(it->second, std::move(p));
  escribir("productos", std::vector<const Producto*>{&productos_[it->second]});
  return Nada{};
}

Resultado<Factura> Almacen::facturarVenta(std::string_view ventaId, std::string_view clienteId) {
  const Venta* venta = ventas_.porId(ventaId);
  if (!venta) return Fallo{"Esa venta no está en la caja."};
  // An empty invoice id counts as no invoice.
  if (venta->facturaId && !venta->facturaId->empty()) {
    const Factura* f = facturas_.porId(*venta->facturaId);
    return Fallo{"La venta " + venta->numero + " ya tiene su factura" +
                 (f ? " " + f->numero : std::string()) + "."};
  }
  const int anio = anioActual(reloj_);
  const std::optional<std::uint64_t> numero = siguienteEnSerie(serieFactura(), anio);
  if (!numero) return Fallo{serieAgotada(serieFactura(), anio)};
  Factura f;
  f.numero = numeroDocumento(serieFactura(), anio, *numero);
  f.fecha = ahoraIso(reloj_);
  f.clienteId = std::string(clienteId);
  f.ventaId = venta->id;
  f.lineas = venta->lineas;
  if (auto e = excesoDe(f)) return Fallo{noCabeDocumento(*e, f.lineas, serieFactura(), "factura")};
  f.id = ids_.nuevo();

  // A changed copy replaces the stored sale.
  Venta v = *venta;
  v.facturaId = f.id;
  v.clienteId = std::string(clienteId);
  numerosFacturas_.anotar(f.numero);
  facturas_.ponerDelante(f);
  ventas_.reemplazar(v);

  escribir("facturas", std::vector<const Factura*>{&facturas_[0]});
  escribir("ventas", std::vector<const Venta*>{ventas_.porId(v.id)});
  // A sample sale was never a ticket: its invoice replaces nothing recorded.
  if (!v.ejemplo.value_or(false)) registrar(v, &f);
  return f;
}

Resultado<Nada> Almacen::cerrarCaja(double contado, double esperado) {
  Arqueo a;
  a.fecha = ahoraIso(reloj_);
  a.esperado = esperado;
  a.contado = contado;
  if (auto e = excesoDe(a)) {
    return Fallo{
        noCabe(*e, {{"contado", "Contado a mano"}, {"esperado", "Debería haber en el cajón"}})};
  }
  a.id = ids_.nuevo();
  arqueos_.ponerDelante(std::move(a));
  escribir("arqueos", std::vector<const Arqueo*>{&arqueos_[0]});
  return Nada{};
}

void Almacen::avisar(std::string texto, bool peligro) {
  // Counted on every call, clearing calls included; empty text clears the warning.
  ++avisos_;
  if (texto.empty()) {
    aviso_.reset();
    avisoDePeligro_ = false;
  } else {
    aviso_ = std::move(texto);
    avisoDePeligro_ = peligro;
  }
}

// nullopt unlocks.
void Almacen::bloquear(std::optional<std::string> titulo) { bloqueada_ = std::move(titulo); }

// --- figures -----------------------------------------------------------------------

const Almacen::CifrasDeHoy& Almacen::cifrasDeHoy() const {
  // Today's bounds, once: no look at the local zone per sale.
  const DiaLocal dia = diaDeHoy(reloj_);
  // Reused while today's bounds are the same; changes to the lists update or reset hoy_ elsewhere.
  if (hoy_ && hoy_->dia.desde == dia.desde && hoy_->dia.hasta == dia.hasta) return *hoy_;
  CifrasDeHoy c{dia, {}, 0};
  // Only today's run at the front of the list and the few sales out of
  // order are looked at, not the whole history: in the ordered part, the
  // run of today ends at the first sale well before today (a day's margin
  // covers a `fecha` written in another form).
  const std::string limite = textoIso(dia.desde - 86400000.0);
  for (std::size_t i = 0; i < ventas_.size(); ++i) {
    const Venta& v = ventas_[i];
    // The out-of-order head is always read in full; the search stops only past it.
    if (i >= ventasDesordenadas_ && v.fecha < limite) break;
    const std::optional<double> ms = leerIso(v.fecha);
    // Sales with an unreadable date are skipped.
    if (!ms || !dia.contiene(*ms)) continue;
    c.ventas.push_back(v.id);
    c.centimos += centimos(totalLineas(v.lineas));
  }
  // Less what went back today (their totals are below zero).
  for (const Abono* a : abonosDeHoy()) c.centimos += centimos(totalLineas(a->lineas));
  hoy_ = std::move(c);
  return *hoy_;
}

std::vector<const Venta*> Almacen::ventasDeHoy() const {
  const CifrasDeHoy& hoy = cifrasDeHoy();
  std::vector<const Venta*> deHoy;
  deHoy.reserve(hoy.ventas.size());
  for (const std::string& id : hoy.ventas) deHoy.push_back(ventas_.porId(id));
  return deHoy;
}

// From cents: 12345 gives 123.45.
double Almacen::cajaDeHoy() const { return static_cast<double>(cifrasDeHoy().centimos) / 100; }

}  // namespace quimbo
