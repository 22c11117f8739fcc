// Figures for a big shop: 20,000 products and 200,000 sales. Prints times;
// never fails.

#include <benchmark/benchmark.h>

#include <random>

#include "core/almacen.hpp"
#include "core/codec.hpp"
#include "core/copia.hpp"
#include "core/fecha.hpp"
#include "core/lector.hpp"
#include "core/nucleo.hpp"
#include "core/vistas/caja.hpp"

namespace quimbo {
namespace {

constexpr int kProductos = 20000;
constexpr int kVentas = 200000;
const double kAhora = *leerIso("2025-06-30T10:00:00.000Z");

const char* const kPalabras[] = {"Leche",  "Pan",      "Café",  "Arroz",   "Ñame",
                                 "aceite", "Tomate",   "Queso", "Vino",    "Atún",
                                 "Sal",    "Azúcar",   "Zumo",  "Yogur",   "Harina",
                                 "Pasta",  "Galletas", "Agua",  "Cerveza", "Jabón"};

std::string codigo(int i) {
  std::string s = std::to_string(8400000000000LL + i);
  return s;
}

// The eight stores of a big shop, as the database hands them at start-up.
const std::string& datosGrandes() {
  static const std::string texto = [] {
    std::mt19937 azar(42);
    Json datos = Json::object();
    Tienda t;
    t.nombre = "Bazar Grande";
    // The shop goes in as the settings entry keyed "tienda", which is the one ponerContenido lifts
    // out of the other settings.
    datos["ajustes"] = Json::array({Json{{"clave", "tienda"}, {"valor", aJson(t)}}});
    Json productos = Json::array();
    std::vector<Producto> ps;
    for (int i = 0; i < kProductos; ++i) {
      Producto p;
      p.id = "p" + std::to_string(i);
      p.codigo = codigo(i);
      // Names and categories take a word chosen with % 20, so kPalabras must keep exactly twenty
      // entries.
      p.nombre = std::string(kPalabras[azar() % 20]) + " " + kPalabras[azar() % 20] + " " +
                 std::to_string(azar() % 1000);
      p.categoria = kPalabras[azar() % 20];
      // A draw of 1234 gives 12.34 + 0.05 = 12.39, so prices run from 0.05 to 50.04.
      p.precio = (azar() % 5000) / 100.0 + 0.05;
      // One of three rates, picked by the draw modulo 3.
      p.iva = (int[]){4, 10, 21}[azar() % 3];
      p.coste = p.precio / 2;
      p.stock = azar() % 100;
      p.stockMin = 6;
      productos.push_back(aJson(p));
      ps.push_back(p);
    }
    datos["productos"] = productos;
    Json ventas = Json::array();
    for (int i = 0; i < kVentas; ++i) {
      Venta v;
      v.id = "v" + std::to_string(i);
      // Sale i lies (kVentas - i) steps of 300000 ms before kAhora, so the last sale is five
      // minutes before now and dates rise strictly. ordenRecientes then takes its fast path of
      // reading the list backwards.
      const double ms = kAhora - (kVentas - i) * 300000.0;  // one sale every five minutes
      v.fecha = textoIso(ms);
      // Numbered in series "T" for the year of its own date, counting from 1.
      v.numero = numeroDocumento("T", civilDesdeMs(ms).anio, static_cast<std::uint64_t>(i + 1));
      // Each sale gets one to four lines; a product may come up twice.
      const int n = 1 + static_cast<int>(azar() % 4);
      for (int k = 0; k < n; ++k) {
        const Producto& p = ps[azar() % ps.size()];
        v.lineas.push_back(
            {p.id, p.codigo, p.nombre, 1.0 + azar() % 3, p.precio, p.iva, "ud"});
      }
      v.pago = azar() % 2 ? "efectivo" : "tarjeta";
      v.entregado = 50;
      v.cambio = 1.5;
      ventas.push_back(aJson(v));
    }
    datos["ventas"] = ventas;
    // Wrapped the way BM_Carga and Gran read it: a "disponible" flag, and the stores under
    // "datos".
    return Json{{"disponible", true}, {"datos", datos}}.dump();
  }();
  return texto;
}

// The members are built in the order they are declared, and that order matters: ids uses reloj,
// and almacen uses both.
struct Gran {
  RelojFijo reloj{kAhora, desfaseMadrid};
  GeneradorIds ids{reloj, bytesDelSistema};
  Almacen almacen{reloj, ids};
  Gran() { almacen.cargar(true, leerAlmacenes(datosGrandes(), "datos").contenido); }
};

// Built on first use, so the lookup and sale benchmarks that share it never time the loading.
Gran& tiendaGrande() {
  static Gran g;
  return g;
}

// Start-up: the database's stores, as JSON text, read record by record,
// checked and put in order.
void BM_Carga(benchmark::State& state) {
  const std::string& texto = datosGrandes();
  for (auto _ : state) {
    // A new clock, id generator and Almacen each time, so every load starts from an empty shop.
    RelojFijo reloj(kAhora, desfaseMadrid);
    GeneradorIds ids(reloj, bytesDelSistema);
    Almacen a(reloj, ids);
    a.cargar(true, leerAlmacenes(texto, "datos").contenido);
    benchmark::DoNotOptimize(a.productos().size());
  }
  // The size of the text read, in millions of bytes.
  state.counters["MB"] = texto.size() / 1e6;
}
BENCHMARK(BM_Carga)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reading alone: text to records, without the shop's indexes.
void BM_Lectura(benchmark::State& state) {
  const std::string& texto = datosGrandes();
  for (auto _ : state) {
    Lectura l = leerAlmacenes(texto, "datos");
    benchmark::DoNotOptimize(l.contenido.ventas.size());
  }
}
BENCHMARK(BM_Lectura)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PorCodigo(benchmark::State& state) {
  auto& a = tiendaGrande().almacen;
  int i = 0;
  for (auto _ : state) {
    // codigo(i) gives the same text the generator stored, so every lookup finds a product.
    benchmark::DoNotOptimize(a.porCodigo(codigo(i)));
    // 7919 shares no factor with 20000, so the stride reaches every code once before any repeats.
    i = (i + 7919) % kProductos;
  }
}
BENCHMARK(BM_PorCodigo);

// Adds the first twenty products in turn, so each add scans a cart of 0 to 19 lines and always
// makes a new line. The cart is emptied, untimed, after every twenty adds.
void BM_Añadir(benchmark::State& state) {
  auto& a = tiendaGrande().almacen;
  int i = 0;
  for (auto _ : state) {
    a.añadir("movil", a.productos()[static_cast<std::size_t>(i)]);
    i = (i + 1) % 20;
    if (i == 0) {
      state.PauseTiming();
      a.vaciarCarrito("movil");
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Añadir);

void BM_CajaDeHoy(benchmark::State& state) {
  auto& a = tiendaGrande().almacen;
  // After the first call the figures are reused while today's bounds stay the same, and the fixed
  // clock keeps them the same.
  for (auto _ : state) benchmark::DoNotOptimize(a.cajaDeHoy());
}
BENCHMARK(BM_CajaDeHoy)->Unit(benchmark::kMicrosecond);

// The day's till screen with a count typed: drawn again on every key.
void BM_VistaCaja(benchmark::State& state) {
  auto& a = tiendaGrande().almacen;
  // Builds the till view with "123,45" as the typed count and keeps only whether it succeeded.
  for (auto _ : state) benchmark::DoNotOptimize(vistas::vistaCaja(a, {"123,45"}).ok());
}
BENCHMARK(BM_VistaCaja)->Unit(benchmark::kMicrosecond);

void BM_Cobrar(benchmark::State& state) {
  auto& g = tiendaGrande();
  for (auto _ : state) {
    state.PauseTiming();
    // Products 0, 100 and 200 go into the counter cart untimed; cobrar empties it again.
    for (int k = 0; k < 3; ++k) g.almacen.añadir("mostrador", g.almacen.productos()[k * 100]);
    state.ResumeTiming();
    // Each sale with invoice is added to the shared shop, so the benchmarks after this one see a
    // few more sales and records.
    benchmark::DoNotOptimize(g.almacen.cobrar({"mostrador", "efectivo", 100, "c1", true}));
    // Draining the queued writes keeps them from piling up across iterations.
    benchmark::DoNotOptimize(g.almacen.tomarEscrituras());
  }
}
BENCHMARK(BM_Cobrar)->Unit(benchmark::kMicrosecond);

void BM_TextoCopia(benchmark::State& state) {
  auto& a = tiendaGrande().almacen;
  std::size_t tamaño = 0;
  for (auto _ : state) {
    std::string t = textoCopia(a);
    // Only the last iteration's size is kept for the counter.
    tamaño = t.size();
    benchmark::DoNotOptimize(t.data());
  }
  state.counters["MB"] = tamaño / 1e6;
}
BENCHMARK(BM_TextoCopia)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComprobarCopia(benchmark::State& state) {
  // The text is made once, outside the loop, so only the checking is timed.
  const std::string texto = textoCopia(tiendaGrande().almacen);
  for (auto _ : state) {
    auto r = comprobarCopia(texto);
    benchmark::DoNotOptimize(r.ok());
  }
}
BENCHMARK(BM_ComprobarCopia)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quimbo

BENCHMARK_MAIN();
