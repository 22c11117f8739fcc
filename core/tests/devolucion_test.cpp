// Returns: lines of a sale taken back with a credit note in its own series,
// the stock put back, the day's figures and drawer net of refunds, and the
// credit note's R5 record chained after the rest (with the F3 that replaces
// it when the sale had been invoiced).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cotejo.hpp"
#include "core/dinero.hpp"
#include "core/tests/prueba.hpp"
#include "core/verifactu/comprobacion.hpp"
#include "core/verifactu/huella.hpp"
#include "core/verifactu/mensaje.hpp"
#include "core/vistas/caja.hpp"
#include "core/vistas/devoluciones.hpp"
#include "verifactu_prueba.hpp"

namespace quimbo {
namespace {

// Every test starts on the sample shop, whose sales T/2025/0001 to 0005 are dated 31 January 2025,
// with the clock past them and the write log emptied.
class Devoluciones : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
    t.reloj.fijar(*leerIso("2025-01-31T12:00:00.000Z"));  // after the last sample sale
    (void)t.escritos();
  }
  // Sells {name, quantity} lines in cash (or with an invoice to c1).
  Venta vender(const std::vector<std::pair<const char*, double>>& lineas, bool conFactura = false,
               const char* pago = "efectivo") {
    // Each line is added to the "mostrador" cart before the charge.
    for (const auto& [nombre, cantidad] : lineas) {
      t.almacen.añadir("mostrador", t.producto(nombre), cantidad);
    }
    // One second per sale, so each sale gets a later time than the one before.
    t.reloj.avanzar(1000);
    // 500 handed over covers every basket here, and c1 is the client whenever an invoice is asked
    // for.
    auto r = t.almacen.cobrar({"mostrador", pago, 500, "c1", conFactura});
    EXPECT_TRUE(r.ok()) << r.fallo().mensaje;
    return r.valor().venta;
  }
  Resultado<ResultadoDevolucion> devolver(const Venta& v, std::vector<Devolucion::Linea> lineas,
                                          const char* pago = "efectivo") {
    // Returns are a second later as well, so they always follow the sale.
    t.reloj.avanzar(1000);
    // Each Devolucion::Linea is a line index of the sale and the quantity taken back; the last
    // field names the cart.
    return t.almacen.devolver({v.id, std::move(lineas), pago, "mostrador"});
  }
  prueba::Tienda t;
};

// The cases run in order on one sale, so each one sees what the earlier ones took back, and only
// accepted cases use a credit-note number.
TEST_F(Devoluciones, LoQueSeDevuelveLoQueQuedaYElDinero) {
  // Leche 1,15 €, plátano 1,95 €/kg, pan 0,95 €.
  const Venta venta =
      vender({{"Leche entera 1 L", 3}, {"Plátano de Canarias", 1.5}, {"Pan de barra", 2}});
  const struct {
    const char* caso;
    std::vector<Devolucion::Linea> lineas;
    std::string esperado;  // the refund, or the refusal
  } casos[] = {
      {"una línea", {{0, 1}}, "R/2025/0001 -1,15\u00a0€"},
      {"parte de una línea por peso", {{1, 0.5}}, "R/2025/0002 -0,98\u00a0€"},
      {"más de lo que queda",
       {{0, 3}},
       "De «Leche entera 1 L» quedan por devolver 2 ud (se vendieron 3)."},
      {"unidades con decimales",
       {{0, 0.5}},
       "«Leche entera 1 L» se devuelve por unidades enteras."},
      {"línea que no está", {{7, 1}}, "Esa línea no está en la venta."},
      {"nada", {{0, 0}}, "Elige qué se devuelve: ninguna línea tiene cantidad."},
      {"lo que queda de todo", {{0, 2}, {1, 1}, {2, 2}}, "R/2025/0003 -6,15\u00a0€"},
      {"y ya no queda nada",
       {{2, 1}},
       "De «Pan de barra» quedan por devolver 0 ud (se vendieron 2)."},
  };
  // A refused case leaves the numbering alone: after the two accepted ones the next refund is
  // R/2025/0003, worth 2,30 + 1,95 + 1,90 = 6,15.
  for (const auto& c : casos) {
    const auto r = devolver(venta, c.lineas);
    // totalLineas of the credit note is negative, so the refund prints with a minus.
    const std::string visto =
        r.ok() ? r.valor().abono.numero + " " + textoDinero(totalLineas(r.valor().abono.lineas))
               : r.fallo().mensaje;
    EXPECT_EQ(visto, c.esperado) << c.caso;
  }
  // Everything came back: the refunds add up to what was paid, to the cent.
  double devuelto = 0;
  // abonosDe lists every credit note of the sale.
  for (const Abono* a : t.almacen.abonosDe(venta.id)) devuelto += totalLineas(a->lineas);
  // The sums are compared as printed money, which holds them to the cent.
  EXPECT_EQ(textoDinero(devuelto), textoDinero(-totalLineas(venta.lineas)));
  // devuelto gives the quantity taken back per line, in the order of the sale's lines.
  EXPECT_EQ(t.almacen.devuelto(venta), (std::vector<double>{3, 1.5, 2}));
}

