// The store's indexes (by id, by code, next numbers) and the figures it
// keeps up to date (today's sales and takings, the products to restock)
// against plain scans, through long random runs of operations, backups and
// restores, and a clock that moves across days, summer time and back.

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>

#include "core/cadenas.hpp"
#include "core/copia.hpp"
#include "core/dinero.hpp"
#include "core/numeracion.hpp"
#include "core/tests/prueba.hpp"

namespace quimbo {
namespace {

void comprobarIndices(const Almacen& a) {
  for (const auto& p : a.productos()) {
    const Producto* primeroId = nullptr;
    const Producto* primeroCodigo = nullptr;
    for (const auto& q : a.productos()) {
      if (!primeroId && q.id == p.id) primeroId = &q;
      if (!primeroCodigo && q.codigo == recortar(p.codigo)) primeroCodigo = &q;
    }
    ASSERT_EQ(a.porId(p.id), primeroId) << p.id;
    ASSERT_EQ(a.porCodigo(p.codigo), primeroCodigo) << p.codigo;
  }
  for (const auto& v : a.ventas()) ASSERT_EQ(a.ventas().porId(v.id)->id, v.id);
}

std::vector<std::string> numeros(const Recientes<Venta>& l) {
  std::vector<std::string> v;
  for (const auto& r : l) v.push_back(r.numero);
  return v;
}

std::vector<std::string> numeros(const Recientes<Factura>& l) {
  std::vector<std::string> v;
  for (const auto& r : l) v.push_back(r.numero);
  return v;
}

TEST(Indices, SiguenALasListasEnCadaOperacion) {
  prueba::Tienda t;
  auto& a = t.almacen;
  ASSERT_TRUE(a.abrirTienda(prueba::tiendaDePrueba("moda"), true).ok());
  std::mt19937 azar(11);
  const std::vector<std::string> codigos = {"1", "2", "3", "8420000020014", " 9 "};
  for (int paso = 0; paso < 400; ++paso) {
    const auto& ps = a.productos();
    const Producto& alguno = ps[azar() % ps.size()];
    switch (azar() % 7) {
      case 0: {  // a new product, maybe with a code already in use
        Producto p;
        p.nombre = "Prod " + std::to_string(azar() % 50);
        p.codigo = codigos[azar() % codigos.size()];
        (void)a.guardarProducto(p);
        break;
      }
      case 1: {  // a product renamed or recoded in place
        Producto p = alguno;
        p.nombre = "Otro " + std::to_string(azar() % 50);
        p.codigo = codigos[azar() % codigos.size()];
        (void)a.guardarProducto(p);
        break;
      }
      case 2:
      case 3: {
        a.añadir(azar() % 2 ? "mostrador" : "movil", alguno, 1 + azar() % 3);
        Tienda tienda = *a.tienda();
        tienda.serieTicket = azar() % 4 ? "T" : "S";
        ASSERT_TRUE(a.guardarTienda(tienda).ok());
        const std::string esperada =
            numeroDocumento(*tienda.serieTicket, 2025,
                            *siguienteNumero(numeros(a.ventas()), *tienda.serieTicket, 2025));
        const std::string esperadaFactura =
            numeroDocumento("A", 2025, *siguienteNumero(numeros(a.facturas()), "A", 2025));
        auto r =
            a.cobrar({azar() % 2 ? "mostrador" : "movil", "efectivo", 100, "c1", azar() % 2 == 0})
                .valor();
        ASSERT_EQ(r.venta.numero, esperada);
        if (r.factura) ASSERT_EQ(r.factura->numero, esperadaFactura);
        break;
      }
      case 4: {
        const auto& vs = a.ventas();
        (void)a.facturarVenta(vs[azar() % vs.size()].id, "c2");
        break;
      }
      case 5:
        ASSERT_TRUE(a.ajustarStock(alguno.id, azar() % 10).ok());
        break;
      case 6: {  // a restore of the current state
        auto c = comprobarCopia(textoCopia(a));
        ASSERT_TRUE(c.ok()) << c.mensaje();
        a.prepararCopia(std::move(c).valor());
        (void)a.restaurarCopia();
        break;
      }
    }
    (void)a.tomarEscrituras();
    comprobarIndices(a);
    // The numbers the store hands out never repeat within a series.
    std::set<std::string> vistos;
    for (const auto& v : a.ventas()) ASSERT_TRUE(vistos.insert(v.numero).second) << v.numero;
    for (const auto& f : a.facturas()) ASSERT_TRUE(vistos.insert(f.numero).second) << f.numero;
  }
}

// The figures as they would be counted again over the lists.
void comprobarCifras(const Almacen& a, const Reloj& reloj) {
  std::vector<std::string> deHoy;
  double caja = 0;
  for (const auto& v : a.ventas()) {
    if (!esHoy(v.fecha, reloj)) continue;
    deHoy.push_back(v.id);
    caja += totalLineas(v.lineas);
  }
  std::vector<std::string> guardadas;
  for (const Venta* v : a.ventasDeHoy()) guardadas.push_back(v->id);
  ASSERT_EQ(guardadas, deHoy);
  ASSERT_EQ(textoDinero(a.cajaDeHoy()), textoDinero(caja));
  ASSERT_EQ(std::llround(a.cajaDeHoy() * 100), std::llround(caja * 100));
  const auto bajos = std::count_if(a.productos().begin(), a.productos().end(),
                                   [](const Producto& p) { return p.stock <= p.stockMin; });
  ASSERT_EQ(a.porReponer(), static_cast<std::size_t>(bajos));
}

std::vector<std::string> numeros(const Recientes<Compra>& l) {
  std::vector<std::string> v;
  for (const auto& r : l) v.push_back(r.numero);
  return v;
}

TEST(Cifras, SiguenALasListasEnCadaOperacionYCadaDia) {
  for (unsigned semilla : {3u, 17u, 29u}) {
    SCOPED_TRACE(semilla);
    prueba::Tienda t;
    auto& a = t.almacen;
    ASSERT_TRUE(a.abrirTienda(prueba::tiendaDePrueba(), true).ok());
    std::mt19937 azar(semilla);
    auto alguno = [&]() -> const Producto& { return a.productos()[azar() % a.productos().size()]; };
    auto cobrar = [&] {
      const char* caja = azar() % 3 ? "mostrador" : "movil";
      for (unsigned n = 1 + azar() % 3; n > 0; --n) a.añadir(caja, alguno(), 0.5 + azar() % 4);
      (void)a.cobrar({caja, azar() % 2 ? "efectivo" : "tarjeta", 500, "c1", azar() % 4 == 0});
    };
    comprobarCifras(a, t.reloj);
    for (int paso = 0; paso < 500; ++paso) {
      switch (azar() % 10) {
        case 0:
        case 1:
        case 2:
          cobrar();
          break;
        case 3:  // time goes on: minutes, hours, up to a day and a half
          t.reloj.avanzar(static_cast<double>(azar() % (36 * 60)) * 60000.0);
          break;
        case 4:  // to a minute before or after local midnight, or the clock set back
          if (azar() % 3 == 0) {
            t.reloj.avanzar(-2 * 3600000.0);
          } else {
            const DiaLocal hoy = diaDeHoy(t.reloj);
            t.reloj.fijar(hoy.hasta + (azar() % 2 ? -60000.0 : 60000.0));
          }
          break;
        case 5: {  // a stock and a minimum that may cross each other
          ASSERT_TRUE(a.ajustarStock(alguno().id, azar() % 8).ok());
          Producto p = alguno();
          p.stockMin = azar() % 8;
          (void)a.guardarProducto(p);
          break;
        }
        case 6: {  // a new product, sometimes already below its minimum
          Producto p;
          p.nombre = "Nuevo " + std::to_string(paso);
          p.precio = 1 + azar() % 20;
          p.stock = azar() % 4;
          p.stockMin = azar() % 4;
          (void)a.guardarProducto(p);
          break;
        }
        case 7: {  // goods in, numbered over every receipt of the year
          Recepcion r;
          for (unsigned n = 1 + azar() % 3; n > 0; --n) {
            const Producto& p = alguno();
            r.lineas.push_back({p.id, p.codigo, p.nombre, 1.0 + azar() % 5, 1, 21});
          }
          const int anio = anioActual(t.reloj);
          const std::string esperado =
              numeroDocumento("E", anio, *siguienteNumero(numeros(a.compras()), "E", anio));
          ASSERT_EQ(a.recibirGenero(r).valor().numero, esperado);
          break;
        }
        case 8:
          if (!a.ventas().empty()) {
            (void)a.facturarVenta(a.ventas()[azar() % a.ventas().size()].id, "c2");
          }
          break;
        case 9: {  // the shop brought back from its own backup
          auto c = comprobarCopia(textoCopia(a));
          ASSERT_TRUE(c.ok()) << c.mensaje();
          a.prepararCopia(std::move(c).valor());
          ASSERT_TRUE(a.restaurarCopia());
          break;
        }
      }
      (void)a.tomarEscrituras();
      comprobarCifras(a, t.reloj);
    }
  }
}

TEST(Identificador, UuidVersionCuatro) {
  std::array<std::uint8_t, 16> unos;
  unos.fill(0xFF);
  EXPECT_EQ(textoUuid(unos), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  RelojFijo reloj(prueba::kAhora);
  GeneradorIds sistema(reloj, bytesDelSistema);
  static const std::regex forma(
      "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string a = sistema.nuevo(), b = sistema.nuevo();
  EXPECT_TRUE(std::regex_match(a, forma)) << a;
  EXPECT_NE(a, b);
  // Without random bytes: "id-", the time and a counter from 0.
  GeneradorIds sinAzar(reloj, [] { return BytesAleatorios{}; });
  EXPECT_EQ(sinAzar.nuevo(), "id-1738314000000-0");
  EXPECT_EQ(sinAzar.nuevo(), "id-1738314000000-1");
}

}  // namespace
}  // namespace quimbo
