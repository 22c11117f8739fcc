/*
 * Writes out the goods-receiving and stock-count screens from the lines and counts the screen
 * hands in, along with the store's products, suppliers and purchases. vistaRecepcion turns each
 * pending line into field texts with a price suggested from the shop's margin, and lists the
 * latest receipts. sumarRecepcion returns the pending lines with one more unit of a product.
 * vistaRecuento filters products with the catalog's search texts and compares each typed count
 * with stock.
 */
#include "core/vistas/genero.hpp"

#include <algorithm>

#include "core/cadenas.hpp"
#include "core/dinero.hpp"
#include "core/limites.hpp"
#include "core/numero_tecleado.hpp"
#include "core/texto.hpp"
#include "core/vistas/productos.hpp"

namespace quimbo::vistas {

namespace {

// How many receipts the history shows, and products the count lists.
constexpr std::size_t kUltimasEntradas = 8;
constexpr std::size_t kFilasRecuento = 40;

// The shop's margin when one is set, otherwise 50; it drives every suggested price here.
double margenDeLaTienda(const Almacen& a) {
  const auto& t = a.tienda();
  return t && t->margen ? *t->margen : 50;
}

}  // namespace

Resultado<VistaRecepcion> vistaRecepcion(Almacen& a, const ArgsRecepcion& args) {
  VistaRecepcion v;
  for (const auto& p : a.proveedores()) v.proveedores.push_back({p.id, p.nombre});
  const double margen = margenDeLaTienda(a);
  double unidades = 0;
  for (const auto& l : args.lineas) {
    // A figure typed that the till cannot keep suggests nothing: registering
    // tells why.
    const bool admitida = numeroAdmitido(l.coste) && numeroAdmitido(l.iva);
    const double sugerido = admitida ? precioSugerido(l.coste, margen, l.iva) : 0;
    // The price hint shows the product's current price while it is in the catalog, and the
    // suggested price when it is not.
    const Producto* p = a.porId(l.productoId);
    const auto pvp = args.pvps.find(l.productoId);
    v.filas.push_back(
        {l.productoId, l.nombre, l.codigo + " · IVA " + textoCantidad(l.iva) + " %",
         textoDinero(costeTotalConIva({l})), textoCampoCantidad(l.cantidad),
         textoCampoDinero(l.coste), pvp == args.pvps.end() ? "" : textoCampoDinero(pvp->second),
         textoCampoDinero(p ? p->precio : sugerido), sugerido, "sug. " + textoDinero(sugerido)});
    unidades += l.cantidad;
  }
  v.total = textoDinero(costeTotalConIva(args.lineas));
  v.resumen = std::to_string(args.lineas.size()) + " referencias · " + textoCantidad(unidades) +
              " unidades";
  const auto& compras = a.compras();
  // Takes the first kUltimasEntradas purchases in the store's order. The supplier name stays empty
  // when no supplier matches, and if ids repeat the last match wins.
  for (std::size_t i = 0; i < std::min(compras.size(), kUltimasEntradas); ++i) {
    const Compra& c = compras[i];
    std::string proveedor;
    for (const auto& p : a.proveedores()) {
      if (p.id == c.proveedorId) proveedor = p.nombre;
    }
    v.ultimas.push_back({c.id, proveedor, textoDinero(costeTotalConIva(c.lineas)), c.numero,
                         "albarán " + c.albaran + " · " + textoFechaHora(c.fecha, a.reloj())});
  }
  return v;
}

Resultado<std::vector<LineaCompra>> sumarRecepcion(Almacen& a, const ArgsSumarRecepcion& args) {
  std::vector<LineaCompra> lineas = args.lineas;
  for (auto& l : lineas) {
    if (l.productoId == args.productoId) {
      // Only the first line holding the product gets the extra unit. The lines are a copy, so args
      // is left as it was.
      l.cantidad = redondeoCentimos(l.cantidad + 1);
      return lineas;
    }
  }
  const Producto* p = a.porId(args.productoId);
  // The catalog is checked only when the product has no line yet, so a product already listed
  // still gains a unit after it leaves the catalog.
  if (!p) return Fallo{"Ese producto ya no está en el catálogo."};
  LineaCompra l;
  l.productoId = p->id;
  l.codigo = p->codigo;
  l.nombre = p->nombre;
  l.cantidad = 1;
  l.coste = p->coste;
  l.iva = p->iva;
  lineas.push_back(std::move(l));
  return lineas;
}

Resultado<VistaRecuento> vistaRecuento(Almacen& a, const ArgsRecuento& args) {
  const auto& productos = a.productos();
  const auto& t = textosProductos(a);
  VistaRecuento v;
  const std::string aguja = minusculas(args.busqueda);
  // An empty search skips the scan and leaves pasa empty. Every read of pasa below is guarded by a
  // non-empty aguja.
  const auto pasa = aguja.empty() ? std::vector<char>() : contienen(t, aguja);
  // Stops once kFilasRecuento rows are filled, so matching products past that point are never
  // written out.
  for (std::size_t i = 0; i < productos.size() && v.filas.size() < kFilasRecuento; ++i) {
    if (!aguja.empty() && !pasa[i]) continue;
    const Producto& p = productos[i];
    FilaRecuento f;
    f.id = p.id;
    f.nombre = p.nombre;
    f.detalle = p.codigo + " · " + textoDinero(p.precio);
    f.existencias = textoCantidad(p.stock) + ' ' + p.unidad;
    if (auto c = args.contados.find(p.id); c != args.contados.end()) {
      // A count may be negative: stock may have gone below zero.
      const auto leido = leerNumero(c->second, "Contado de «" + p.nombre + "»", Negativos::kSi);
      if (!leido.ok()) f.error = leido.mensaje();
      // A text that fails to read sets error and leaves contado empty. A text read as no value
      // leaves both unset.
      f.contado = leido.ok() ? leido.valor() : std::nullopt;
    }
    if (f.contado) {
      // The comparison is exact, so any gap, however small, shows as a difference rather than
      // "cuadra".
      const double d = *f.contado - p.stock;  // unrounded
      if (d == 0) {
        f.diferencia = "cuadra";
        f.colorDiferencia = "verde";
      } else if (d > 0) {
        f.diferencia = "+" + textoCantidad(d);
        f.colorDiferencia = "azul";
      } else {
        f.diferencia = textoCantidad(d);
        f.colorDiferencia = "rojo";
      }
    }
    v.filas.push_back(std::move(f));
  }
  int difieren = 0;
  // Counts every typed count that differs from stock, not only the rows shown, so counts hidden by
  // the search or past 40 rows still count. Ids no longer in the catalog and unreadable texts are
  // skipped.
  for (const auto& [id, texto] : args.contados) {
    const Producto* p = a.porId(id);
    if (!p) continue;
    const auto contado = leerNumero(texto, "", Negativos::kSi);
    if (contado.ok() && contado.valor() && *contado.valor() != p->stock) ++difieren;
  }
  if (difieren > 0) v.pendientes = std::to_string(difieren) + " con diferencia sin aplicar";
  return v;
}

}  // namespace quimbo::vistas