TEST_F(Devoluciones, ElAbonoDeTodoEsLaVentaEnNegativoYElStockVuelve) {
  // A snapshot of all stock, compared after the full return.
  const std::string antes = t.stock();
  // 4 %, 10 % and 21 %, and a weight.
  const Venta venta = vender({{"Leche entera 1 L", 3},
                              {"Café molido natural 250 g", 2},
                              {"Plátano de Canarias", 1.25},
                              {"Vino tinto crianza 75 cl", 1}});
  (void)t.escritos();
  // Everything sold, to the card: three units, two, 1,25 kg and one.
  const auto r = devolver(venta, {{0, 3}, {1, 2}, {2, 1.25}, {3, 1}}, "tarjeta");
  ASSERT_TRUE(r.ok()) << r.fallo().mensaje;
  // One credit note and one billing record, and the stock of each of the four products written
  // once.
  EXPECT_EQ(t.escritos(), "abonos:1 registrosFacturacion:1 productos:4");
  EXPECT_EQ(t.stock(), antes);
  const Abono& a = r.valor().abono;
  // The credit note's total is the sale's total with the sign turned, exactly.
  EXPECT_EQ(totalLineas(a.lineas), -totalLineas(venta.lineas));
  // The VAT per rate, as the ticket and the credit note print it.
  const auto vendido = desgloseIva(venta.lineas);
  const auto vuelto = desgloseIva(a.lineas);
  ASSERT_EQ(vuelto.size(), vendido.size());
  // The rates come out in the same order on both, each with base and quota negated.
  for (std::size_t i = 0; i < vuelto.size(); ++i) {
    EXPECT_EQ(vuelto[i].tipo, vendido[i].tipo);
    EXPECT_EQ(vuelto[i].base, -vendido[i].base) << vuelto[i].tipo;
    EXPECT_EQ(vuelto[i].cuota, -vendido[i].cuota) << vuelto[i].tipo;
  }
  // Nothing returned twice; a sample sale is no ticket to return.
  EXPECT_FALSE(devolver(venta, {{0, 1}}).ok());
  // ventas() lists the newest first, so index 1 is the newest sample sale.
  const Venta& ejemplo = t.almacen.ventas()[1];
  ASSERT_TRUE(ejemplo.ejemplo.value_or(false));
  EXPECT_EQ(devolver(ejemplo, {{0, 1}}).fallo().mensaje,
            "La venta " + ejemplo.numero +
                " es de ejemplo: no es un ticket de verdad y no se puede devolver.");
  // Only efectivo and tarjeta can take a refund; any other way is refused before anything is
  // written.
  EXPECT_EQ(devolver(venta, {{0, 1}}, "vales").fallo().mensaje,
            "Elige cómo se devuelve el dinero: en efectivo o a la tarjeta.");
}

