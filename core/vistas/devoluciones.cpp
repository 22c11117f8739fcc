/*
 * Finds past sales from what the shopkeeper types, and builds the return dialog and the
 * credit-note views from the store. buscarVentas tries four readings in order: nothing typed, then
 * a day, then an amount, then a ticket number. The ticket number goes through buscarVenta, which
 * turns full and short forms into candidate numbers and resolves each with ventaDeNumero.
 * vistaDevolucion rereads every typed quantity on each call, checks it against what is left after
 * earlier returns, and gathers the accepted ones in devolver. documentoAbono and dialogoAbono only
 * read an existing credit note and its sale.
 */
#include "core/vistas/devoluciones.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "core/cadenas.hpp"
#include "core/cotejo.hpp"
#include "core/dinero.hpp"
#include "core/fecha.hpp"
#include "core/limites.hpp"
#include "core/numeracion.hpp"
#include "core/numero_tecleado.hpp"
#include "core/texto.hpp"

namespace quimbo::vistas {

namespace {

constexpr double kDiaMs = 86400000.0;

// The days the shop's footer promises for returns ("… con el ticket, 15
// días"), when it names them: the number just before "días".
std::optional<int> diasDelPie(const std::string& pie) {
  // Lowered before searching, and both the accented and the plain spelling are tried.
  const std::string texto = minusculas(pie);
  for (const char* palabra : {"días", "dias"}) {
    // Each occurrence is tried in turn, so a "días" with no number before it does not end the
    // search.
    for (std::size_t p = texto.find(palabra); p != std::string::npos;
         p = texto.find(palabra, p + 1)) {
      // Steps back over spaces, then over digits. For "con el ticket, 15 días", fin stops just
      // after "15" and inicio at its first digit, which gives 15.
      std::size_t fin = p;
      while (fin > 0 && texto[fin - 1] == ' ') --fin;
      std::size_t inicio = fin;
      while (inicio > 0 && std::isdigit(static_cast<unsigned char>(texto[inicio - 1]))) --inicio;
      // At most three digits are taken, which keeps stoi in range. A longer run of digits, or
      // none, moves on to the next occurrence.
      if (inicio < fin && fin - inicio <= 3) return std::stoi(texto.substr(inicio, fin - inicio));
    }
  }
  return std::nullopt;
}

// True only for 1 to maximo ASCII digits, so empty text is rejected.
bool soloCifras(std::string_view s, std::size_t maximo) {
  return !s.empty() && s.size() <= maximo &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A short form of a ticket number ("6", "0006", "2026/6", "T6", "T/6"):
// its series (empty when not typed), year (0 when not typed) and number.
struct NumeroCorto {
  std::string serie;
  int anio = 0;
  std::uint64_t numero = 0;
};
std::optional<NumeroCorto> leerNumeroCorto(const std::string& texto) {
  // Spaces are dropped anywhere, so "T 6" reads as "T6".
  std::string s;
  for (char c : texto) {
    if (c != ' ') s += c;
  }
  NumeroCorto r;
  std::size_t i = 0;
  while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z') r.serie += s[i++];
  // A slash right after a series is skipped, so "T/6" reads like "T6". Without a series, a slash
  // belongs to a year.
  if (i < s.size() && s[i] == '/' && !r.serie.empty()) ++i;
  std::string_view resto = std::string_view(s).substr(i);
  // The text before a slash must be a four-digit year: "2026/6" gives year 2026 and number 6,
  // while "26/6" is rejected.
  if (const auto barra = resto.find('/'); barra != std::string_view::npos) {
    const auto anio = resto.substr(0, barra);
    if (!soloCifras(anio, 4) || anio.size() != 4) return std::nullopt;
    r.anio = std::stoi(std::string(anio));
    resto = resto.substr(barra + 1);
  }
  // The number has 1 to 9 digits, so stoull cannot overflow, and "0006" gives 6. A second slash
  // leaves non-digits here and rejects the text.
  if (!soloCifras(resto, 9)) return std::nullopt;
  r.numero = std::stoull(std::string(resto));
  return r;
}

// Whole local days from the day of `fecha` to today.
std::optional<int> diasDesde(const std::string& fecha, const Reloj& reloj) {
  // A date that does not parse gives none, and the dialog then shows no deadline warning.
  const auto ms = leerIso(fecha);
  if (!ms) return std::nullopt;
  const FechaCivil c = civilLocal(*ms, reloj);
  // Counts from the local midnight of the sale's day, so a sale at 23:50 is one day old the next
  // morning. Sold on 1 March and read on 16 March, it gives 15.
  const double dia = msDesdeLocal(reloj, c.anio, c.mes, c.dia);
  // Rounded: a day across a change of the clocks is 23 or 25 hours.
  return static_cast<int>(std::lround((diaDeHoy(reloj).desde - dia) / kDiaMs));
}

}  // namespace

// The billing record is tried first. Only records of type F2 or F3 lead to a sale, and only if
// that sale still exists; anything else falls through to scanning every sale for the same number
// text, where the first match wins.
const Venta* ventaDeNumero(const Almacen& a, const std::string& numero) {
  // The record of a ticket names its sale; an invoice's, the sale too.
  if (const RegistroFacturacion* r = a.registroPorNumero(numero)) {
    if (r->alta.tipoFactura == "F2" || r->alta.tipoFactura == "F3") {
      if (const Venta* v = a.ventas().porId(r->ventaId)) return v;
    }
  }
  // Sales without a record (from before them, or samples).
  for (const Venta& v : a.ventas()) {
    if (v.numero == numero) return &v;
  }
  return nullptr;
}

Resultado<VentaBuscada> buscarVenta(Almacen& a, const ArgsBuscarVenta& args) {
  // Trimmed and uppercased, so "t/2026/0006" matches the stored numbers.
  const std::string texto = mayusculas(std::string(recortar(args.texto)));
  VentaBuscada r;
  // Empty input is not a failure: the answer carries an error text with an example built from this
  // shop's ticket series and year.
  if (texto.empty()) {
    r.error = "Escribe el número del ticket: por ejemplo " + a.serieTicket() + "/" +
              std::to_string(anioActual(a.reloj())) + "/0006, o solo 6.";
    return r;
  }
  // A number in full names one document; a short form, this year's ticket.
  std::vector<std::string> numeros;
  // Text with a slash is first tried exactly as typed, so a full number of any series wins over
  // its short reading.
  if (texto.find('/') != std::string::npos) numeros.push_back(texto);
  // The short forms name this year's tickets (or that year's).
  if (const auto corto = leerNumeroCorto(texto)) {
    const std::string serie = corto->serie.empty() ? a.serieTicket() : corto->serie;
    const int anio = corto->anio ? corto->anio : anioActual(a.reloj());
    // "6" with ticket series T becomes numeroDocumento("T", this year, 6). "A/2026/3" is tried as
    // typed, then as series A, year 2026, number 3.
    numeros.push_back(numeroDocumento(serie, anio, corto->numero));
  }
  for (const auto& numero : numeros) {
    if (const Venta* v = ventaDeNumero(a, numero)) {
      r.ventaId = v->id;
      return r;
    }
  }
  // The message names the last candidate tried, which is the short form's full number when there
  // was one; it names the text as typed when nothing could be read.
  r.error = "No hay ningún ticket " + (numeros.empty() ? texto : numeros.back()) + " en esta caja.";
  return r;
}

namespace {

constexpr std::size_t kEncontradasMaximo = 50;

// Any payment other than "tarjeta" is shown as cash. The total comes from the lines, not from a
// stored figure.
VentaEncontrada filaEncontrada(const Venta& v, const Reloj& reloj) {
  const std::size_t n = v.lineas.size();
  return {v.id, v.numero,
          textoFechaHora(v.fecha, reloj) + " · " + std::to_string(n) +
              (n == 1 ? " línea · " : " líneas · ") +
              (v.pago == "tarjeta" ? "tarjeta" : "efectivo"),
          textoDinero(totalLineas(v.lineas))};
}

// A day typed as "17/12" (this year) or "17/12/2026" (also with "-").
std::optional<FechaCivil> leerDia(const std::string& texto, int anioActual) {
  // Splits on "/" or "-" and keeps the digits. Spaces are ignored, and any other character rejects
  // the text.
  std::vector<std::string> partes(1);
  for (char c : texto) {
    if (c == '/' || c == '-') {
      partes.emplace_back();
    } else if (c >= '0' && c <= '9') {
      partes.back() += c;
    } else if (c != ' ') {
      return std::nullopt;
    }
  }
  // Two parts take this year and three carry their own. A lone "6" fails here and goes on to the
  // other readings.
  if (partes.size() < 2 || partes.size() > 3) return std::nullopt;
  for (const auto& p : partes) {
    if (p.empty() || p.size() > 4) return std::nullopt;
  }
  FechaCivil f;
  // "2026/6" has four digits in its first part, so the check below rejects it as a day and it is
  // read as a ticket number.
  f.dia = std::stoi(partes[0]);
  f.mes = std::stoi(partes[1]);
  f.anio = partes.size() == 3 ? std::stoi(partes[2]) : anioActual;
  // Two-digit years are placed in the 2000s: "17/12/25" is 17 December 2025.
  if (f.anio < 100) f.anio += 2000;
  if (f.mes < 1 || f.mes > 12 || f.dia < 1 || f.dia > 31 || partes[0].size() > 2 ||
      partes[1].size() > 2) {
    return std::nullopt;
  }
  return f;
}

}  // namespace

Resultado<VentasEncontradas> buscarVentas(Almacen& a, const ArgsBuscarVenta& args) {
  const std::string texto(recortar(args.texto));
  const Reloj& reloj = a.reloj();
  VentasEncontradas r;
  // Gathered, then written newest first: the list keeps a new shop's
  // samples oldest first, and a sale rung up with the clock behind.
  std::vector<const Venta*> halladas;
  const auto anotar = [&](const Venta& v) { halladas.push_back(&v); };
  const auto escribir = [&] {
    // Sorted by comparing the date texts, newest first. The sort is stable, so sales with the same
    // date keep the store's order. Only the first 50 become rows; the rest are dropped.
    std::stable_sort(halladas.begin(), halladas.end(),
                     [](const Venta* x, const Venta* y) { return x->fecha > y->fecha; });
    for (std::size_t i = 0; i < std::min(halladas.size(), kEncontradasMaximo); ++i) {
      r.filas.push_back(filaEncontrada(*halladas[i], reloj));
    }
  };
  if (texto.empty()) {
    // With nothing typed, the first 20 sales in the store's order are taken, then sorted.
    for (const Venta& v : a.ventas()) {
      if (halladas.size() == 20) break;
      anotar(v);
    }
    escribir();
    r.nota = "Las últimas ventas";
    return r;
  }
  // A day: the sales of that local day.
  if (const auto dia = leerDia(texto, anioActual(reloj))) {
    // The window runs from local midnight to the next local midnight, end excluded. Sales whose
    // date does not parse are skipped.
    const double desde = msDesdeLocal(reloj, dia->anio, dia->mes, dia->dia);
    const double hasta = msDesdeLocal(reloj, dia->anio, dia->mes, dia->dia + 1);
    for (const Venta& v : a.ventas()) {
      const auto ms = leerIso(v.fecha);
      if (ms && *ms >= desde && *ms < hasta) anotar(v);
    }
    escribir();
    r.nota = "Ventas del " + textoFecha(textoIso(desde), reloj);
    if (r.filas.empty()) r.nota = "No hay ventas del " + textoFecha(textoIso(desde), reloj) + ".";
    return r;
  }
  // An amount (with its decimals or a euro sign): the sales of that total.
  const bool pareceImporte = texto.find_first_of(",.€") != std::string::npos;
  if (pareceImporte) {
    const auto leido = leerNumero(texto, "Importe", Negativos::kNo);
    // An amount that cannot be read, or that reads as nothing, falls through to the ticket-number
    // reading instead of failing.
    if (leido.ok() && leido.valor()) {
      // Compared in whole cents, so float remainders in a total cannot hide a match.
      const std::int64_t buscado = centimos(*leido.valor());
      for (const Venta& v : a.ventas()) {
        if (centimos(totalLineas(v.lineas)) == buscado) anotar(v);
      }
      escribir();
      const std::string importe = textoDinero(*leido.valor());
      r.nota = r.filas.empty() ? "No hay ventas de " + importe + "." : "Ventas de " + importe;
      return r;
    }
  }
  // A ticket's number.
  const auto una = buscarVenta(a, {texto});
  // A failure from buscarVenta is passed on. An unknown number is not a failure: its message
  // becomes the nota.
  if (!una.ok()) return una.fallo();
  if (una.valor().ventaId) {
    // If the sale named is no longer in the list, the rows and the nota stay empty.
    if (const Venta* v = a.ventas().porId(*una.valor().ventaId)) anotar(*v);
    escribir();
    r.nota = r.filas.empty() ? std::string() : "El ticket " + r.filas.front().numero;
  } else {
    r.nota = una.valor().error.value_or("");
  }
  return r;
}

Resultado<std::optional<VistaDevolucion>> vistaDevolucion(Almacen& a,
                                                          const ArgsVistaDevolucion& args) {
  const Venta* v = a.ventas().porId(args.ventaId);
  // An unknown sale gives an empty optional, not an error.
  if (!v) return std::optional<VistaDevolucion>{};
  VistaDevolucion d;
  d.titulo = "Devolución del ticket " + v->numero;
  d.fecha =
      "Vendido el " + textoFecha(v->fecha, a.reloj()) + " a las " + textoHora(v->fecha, a.reloj());
  // With no shop or no footer, the footer text is empty and no deadline is known.
  const std::string pie = a.tienda() ? a.tienda()->pieTicket.value_or("") : "";
  const auto plazo = diasDelPie(pie);
  const auto dias = diasDesde(v->fecha, a.reloj());
  // Warned only when both figures are known and the sale is strictly older. With 15 days promised,
  // a sale 15 days old gets no warning and one 16 days old does.
  if (plazo && dias && *dias > *plazo) {
    d.fueraDePlazo = "Vendido hace " + std::to_string(*dias) + " días: el ticket dice " +
                     std::to_string(*plazo) + " días. Se puede devolver igualmente.";
  }
  // An empty invoice id counts as no invoice.
  if (v->facturaId && !v->facturaId->empty()) {
    if (const Factura* f = a.facturas().porId(*v->facturaId)) {
      d.factura = "Facturada en " + f->numero + ": el cliente recibe también la factura del abono.";
    }
  }

  d.pago = v->pago == "tarjeta" ? "tarjeta" : "efectivo";
  // Holds, for each line index of the sale, the quantity returned before.
  const std::vector<double> devuelto = a.devuelto(*v);
  std::vector<LineaVenta> vuelven;
  bool quedaAlgo = false;
  for (std::size_t i = 0; i < v->lineas.size(); ++i) {
    const LineaVenta& l = v->lineas[i];
    const std::string unidad = sinControlesDeFormato(l.unidad);
    LineaDevolucion fila;
    fila.nombre = l.nombre;
    fila.vendido = textoCantidad(l.cantidad) + " " + unidad + " × " + textoDinero(l.precio);
    if (devuelto[i] > 0) {
      fila.devuelto = textoCantidad(devuelto[i]) + " " + unidad +
                      (devuelto[i] == 1 ? " devuelta antes" : " devueltas antes");
    }
    // Rounded to thousandths and never below zero. Sold 1.5 kg with 0.3 kg returned before gives
    // 1.2, not a float remainder.
    fila.quedan = std::max(0.0, std::round((l.cantidad - devuelto[i]) * 1000) / 1000);
    fila.campoQuedan = textoCampoCantidad(fila.quedan);
    fila.unidad = l.unidad;
    quedaAlgo = quedaAlgo || fila.quedan > 0;

    // Lines beyond the fields sent read as empty text.
    const std::string texto = i < args.cantidades.size() ? args.cantidades[i] : "";
    const auto leido = leerNumero(texto, "A devolver de «" + l.nombre + "»", Negativos::kNo);
    if (!leido.ok()) {
      fila.error = leido.mensaje();
    } else if (const double q = leido.valor().value_or(0); q > 0) {
      // Only "kg" lines accept fractions; 1.5 on any other unit is refused.
      if (l.unidad != "kg" && q != std::floor(q)) {
        fila.error = "«" + l.nombre + "» se devuelve por unidades enteras.";
      } else if (q > fila.quedan) {
        fila.error = "De «" + l.nombre + "» quedan por devolver " + textoCantidad(fila.quedan) +
                     " " + unidad + ".";
      } else {
        // A copy of the sold line with a negative quantity, so its amount and the totals come out
        // negative: returning 2 × 1,15 € gives -2,30 €.
        LineaVenta vuelta = l;
        vuelta.cantidad = -q;
        fila.importe = textoDinero(importeLinea(vuelta));
        vuelven.push_back(vuelta);
        d.devolver.push_back({static_cast<int>(i), q});
      }
    }
    // Only the first line's error becomes the dialog's warning; later ones stay on their rows.
    if (fila.error && !d.aviso) d.aviso = fila.error;
    d.lineas.push_back(std::move(fila));
  }
  d.todoDevuelto = !quedaAlgo;
  // The total and the VAT cover only the accepted lines.
  d.total = textoDinero(totalLineas(vuelven));
  d.iva = ivaTicket(vuelven);
  if (!d.aviso && d.devolver.empty()) {
    d.aviso = d.todoDevuelto ? "Ya se ha devuelto todo lo de este ticket."
                             : "Pon cuánto se devuelve de cada línea.";
  }
  // A sample sale's warning replaces any other, and it is set even when quantities were accepted.
  if (v->ejemplo.value_or(false)) {
    d.aviso = "Es una venta de ejemplo: no es un ticket de verdad y no se puede devolver.";
  }
  return std::optional<VistaDevolucion>(std::move(d));
}

Resultado<std::optional<VistaTicket>> documentoAbono(Almacen& a, const ArgsAbono& args) {
  const Abono* abono = a.abonoPorId(args.abonoId);
  // With no shop or no such credit note, the result is an empty optional. A missing sale only
  // leaves out the "Rectifica" line and the customer.
  if (!a.tienda() || !abono) return std::optional<VistaTicket>{};
  const Tienda& t = *a.tienda();
  const Venta* venta = a.ventas().porId(abono->ventaId);
  VistaTicket d;
  d.qr = qrDocumento(qrDelAbono(a, *abono));
  d.tienda = emisor(t);
  d.tienda.nombre = mayusculas(d.tienda.nombre);
  d.rotulo = "Abono";
  d.clase = "Factura rectificativa simplificada";
  if (venta) {
    d.rectifica =
        "Rectifica el ticket " + venta->numero + " de " + textoFecha(venta->fecha, a.reloj());
    if (venta->clienteId) {
      if (const Cliente* c = a.clientePorId(*venta->clienteId)) d.cliente = c->nombre;
    }
  }
  d.numero = abono->numero;
  d.fecha = textoFechaHora(abono->fecha, a.reloj());
  d.origen = abono->origen;
  for (const auto& l : abono->lineas) d.lineas.push_back(lineaTicket(l));
  d.total = textoDinero(totalLineas(abono->lineas));
  // Any payment other than "efectivo" reads as returned to the card.
  d.pago = abono->pago == "efectivo" ? "Devuelto en efectivo" : "Devuelto a la tarjeta";
  d.entregado = d.total;
  d.iva = ivaTicket(abono->lineas);
  d.pie = t.pieTicket.value_or("");
  // The barcode is drawn from the credit note's number followed by the shop's NIF, or by nothing
  // when the NIF is unset.
  d.barras = barras(abono->numero + t.nif.value_or(""));
  return std::optional<VistaTicket>(std::move(d));
}

Resultado<std::optional<VistaImpresion>> dialogoAbono(Almacen& a, const ArgsAbono& args) {
  const Abono* abono = a.abonoPorId(args.abonoId);
  if (!a.tienda() || !abono) return std::optional<VistaImpresion>{};
  // Negated, so a credit-note total of -2,30 € reads "Devolver 2,30 €".
  const std::string importe = textoDinero(-totalLineas(abono->lineas));
  VistaImpresion d;
  d.titulo = abono->pago == "efectivo" ? "Devolver " + importe + " en efectivo"
                                       : "Devuelto a la tarjeta: " + importe;
  d.subtitulo = "Abono " + abono->numero;
  if (const Venta* v = a.ventas().porId(abono->ventaId)) d.subtitulo += " · Ticket " + v->numero;
  // The invoice that replaces the credit note is named only if it can still be found; facturaId is
  // set only in that case.
  if (abono->facturaId) {
    if (const Factura* f = a.facturas().porId(*abono->facturaId)) {
      d.subtitulo += " · Factura " + f->numero;
      d.facturaId = f->id;
    }
  }
  return std::optional<VistaImpresion>(std::move(d));
}

}  // namespace quimbo::vistas
