#include "core/vistas/documentos.hpp"

#include <gtest/gtest.h>

#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

using vistas::ArgsFactura;
using vistas::ArgsVenta;
using vistas::Barra;

// "1,58" → "1,58 €" with the no-break space of the money text.
std::string e(const std::string& cifra) { return cifra + "\u00a0€"; }

// "F" full height, "c" 82 %, each followed by its width: "F2 c3 c1".
std::string dibujo(const std::vector<Barra>& bs) {
  std::string s;
  for (const auto& b : bs) {
    s += (s.empty() ? "" : " ") + std::string(b.completa ? "F" : "c") + std::to_string(b.ancho);
  }
  return s;
}

TEST(Barras, UnaPorCaracterYAnchoPorSuCodigo) {
  const struct {
    const char* texto;
    const char* dibujo;
  } kCasos[] = {
      {"abc", "F2 c3 c1"},
      {"1234", "F2 c3 c1 c2"},
      {"/", "F3"},
      {"", ""},
      // Code points, not bytes: ñ (241) is one bar.
      {"ñ", "F2"},
      // Beyond 16 bits the first UTF-16 unit counts: 😀 is U+D83D (55357) then.
      {"\U0001F600", "F2"},
      // Every fourth bar from the first is full.
      {"000000000", "F1 c1 c1 c1 F1 c1 c1 c1 F1"},
  };
  for (const auto& c : kCasos) EXPECT_EQ(dibujo(vistas::barras(c.texto)), c.dibujo) << c.texto;
}

class Documentos : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(a.abrirTienda(prueba::tiendaDePrueba("otro"), false).ok()); }

  std::string producto(const std::string& nombre, double precio, double iva,
                       const std::string& unidad = "ud") {
    Producto p;
    p.nombre = nombre;
    p.codigo = "C-" + nombre;
    p.precio = precio;
    p.iva = iva;
    p.unidad = unidad;
    return a.guardarProducto(p).valor().id;
  }
  std::string cliente(const std::string& nombre, const std::string& telefono) {
    Cliente c;
    c.nombre = nombre;
    c.nif = "B12345678";
    c.direccion = "C/ Ancha 3";
    c.cp = "06800";
    c.poblacion = "Mérida";
    c.telefono = telefono;
    return a.guardarCliente(c).id;
  }
  ResultadoCobro vender(std::vector<std::pair<std::string, double>> lineas, Cobro cobro = {}) {
    for (const auto& [id, cantidad] : lineas) a.añadir(cobro.caja, *a.porId(id), cantidad);
    return a.cobrar(cobro).valor();
  }
  vistas::VistaTicket ticket(const std::string& ventaId) {
    return *vistas::documentoTicket(a, {ventaId}).valor();
  }
  vistas::VistaFactura factura(const std::string& facturaId) {
    return *vistas::documentoFactura(a, {facturaId, std::nullopt}).valor();
  }

  prueba::Tienda t;
  Almacen& a = t.almacen;
};

// 1.5 kg at 1,05 € with 21 %: the ticket rounds the gross once, the invoice
// adds the rounded base and quota, a cent apart.
TEST_F(Documentos, ElPesoRedondeaDistintoEnTicketYFactura) {
  const std::string id = producto("Plátano de Canarias", 1.05, 21, "kg");
  const std::string c = cliente("Reformas Vega SL", "924 100 200");
  auto r = vender({{id, 1.5}}, {.entregado = 2, .clienteId = c, .conFactura = true});

  const auto tk = ticket(r.venta.id);
  ASSERT_EQ(tk.lineas.size(), 1u);
  EXPECT_EQ(tk.lineas[0].nombre, "PLÁTANO DE CANARIAS");
  EXPECT_EQ(tk.lineas[0].cantidad, "1,5 kg × " + e("1,05"));
  EXPECT_EQ(tk.lineas[0].importe, e("1,58"));
  EXPECT_EQ(tk.total, e("1,58"));
  EXPECT_EQ(tk.pago, "Efectivo");
  EXPECT_EQ(tk.entregado, e("2,00"));
  EXPECT_EQ(tk.cambio, e("0,42"));
  ASSERT_EQ(tk.iva.size(), 1u);
  EXPECT_EQ(tk.iva[0].tipo + " " + tk.iva[0].base + " " + tk.iva[0].cuota,
            "21 % " + e("1,30") + " " + e("0,27"));
  EXPECT_EQ(tk.cliente, "Reformas Vega SL");

  const auto f = factura(r.factura->id);
  ASSERT_EQ(f.lineas.size(), 1u);
  EXPECT_EQ(f.lineas[0].cantidad, "1,5 kg");
  EXPECT_EQ(f.lineas[0].precio, e("0,87"));   // 1,05 ÷ 1,21 = 0,8678
  EXPECT_EQ(f.lineas[0].importe, e("1,30"));  // 1,575 ÷ 1,21 = 1,3017
  EXPECT_EQ(f.lineas[0].iva, "21 %");
  EXPECT_EQ(f.lineas[0].codigo, "C-Plátano de Canarias");
  EXPECT_EQ(f.baseImponible, e("1,30"));
  ASSERT_EQ(f.iva.size(), 1u);
  EXPECT_EQ(f.iva[0].concepto, "IVA 21 % sobre " + e("1,30"));
  EXPECT_EQ(f.iva[0].cuota, e("0,27"));
  EXPECT_EQ(f.totalFactura, e("1,57"));
  EXPECT_EQ(f.ticket, r.venta.numero);
}

