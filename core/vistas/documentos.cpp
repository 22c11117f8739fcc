/*
 * Turns store data into the sale ticket, the invoice and the print dialog, writing every figure as
 * display text. Each document function returns an empty optional when the shop or its document is
 * missing. The helpers emisor, lineaTicket, ivaTicket, qrDocumento and barras are shared with the
 * credit-note view. Money stays unrounded until textoDinero writes it.
 */
#include "core/vistas/documentos.hpp"

#include "core/cadenas.hpp"
#include "core/cotejo.hpp"
#include "core/dinero.hpp"
#include "core/simbolo_qr.hpp"
#include "core/texto.hpp"

namespace quimbo::vistas {

namespace {

// Returns the code point at s[i] and moves i past it; a byte that starts no
// well-formed sequence reads as U+FFFD, one byte long.
char32_t siguienteCodigo(std::string_view s, std::size_t& i) {
  // The lead byte sets the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
  // four. Each following byte must be 10xxxxxx and lie inside s. For example, "é" is C3 A9, which
  // gives (0x03 << 6) | 0x29 = 0xE9.
  const auto b = static_cast<unsigned char>(s[i]);
  auto sigue = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto cont = [&](std::size_t k) { return static_cast<char32_t>(s[i + k] & 0x3F); };
  char32_t c = 0xFFFD;
  std::size_t n = 1;
  if (b < 0x80) {
    c = b;
  } else if ((b & 0xE0) == 0xC0 && sigue(1)) {
    c = ((b & 0x1Fu) << 6) | cont(1);
    n = 2;
  } else if ((b & 0xF0) == 0xE0 && sigue(1) && sigue(2)) {
    c = ((b & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
    n = 3;
  } else if ((b & 0xF8) == 0xF0 && sigue(1) && sigue(2) && sigue(3)) {
    c = ((b & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
    n = 4;
  }
  // A bad lead byte or a short sequence advances by one byte, so the loop in barras always moves
  // forward.
  i += n;
  return c;
}

// An absent field becomes empty text.
std::string o(const std::optional<std::string>& s) { return s ? *s : ""; }

}  // namespace

// Every absent shop field becomes empty text, in the order EmisorDocumento declares its members.
EmisorDocumento emisor(const Tienda& t) {
  return {o(t.nombre), o(t.fiscal),    o(t.nif),      o(t.direccion),
          o(t.cp),     o(t.poblacion), o(t.telefono), o(t.email)};
}

std::string textoTipo(double tipo) { return textoCantidad(tipo) + " %"; }

std::optional<QrDocumento> qrDocumento(const std::optional<std::string>& texto) {
  if (!texto) return std::nullopt;
  const auto s = codificarQr(*texto);
  if (!s) return std::nullopt;  // an address is far below the largest symbol
  return QrDocumento{*texto, s->lado, trazoSvg(*s)};
}

LineaTicket lineaTicket(const LineaVenta& l) {
  // The name is uppercased, and the middle text reads like "3 ud × 1,15 €".
  return {mayusculas(l.nombre),
          textoCantidad(l.cantidad) + " " + sinControlesDeFormato(l.unidad) + " × " +
              textoDinero(l.precio),
          textoDinero(importeLinea(l))};
}

std::vector<FilaIvaTicket> ivaTicket(const std::vector<LineaVenta>& lineas) {
  std::vector<FilaIvaTicket> r;
  // One row per VAT rate, in the order desgloseIva gives them.
  for (const auto& tramo : desgloseIva(lineas)) {
    r.push_back({textoTipo(tramo.tipo), textoDinero(tramo.base), textoDinero(tramo.cuota)});
  }
  return r;
}

namespace {

// The shop's invoice series now, with the store's fallback.
std::string serieFactura(const Tienda& t) { return t.serieFactura ? *t.serieFactura : "A"; }

}  // namespace

// Gives one bar per code point. Its width is 1 to 3, from the code modulo 3, and the first bar and
// every fourth after it are flagged. For example, 'A' is 65, and 65 % 3 = 2, which gives width 3.
std::vector<Barra> barras(std::string_view texto) {
  std::vector<Barra> r;
  for (std::size_t i = 0; i < texto.size();) {
    char32_t c = siguienteCodigo(texto, i);
    // What a browser reads as the character's code: its first UTF-16 unit.
    if (c > 0xFFFF) c = 0xD800 + ((c - 0x10000) >> 10);
    r.push_back({static_cast<int>(c % 3) + 1, r.size() % 4 == 0});
  }
  return r;
}

Resultado<std::optional<VistaTicket>> documentoTicket(Almacen& a, const ArgsVenta& args) {
  const Venta* v = a.ventas().porId(args.ventaId);
  if (!a.tienda() || !v) return std::optional<VistaTicket>{};
  const Tienda& t = *a.tienda();
  VistaTicket d;
  d.qr = qrDocumento(qrDelTicket(a, *v));
  d.tienda = emisor(t);
  d.tienda.nombre = mayusculas(d.tienda.nombre);
  d.rotulo = "Ticket";
  d.clase = "Factura simplificada";
  d.numero = v->numero;
  d.fecha = textoFechaHora(v->fecha, a.reloj());
  if (v->clienteId) {
    if (const Cliente* c = a.clientePorId(*v->clienteId)) d.cliente = c->nombre;
  }
  d.origen = v->origen;
  for (const auto& l : v->lineas) d.lineas.push_back(lineaTicket(l));
  d.total = textoDinero(totalLineas(v->lineas));
  const bool efectivo = v->pago == "efectivo";
  d.pago = efectivo ? "Efectivo" : "Tarjeta";
  d.entregado = textoDinero(v->entregado);
  // Change is filled only for cash sales.
  if (efectivo) d.cambio = textoDinero(v->cambio);
  d.iva = ivaTicket(v->lineas);
  d.pie = o(t.pieTicket);
  // The barcode is drawn from the ticket number followed by the shop's NIF.
  d.barras = barras(v->numero + o(t.nif));
  return std::optional<VistaTicket>(std::move(d));
}

Resultado<std::optional<VistaFactura>> documentoFactura(Almacen& a, const ArgsFactura& args) {
  const Factura* f = a.facturas().porId(args.facturaId);
  if (!a.tienda() || !f) return std::optional<VistaFactura>{};
  const Tienda& t = *a.tienda();
  // From the print dialog, the sale shown stands in for the invoice's own.
  const Venta* venta = a.ventas().porId(args.ventaId ? *args.ventaId : f->ventaId);
  // From the print dialog, the customer comes from the sale shown, and is empty when that sale has
  // none. Otherwise it is the invoice's own customer.
  const std::string clienteId =
      args.ventaId ? (venta && venta->clienteId ? *venta->clienteId : "") : f->clienteId;

  VistaFactura d;
  d.qr = qrDocumento(qrDeLaFactura(a, *f));
  d.tienda = emisor(t);
  d.numero = f->numero;
  d.fecha = textoFechaHora(f->fecha, a.reloj());
  if (venta) d.ticket = venta->numero;
  if (const Cliente* c = a.clientePorId(clienteId)) {
    d.cliente = ClienteFactura{
        c->nombre, c->nif,       c->direccion,
        c->cp,     c->poblacion, c->telefono.empty() ? std::nullopt : std::optional(c->telefono)};
  }
  for (const auto& l : f->lineas) {
    // Held unrounded: only the money text rounds them.
    const double divisor = 1 + l.iva / 100;
    // Prices include VAT and are divided by 1 + rate: at 21 %, a price of 1,21 gives a unit base
    // of 1,00.
    d.lineas.push_back({l.nombre, l.codigo,
                        textoCantidad(l.cantidad) + " " + sinControlesDeFormato(l.unidad),
                        textoDinero(l.precio / divisor), textoTipo(l.iva),
                        textoDinero(l.precio * l.cantidad / divisor)});
  }
  // The totals come from the VAT breakdown, so the invoice total is the sum of bases plus the sum
  // of the rates' amounts.
  double bases = 0;
  double cuotas = 0;
  for (const auto& tramo : desgloseIva(f->lineas)) {
    bases += tramo.base;
    cuotas += tramo.cuota;
    d.iva.push_back({"IVA " + textoTipo(tramo.tipo) + " sobre " + textoDinero(tramo.base),
                     textoDinero(tramo.cuota)});
  }
  d.baseImponible = textoDinero(bases);
  d.totalFactura = textoDinero(bases + cuotas);
  // With no sale, or a sale not paid by card, the legal footer says cash.
  const bool tarjeta = venta && venta->pago == "tarjeta";
  d.pieLegal = "Factura emitida con Quimbo, serie " + sinControlesDeFormato(serieFactura(t)) +
               ", numeración correlativa. Forma de pago: " + (tarjeta ? "tarjeta" : "efectivo") +
               " en el momento de la entrega. Conserve este documento a efectos fiscales.";
  if (f->abonoId) {
    // The invoice of a return: it replaces the credit note for the customer.
    if (const Abono* abono = a.abonoPorId(*f->abonoId)) {
      d.pieLegal = "Factura rectificativa en sustitución del abono " + abono->numero +
                   (venta ? " del ticket " + venta->numero : std::string()) + ", por devolución. " +
                   d.pieLegal;
    }
  } else if (venta) {
    std::string lista;
    // Lists each credit note of the sale, with its own invoice in brackets when one exists: "abono
    // R/2026/0001 (factura A/2026/0004), abono …".
    for (const Abono* abono : a.abonosDe(venta->id)) {
      const Factura* suya = abono->facturaId ? a.facturas().porId(*abono->facturaId) : nullptr;
      lista += (lista.empty() ? "" : ", ") + std::string("abono ") + abono->numero +
               (suya ? " (factura " + suya->numero + ")" : std::string());
    }
    if (!lista.empty()) d.devoluciones = "Con devoluciones: " + lista;
  }
  return std::optional<VistaFactura>(std::move(d));
}

Resultado<std::optional<VistaImpresion>> dialogoImpresion(Almacen& a, const ArgsVenta& args) {
  const Venta* v = a.ventas().porId(args.ventaId);
  if (!a.tienda() || !v) return std::optional<VistaImpresion>{};
  VistaImpresion d;
  d.titulo = v->pago == "efectivo" ? "Cambio: " + textoDinero(v->cambio) : "Cobrado con tarjeta";
  d.subtitulo = "Ticket " + v->numero;
  if (v->facturaId) {
    if (const Factura* f = a.facturas().porId(*v->facturaId)) {
      d.subtitulo += " · Factura " + f->numero;
      d.facturaId = f->id;
    }
  }
  // devolver becomes true when any line still has quantity left to return. Sample sales never
  // offer a return.
  if (!v->ejemplo.value_or(false)) {
    const std::vector<double> devuelto = a.devuelto(*v);
    for (std::size_t i = 0; i < v->lineas.size(); ++i) {
      d.devolver = d.devolver || devuelto[i] < v->lineas[i].cantidad;
    }
  }
  return std::optional<VistaImpresion>(std::move(d));
}

}  // namespace quimbo::vistas
