// The settings' panel of the invoicing records: its figures, the chain
// checked over the shop's own records, the export in the agency's XML, the
// producer's declaration, and the sample sales taken out before the first
// record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/copia.hpp"
#include "core/diario.hpp"
#include "core/linea_diario.hpp"
#include "core/tests/prueba.hpp"
#include "core/vistas/ajustes.hpp"
#include "verifactu_prueba.hpp"

namespace quimbo {
namespace {

using vistas::ArgsPeriodo;

// Each test opens the test shop with its five sample sales, which make no invoicing records. The
// clock is pinned so every sale gets a known time.
class PanelFacturacion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.almacen.abrirTienda(prueba::tiendaDePrueba(), true).ok());
    t.reloj.fijar(*leerIso("2025-01-31T12:00:00.000Z"));  // after the last sample sale
    (void)t.escritos();
  }
  // Sells one unit at the counter for 50 in cash to customer c1. The clock moves one minute before
  // charging, so consecutive sales never share a time.
  Venta vender(const char* producto, bool conFactura = false) {
    t.almacen.añadir("mostrador", t.producto(producto));
    t.reloj.avanzar(60000);
    // Positional fields in the order caja, pago, entregado, clienteId, conFactura.
    auto r = t.almacen.cobrar({"mostrador", "efectivo", 50, "c1", conFactura});
    EXPECT_TRUE(r.ok()) << r.mensaje();
    return r.valor().venta;
  }
  vistas::VistaFacturacion panel() {
    return vistas::panelFacturacion(t.almacen, SinArgumentos{}).valor();
  }
  prueba::Tienda t;
};

// Three records after two sales: one per ticket, plus the invoice. Two one-minute steps and a day
// put the clock at 12:02 UTC on 1 February, which the panel shows as 13:02.
TEST_F(PanelFacturacion, LasCifrasDelPanel) {
  vistas::VistaFacturacion v = panel();
  EXPECT_EQ(v.registros, "Registros hechos: 0");
  EXPECT_EQ(v.ultimo, std::nullopt);
  EXPECT_EQ(v.ejemplos, "Las 5 ventas de ejemplo son de prueba: no hacen registro de facturación.");
  EXPECT_TRUE(v.quitarEjemplos);
  EXPECT_EQ(v.confirmarQuitar, "Quitar las 5 ventas de ejemplo");
  EXPECT_EQ(v.avisoBorrado, std::nullopt);
  EXPECT_FALSE(v.pruebas);
  EXPECT_EQ(v.desde, "2025-01-31");
  EXPECT_EQ(v.hasta, "2025-01-31");

  vender("Pan de barra");
  t.reloj.avanzar(86400000.0);  // the next day
  vender("Leche entera 1 L", /*conFactura=*/true);
  v = panel();
  EXPECT_EQ(v.registros, "Registros hechos: 3");
  EXPECT_EQ(v.ultimo, "Último: A/2025/0001 · factura (F3) · 01/02/2025 13:02");
  // The samples are still there, but no longer offered to go.
  EXPECT_TRUE(v.ejemplos);
  // Once a record exists the samples cannot be removed, so the panel warns about keeping records
  // instead of offering the removal.
  EXPECT_FALSE(v.quitarEjemplos);
  EXPECT_EQ(v.avisoBorrado,
            "La ley obliga a conservar los registros de facturación cuatro años. Expórtalos "
            "antes de borrar.");
  // The default period widens from 31 January to 1 February once sales span both days.
  EXPECT_EQ(v.desde, "2025-01-31");
  EXPECT_EQ(v.hasta, "2025-02-01");

  (void)t.escritos();
  ASSERT_TRUE(vistas::usarEntornoDePruebas(t.almacen, {true}).ok());
  EXPECT_TRUE(panel().pruebas);
  // Switching the test environment writes the settings store once and nothing else.
  EXPECT_EQ(t.escritos(), "ajustes:1");
  ASSERT_TRUE(vistas::usarEntornoDePruebas(t.almacen, {false}).ok());
  EXPECT_FALSE(panel().pruebas);
  // Absent when false: the shop record is stored as before.
  EXPECT_FALSE(t.almacen.tienda()->verifactuPruebas);
  EXPECT_FALSE(aJson(*t.almacen.tienda()).contains("verifactuPruebas"));
}