TEST_F(Documentos, ElTicketConSuCabeceraYSuTira) {
  const std::string pan = producto("Pan de barra", 0.95, 4);
  auto r = vender({{pan, 2}}, {.caja = "movil", .entregado = 1.9});
  const auto tk = ticket(r.venta.id);
  EXPECT_EQ(tk.tienda.nombre, "ULTRAMARINOS LA ESQUINA");
  EXPECT_EQ(tk.tienda.fiscal, "Ultramarinos La Esquina SL");
  EXPECT_EQ(tk.tienda.nif, "B06987654");
  EXPECT_EQ(tk.tienda.poblacion, "Mérida");
  EXPECT_EQ(tk.numero, "T/2025/0001");
  EXPECT_EQ(tk.fecha, "31/01/2025 10:00");
  EXPECT_EQ(tk.origen, "movil");
  EXPECT_EQ(tk.cliente, std::nullopt);
  EXPECT_EQ(tk.cambio, e("0,00"));
  EXPECT_EQ(tk.pie, "Gracias por su compra · Cambios y devoluciones con el ticket, 15 días");
  EXPECT_EQ(tk.barras, vistas::barras("T/2025/0001B06987654"));
  EXPECT_EQ(tk.barras.size(), 20u);

  auto mostrador = vender({{pan, 1}}, {.entregado = 1});
  EXPECT_EQ(ticket(mostrador.venta.id).origen, "mostrador");
}

// Rates ascending whatever the order of the lines, on both documents.
TEST_F(Documentos, ElIvaPorTiposDeMenorAMayor) {
  const std::string vino = producto("Vino tinto", 4.5, 21);
  const std::string leche = producto("Leche entera 1 L", 1.15, 4);
  const std::string c = cliente("Irene Valdés Ortuño", "");
  auto r = vender({{vino, 1}, {leche, 2}}, {.entregado = 10, .clienteId = c, .conFactura = true});
  const auto tk = ticket(r.venta.id);
  ASSERT_EQ(tk.iva.size(), 2u);
  EXPECT_EQ(tk.iva[0].tipo, "4 %");
  EXPECT_EQ(tk.iva[0].base, e("2,21"));
  EXPECT_EQ(tk.iva[1].tipo, "21 %");
  EXPECT_EQ(tk.total, e("6,80"));

  const auto f = factura(r.factura->id);
  ASSERT_EQ(f.iva.size(), 2u);
  EXPECT_EQ(f.iva[0].concepto, "IVA 4 % sobre " + e("2,21"));
  EXPECT_EQ(f.iva[1].concepto, "IVA 21 % sobre " + e("3,72"));
  EXPECT_EQ(f.baseImponible, e("5,93"));
  EXPECT_EQ(f.totalFactura, e("6,80"));
  // A customer without a phone has no phone line.
  ASSERT_TRUE(f.cliente);
  EXPECT_EQ(f.cliente->telefono, std::nullopt);
  EXPECT_EQ(f.cliente->nombre, "Irene Valdés Ortuño");
}

TEST_F(Documentos, LaTarjetaCobraElTotalSinCambio) {
  const std::string vino = producto("Vino tinto", 4.5, 21);
  const std::string c = cliente("Cafetería La Plaza CB", "924 300 400");
  auto r = vender({{vino, 3}},
                  {.pago = "tarjeta", .entregado = 13.5, .clienteId = c, .conFactura = true});
  const auto tk = ticket(r.venta.id);
  EXPECT_EQ(tk.pago, "Tarjeta");
  EXPECT_EQ(tk.entregado, e("13,50"));
  EXPECT_EQ(tk.cambio, std::nullopt);
  const auto f = factura(r.factura->id);
  EXPECT_EQ(f.cliente->telefono, "924 300 400");
  EXPECT_NE(f.pieLegal.find("Forma de pago: tarjeta en el momento"), std::string::npos);

  const auto d = *vistas::dialogoImpresion(a, {r.venta.id}).valor();
  EXPECT_EQ(d.titulo, "Cobrado con tarjeta");
  EXPECT_EQ(d.subtitulo, "Ticket T/2025/0001 · Factura A/2025/0001");
  EXPECT_EQ(d.facturaId, r.factura->id);
}

