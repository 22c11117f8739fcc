/*
 * Builds what the invoices screen draws from the store. listaFacturas writes out a window of
 * invoices as rows, looking up each one's customer, sale and credit note by id. ventasPorFacturar
 * lists the sales that still have no invoice.
 */
#include "core/vistas/facturas.hpp"

#include <algorithm>

#include "core/dinero.hpp"
#include "core/texto.hpp"

namespace quimbo::vistas {

namespace {
constexpr std::size_t kVentasOfrecidas = 20;
}

Resultado<VistaFacturas> listaFacturas(Almacen& a, const ArgsTramo& args) {
  const auto& facturas = a.facturas();
  VistaFacturas v;
  v.total = static_cast<int>(facturas.size());
  v.resumen = "Serie " + a.serieFactura() + " · numeración correlativa · " +
              std::to_string(facturas.size()) + " emitidas";
  // A negative start counts as 0, and the window stops at 1000 rows and at the list's end. For
  // example, desde 5 and cuantos 10 over 8 invoices gives rows 5 to 7. A start past the end gives
  // no rows, but total still counts every invoice.
  const std::size_t desde = static_cast<std::size_t>(std::max(args.desde, 0));
  const std::size_t hasta = std::min(
      facturas.size(), desde + static_cast<std::size_t>(std::clamp(args.cuantos, 0, 1000)));
  for (std::size_t i = desde; i < hasta; ++i) {
    const Factura& f = facturas[i];
    FilaFactura fila;
    fila.id = f.id;
    fila.numero = f.numero;
    fila.fecha = textoFecha(f.fecha, a.reloj());
    // A customer, sale or credit note that is not found leaves its field empty instead of failing
    // the view.
    if (const Cliente* c = a.clientePorId(f.clienteId)) {
      fila.cliente = c->nombre;
      fila.nif = c->nif;
    }
    if (const Venta* venta = a.ventas().porId(f.ventaId)) fila.ticket = venta->numero;
    if (f.abonoId) {
      if (const Abono* abono = a.abonoPorId(*f.abonoId)) fila.abono = abono->numero;
    }
    fila.total = textoDinero(totalLineas(f.lineas));
    v.filas.push_back(std::move(fila));
  }
  return v;
}

Resultado<std::vector<VentaPorFacturar>> ventasPorFacturar(Almacen& a, const SinArgumentos&) {
  std::vector<VentaPorFacturar> r;
  for (const Venta& v : a.ventas()) {
    // A sale counts as invoiced only when its invoice id is set and not empty, so an empty id is
    // treated as none.
    if (v.facturaId && !v.facturaId->empty()) continue;
    r.push_back({v.id, v.numero,
                 textoFechaHora(v.fecha, a.reloj()) + " · " + std::to_string(v.lineas.size()) +
                     " líneas · " + v.pago,
                 textoDinero(totalLineas(v.lineas))});
    // Sales are taken in the store's order, and the scan stops once kVentasOfrecidas have been
    // found.
    if (r.size() == kVentasOfrecidas) break;
  }
  return r;
}

}  // namespace quimbo::vistas