TEST_F(Devoluciones, LaCajaDeHoyYElCierreDescuentanLoDevuelto) {
  const Venta efectivo = vender({{"Leche entera 1 L", 2}});               // 2,30
  const Venta tarjeta = vender({{"Pan de barra", 4}}, false, "tarjeta");  // 3,80
  // cajaDeHoy counts both ways of payment, since both refunds come off it below.
  const double antes = t.almacen.cajaDeHoy();
  ASSERT_TRUE(devolver(efectivo, {{0, 1}}).ok());            // -1,15 from the drawer
  ASSERT_TRUE(devolver(tarjeta, {{0, 1}}, "tarjeta").ok());  // -0,95 to the card
  // 1,15 in cash and 0,95 to the card: 2,10 less in all.
  EXPECT_EQ(textoDinero(t.almacen.cajaDeHoy()), textoDinero(antes - 2.10));
  const auto v = vistas::vistaCaja(t.almacen, {}).valor();
  // Today's cash sales with no refund taken off.
  const auto sinDevolver = [&] {
    double efectivoHoy = 0;
    for (const Venta* x : t.almacen.ventasDeHoy()) {
      if (x->pago == "efectivo") efectivoHoy += totalLineas(x->lineas);
    }
    return efectivoHoy;
  }();
  // The drawer only loses the cash refund; the card refund never left it.
  EXPECT_EQ(textoDinero(v.esperado), textoDinero(sinDevolver - 1.15));
  EXPECT_EQ(v.efectivo, textoDinero(sinDevolver - 1.15));
  EXPECT_EQ(v.tituloDevoluciones, "Devoluciones de hoy · 2");
  ASSERT_EQ(v.devoluciones.size(), 2u);
  EXPECT_EQ(v.devoluciones[0].numero, "R/2025/0002");  // newest first
  EXPECT_EQ(v.devoluciones[0].pago, "Tarjeta");
  EXPECT_EQ(v.devoluciones[0].total, "-0,95\u00a0€");
  // Returns are stamped a few seconds past 12:00 UTC and shown as 13:00 local.
  EXPECT_EQ(v.devoluciones[1].detalle, "13:00 · del ticket " + efectivo.numero + " · 1 línea");
  // A closing that counts what the drawer holds after the refund squares.
  ASSERT_TRUE(t.almacen.cerrarCaja(v.esperado, v.esperado).ok());
  const auto cerrada = vistas::vistaCaja(t.almacen, {}).valor();
  // cierres lists the newest closing first.
  EXPECT_EQ(cerrada.cierres.front().linea, "contado " + textoDinero(v.esperado) + " · cuadra");
}

