/*
 * Builds the data the sale screens draw from the shop's store: a window of the filtered product
 * grid, the open ticket of a till, the phone's till and the checkout's figures. Each function
 * reads carts and catalog through the Almacen and turns amounts into text with textoDinero and
 * textoCantidad. Only rejillaVenta keeps state between calls: a filter result held in the store's
 * per-view storage. The ticket and checkout refuse an unknown till through cajaDesconocida before
 * reading its cart.
 */
#include "core/vistas/venta.hpp"

#include <algorithm>
#include <cmath>

#include "core/argumentos.hpp"
#include "core/cadenas.hpp"
#include "core/dinero.hpp"
#include "core/numero_tecleado.hpp"
#include "core/texto.hpp"
#include "core/vistas/productos.hpp"

namespace quimbo::vistas {

namespace {

std::string nombreYNif(const Cliente& c) { return c.nombre + " · " + c.nif; }

const Cliente* clienteElegido(const Almacen& a, const std::optional<std::string>& id) {
  return id ? a.clientePorId(*id) : nullptr;
}

}  // namespace

// Traced for 8.30: bills 10, 20 and 50 pass; ceil(0.83)·10+10 gives 20 and ceil(0.166)·50 gives
// 50, so the result is 10, 20, 50. An empty cart's total of 0 yields 0, 5, 10, 20, 50.
std::vector<double> importesRapidos(double total) {
  std::vector<double> importes;
  for (double billete : {5.0, 10.0, 20.0, 50.0}) {
    if (billete >= total) importes.push_back(billete);
  }
  importes.push_back(std::ceil(total / 10) * 10 + 10);
  importes.push_back(std::ceil(total / 50) * 50);
  std::sort(importes.begin(), importes.end());
  // std::unique only drops neighbours, so this relies on the sort above.
  importes.erase(std::unique(importes.begin(), importes.end()), importes.end());
  return importes;
}

Resultado<VistaRejilla> rejillaVenta(Almacen& a, const ArgsRejilla& args) {
  const auto& productos = a.productos();
  const auto& t = textosProductos(a);
  VistaRejilla v;
  v.categorias.push_back({"todas", "Todo"});
  for (const auto& f : t.familias) v.categorias.push_back({f, f});
  // The products that pass, kept while the shop and the filters stay as
  // they are: a scan or a tap changes only the cart, so the grid's next
  // window costs what it shows, not the size of the catalog.
  struct FiltroRejilla {
    std::uint64_t generacion = 0;
    std::string busqueda, categoria;
    std::vector<std::size_t> pasan;
  };
  auto& filtro = a.guardadoDeVista<FiltroRejilla>();
  // Refilled on the first call (generation 0 marks a cache never filled), when the store's
  // generation moved, or when the search or category differ from the ones the cache was built for.
  if (filtro.generacion != a.generacion() || filtro.generacion == 0 ||
      filtro.busqueda != args.busqueda || filtro.categoria != args.categoria) {
    // Not trimmed: a space typed is a space looked for.
    const std::string aguja = minusculas(args.busqueda);
    // The per-product flags are only computed for a non-empty search; with an empty one the loop
    // never indexes the empty vector because it tests aguja first.
    const auto pasa = aguja.empty() ? std::vector<char>() : contienen(t, aguja, true);
    filtro.pasan.clear();
    for (std::size_t i = 0; i < productos.size(); ++i) {
      if (args.categoria != "todas" && productos[i].categoria != args.categoria) continue;
      if (!aguja.empty() && !pasa[i]) continue;
      filtro.pasan.push_back(i);
    }
    filtro.generacion = a.generacion();
    filtro.busqueda = args.busqueda;
    filtro.categoria = args.categoria;
  }
  v.total = static_cast<int>(filtro.pasan.size());
  // A negative start becomes 0 and one past the end becomes the end; the count is held to 0..1000.
  // With 30 passing, desde 25 and cuantos 10, hasta is 30 and five tiles go out.
  const std::size_t desde = std::min<std::size_t>(std::max(args.desde, 0), filtro.pasan.size());
  const std::size_t hasta =
      std::min(filtro.pasan.size(), desde + std::clamp(args.cuantos, 0, 1000));
  for (std::size_t k = desde; k < hasta; ++k) {
    const Producto& p = productos[filtro.pasan[k]];
    const bool agotado = p.stock <= 0;
    // Out of stock is tested first, so a product at 0 with a minimum of 0 shows "agotado", not
    // "bajo".
    v.teselas.push_back(
        {p.id, p.nombre, textoDinero(p.precio),
         agotado ? "sin existencias" : "quedan " + textoCantidad(p.stock) + ' ' + p.unidad,
         agotado                 ? "agotado"
         : p.stock <= p.stockMin ? "bajo"
                                 : "normal"});
  }
  return v;
}

Resultado<VistaCarrito> ticketVenta(Almacen& a, const ArgsTicket& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  const auto& lineas = a.carrito(args.caja);
  VistaCarrito v;
  const std::string articulos = textoCantidad(sumaCantidades(lineas));
  v.titulo = "Ticket en curso · " + articulos + " art.";
  v.total = textoDinero(totalLineas(lineas));
  v.pie = "IVA incluido " + textoDinero(totalIva(lineas)) + " · " + articulos + " artículos";
  if (const Cliente* c = clienteElegido(a, args.clienteId)) v.cliente = nombreYNif(*c);
  v.lineas.reserve(lineas.size());
  for (const auto& l : lineas) {
    // Lines sold by the kilo step by a tenth: 1.5 kg gives 1.4 for one less and 1.6 for one more.
    const double paso = l.unidad == "kg" ? 0.1 : 1;
    v.lineas.push_back({l.productoId, l.nombre,
                        textoCantidad(l.cantidad) + ' ' + l.unidad + " × " + textoDinero(l.precio) +
                            " · IVA " + textoCantidad(l.iva) + " %",
                        textoDinero(importeLinea(l)), textoCampoCantidad(l.cantidad),
                        l.cantidad - paso, l.cantidad + paso});
  }
  return v;
}

Resultado<VistaVentaMovil> ventaMovil(Almacen& a, const SinArgumentos&) {
  constexpr std::size_t kRapidos = 8;
  VistaVentaMovil v;
  const auto& lineas = a.carrito("movil");
  // "líneas" also for one: the phone says it so.
  v.titulo = "Ticket · " + std::to_string(lineas.size()) + " líneas";
  v.iva = "IVA " + textoDinero(totalIva(lineas));
  v.total = textoDinero(totalLineas(lineas));
  v.lineas.reserve(lineas.size());
  for (const auto& l : lineas) {
    // Whole units on the phone, also for what is sold by weight.
    v.lineas.push_back({l.productoId, l.nombre, textoDinero(importeLinea(l)),
                        textoCantidad(l.cantidad), l.cantidad - 1, l.cantidad + 1});
  }
  const auto& productos = a.productos();
  // The quick list is the catalog's first eight products in catalog order, fewer if the catalog is
  // shorter.
  for (std::size_t i = 0; i < std::min(productos.size(), kRapidos); ++i) {
    const Producto& p = productos[i];
    v.rapidos.push_back({p.id, p.nombre, p.codigo, textoDinero(p.precio)});
  }
  const auto& mostrador = a.carrito("mostrador");
  v.mostrador = "Cada código que leas se añade al ticket del ordenador. Ahí están " +
                std::to_string(mostrador.size()) + " líneas por " +
                textoDinero(totalLineas(mostrador)) + ".";
  return v;
}

Resultado<VistaCobro> vistaCobro(Almacen& a, const ArgsVistaCobro& args) {
  if (auto f = cajaDesconocida(args.caja)) return *f;
  const auto& lineas = a.carrito(args.caja);
  VistaCobro v;
  v.total = totalLineas(lineas);
  v.textoTotal = textoDinero(v.total);
  v.totalCampo = textoCampoDinero(v.total);
  for (const auto& tramo : desgloseIva(lineas)) {
    // The separator goes only between brackets, never before the first.
    if (!v.desglose.empty()) v.desglose += "  ·  ";
    v.desglose += "IVA " + textoCantidad(tramo.tipo) + " %: " + textoDinero(tramo.cuota);
  }
  for (double importe : importesRapidos(v.total)) {
    v.rapidos.push_back({importe, textoCantidad(importe) + " €", textoCampoDinero(importe)});
  }
  // An emptied field counts as 0. One the core cannot read, or holding an
  // amount the till cannot keep, gives no change: confirming tells why.
  const auto leido = leerNumero(args.entrega, "Entrega", Negativos::kNo);
  // An empty field reads as ok with no value, which becomes 0.
  v.entregado = leido.ok() ? leido.valor().value_or(0) : 0;
  // Traced: total 8.30 and 10 tendered give 1,70; tendering less than the total clamps the change
  // to 0 rather than showing a negative amount.
  v.cambio = textoDinero(std::max(redondeoCentimos(v.entregado - v.total), 0.0));
  v.notaTarjeta = "Teclea " + v.textoTotal +
                  " en el datáfono y espera la confirmación. Con el datáfono conectado el "
                  "importe salta solo —eso no entra en esta primera versión—.";
  const Cliente* c = clienteElegido(a, args.clienteId);
  v.cliente = c ? "A nombre de " + nombreYNif(*c) : "Se elige el cliente al marcar";
  // At most one notice is set, in this order: an unreadable amount, then cash short of the total,
  // then an invoice without a customer. Card payments skip both cash checks.
  if (args.pago == "efectivo" && !leido.ok()) {
    v.aviso = leido.mensaje();
  } else if (args.pago == "efectivo" && v.entregado < v.total) {
    v.aviso = "Lo entregado no llega al total.";
  } else if (args.conFactura && !c) {
    v.aviso = "Para emitir factura hace falta un cliente con NIF.";
    v.faltaCliente = true;
  }
  return v;
}

}  // namespace quimbo::vistas
