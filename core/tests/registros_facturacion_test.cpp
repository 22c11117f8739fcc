// The invoicing records the shop makes as it sells and invoices: one per
// ticket and one per invoice, in the same operation's writes, chained, and
// kept through a restore so that no record is lost and no number comes twice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/copia.hpp"
#include "core/tests/prueba.hpp"
#include "core/verifactu/comprobacion.hpp"

namespace quimbo {
namespace {

// "F2 T/2025/0006 primero", "F3 A/2025/0001 tras T/2025/0006"…: each record
// as type, number and what it follows.
std::vector<std::string> cadena(const Almacen& a) {
  std::vector<std::string> s;
  for (const auto& r : a.registrosFacturacion()) {
    const auto& alta = r.alta;
    s.push_back(alta.tipoFactura + " " + alta.idFactura.numSerieFactura + " " +
                (alta.registroAnterior ? "tras " + alta.registroAnterior->numSerieFactura
                                       : std::string("primero")));
  }
  return s;
}

std::vector<verifactu::RegistroAlta> altas(const Almacen& a) {
  std::vector<verifactu::RegistroAlta> v;
  for (const auto& r : a.registrosFacturacion()) v.push_back(r.alta);
  return v;
}

class RegistrosFacturacion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
    t.reloj.fijar(*leerIso("2025-01-31T12:00:00.000Z"));  // after the last sample sale
    (void)t.escritos();
  }
  Venta vender(const char* producto, bool conFactura = false) {
    t.almacen.añadir("mostrador", t.producto(producto));
    t.reloj.avanzar(1000);
    return t.almacen.cobrar({"mostrador", "efectivo", 50, "c1", conFactura}).valor().venta;
  }
  prueba::Tienda t;
};

TEST_F(RegistrosFacturacion, CadaTicketYCadaFacturaDejanSuRegistroEncadenado) {
  // The sample sales are not invoices: no record.
  EXPECT_TRUE(t.almacen.registrosFacturacion().empty());
  const Venta primera = vender("Pan de barra");
  EXPECT_EQ(t.escritos(), "ventas:1 ajustes:1 registrosFacturacion:1 productos:1");
  vender("Leche entera 1 L", /*conFactura=*/true);
  EXPECT_EQ(t.escritos(),
            "ventas:1 facturas:1 registrosFacturacion:1 registrosFacturacion:1 productos:1");
  ASSERT_TRUE(t.almacen.facturarVenta(primera.id, "c2").ok());
  EXPECT_EQ(t.escritos(), "facturas:1 ventas:1 registrosFacturacion:1");
  // A sample sale's invoice replaces no recorded ticket.
  ASSERT_TRUE(
      t.almacen.facturarVenta(t.almacen.ventas()[t.almacen.ventas().size() - 1].id, "c2").ok());

  EXPECT_EQ(cadena(t.almacen), (std::vector<std::string>{
                                   "F2 T/2025/0006 primero",
                                   "F2 T/2025/0007 tras T/2025/0006",
                                   "F3 A/2025/0001 tras T/2025/0007",
                                   "F3 A/2025/0002 tras A/2025/0001",
                               }));
  EXPECT_EQ(verifactu::comprobarCadena(altas(t.almacen)), std::nullopt);
  const auto& regs = t.almacen.registrosFacturacion();
  const auto& f3 = regs[3].alta;
  ASSERT_EQ(f3.facturasSustituidas.size(), 1u);
  EXPECT_EQ(f3.facturasSustituidas[0].numSerieFactura, "T/2025/0006");
  ASSERT_EQ(f3.destinatarios.size(), 1u);
  EXPECT_EQ(regs[0].alta.idFactura.idEmisorFactura, "B06987654");
  EXPECT_EQ(regs[0].alta.idFactura.fechaExpedicionFactura, "31-01-2025");
  EXPECT_EQ(regs[0].alta.fechaHoraHusoGenRegistro, "2025-01-31T13:00:01+01:00");
  EXPECT_EQ(regs[0].ventaId, primera.id);
  EXPECT_EQ(regs[2].facturaId, t.almacen.ventas()[0].facturaId);  // newest first
  EXPECT_FALSE(regs[1].facturaId);
  for (std::size_t i = 0; i < regs.size(); ++i) EXPECT_EQ(regs[i].orden, static_cast<int>(i) + 1);
  // One installation, named in every record and kept in the settings.
  EXPECT_EQ(regs[0].alta.sistemaInformatico.numeroInstalacion,
            regs[3].alta.sistemaInformatico.numeroInstalacion);
  EXPECT_FALSE(regs[0].alta.sistemaInformatico.numeroInstalacion.empty());
}