TEST_F(Documentos, ElDialogoDeImpresionSinFactura) {
  const std::string pan = producto("Pan de barra", 0.95, 4);
  auto r = vender({{pan, 2}}, {.entregado = 1.9});
  const auto d = *vistas::dialogoImpresion(a, {r.venta.id}).valor();
  EXPECT_EQ(d.titulo, "Cambio: " + e("0,00"));
  EXPECT_EQ(d.subtitulo, "Ticket T/2025/0001");
  EXPECT_EQ(d.facturaId, std::nullopt);
}

// The footer names the shop's series now; the number stays the one issued.
TEST_F(Documentos, LaSerieNuevaEnElPieYElNumeroDeSiempre) {
  const std::string pan = producto("Pan de barra", 0.95, 4);
  const std::string c = cliente("Reformas Vega SL", "924 100 200");
  auto r = vender({{pan, 1}}, {.entregado = 1, .clienteId = c, .conFactura = true});
  Tienda nueva = *a.tienda();
  nueva.serieFactura = "F";
  ASSERT_TRUE(a.guardarTienda(nueva).ok());
  const auto f = factura(r.factura->id);
  EXPECT_EQ(f.numero, "A/2025/0001");
  EXPECT_EQ(f.pieLegal,
            "Factura emitida con Quimbo, serie F, numeración correlativa. Forma de pago: efectivo "
            "en el momento de la entrega. Conserve este documento a efectos fiscales.");
  EXPECT_EQ(f.tienda.nombre, "Ultramarinos La Esquina");  // as typed on the invoice
  EXPECT_EQ(f.fecha, "31/01/2025 10:00");
}

// A record text glued into a sentence carries no invisible format
// character that could turn the rest of the sentence round (a restored shop
// may hold one; the operations no longer store them in a series).
TEST_F(Documentos, TextosPegadosSinCaracteresDeFormato) {
  const std::string pan = producto("Pan de barra", 0.95, 4, "\u202Eud");
  const std::string c = cliente("Reformas Vega SL", "924 100 200");
  Tienda conControles = *a.tienda();
  conControles.serieFactura = "\u2067F\u2069";
  ASSERT_TRUE(a.guardarTienda(conControles).ok());
  auto r = vender({{pan, 2}}, {.entregado = 5, .clienteId = c, .conFactura = true});
  EXPECT_EQ(ticket(r.venta.id).lineas[0].cantidad, "2 ud × 0,95\u00a0€");
  const auto f = factura(r.factura->id);
  EXPECT_EQ(f.lineas[0].cantidad, "2 ud");
  EXPECT_TRUE(f.pieLegal.starts_with("Factura emitida con Quimbo, serie F, numeración"))
      << f.pieLegal;
}

// A customer or sale that is gone leaves its place empty; an unknown id or
// no shop at all draws nothing.
TEST_F(Documentos, LoQueNoSeEncuentra) {
  const std::string pan = producto("Pan de barra", 0.95, 4);
  auto r = vender({{pan, 1}}, {.entregado = 1, .clienteId = "ninguno", .conFactura = true});
  EXPECT_EQ(ticket(r.venta.id).cliente, std::nullopt);
  auto f = factura(r.factura->id);
  EXPECT_EQ(f.cliente, std::nullopt);
  EXPECT_EQ(f.ticket, r.venta.numero);

  // From the print dialog the sale's customer stands in for the invoice's.
  const std::string c = cliente("Reformas Vega SL", "");
  auto otra = vender({{pan, 1}}, {.entregado = 1, .clienteId = c, .conFactura = true});
  auto conVenta = *vistas::documentoFactura(a, {otra.factura->id, r.venta.id}).valor();
  EXPECT_EQ(conVenta.cliente, std::nullopt);
  EXPECT_EQ(conVenta.ticket, "T/2025/0001");
  EXPECT_EQ(factura(otra.factura->id).cliente->nombre, "Reformas Vega SL");

  EXPECT_FALSE(vistas::documentoTicket(a, {"nada"}).valor());
  EXPECT_FALSE(vistas::documentoFactura(a, {"nada", std::nullopt}).valor());
  EXPECT_FALSE(vistas::dialogoImpresion(a, {"nada"}).valor());
  a.borrarTodo();
  EXPECT_FALSE(vistas::documentoTicket(a, {r.venta.id}).valor());
}

// An invoice issued later for a card sale tells the card, as the print
// dialog finds it through the sale.
TEST_F(Documentos, LaFormaDePagoSigueALaVenta) {
  const std::string vino = producto("Vino tinto", 4.5, 21);
  const std::string c = cliente("Reformas Vega SL", "");
  auto r = vender({{vino, 1}}, {.pago = "tarjeta", .entregado = 4.5});
  auto f = a.facturarVenta(r.venta.id, c);
  ASSERT_TRUE(f.ok());
  EXPECT_NE(factura(f.valor().id).pieLegal.find("Forma de pago: tarjeta"), std::string::npos);
  EXPECT_EQ(vistas::dialogoImpresion(a, {r.venta.id}).valor()->facturaId, f.valor().id);
}

}  // namespace
}  // namespace quimbo