// The chain as the device stored it: whole, or broken where one record's
// stored text or fields were changed, said with that record's number.
TEST_F(PanelFacturacion, ComprobarLaCadenaGuardada) {
  // Works on any shop, so a tampered copy can be checked after being loaded elsewhere.
  const auto comprobar = [](Almacen& a) {
    return vistas::comprobarCadenaRegistros(a, SinArgumentos{}).valor();
  };
  EXPECT_EQ(comprobar(t.almacen).texto, "Todavía no hay registros que comprobar.");
  vender("Pan de barra");
  vender("Leche entera 1 L");
  vender("Pan de barra");
  // The five samples hold T/2025/0001 to 0005, so these sales are 0006 to 0008. 0007 is the second
  // record of the chain.
  const vistas::ComprobacionCadena entera = comprobar(t.almacen);
  EXPECT_TRUE(entera.completa);
  EXPECT_EQ(entera.texto, "La cadena está completa: 3 registros comprobados.");

  const std::string texto = textoCopia(t.almacen);
  const struct {
    const char* caso;
    const char* campo;
    Json valor;
    std::string dice;
  } kCasos[] = {
      {"el texto de su huella", "cadenaHuella", "IDEmisorFactura=B06987654&otra cosa",
       "La cadena se rompe en el registro T/2025/0007 (el 2.º de la cadena): su huella no "
       "corresponde al texto guardado."},
      {"su importe", "importeTotal", 99.0,
       "La cadena se rompe en el registro T/2025/0007 (el 2.º de la cadena): sus datos no son "
       "los del texto de su huella."},
  };
  // Each case tampers a fresh parse of the same copy, so one case never sees another's change.
  // comprobarCopia must still accept the copy, so only the chain check finds the break. A changed
  // hash text is caught against its hash, and a changed amount against that text.
  for (const auto& c : kCasos) {
    Json copia = Json::parse(texto);
    for (auto& r : copia["contenido"]["registrosFacturacion"]) {
      if (r["alta"]["idFactura"]["numSerieFactura"] == "T/2025/0007") r["alta"][c.campo] = c.valor;
    }
    auto contenido = comprobarCopia(copia.dump());
    ASSERT_TRUE(contenido.ok()) << c.caso << ": " << contenido.mensaje();
    prueba::Tienda otra;
    otra.almacen.cargar(true, std::move(contenido).valor());
    const vistas::ComprobacionCadena rota = comprobar(otra.almacen);
    EXPECT_FALSE(rota.completa) << c.caso;
    EXPECT_EQ(rota.texto, c.dice) << c.caso;
  }
}

// The export gives the records of the days asked for, as messages the
// agency's schema takes; files are named by the period.
TEST_F(PanelFacturacion, ExportarLosRegistrosDeUnPeriodo) {
  vender("Pan de barra");
  t.reloj.avanzar(86400000.0);
  // The ticket and invoice of 1 February make two records, and the ticket of 31 January makes one.
  vender("Leche entera 1 L", /*conFactura=*/true);  // a ticket and its invoice, on 1 February

  const struct {
    const char* caso;
    ArgsPeriodo periodo;
    std::vector<std::string> nombres;
    std::size_t registros;
    std::string aviso;
  } kCasos[] = {
      {"todos", {}, {"registros-facturacion.xml"}, 3, "Exportados 3 registros en 1 fichero."},
      {"un día",
       {"2025-02-01", "2025-02-01"},
       {"registros-facturacion-desde-2025-02-01-hasta-2025-02-01.xml"},
       2,
       "Exportados 2 registros del 01/02/2025 al 01/02/2025 en 1 fichero."},
      {"desde el principio",
       {"", "2025-01-31"},
       {"registros-facturacion-hasta-2025-01-31.xml"},
       1,
       "Exportado 1 registro hasta el 31/01/2025 en 1 fichero."},
      {"sin registros",
       {"2025-03-01", "2025-03-31"},
       {},
       0,
       "No hay registros de facturación del 01/03/2025 al 31/03/2025 que exportar."},
      {"al revés",
       {"2025-02-01", "2025-01-31"},
       {},
       0,
       "El periodo acaba antes de empezar: cambia las fechas."},
      {"una fecha que no lo es",
       {"31/01/2025", ""},
       {},
       0,
       "La fecha «31/01/2025» no se puede leer."},
  };
  // A refused or empty period yields no files and only an aviso. The names show which ends of the
  // period were given.
  for (const auto& c : kCasos) {
    const vistas::ExportacionRegistros e = vistas::exportarRegistros(t.almacen, c.periodo).valor();
    EXPECT_EQ(e.aviso, c.aviso) << c.caso;
    std::vector<std::string> nombres;
    std::size_t registros = 0;
    for (const auto& f : e.ficheros) {
      nombres.push_back(f.nombre);
      // Counts records by their opening tag, searching from one past the last hit so each tag
      // counts once.
      for (auto i = f.texto.find("<sf:RegistroAlta>"); i != std::string::npos;
           i = f.texto.find("<sf:RegistroAlta>", i + 1)) {
        ++registros;
      }
      // Every exported file must pass schema validation and name the shop's NIF as issuer.
      const auto v = verifactu::prueba::validar(f.texto, "exportados");
      EXPECT_TRUE(v.valido) << c.caso << ": " << v.salida;
      EXPECT_NE(f.texto.find("<sf:NIF>B06987654</sf:NIF>"), std::string::npos) << c.caso;
    }
    EXPECT_EQ(nombres, c.nombres) << c.caso;
    EXPECT_EQ(registros, c.registros) << c.caso;
  }
}