// A restore of a backup older than the device's records keeps them, and the
// numbers they name are never issued again.
TEST_F(RegistrosFacturacion, UnaCopiaAntiguaNoBorraRegistrosNiRepiteNumeros) {
  vender("Pan de barra");
  const std::string antigua = textoCopia(t.almacen);
  vender("Leche entera 1 L", true);
  vender("Pan de barra");
  const std::string instalacion =
      t.almacen.registrosFacturacion()[0].alta.sistemaInformatico.numeroInstalacion;

  auto c = comprobarCopia(antigua);
  ASSERT_TRUE(c.ok()) << c.mensaje();
  t.almacen.prepararCopia(std::move(c).valor());
  // What a database written from the backup's own pieces must take after them.
  EXPECT_EQ(t.almacen.registrosAnadidosACopia().size(), 3u);
  ASSERT_TRUE(t.almacen.restaurarCopia());
  EXPECT_EQ(t.almacen.ventas()[0].numero, "T/2025/0006");  // the backup's shop
  EXPECT_EQ(t.almacen.registrosFacturacion().size(), 4u);  // but every record

  const Venta despues = vender("Pan de barra", true);
  EXPECT_EQ(despues.numero, "T/2025/0009");
  EXPECT_EQ(t.almacen.facturas()[0].numero, "A/2025/0002");
  EXPECT_EQ(cadena(t.almacen).back(), "F3 A/2025/0002 tras T/2025/0009");
  EXPECT_EQ(verifactu::comprobarCadena(altas(t.almacen)), std::nullopt);
  EXPECT_EQ(t.almacen.registrosFacturacion().back().alta.sistemaInformatico.numeroInstalacion,
            instalacion);
}

// A backup from another till brings its records along, but this device's
// chain and installation number stay its own.
TEST_F(RegistrosFacturacion, LaCopiaDeOtraCajaNoCambiaLaInstalacion) {
  prueba::Tienda otra;
  ASSERT_TRUE(otra.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
  otra.reloj.fijar(*leerIso("2025-01-31T12:00:00.000Z"));
  otra.reloj.avanzar(5000);  // its identifiers, installation too, are others
  otra.almacen.añadir("mostrador", otra.producto("Pan de barra"));
  ASSERT_TRUE(otra.almacen.cobrar({}).ok());
  const std::string suya =
      otra.almacen.registrosFacturacion()[0].alta.sistemaInformatico.numeroInstalacion;

  vender("Leche entera 1 L");
  const std::string mia =
      t.almacen.registrosFacturacion()[0].alta.sistemaInformatico.numeroInstalacion;
  auto c = comprobarCopia(textoCopia(otra.almacen));
  ASSERT_TRUE(c.ok()) << c.mensaje();
  t.almacen.prepararCopia(std::move(c).valor());
  ASSERT_TRUE(t.almacen.restaurarCopia());
  const Venta v = vender("Pan de barra");
  EXPECT_EQ(v.numero, "T/2025/0007");
  const auto& regs = t.almacen.registrosFacturacion();
  ASSERT_EQ(regs.size(), 3u);
  EXPECT_NE(suya, mia);
  const verifactu::RegistroAlta* mio = nullptr;
  for (const auto& r : regs) {
    if (r.alta.sistemaInformatico.numeroInstalacion == mia) mio = mio ? mio : &r.alta;
  }
  ASSERT_TRUE(mio);
  EXPECT_EQ(regs.back().alta.sistemaInformatico.numeroInstalacion, mia);
  ASSERT_TRUE(regs.back().alta.registroAnterior);
  EXPECT_EQ(regs.back().alta.registroAnterior->huella, mio->huella);
}

// A device that has made no record yet (a new machine taking over the
// shop) takes the backup's installation and carries its chain on.
TEST_F(RegistrosFacturacion, UnAparatoNuevoSigueLaCadenaDeSuCopia) {
  vender("Pan de barra");
  const auto& suyo = t.almacen.registrosFacturacion().back().alta;
  auto c = comprobarCopia(textoCopia(t.almacen));
  ASSERT_TRUE(c.ok()) << c.mensaje();

  prueba::Tienda nueva;
  nueva.reloj.fijar(*leerIso("2025-02-01T12:00:00.000Z"));
  EXPECT_TRUE(nueva.almacen.entradasQueSeQuedan().empty());
  nueva.almacen.prepararCopia(std::move(c).valor());
  EXPECT_TRUE(nueva.almacen.registrosAnadidosACopia().empty());
  ASSERT_TRUE(nueva.almacen.restaurarCopia());
  nueva.almacen.añadir("mostrador", nueva.producto("Pan de barra"));
  ASSERT_TRUE(nueva.almacen.cobrar({}).ok());
  const auto& mio = nueva.almacen.registrosFacturacion().back().alta;
  EXPECT_EQ(mio.sistemaInformatico.numeroInstalacion, suyo.sistemaInformatico.numeroInstalacion);
  ASSERT_TRUE(mio.registroAnterior);
  EXPECT_EQ(mio.registroAnterior->huella, suyo.huella);
  EXPECT_EQ(nueva.almacen.entradasQueSeQuedan().size(), 1u);
}

}  // namespace
}  // namespace quimbo