TEST_F(Devoluciones, ElAbonoEsUnR5EncadenadoYValido) {
  // Leche at 4 % and café at 10 %; only the café goes back.
  const Venta venta = vender({{"Leche entera 1 L", 2}, {"Café molido natural 250 g", 1}});
  const auto r = devolver(venta, {{1, 1}});
  ASSERT_TRUE(r.ok());
  const auto& registros = t.almacen.registrosFacturacion();
  // A sale with no invoice has one record, and the credit note adds the second.
  ASSERT_EQ(registros.size(), 2u);
  const RegistroFacturacion& reg = registros.back();
  EXPECT_EQ(reg.abonoId, r.valor().abono.id);
  const verifactu::RegistroAlta& a = reg.alta;
  EXPECT_EQ(a.tipoFactura, "R5");
  EXPECT_EQ(a.tipoRectificativa, "I");
  ASSERT_TRUE(a.facturasRectificadas && a.facturasRectificadas->size() == 1);
  EXPECT_EQ(a.facturasRectificadas->front().numSerieFactura, venta.numero);
  // The rectified ticket keeps the sale's date in the agency's day-month-year form.
  EXPECT_EQ(a.facturasRectificadas->front().fechaExpedicionFactura, "31-01-2025");
  // A ticket's credit note has no recipient.
  EXPECT_TRUE(a.destinatarios.empty());
  EXPECT_EQ(a.idFactura.numSerieFactura, "R/2025/0001");
  // The café's 3,35 turned negative: a base of -3,05 and a quota of -0,30 add up to it.
  EXPECT_EQ(a.importeTotal, -3.35);
  ASSERT_EQ(a.desglose.size(), 1u);
  EXPECT_EQ(a.desglose[0].tipoImpositivo, 10);
  EXPECT_EQ(a.desglose[0].cuotaRepercutida, -0.3);
  EXPECT_EQ(a.desglose[0].baseImponibleOimporteNoSujeto, -3.05);
  ASSERT_TRUE(a.registroAnterior);
  // The credit note chains onto the sale's record, the last one before it.
  EXPECT_EQ(a.registroAnterior->numSerieFactura, venta.numero);
  // The hash is of the agency's text, the type and the totals below zero.
  EXPECT_EQ(a.cadenaHuella,
            "IDEmisorFactura=" + a.idFactura.idEmisorFactura +
                "&NumSerieFactura=R/2025/0001&FechaExpedicionFactura=31-01-2025&TipoFactura=R5"
                "&CuotaTotal=-0.30&ImporteTotal=-3.35&Huella=" +
                registros.front().alta.huella +
                "&FechaHoraHusoGenRegistro=" + a.fechaHoraHusoGenRegistro);
  EXPECT_EQ(a.huella, verifactu::huellaDe(a.cadenaHuella));
  // comprobarRegistro returns the problems it finds against the previous record and the current
  // time; empty means none.
  EXPECT_TRUE(verifactu::comprobarRegistro(a, &registros.front().alta, t.reloj.ahoraMs()).empty());
  // Both records of this emitter go into a single message.
  const auto mensajes = verifactu::mensajesAlta({a.nombreRazonEmisor, a.idFactura.idEmisorFactura},
                                                {registros.front().alta, a});
  ASSERT_EQ(mensajes.size(), 1u);
  // validar checks the message under the given label, and salida holds its output when it fails.
  const auto v = verifactu::prueba::validar(mensajes[0], "abono-r5");
  EXPECT_TRUE(v.valido) << v.salida;
  EXPECT_NE(mensajes[0].find("<sf:TipoRectificativa>I</sf:TipoRectificativa>"), std::string::npos);
}

