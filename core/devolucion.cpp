// Returns: lines of a sale taken back with a credit note, the money given
// back, the stock put back, and the credit note's invoicing record.
#include <algorithm>
#include <cmath>

#include "core/almacen.hpp"
#include "core/cadenas.hpp"
#include "core/dinero.hpp"
#include "core/fecha.hpp"
#include "core/limites.hpp"
#include "core/numeracion.hpp"
#include "core/texto.hpp"
#include "core/verifactu/importes.hpp"

namespace quimbo {

namespace {

// Quantities compare in thousandths: a kilo is weighed to the gram.
double enMilesimas(double x) { return std::round(x * 1000) / 1000; }

}  // namespace

// The shop's own series is used, trimmed; with no shop or a blank setting, the series is "R".
std::string Almacen::serieAbono() const {
  const std::string serie =
      tienda_ ? std::string(recortar(tienda_->serieAbono.value_or(""))) : std::string();
  return serie.empty() ? "R" : serie;
}

// Sales, invoices and credit notes may share a series, so the next number is the highest next
// number of the three indexes. For example, next 5, 3 and 7 gives 7. If any index has none left
// for that year, the result is none.
std::optional<std::uint64_t> Almacen::siguienteEnSerie(const std::string& serie, int anio) const {
  std::optional<std::uint64_t> n = numerosVentas_.siguiente(serie, anio);
  for (const IndiceNumeros* otro : {&numerosFacturas_, &numerosAbonos_}) {
    const auto m = otro->siguiente(serie, anio);
    if (!n || !m) return std::nullopt;
    n = std::max(*n, *m);
  }
  return n;
}

const Abono* Almacen::abonoPorId(std::string_view id) const {
  auto it = abonoPorId_.find(std::string(id));
  // The pointer stays valid only until sinReglas_.abonos grows, as devolver does with push_back.
  return it == abonoPorId_.end() ? nullptr : &sinReglas_.abonos[it->second];
}

std::vector<const Abono*> Almacen::abonosDe(std::string_view ventaId) const {
  std::vector<const Abono*> r;
  auto it = abonosPorVenta_.find(std::string(ventaId));
  if (it == abonosPorVenta_.end()) return r;
  for (std::size_t i : it->second) r.push_back(&sinReglas_.abonos[i]);
  return r;
}

std::vector<double> Almacen::devuelto(const Venta& venta) const {
  std::vector<double> r(venta.lineas.size(), 0.0);
  for (const Abono* a : abonosDe(venta.id)) {
    // A returned line names its product; a sale holds each product once.
    for (const LineaVenta& l : a->lineas) {
      for (std::size_t i = 0; i < venta.lineas.size(); ++i) {
        if (venta.lineas[i].productoId != l.productoId) continue;
        // Returned lines hold negative quantities, so subtracting adds up what was taken back.
        // Returns of −0.3 and −0.25 kg give 0.55. Only the first sale line with the product is
        // counted.
        r[i] = enMilesimas(r[i] - l.cantidad);
        break;
      }
    }
  }
  return r;
}

void Almacen::reindexarAbonos() {
  abonoPorId_.clear();
  abonosPorVenta_.clear();
  for (std::size_t i = 0; i < sinReglas_.abonos.size(); ++i) {
    const Abono& a = sinReglas_.abonos[i];
    // On duplicate ids, try_emplace keeps the first position, while the per-sale lists keep every
    // credit note.
    abonoPorId_.try_emplace(a.id, i);
    abonosPorVenta_[a.ventaId].push_back(i);
  }
}

// All checks, numbering and limits come before the first change (from the copy of the sale
// onwards), so any failure returns with the store, its indexes and its ids untouched.
Resultado<ResultadoDevolucion> Almacen::devolver(const Devolucion& d) {
  const Venta* venta = ventas_.porId(d.ventaId);
  if (!venta) return Fallo{"Esa venta no está en la caja."};
  if (venta->ejemplo.value_or(false)) {
    return Fallo{"La venta " + venta->numero +
                 " es de ejemplo: no es un ticket de verdad y no se puede devolver."};
  }
  if (d.pago != "efectivo" && d.pago != "tarjeta") {
    return Fallo{"Elige cómo se devuelve el dinero: en efectivo o a la tarjeta."};
  }

  // What is asked for, line by line, against what is left of each.
  const std::vector<double> yaDevuelto = devuelto(*venta);
  std::vector<double> pedido(venta->lineas.size(), 0.0);
  for (const auto& l : d.lineas) {
    if (l.linea >= venta->lineas.size()) return Fallo{"Esa línea no está en la venta."};
    const LineaVenta& vendida = venta->lineas[l.linea];
    // NaN and infinity are refused here. Zero is allowed, and such a line is dropped below.
    if (!std::isfinite(l.cantidad) || l.cantidad < 0) {
      return Fallo{"La cantidad a devolver de «" + vendida.nombre + "» no puede ser negativa."};
    }
    if (vendida.unidad != "kg" && l.cantidad != std::floor(l.cantidad)) {
      return Fallo{"«" + vendida.nombre + "» se devuelve por unidades enteras."};
    }
    // The same line may be asked for more than once; the amounts add up, in thousandths.
    pedido[l.linea] = enMilesimas(pedido[l.linea] + l.cantidad);
  }
  std::vector<LineaVenta> lineas;
  for (std::size_t i = 0; i < pedido.size(); ++i) {
    if (pedido[i] <= 0) continue;
    const LineaVenta& vendida = venta->lineas[i];
    const double quedan = enMilesimas(vendida.cantidad - yaDevuelto[i]);
    // For example, 1.5 kg sold with 0.4 kg already returned leaves 1.1, so asking for 1.2 fails.
    if (pedido[i] > quedan) {
      return Fallo{"De «" + vendida.nombre + "» quedan por devolver " + textoCantidad(quedan) +
                   " " + vendida.unidad + " (se vendieron " + textoCantidad(vendida.cantidad) +
                   ")."};
    }
    LineaVenta l = vendida;
    // The copy keeps the sold price, VAT and unit; only the quantity changes, to minus what is
    // returned.
    l.cantidad = -pedido[i];
    lineas.push_back(std::move(l));
  }
  if (lineas.empty()) return Fallo{"Elige qué se devuelve: ninguna línea tiene cantidad."};

  const int anio = anioActual(reloj_);
  const std::optional<std::uint64_t> numero = siguienteEnSerie(serieAbono(), anio);
  if (!numero) return Fallo{serieAgotada(serieAbono(), anio)};

  Abono a;
  a.numero = numeroDocumento(serieAbono(), anio, *numero);
  a.fecha = ahoraIso(reloj_);
  a.ventaId = venta->id;
  a.lineas = std::move(lineas);
  a.pago = d.pago;
  // Any caja other than "movil" is recorded as "mostrador".
  a.origen = d.caja == "movil" ? "movil" : "mostrador";
  if (auto e = excesoDe(a)) return Fallo{noCabeDocumento(*e, a.lineas, serieAbono(), "abono")};

  // An invoiced sale: the customer gets an invoice for the credit note too,
  // so the VAT on the invoice they hold is put right.
  const Factura* original =
      venta->facturaId && !venta->facturaId->empty() ? facturas_.porId(*venta->facturaId) : nullptr;
  std::optional<Factura> factura;
  if (original) {
    auto n = siguienteEnSerie(serieFactura(), anio);
    if (!n) return Fallo{serieAgotada(serieFactura(), anio)};
    // The credit note's number is not yet noted in its index, so a shared series would give both
    // documents the same number. With both in series "R" and 7 next, the credit note takes 7 and
    // the invoice takes 8.
    if (serieFactura() == serieAbono()) n = std::max(*n, *numero + 1);
    factura.emplace();
    factura->numero = numeroDocumento(serieFactura(), anio, *n);
    factura->fecha = a.fecha;
    factura->clienteId = original->clienteId;
    factura->ventaId = venta->id;
    factura->lineas = a.lineas;
    if (auto e = excesoDe(*factura)) {
      return Fallo{noCabeDocumento(*e, factura->lineas, serieFactura(), "factura")};
    }
  }

  // The products as the return leaves them.
  std::vector<std::pair<std::size_t, Producto>> cambiados;
  for (const auto& l : a.lineas) {
    auto it = productoPorId_.find(l.productoId);
    if (it == productoPorId_.end()) continue;  // no longer in the catalog
    Producto p = productos_[it->second];
    // The quantity is negative, so stock goes up: 4 in stock with −2 returned gives 6.
    p.stock = redondeoCentimos(p.stock - l.cantidad);
    if (auto e = excesoDe(p)) {
      return Fallo{"Con esta devolución las existencias de «" + p.nombre + "» " +
                   pasarian(e->valor) + "."};
    }
    cambiados.emplace_back(it->second, std::move(p));
  }

  const Venta vendida = *venta;  // the list may move below
  // Ids are drawn only now, so a return that fails uses none.
  a.id = ids_.nuevo();
  if (factura) {
    factura->id = ids_.nuevo();
    // The invoice and the credit note name each other.
    factura->abonoId = a.id;
    a.facturaId = factura->id;
  }
  for (auto& [pos, p] : cambiados) reemplazarProducto(pos, std::move(p));
  numerosAbonos_.anotar(a.numero);
  sinReglas_.abonos.push_back(a);
  // The indexes are extended in place rather than rebuilt with reindexarAbonos.
  abonoPorId_[a.id] = sinReglas_.abonos.size() - 1;
  abonosPorVenta_[a.ventaId].push_back(sinReglas_.abonos.size() - 1);
  if (hoy_) {
    const std::optional<double> ms = leerIso(a.fecha);
    // The credit note's total is negative, so today's running cents go down by what was handed
    // back.
    if (ms && hoy_->dia.contiene(*ms)) hoy_->centimos += centimos(totalLineas(a.lineas));
  }
  if (factura) {
    numerosFacturas_.anotar(factura->numero);
    // ponerDelante puts the new invoice first, which is why it is written below as facturas_[0].
    facturas_.ponerDelante(*factura);
  }

  escribir("abonos", std::vector<const Abono*>{&sinReglas_.abonos.back()});
  if (factura) escribir("facturas", std::vector<const Factura*>{&facturas_[0]});
  // The R5 record is chained before any F3 record, so the replacing invoice follows the credit
  // note in the chain.
  registrarAbono(a, vendida, factura ? &*factura : nullptr);
  std::vector<const Producto*> ps;
  for (const auto& [pos, p] : cambiados) ps.push_back(&productos_[pos]);
  escribir("productos", ps);
  return ResultadoDevolucion{std::move(a), std::move(factura)};
}

void Almacen::registrarAbono(const Abono& abono, const Venta& venta, const Factura* factura) {
  const std::string nif = tienda_ ? tienda_->nif.value_or("") : "";
  RegistroFacturacion r;
  r.ventaId = venta.id;
  r.abonoId = abono.id;
  verifactu::RegistroAlta& a = r.alta;
  // Without a shop, the NIF is empty in the credit note's id and in the id of the ticket it
  // rectifies.
  a.idFactura = {nif, abono.numero, fechaExpedicionDe(abono.fecha)};
  a.tipoFactura = "R5";
  a.tipoRectificativa = "I";
  a.facturasRectificadas =
      std::vector<verifactu::IdFactura>{{nif, venta.numero, fechaExpedicionDe(venta.fecha)}};
  a.descripcionOperacion = "Devolución del ticket " + venta.numero;
  // The lines have negative quantities, so the breakdown and totals come out negative.
  auto importes = verifactu::importesDe(abono.lineas, a.tipoFactura);
  a.desglose = importes.desglose;
  a.cuotaTotal = importes.cuotaTotal;
  a.importeTotal = importes.importeTotal;
  // The id is copied before r is moved away; the invoice's record names it as the document it
  // replaces.
  const verifactu::IdFactura delAbono = a.idFactura;
  encadenarYAnadir(std::move(r));
  if (!factura) return;

  RegistroFacturacion f;
  f.ventaId = venta.id;
  f.facturaId = factura->id;
  f.abonoId = abono.id;
  verifactu::RegistroAlta& b = f.alta;
  b.idFactura = {nif, factura->numero, fechaExpedicionDe(factura->fecha)};
  b.tipoFactura = "F3";
  b.facturasSustituidas = {delAbono};
  b.descripcionOperacion = "Factura en sustitución del abono " + abono.numero;
  // A recipient is set only when the invoice's client is still found.
  if (const Cliente* c = clientePorId(factura->clienteId)) b.destinatarios = {{c->nombre, c->nif}};
  importes = verifactu::importesDe(factura->lineas, b.tipoFactura);
  b.desglose = importes.desglose;
  b.cuotaTotal = importes.cuotaTotal;
  b.importeTotal = importes.importeTotal;
  encadenarYAnadir(std::move(f));
}

std::vector<const Abono*> Almacen::abonosDeHoy() const {
  const DiaLocal dia = diaDeHoy(reloj_);
  std::vector<const Abono*> r;
  // Kept in the order made: today's are at the end, and the look stops a
  // day's margin before today (a `fecha` written in another form).
  const std::string limite = textoIso(dia.desde - 86400000.0);
  for (auto it = sinReglas_.abonos.rbegin(); it != sinReglas_.abonos.rend(); ++it) {
    // ISO text compares as it orders in time. The walk goes from newest to oldest and stops at the
    // first credit note more than a day older than today's start.
    if (it->fecha < limite) break;
    const std::optional<double> ms = leerIso(it->fecha);
    if (ms && dia.contiene(*ms)) r.push_back(&*it);
  }
  return r;
}

}  // namespace quimbo