// A change of the shop's NIF starts another message: each names one issuer.
TEST_F(PanelFacturacion, CadaFicheroEsDeUnSoloEmisor) {
  vender("Pan de barra");
  Tienda otra = *t.almacen.tienda();
  otra.nif = "B06111222";
  ASSERT_TRUE(t.almacen.guardarTienda(otra).ok());
  vender("Pan de barra");
  const auto e = vistas::exportarRegistros(t.almacen, {}).valor();
  // With more than one file, each name carries its place and the file count.
  ASSERT_EQ(e.ficheros.size(), 2u);
  EXPECT_EQ(e.ficheros[0].nombre, "registros-facturacion-1-de-2.xml");
  EXPECT_NE(e.ficheros[0].texto.find("<sf:NIF>B06987654</sf:NIF>"), std::string::npos);
  EXPECT_NE(e.ficheros[1].texto.find("<sf:NIF>B06111222</sf:NIF>"), std::string::npos);
  for (const auto& f : e.ficheros) {
    EXPECT_TRUE(verifactu::prueba::validar(f.texto, "emisor").valido) << f.nombre;
  }
}

TEST_F(PanelFacturacion, LaDeclaracionResponsable) {
  const auto antes = vistas::declaracionResponsable(t.almacen, SinArgumentos{}).valor();
  // Before the first record there is no installation number to declare.
  EXPECT_EQ(antes.instalacion,
            "Esta caja recibe su número de instalación con su primer registro de facturación.");
  vender("Pan de barra");
  const auto d = vistas::declaracionResponsable(t.almacen, SinArgumentos{}).valor();
  // Items a) to l), in order, each with what it declares.
  const char* kLetras = "abcdefghijkl";
  ASSERT_EQ(d.apartados.size(), 12u);
  for (std::size_t i = 0; i < d.apartados.size(); ++i) {
    EXPECT_TRUE(d.apartados[i].titulo.starts_with(std::string("1.") + kLetras[i] + ")"))
        << d.apartados[i].titulo;
  }
  // Maps a letter to its item index, so 'a' is item 0. The first line of each item holds the
  // declared value.
  const auto linea = [&](char letra) { return d.apartados[letra - 'a'].lineas.at(0); };
  EXPECT_EQ(linea('a'), "Quimbo");
  EXPECT_EQ(linea('b'), "QB");
  EXPECT_EQ(linea('c'), QUIMBO_VERSION);
  EXPECT_EQ(linea('e'), "S - Sí");
  EXPECT_EQ(linea('f'), "N - No");
  EXPECT_EQ(linea('h'), QUIMBO_PRODUCTOR_NOMBRE);
  EXPECT_EQ(linea('i'), QUIMBO_PRODUCTOR_NIF);
  EXPECT_EQ(linea('l'), "Fecha: 31 de enero de 2025.");
  const std::string instalacion =
      t.almacen.registrosFacturacion()[0].alta.sistemaInformatico.numeroInstalacion;
  // The number declared is the one stored in the first record.
  EXPECT_EQ(d.instalacion, "Número de instalación de esta caja: " + instalacion + ".");
}

