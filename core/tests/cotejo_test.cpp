// The tax QR of the shop's documents: the address the ticket and invoice
// views hand to the paper, and the same address read back at the code
// entry, which opens the sale again and never adds to the cart.

#include "core/cotejo.hpp"

#include <gtest/gtest.h>

#include "core/puente/operaciones.hpp"
#include "core/tests/prueba.hpp"
#include "core/vistas/documentos.hpp"

namespace quimbo {
namespace {

const std::string kProduccion = "https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR";
const std::string kPruebas = "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR";
// The sample shop's NIF, 31 January 2025, and 2,42 € at 21 %: base 2,00,
// quota 0,42, so the ticket's and the invoice's totals agree.
const std::string kTicket = "?nif=B06987654&numserie=T%2F2025%2F0001&fecha=31-01-2025&importe=2.42";
const std::string kFactura =
    "?nif=B06987654&numserie=A%2F2025%2F0001&fecha=31-01-2025&importe=2.42";

class Cotejo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(a.abrirTienda(prueba::tiendaDePrueba("otro"), false).ok());
    Producto p;
    p.nombre = "Aceite";
    p.codigo = "8410000000001";
    p.precio = 2.42;
    p.iva = 21;
    productoId = a.guardarProducto(p).valor().id;
    Cliente c;
    c.nombre = "Reformas Vega SL";
    c.nif = "B12345678";
    clienteId = a.guardarCliente(c).id;
  }
  ResultadoCobro vender(bool conFactura) {
    a.añadir("mostrador", *a.porId(productoId), 1);
    Cobro cobro{.entregado = 5};
    if (conFactura) {
      cobro.clienteId = clienteId;
      cobro.conFactura = true;
    }
    return a.cobrar(cobro).valor();
  }
  // The address a document's QR holds; its symbol comes drawn with it.
  static std::optional<std::string> texto(const std::optional<vistas::QrDocumento>& qr) {
    if (!qr) return std::nullopt;
    EXPECT_GE(qr->modulos, 21);
    EXPECT_FALSE(qr->trazo.empty());
    return qr->texto;
  }
  std::optional<std::string> qrDelTicket(const std::string& ventaId) {
    return texto(vistas::documentoTicket(a, {ventaId}).valor()->qr);
  }
  std::optional<std::string> qrDeLaFactura(const std::string& facturaId) {
    return texto(vistas::documentoFactura(a, {facturaId, std::nullopt}).valor()->qr);
  }
  // What the code entry makes of `codigo`: "venta <id>", "producto <name>",
  // the notice, or "nada".
  std::string leer(const std::string& codigo) {
    auto r = operaciones::leerCodigo(a, {"mostrador", codigo});
    if (!r.ok()) return r.mensaje();
    if (r.valor().producto) return "producto " + r.valor().producto->nombre;
    if (r.valor().ventaId) return "venta " + *r.valor().ventaId;
    return "nada";
  }

  prueba::Tienda t;
  Almacen& a = t.almacen;
  std::string productoId;
  std::string clienteId;
};

TEST_F(Cotejo, ElTicketYLaFacturaLlevanLaDireccionDeSuRegistro) {
  const auto r = vender(true);
  EXPECT_EQ(qrDelTicket(r.venta.id), kProduccion + kTicket);
  EXPECT_EQ(qrDeLaFactura(r.factura->id), kProduccion + kFactura);

  // A shop trying the till out prints the agency's test service.
  Tienda tienda = *a.tienda();
  tienda.verifactuPruebas = true;
  ASSERT_TRUE(a.guardarTienda(tienda).ok());
  EXPECT_EQ(qrDelTicket(r.venta.id), kPruebas + kTicket);
  EXPECT_EQ(qrDeLaFactura(r.factura->id), kPruebas + kFactura);
}

TEST_F(Cotejo, SinRegistroNoHayQr) {
  ASSERT_TRUE(a.abrirTienda(prueba::tiendaDePrueba("alimentacion"), true).ok());
  ASSERT_FALSE(a.ventas().empty());
  for (const auto& v : a.ventas()) EXPECT_EQ(qrDelTicket(v.id), std::nullopt) << v.numero;
}

TEST_F(Cotejo, ElQrLeidoEnLaEntradaDeCodigos) {
  const auto conFactura = vender(true);
  const auto sinFactura = vender(false);  // T/2025/0002
  const std::string kOtra = "Este código QR es de un ticket de otra tienda.";
  const std::string kAjeno = "Este código QR no es de un ticket de esta caja.";
  const std::string kSegundo =
      "?nif=B06987654&numserie=T%2F2025%2F0002&fecha=31-01-2025&importe=2.42";
  const struct {
    std::string codigo;
    std::string leido;
  } kCasos[] = {
      {kProduccion + kTicket, "venta " + conFactura.venta.id},
      {kProduccion + kSegundo, "venta " + sinFactura.venta.id},
      // The invoice's QR opens the sale it was made from.
      {kProduccion + kFactura, "venta " + conFactura.venta.id},
      // Either host; blanks around it and a NIF in small letters are the same.
      {" " + kPruebas + kSegundo + " ", "venta " + sinFactura.venta.id},
      {kProduccion + "?nif=b06987654&numserie=T%2F2025%2F0002&fecha=31-01-2025&importe=2.42",
       "venta " + sinFactura.venta.id},
      {kProduccion + "?nif=B12345674&numserie=T%2F2025%2F0002&fecha=31-01-2025&importe=2.42",
       kOtra},
      {kProduccion + "?nif=B06987654&numserie=T%2F2025%2F0099&fecha=31-01-2025&importe=2.42",
       kAjeno},
      {kProduccion + "?nif=B06987654&numserie=T%2F2025%2F0002&fecha=30-01-2025&importe=2.42",
       kAjeno},
      {kProduccion + "?nif=B06987654&numserie=T%2F2025%2F0002&fecha=31-01-2025&importe=2.43",
       kAjeno},
      {kProduccion + kSegundo + "&formato=json", kAjeno},
      {"https://www.example.com/oferta?id=7", kAjeno},
      // Not an address: a code like any other.
      {"8410000000001", "producto Aceite"},
      {"8410000000999", "nada"},
      {"www2.agenciatributaria.gob.es", "nada"},
  };
  for (const auto& c : kCasos) {
    a.vaciarCarrito("mostrador");
    EXPECT_EQ(leer(c.codigo), c.leido) << c.codigo;
    if (c.leido.starts_with("producto")) continue;
    EXPECT_EQ(t.carrito(), "") << c.codigo;
  }
}

}  // namespace
}  // namespace quimbo