TEST_F(Devoluciones, LaDevolucionDeUnaVentaFacturadaLlevaSuF3) {
  const Venta venta = vender({{"Leche entera 1 L", 2}}, /*conFactura=*/true);
  (void)t.escritos();
  const auto r = devolver(venta, {{0, 1}});
  ASSERT_TRUE(r.ok()) << r.fallo().mensaje;
  // Apart from the credit note and its R5, the replacing invoice and its F3 are written, and one
  // product's stock.
  EXPECT_EQ(t.escritos(),
            "abonos:1 facturas:1 registrosFacturacion:1 registrosFacturacion:1 productos:1");
  ASSERT_TRUE(r.valor().factura);
  const Factura& f = *r.valor().factura;
  // The invoice number continues after the sale's own A/2025/0001.
  EXPECT_EQ(f.numero, "A/2025/0002");
  // The invoice and the credit note point at each other.
  EXPECT_EQ(f.abonoId, r.valor().abono.id);
  EXPECT_EQ(r.valor().abono.facturaId, f.id);
  const auto& registros = t.almacen.registrosFacturacion();
  ASSERT_EQ(registros.size(), 4u);  // F2, F3 of the sale; R5, F3 of the return
  const verifactu::RegistroAlta& r5 = registros[2].alta;
  const verifactu::RegistroAlta& f3 = registros[3].alta;
  EXPECT_EQ(r5.tipoFactura, "R5");
  EXPECT_EQ(r5.facturasRectificadas->front().numSerieFactura, venta.numero);
  EXPECT_EQ(f3.tipoFactura, "F3");
  ASSERT_EQ(f3.facturasSustituidas.size(), 1u);
  // The F3 names the R5 it replaces by its number.
  EXPECT_EQ(f3.facturasSustituidas[0].numSerieFactura, r5.idFactura.numSerieFactura);
  ASSERT_EQ(f3.destinatarios.size(), 1u);
  // One litre of leche, as on the R5.
  EXPECT_EQ(f3.importeTotal, -1.15);
  EXPECT_EQ(f3.descripcionOperacion, "Factura en sustitución del abono R/2025/0001");
  std::vector<verifactu::RegistroAlta> altas;
  for (const auto& x : registros) altas.push_back(x.alta);
  // Each record must chain onto the one before it, from the second on.
  for (std::size_t i = 1; i < altas.size(); ++i) {
    EXPECT_TRUE(verifactu::comprobarRegistro(altas[i], &altas[i - 1], t.reloj.ahoraMs()).empty())
        << i;
  }
  // On paper the invoice says what it replaces; the sale's own invoice
  // shows its returns on screen.
  const auto nueva = *vistas::documentoFactura(t.almacen, {f.id, std::nullopt}).valor();
  // rfind from position 0 returning 0 means the footer begins with this text.
  EXPECT_EQ(nueva.pieLegal.rfind("Factura rectificativa en sustitución del abono R/2025/0001 del "
                                 "ticket " +
                                     venta.numero + ", por devolución.",
                                 0),
            0u)
      << nueva.pieLegal;
  // The sale's original invoice, reached through its facturaId.
  const auto suya = *vistas::documentoFactura(t.almacen, {*venta.facturaId, std::nullopt}).valor();
  EXPECT_EQ(suya.devoluciones, "Con devoluciones: abono R/2025/0001 (factura A/2025/0002)");
  const auto mensajes =
      verifactu::mensajesAlta({r5.nombreRazonEmisor, r5.idFactura.idEmisorFactura}, altas);
  const auto v = verifactu::prueba::validar(mensajes[0], "abono-f3");
  EXPECT_TRUE(v.valido) << v.salida;
}

TEST_F(Devoluciones, LosNumerosDeAbonoNoSeRepitenTrasRestaurarNiConOtraSerie) {
  const Venta venta = vender({{"Leche entera 1 L", 3}});
  // The first refund takes R/2025/0001.
  ASSERT_TRUE(devolver(venta, {{0, 1}}).ok());
  // The shop gives its credit notes the series of its tickets: the next is
  // above every ticket of it.
  Tienda tienda = *t.almacen.tienda();
  // Credit notes now share the ticket series T.
  tienda.serieAbono = "T";
  ASSERT_TRUE(t.almacen.guardarTienda(tienda).ok());
  const auto r = devolver(venta, {{0, 1}});
  ASSERT_TRUE(r.ok());
  // The number goes above every ticket in T, 0006 being the sale above.
  EXPECT_EQ(r.valor().abono.numero, "T/2025/0007");
  const auto otra = vender({{"Pan de barra", 1}});
  // The next ticket skips the number the credit note took.
  EXPECT_EQ(otra.numero, "T/2025/0008");
}

