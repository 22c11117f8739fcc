#include "core/vistas/caja.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "core/dinero.hpp"
#include "core/limites.hpp"
#include "core/numero_tecleado.hpp"
#include "core/numeros.hpp"
#include "core/texto.hpp"

namespace quimbo::vistas {

namespace {

constexpr std::size_t kMasVendidos = 6;
constexpr std::size_t kReponer = 10;
constexpr std::size_t kCierres = 3;
// From this difference on, either way, the count is drawn on the danger tint.
constexpr double kDescuadreGrave = 5;

// A number as it is stored, in JavaScript's text of it ("6", "2.5").
std::string numeroPlano(double x) {
  std::string texto;
  anexarNumeroJs(texto, x);
  return texto;
}

// Today's sales, newest first. The store keeps its sales so, except a new
// shop's samples (made oldest first) and a sale rung up while the clock
// stood behind the latest one; those are put in order here, as the next
// start puts them.
std::vector<const Venta*> deHoyRecientesPrimero(const Almacen& a) {
  std::vector<const Venta*> ventas = a.ventasDeHoy();
  const auto posterior = [](const Venta* x, const Venta* y) { return x->fecha > y->fecha; };
  if (!std::is_sorted(ventas.begin(), ventas.end(), posterior)) {
    std::stable_sort(ventas.begin(), ventas.end(), posterior);
  }
  return ventas;
}

VentaDeHoy filaDeVenta(const Venta& v, double total, const Reloj& reloj) {
  const bool efectivo = v.pago == "efectivo";
  std::string detalle =
      textoHora(v.fecha, reloj) + " · " + std::to_string(v.lineas.size()) + " líneas";
  if (v.origen == "movil") detalle += " · desde el móvil";
  return {v.id,
          v.numero,
          std::move(detalle),
          efectivo ? "Efectivo" : "Tarjeta",
          efectivo ? "gris" : "azul",
          v.facturaId && !v.facturaId->empty(),
          textoDinero(total)};
}

// Today's lines by product, in the order first met: the name of the first
// line, the units and the amount (precio × cantidad, unrounded), largest
// amount first.
std::vector<MasVendido> masVendidos(const std::vector<const Venta*>& ventas,
                                    const std::vector<const Abono*>& abonos) {
  struct Grupo {
    const LineaVenta* primera;
    double unidades = 0;
    double importe = 0;
  };
  std::vector<Grupo> grupos;
  std::unordered_map<std::string_view, std::size_t> porProducto;
  const auto sumar = [&](const LineaVenta& l) {
    auto [it, nuevo] = porProducto.try_emplace(l.productoId, grupos.size());
    if (nuevo) grupos.push_back({&l});
    Grupo& g = grupos[it->second];
    g.unidades += l.cantidad;
    g.importe += l.precio * l.cantidad;
  };
  for (const Venta* v : ventas) {
    for (const LineaVenta& l : v->lineas) sumar(l);
  }
  // Returned lines count below zero; what was sold another day and only
  // returned today is no best seller.
  for (const Abono* a : abonos) {
    for (const LineaVenta& l : a->lineas) sumar(l);
  }
  std::erase_if(grupos, [](const Grupo& g) { return !(redondeoCentimos(g.importe) > 0); });
  std::stable_sort(grupos.begin(), grupos.end(),
                   [](const Grupo& x, const Grupo& y) { return x.importe > y.importe; });
  std::vector<MasVendido> r;
  for (std::size_t i = 0; i < std::min(grupos.size(), kMasVendidos); ++i) {
    const Grupo& g = grupos[i];
    r.push_back({g.primera->productoId, g.primera->nombre, textoCantidad(g.unidades) + " ud.",
                 textoDinero(g.importe)});
  }
  return r;
}

Descuadre descuadre(double contado, double esperado) {
  const double d = redondeoCentimos(contado - esperado);
  Descuadre r;
  r.texto = (d > 0 ? "+" : "") + textoDinero(d);
  if (d == 0) {
    r.clase = "cuadra";
    r.aviso = "Caja cerrada y cuadrada.";
  } else {
    r.clase = std::fabs(d) < kDescuadreGrave ? "leve" : "grave";
    r.aviso = "Caja cerrada con un descuadre de " + textoDinero(d) + ".";
  }
  return r;
}

}  // namespace

std::string lineaDeCierre(const Arqueo& arqueo) {
  const double diferencia = arqueo.contado - arqueo.esperado;
  return "contado " + textoDinero(arqueo.contado) + " · " +
         (redondeoCentimos(diferencia) == 0 ? std::string("cuadra") : textoDinero(diferencia));
}

Resultado<VistaCaja> vistaCaja(Almacen& a, const ArgsVistaCaja& args) {
  VistaCaja v;
  const std::vector<const Venta*> ventas = deHoyRecientesPrimero(a);
  double vendido = 0;
  double efectivo = 0;
  v.ventas.reserve(ventas.size());
  for (const Venta* venta : ventas) {
    const double total = totalLineas(venta->lineas);
    vendido += total;
    if (venta->pago == "efectivo") efectivo += total;
    v.ventas.push_back(filaDeVenta(*venta, total, a.reloj()));
  }
  const std::size_t tickets = ventas.size();
  const double medio = tickets == 0 ? 0 : vendido / static_cast<double>(tickets);

  const std::vector<const Abono*> abonos = a.abonosDeHoy();
  for (const Abono* abono : abonos) {
    const double total = totalLineas(abono->lineas);  // below zero
    vendido += total;
    if (abono->pago == "efectivo") efectivo += total;
    const Venta* venta = a.ventas().porId(abono->ventaId);
    const bool enEfectivo = abono->pago == "efectivo";
    const std::size_t n = abono->lineas.size();
    v.devoluciones.push_back({abono->id, abono->ventaId, abono->numero,
                              textoHora(abono->fecha, a.reloj()) + " · del ticket " +
                                  (venta ? venta->numero : std::string("que ya no está")) + " · " +
                                  std::to_string(n) + (n == 1 ? " línea" : " líneas"),
                              enEfectivo ? "Efectivo" : "Tarjeta", enEfectivo ? "gris" : "azul",
                              textoDinero(total)});
  }
  v.vendido = textoDinero(vendido);
  v.pie = std::to_string(tickets) + " tickets · medio " + textoDinero(medio);
  if (!abonos.empty()) {
    v.pie += " · " + std::to_string(abonos.size()) +
             (abonos.size() == 1 ? " devolución" : " devoluciones");
  }
  v.efectivo = textoDinero(efectivo);
  v.tarjeta = textoDinero(redondeoCentimos(vendido - efectivo));
  v.facturas = std::to_string(a.facturas().size());
  v.esperado = efectivo;
  v.tituloVentas = "Ventas de hoy · " + std::to_string(tickets);
  v.tituloDevoluciones = "Devoluciones de hoy · " + std::to_string(abonos.size());
  v.masVendidos = masVendidos(ventas, abonos);

  for (const Producto& p : a.productos()) {
    if (!(p.stock <= p.stockMin)) continue;
    ++v.numeroReponer;
    if (v.reponer.size() < kReponer) {
      v.reponer.push_back(
          {p.id, p.nombre,
           textoCantidad(p.stock) + " / " + numeroPlano(p.stockMin) + " " + p.unidad});
    }
  }
  v.colorReponer = v.numeroReponer > 0 ? "ambar" : "verde";

  // Any number may be counted, a negative one too. A count the core cannot
  // read, or cannot keep, has no difference: closing tells why.
  const auto contado = leerNumero(args.contado, "Contado a mano", Negativos::kSi);
  if (!contado.ok()) {
    v.errorContado = contado.mensaje();
  } else if (contado.valor()) {
    v.contado = contado.valor();
    v.descuadre = descuadre(*v.contado, efectivo);
  }

  const auto& arqueos = a.arqueos();
  for (std::size_t i = 0; i < std::min(arqueos.size(), kCierres); ++i) {
    v.cierres.push_back(
        {arqueos[i].id, textoHora(arqueos[i].fecha, a.reloj()), lineaDeCierre(arqueos[i])});
  }
  return v;
}

}  // namespace quimbo::vistas