// The sample sales go only while no record exists: with them their
// invoices, and their numbers come free for the real ones.
TEST_F(PanelFacturacion, QuitarLasVentasDeEjemploAntesDelPrimerRegistro) {
  const std::string muestra = t.almacen.ventas()[0].id;
  // Invoicing a sample still makes no record, so removal stays allowed and the invoice goes with
  // its sale.
  ASSERT_TRUE(t.almacen.facturarVenta(muestra, "c2").ok());  // a sample's invoice, unrecorded
  ASSERT_TRUE(t.almacen.registrosFacturacion().empty());
  (void)t.escritos();
  const std::string stock = t.stock();

  ASSERT_TRUE(vistas::quitarVentasDeEjemplo(t.almacen, SinArgumentos{}).ok());
  // Only sales and invoices are written, as removals of five sales and one invoice.
  EXPECT_EQ(t.escritos(), "ventas:0/-5 facturas:0/-1");
  EXPECT_EQ(t.almacen.aviso(), "Quitadas las 5 ventas de ejemplo.");
  EXPECT_TRUE(t.almacen.ventas().empty());
  EXPECT_TRUE(t.almacen.facturas().empty());
  EXPECT_EQ(t.stock(), stock);  // sample sales never took stock
  EXPECT_FALSE(panel().ejemplos);
  EXPECT_FALSE(panel().quitarEjemplos);
  // A second removal fails because no samples are left.
  const auto otraVez = t.almacen.quitarVentasDeEjemplo();
  ASSERT_FALSE(otraVez.ok());
  EXPECT_EQ(otraVez.mensaje(), "No quedan ventas de ejemplo.");

  // With the samples gone, numbering starts again at 0001 for tickets and invoices. The first real
  // record opens the chain.
  const Venta primera = vender("Pan de barra", /*conFactura=*/true);
  EXPECT_EQ(primera.numero, "T/2025/0001");
  EXPECT_EQ(t.almacen.facturas()[0].numero, "A/2025/0001");
  const auto& regs = t.almacen.registrosFacturacion();
  ASSERT_EQ(regs.size(), 2u);
  EXPECT_TRUE(regs[0].alta.primerRegistro());
  EXPECT_EQ(regs[0].alta.idFactura.numSerieFactura, "T/2025/0001");
}

// After one record the removal is refused and writes nothing. Six sales remain, and the next
// ticket continues at 0007.
TEST_F(PanelFacturacion, TrasElPrimerRegistroLasVentasDeEjemploSeQuedan) {
  vender("Pan de barra");
  (void)t.escritos();
  const auto r = vistas::quitarVentasDeEjemplo(t.almacen, SinArgumentos{});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.mensaje(),
            "La caja ya ha hecho registros de facturación: las ventas de ejemplo se quedan con "
            "ellos.");
  EXPECT_EQ(t.escritos(), "");
  EXPECT_EQ(t.almacen.ventas().size(), 6u);
  EXPECT_EQ(t.almacen.cuantasVentasDeEjemplo(), 5u);
  EXPECT_EQ(vender("Pan de barra").numero, "T/2025/0007");
}

// What the removal stores brings the shop back from the safety copy too:
// its journal line deletes the sales from the full copy taken before.
TEST_F(PanelFacturacion, ElDiarioBorraLoQueSeQuito) {
  // The copy is taken before the removal, so it still holds the five samples.
  auto antes = comprobarCopia(textoCopia(t.almacen));
  ASSERT_TRUE(antes.ok());
  Contenido c = std::move(antes).valor();
  ASSERT_EQ(c.ventas.size(), 5u);
  ASSERT_TRUE(t.almacen.quitarVentasDeEjemplo().ok());
  // Rebuilds the journal line from the pending writes, borrados included, as a write list.
  Json linea = Json::array();
  for (const auto& e : t.almacen.tomarEscrituras()) {
    linea.push_back({{"almacen", e.almacen}, {"registros", e.registros}, {"borrados", e.borrados}});
  }
  ASSERT_TRUE(esListaDeEscrituras(linea.dump()));
  const InformeDiario d = aplicarDiario(c, enmarcarLinea(linea.dump()) + "\n");
  EXPECT_EQ(d.aplicadas, 1u);
  EXPECT_TRUE(c.ventas.empty());
  // Only the sales are deleted; the products replay unchanged.
  EXPECT_EQ(c.productos.size(), t.almacen.productos().size());
}

}  // namespace
}  // namespace quimbo