TEST_F(Devoluciones, ElTicketSeEncuentraPorSuNumeroEscritoComoSea) {
  const Venta venta = vender({{"Pan de barra", 1}});  // T/2025/0006
  ASSERT_EQ(venta.numero, "T/2025/0006");
  // Case, blanks, zero padding, the year and the series may each be left out or written freely;
  // every form finds 0006.
  for (const char* texto : {"T/2025/0006", " t/2025/0006 ", "6", "0006", "2025/6", "T6", "T/6"}) {
    const auto r = vistas::buscarVenta(t.almacen, {texto}).valor();
    EXPECT_EQ(r.ventaId, venta.id) << texto;
  }
  // A bare number may also find a sample sale.
  const auto cuatro = vistas::buscarVenta(t.almacen, {"4"}).valor();  // a sample sale
  ASSERT_TRUE(cuatro.ventaId);
  EXPECT_EQ(t.almacen.ventas().porId(*cuatro.ventaId)->numero, "T/2025/0004");
  // A number with no match is expanded to the full ticket form in the message.
  EXPECT_EQ(vistas::buscarVenta(t.almacen, {"99"}).valor().error,
            "No hay ningún ticket T/2025/0099 en esta caja.");
  // Text that reads as no number is only put in capitals.
  EXPECT_EQ(vistas::buscarVenta(t.almacen, {"ABC/x"}).valor().error,
            "No hay ningún ticket ABC/X en esta caja.");
}

TEST_F(Devoluciones, ElDialogoLeeLoTecleadoYDiceLoQueVuelve) {
  const Venta venta = vender({{"Leche entera 1 L", 3}, {"Plátano de Canarias", 1.5}});
  // One leche goes back first, so 2 of 3 remain.
  ASSERT_TRUE(devolver(venta, {{0, 1}}).ok());
  const auto ver = [&](std::vector<std::string> cantidades) {
    return *vistas::vistaDevolucion(t.almacen, {venta.id, std::move(cantidades)}).valor();
  };
  // With no quantities typed, the dialog asks for them and suggests what remains.
  auto v = ver({});
  EXPECT_EQ(v.titulo, "Devolución del ticket T/2025/0006");
  EXPECT_EQ(v.lineas[0].vendido, "3 ud × 1,15\u00a0€");
  EXPECT_EQ(v.lineas[0].devuelto, "1 ud devuelta antes");
  EXPECT_EQ(v.lineas[0].campoQuedan, "2");
  EXPECT_EQ(v.aviso, "Pon cuánto se devuelve de cada línea.");
  EXPECT_FALSE(v.fueraDePlazo);

  // Quantities are typed with a decimal comma.
  v = ver({"2", "0,5"});
  EXPECT_FALSE(v.aviso) << *v.aviso;
  EXPECT_EQ(v.total, "-3,28\u00a0€");  // 2,30 + 0,975 (0,98)
  ASSERT_EQ(v.devolver.size(), 2u);
  // devolver holds the parsed quantity per line, ready for a return.
  EXPECT_EQ(v.devolver[1].cantidad, 0.5);
  EXPECT_EQ(v.lineas[1].importe, "-0,98\u00a0€");
  // Both lines are at 4 %, so there is a single rate row.
  ASSERT_EQ(v.iva.size(), 1u);
  EXPECT_EQ(v.iva[0].tipo, "4 %");

  // The same limits as devolver, said as a notice instead of refused.
  EXPECT_EQ(ver({"3"}).aviso, "De «Leche entera 1 L» quedan por devolver 2 ud.");
  EXPECT_EQ(ver({"1,5"}).aviso, "«Leche entera 1 L» se devuelve por unidades enteras.");
  // Text that is no number gets a notice that begins with the line's name.
  EXPECT_EQ(ver({"x"}).aviso.value_or("").rfind("A devolver de «Leche entera 1 L»", 0), 0u);

  // Past the days the footer promises: said, not refused.
  t.reloj.avanzar(20 * 86400000.0);
  // Twenty days after the sale against the fifteen on the ticket.
  EXPECT_EQ(ver({"1"}).fueraDePlazo,
            "Vendido hace 20 días: el ticket dice 15 días. Se puede devolver igualmente.");
  // Past the limit there is still no notice, so the return can go ahead.
  EXPECT_FALSE(ver({"1"}).aviso);
}

