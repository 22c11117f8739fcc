// The store's indexes (by id, by code, next numbers) against plain scans,
// through a long random run of operations, a backup and a restore.

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>

#include "core/cadenas.hpp"
#include "core/copia.hpp"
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
  a.abrirTienda(prueba::tiendaDePrueba("moda"), true);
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
        a.guardarTienda(tienda);
        const std::string esperada =
            numeroDocumento(*tienda.serieTicket, 2025,
                            siguienteNumero(numeros(a.ventas()), *tienda.serieTicket, 2025));
        const std::string esperadaFactura =
            numeroDocumento("A", 2025, siguienteNumero(numeros(a.facturas()), "A", 2025));
        auto r =
            a.cobrar({azar() % 2 ? "mostrador" : "movil", "efectivo", 100, "c1", azar() % 2 == 0});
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
        a.ajustarStock(alguno.id, azar() % 10);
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