TEST_F(Devoluciones, ElAbonoEnPapelYSuDialogo) {
  const Venta venta = vender({{"Leche entera 1 L", 2}});
  const auto r = devolver(venta, {{0, 1}}, "tarjeta");
  ASSERT_TRUE(r.ok());
  // The credit note as printed on paper.
  const auto papel = *vistas::documentoAbono(t.almacen, {r.valor().abono.id}).valor();
  EXPECT_EQ(papel.rotulo, "Abono");
  EXPECT_EQ(papel.clase, "Factura rectificativa simplificada");
  EXPECT_EQ(papel.rectifica, "Rectifica el ticket T/2025/0006 de 31/01/2025");
  EXPECT_EQ(papel.numero, "R/2025/0001");
  EXPECT_EQ(papel.total, "-1,15\u00a0€");
  EXPECT_EQ(papel.pago, "Devuelto a la tarjeta");
  ASSERT_TRUE(papel.qr);
  // The QR carries the credit note's number and its negative amount.
  EXPECT_NE(papel.qr->texto.find("numserie=R%2F2025%2F0001&fecha=31-01-2025&importe=-1.15"),
            std::string::npos)
      << papel.qr->texto;
  // The dialog shown once the refund is done, with the amount positive.
  const auto dialogo = *vistas::dialogoAbono(t.almacen, {r.valor().abono.id}).valor();
  EXPECT_EQ(dialogo.titulo, "Devuelto a la tarjeta: 1,15\u00a0€");
  EXPECT_EQ(dialogo.subtitulo, "Abono R/2025/0001 · Ticket T/2025/0006");
  // Its QR, read at the counter, opens the sale.
  EXPECT_EQ(ventaDelQr(t.almacen, papel.qr->texto)->valor(), venta.id);
}

TEST_F(Devoluciones, LasVentasPasadasSeBuscanPorNumeroDiaOImporte) {
  // 2 × 0,95 = 1,90.
  const Venta hoy = vender({{"Pan de barra", 2}});  // 1,90 €
  // Three days later: 3 February 2025.
  t.reloj.avanzar(3 * 86400000.0);
  const Venta luego = vender({{"Leche entera 1 L", 1}});  // 1,15 €
  const auto buscar = [&](const char* texto) {
    const auto r = vistas::buscarVentas(t.almacen, {texto}).valor();
    std::string s = r.nota + ":";
    for (const auto& f : r.filas) s += " " + f.numero;
    return s;
  };
  // A date with no year takes the current one, and the day lists newest first, ahead of the five
  // samples.
  EXPECT_EQ(buscar("31/01"), "Ventas del 31/01/2025: " + hoy.numero +
                                 " T/2025/0005 T/2025/0004 T/2025/0003 T/2025/0002 T/2025/0001");
  // Day-month-year with hyphens and no leading zeros.
  EXPECT_EQ(buscar("3-2-2025"), "Ventas del 03/02/2025: " + luego.numero);
  // The day comes first: 1 March, not 3 January.
  EXPECT_EQ(buscar("1/3"), "No hay ventas del 01/03/2025.:");
  // An amount is read with a comma and € or with a dot.
  EXPECT_EQ(buscar("1,90 €"), "Ventas de 1,90\u00a0€: " + hoy.numero);
  EXPECT_EQ(buscar("1.15"), "Ventas de 1,15\u00a0€: " + luego.numero);
  // A bare number is taken as a ticket number; 0007 is the sale three days later.
  EXPECT_EQ(buscar("7"), "El ticket " + luego.numero + ": " + luego.numero);
  EXPECT_EQ(buscar("99"), "No hay ningún ticket T/2025/0099 en esta caja.:");
  // An empty search gives the latest sales: the five samples and the two made here.
  const auto ultimas = vistas::buscarVentas(t.almacen, {""}).valor();
  EXPECT_EQ(ultimas.nota, "Las últimas ventas");
  ASSERT_EQ(ultimas.filas.size(), 7u);
  EXPECT_EQ(ultimas.filas[0].numero, luego.numero);
  EXPECT_EQ(ultimas.filas[0].detalle, "03/02/2025 13:00 · 1 línea · efectivo");
}

}  // namespace
}  // namespace quimbo
