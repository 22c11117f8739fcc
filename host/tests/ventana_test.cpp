// The real window under Xvfb: the shipped program and its test build
// (prueba_ventana.cpp), each started as its own process with a fresh home, so
// nothing here touches the user's own profile. Each case compares the whole
// standard output of a run with the lines it expects.

#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/linea_diario.hpp"
#include "host/hacienda.hpp"
#include "host/tests/agencia_prueba.hpp"
#include "host/tests/carpeta.hpp"
#include "host/tests/compartidos.hpp"
#include "host/tipos.hpp"

namespace {

namespace fs = std::filesystem;

// What the window must send: politica-contenido.txt as it is now, the same
// file the browser tests' server reads.
const std::string kPolitica = quimbo::host::politicaDelFichero();

struct Salida {
  int estado = -1;
  std::string salida;
  std::string error;
};

// Waits until the interface has put something into its container.
const std::string kEsperarMontaje =
    "const caja = document.getElementById('caja');"
    "if (!caja.firstElementChild) await new Promise(r => new MutationObserver((_, o) => {"
    "  o.disconnect(); r(); }).observe(caja, {childList: true}));";

class Ventana : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/quimbo-ventana-XXXXXX";
    ASSERT_NE(g_mkdtemp(plantilla), nullptr);
    casa_ = plantilla;
  }
  void TearDown() override { fs::remove_all(casa_); }

  // The environment of a run: the home, data, cache and config folders
  // inside this case's own folder. `cambios` are "NAME=value" or "-NAME"
  // (unset). The caller frees it.
  gchar** entornoDePrueba(const std::vector<std::string>& cambios) const {
    gchar** entorno = g_get_environ();
    const std::vector<std::pair<const char*, fs::path>> carpetas = {
        {"HOME", casa_},
        {"XDG_DATA_HOME", casa_ / "datos"},
        {"XDG_CACHE_HOME", casa_ / "cache"},
        {"XDG_CONFIG_HOME", casa_ / "config"}};
    for (const auto& [nombre, valor] : carpetas) {
      entorno = g_environ_setenv(entorno, nombre, valor.c_str(), TRUE);
    }
    // No session bus unless a case brings its own: the window never reaches
    // the user's own secret store.
    entorno = g_environ_setenv(entorno, "DBUS_SESSION_BUS_ADDRESS",
                               ("unix:path=" + (casa_ / "sin-bus").string()).c_str(), TRUE);
    for (const auto& c : cambios) {
      if (c.starts_with('-')) {
        entorno = g_environ_unsetenv(entorno, c.c_str() + 1);
      } else {
        const auto igual = c.find('=');
        entorno = g_environ_setenv(entorno, c.substr(0, igual).c_str(), c.substr(igual + 1).c_str(),
                                   TRUE);
      }
    }
    return entorno;
  }

  // Runs a program in this case's folders (entornoDePrueba) to its end.
  Salida ejecutar(const std::vector<std::string>& argumentos,
                  const std::vector<std::string>& cambios = {}) const {
    gchar** entorno = entornoDePrueba(cambios);
    std::vector<gchar*> argv;
    for (const auto& a : argumentos) argv.push_back(const_cast<gchar*>(a.c_str()));
    argv.push_back(nullptr);

    Salida s;
    gchar* salida = nullptr;
    gchar* error = nullptr;
    gint estado = 0;
    GError* fallo = nullptr;
    if (g_spawn_sync(nullptr, argv.data(), entorno, G_SPAWN_DEFAULT, nullptr, nullptr, &salida,
                     &error, &estado, &fallo)) {
      s.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
      s.salida = salida;
      s.error = error;
    } else {
      s.error = fallo->message;
      g_error_free(fallo);
    }
    g_free(salida);
    g_free(error);
    g_strfreev(entorno);
    return s;
  }

  Salida probar(std::vector<std::string> pasos, const std::vector<std::string>& cambios = {}) {
    pasos.insert(pasos.begin(), QUIMBO_PRUEBA);
    return ejecutar(pasos, cambios);
  }

  fs::path casa_;
};

std::string texto(const Salida& s) {
  return "estado " + std::to_string(s.estado) + "\nsalida:\n" + s.salida + "error:\n" + s.error;
}

TEST_F(Ventana, AbreCentradaDe1280x800YMuestraLaInterfaz) {
  const Salida s = probar(
      {"medir",
       "js=" + kEsperarMontaje +
           "return {titulo: document.title, origen: location.origin, seguro: isSecureContext,"
           " ancho: innerWidth, alto: innerHeight,"
           " movil: matchMedia('(max-width: 767px)').matches, texto: document.characterSet}"});
  EXPECT_EQ(s.salida,
            "ventana ancho=1280 alto=800 x=320 y=140 zoom=1.00 titulo=Quimbo icono=48\n"
            "js {\"titulo\":\"Quimbo\",\"origen\":\"quimbo://caja\",\"seguro\":true,"
            "\"ancho\":1280,\"alto\":800,\"movil\":false,\"texto\":\"UTF-8\"}\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

TEST_F(Ventana, NoEncogeMasDe1024x640NiTieneMaximo) {
  const struct {
    const char* pedido;
    int ancho, alto;
  } kCasos[] = {
      {"800x500", 1024, 640},    {"1000x700", 1024, 700}, {"1100x600", 1100, 640},
      {"1600x1000", 1600, 1000}, {"1024x640", 1024, 640},
  };
  std::vector<std::string> pasos;
  std::string esperado;
  for (const auto& c : kCasos) {
    pasos.push_back(std::string("redimensionar=") + c.pedido);
    // The page follows the size GTK gave the view; both are checked below.
    pasos.push_back(
        "js=const llega = () => innerWidth === {ancho} && innerHeight === {alto};"
        "if (!llega()) await new Promise(r => addEventListener('resize', function f() {"
        "  if (llega()) { removeEventListener('resize', f); r(); } }));"
        "return [innerWidth, innerHeight, matchMedia('(max-width: 767px)').matches]");
    pasos.push_back("medir");
    const std::string ancho = std::to_string(c.ancho), alto = std::to_string(c.alto);
    esperado += "js [" + ancho + "," + alto + ",false]\n";
  }
  const Salida s = probar(pasos);
  std::string obtenido;  // sizes only: the position may follow the size
  for (std::size_t i = 0, fin; i < s.salida.size(); i = fin + 1) {
    fin = s.salida.find('\n', i);
    const std::string linea = s.salida.substr(i, fin - i);
    if (linea.starts_with("js ")) obtenido += linea + "\n";
  }
  EXPECT_EQ(obtenido, esperado) << texto(s);
  for (const auto& c : kCasos) {
    const std::string medida =
        "ventana ancho=" + std::to_string(c.ancho) + " alto=" + std::to_string(c.alto) + " ";
    EXPECT_NE(s.salida.find(medida), std::string::npos) << c.pedido << "\n" << texto(s);
  }
  EXPECT_EQ(s.estado, 0) << texto(s);
}

TEST_F(Ventana, LaBaseDeDatosSigueTrasReiniciar) {
  gchar* uuid = g_uuid_string_random();
  const std::string valor = uuid;
  g_free(uuid);
  const std::string abrir =
      "const db = await new Promise((r, f) => { const q = indexedDB.open('prueba-host', 1);"
      "  q.onupgradeneeded = () => q.result.createObjectStore('kv', {keyPath: 'k'});"
      "  q.onsuccess = () => r(q.result); q.onerror = () => f(q.error); });";
  const Salida primera =
      probar({"js=" + abrir +
              "const t = db.transaction('kv', 'readwrite');"
              "t.objectStore('kv').put({k: 'valor', v: '" +
              valor +
              "'});"
              "await new Promise((r, f) => { t.oncomplete = r; t.onerror = f; });"
              "return 'guardado'"});
  ASSERT_EQ(primera.salida, "js \"guardado\"\n") << texto(primera);
  ASSERT_EQ(primera.estado, 0) << texto(primera);

  const fs::path perfil = casa_ / "datos" / QUIMBO_IDENTIFICADOR;
  EXPECT_TRUE(fs::is_directory(perfil) && !fs::is_empty(perfil)) << perfil;

  const Salida segunda =
      probar({"js=" + abrir +
              "const q = db.transaction('kv').objectStore('kv').get('valor');"
              "return await new Promise(r => q.onsuccess = () => r(q.result.v))"});
  EXPECT_EQ(segunda.salida, "js \"" + valor + "\"\n") << texto(segunda);
  EXPECT_EQ(segunda.estado, 0) << texto(segunda);
}

// Waits, without a fixed delay, until cond() holds on the page.
const std::string kEsperar =
    "const texto = () => document.body.innerText;"
    "const esperar = (cond) => new Promise(r => {"
    "  const o = new MutationObserver(() => { if (cond()) { o.disconnect(); r(); } });"
    "  o.observe(document.body, {subtree: true, childList: true, characterData: true});"
    "  if (cond()) { o.disconnect(); r(); } });";

// The real interface: the welcome screen first; once a shop is opened, the
// shop again after a restart. Needs the interface build, not the sample.
TEST_F(Ventana, LaTiendaAbiertaSigueTrasReiniciar) {
  if (QUIMBO_ES_MUESTRA) GTEST_SKIP() << "la tabla lleva la muestra, no la interfaz";
  const std::string cual =
      "await esperar(() => /La caja de tu tienda|Ultramarinos La Esquina/.test(texto()));"
      "const cual = texto().includes('La caja de tu tienda') ? 'bienvenida' : 'tienda';";
  const Salida primera =
      probar({"js=" + kEsperar + cual +
              "[...document.querySelectorAll('button')]"
              "  .find(b => b.textContent.includes('Entrar en la tienda de ejemplo')).click();"
              "await esperar(() => texto().includes('Ultramarinos La Esquina'));"
              // A read over every store ends after the writes the shop started.
              "const db = await new Promise((r, f) => { const q = indexedDB.open('quimbo');"
              "  q.onsuccess = () => r(q.result); q.onerror = () => f(q.error); });"
              "const t = db.transaction([...db.objectStoreNames], 'readonly');"
              "await new Promise((r, f) => { t.oncomplete = r; t.onerror = f; }); db.close();"
              "return cual"});
  ASSERT_EQ(primera.salida, "js \"bienvenida\"\n") << texto(primera);
  ASSERT_EQ(primera.estado, 0) << texto(primera);

  const Salida segunda = probar({"js=" + kEsperar + cual + "return cual"});
  EXPECT_EQ(segunda.salida, "js \"tienda\"\n") << texto(segunda);
  EXPECT_EQ(segunda.estado, 0) << texto(segunda);
}

// The files of the profile's safety copy, as "name" in name order.
std::string ficherosDeLaCopia(const fs::path& perfil) {
  std::set<std::string> nombres;
  std::error_code error;
  for (const auto& e : fs::directory_iterator(perfil / "copia-segura", error)) {
    nombres.insert(e.path().filename());
  }
  std::string s;
  for (const auto& n : nombres) s += (s.empty() ? "" : " ") + n;
  return s;
}

std::string leerTexto(const fs::path& camino) {
  std::ifstream f(camino, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The shop's database lost whole, as a web engine may do: the host's safety
// copy is offered, brings the shop back with its sales, and the database
// has it again after a restart.
TEST_F(Ventana, LaCopiaSeguraDevuelveLaTiendaSinBaseDeDatos) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const Salida venta = ejecutar(
      {programa,
       "js=" + kEsperar +
           "await esperar(() => texto().includes('La caja de tu tienda'));"
           "const q = window.__quimbo;"
           "const a = q.hacer('abrirTienda',"
           "  {tienda: q.ver('tiendaDeEjemplo'), conEjemplos: true});"
           "if (!(await a.guardado)) return 'tienda sin guardar';"
           "const pan = q.ver('porCodigo', {codigo: '8410000010039'});"
           "q.hacer('añadir', {caja: 'mostrador', productoId: pan.id, cantidad: 1});"
           "const r = q.hacer('cobrar', {caja: 'mostrador', pago: 'efectivo', entregado: 5});"
           "return {guardado: await r.guardado, numero: r.valor.venta.numero}"});
  const std::string inicio = "js {\"guardado\":true,\"numero\":\"";
  ASSERT_TRUE(venta.salida.starts_with(inicio) && venta.salida.ends_with("\"}\n")) << texto(venta);
  ASSERT_EQ(venta.estado, 0) << texto(venta);
  const std::string numero =
      venta.salida.substr(inicio.size(), venta.salida.size() - inicio.size() - 3);

  // The sale is the journal's last line, whole.
  const fs::path perfil = casa_ / "datos" / QUIMBO_IDENTIFICADOR;
  ASSERT_EQ(ficherosDeLaCopia(perfil), "diario-1.jsonl instantanea-1.json");
  const std::string diario = leerTexto(perfil / "copia-segura" / "diario-1.jsonl");
  ASSERT_TRUE(diario.ends_with("\n")) << diario;
  const std::string ultima = diario.substr(diario.rfind('\n', diario.size() - 2) + 1);
  EXPECT_NE(ultima.find("{\"almacen\":\"ventas\""), std::string::npos) << ultima;
  EXPECT_NE(ultima.find("\"numero\":\"" + numero + "\""), std::string::npos) << ultima;

  const fs::path base = perfil / "databases" / "indexeddb";
  ASSERT_TRUE(fs::is_directory(base)) << base;
  fs::remove_all(base);

  const std::string recuperar =
      "js=" + kEsperar +
      "const boton = () => [...document.querySelectorAll('button')]"
      "  .find(b => b.textContent.includes('Recuperar la copia'));"
      "await esperar(() => boton());"
      "const oferta = texto().match(/«[^»]*» con \\d+ ventas?/)?.[0];"
      "boton().click();"
      "await esperar(() => texto().includes('Se ha recuperado'));"
      "const db = await new Promise((r, f) => { const q = indexedDB.open('quimbo');"
      "  q.onsuccess = () => r(q.result); q.onerror = () => f(q.error); });"
      "const q = db.transaction('ventas').objectStore('ventas').getAll();"
      "const ventas = await new Promise((r, f) => {"
      "  q.onsuccess = () => r(q.result); q.onerror = () => f(q.error); });"
      "db.close();"
      "return {oferta, ventas: ventas.length, vendida: ventas.some(v => v.numero === '" +
      numero + "')}";
  const Salida recuperada = ejecutar({programa, recuperar});
  EXPECT_EQ(recuperada.salida,
            "js {\"oferta\":\"«Ultramarinos La Esquina» con 6 ventas\",\"ventas\":6,"
            "\"vendida\":true}\n")
      << texto(recuperada);
  EXPECT_EQ(recuperada.estado, 0) << texto(recuperada);
  // Bringing the shop back started a new generation from it; the one before stays.
  EXPECT_EQ(ficherosDeLaCopia(perfil),
            "diario-1.jsonl diario-2.jsonl instantanea-1.json instantanea-2.json");
  EXPECT_NE(leerTexto(perfil / "copia-segura" / "instantanea-2.json").find(numero),
            std::string::npos);

  const Salida despues = ejecutar(
      {programa, "js=" + kEsperar +
                     "await esperar(() => /Ultramarinos La Esquina|Recuperar/.test(texto()));"
                     "return window.__quimbo.ver('estado').tienda?.nombre ?? texto()"});
  EXPECT_EQ(despues.salida, "js \"Ultramarinos La Esquina\"\n") << texto(despues);
  EXPECT_EQ(despues.estado, 0) << texto(despues);
}

// Sells a loaf at the counter, first opening the sample shop when there is
// none; returns the sale's number once it is stored.
const std::string kVenderUnPan =
    "await esperar(() => /La caja de tu tienda|Ultramarinos La Esquina/.test(texto()));"
    "const q = window.__quimbo;"
    "if (!q.ver('estado').tienda) {"
    "  const a = q.hacer('abrirTienda', {tienda: q.ver('tiendaDeEjemplo'), conEjemplos: true});"
    "  if (!(await a.guardado)) return 'tienda sin guardar'; }"
    "const pan = q.ver('porCodigo', {codigo: '8410000010039'});"
    "q.hacer('añadir', {caja: 'mostrador', productoId: pan.id, cantidad: 1});"
    "const r = q.hacer('cobrar', {caja: 'mostrador', pago: 'efectivo', entregado: 5});"
    "return (await r.guardado) ? 'vendido' : 'sin guardar';";

// How many sales the database holds.
const std::string kVentasEnLaBase =
    "const db = await new Promise((r, f) => { const q = indexedDB.open('quimbo');"
    "  q.onsuccess = () => r(q.result); q.onerror = () => f(q.error); });"
    "const cuenta = db.transaction('ventas').objectStore('ventas').count();"
    "const ventas = await new Promise((r, f) => {"
    "  cuenta.onsuccess = () => r(cuenta.result); cuenta.onerror = () => f(cuenta.error); });"
    "db.close();";

// The safety copy damaged on the disk, and the database lost: the window
// offers what can still be read and says what is left out; brought back,
// the shop works and keeps what is sold after.
TEST_F(Ventana, LaCopiaSeguraDañadaDevuelveLoQueSePuedeLeer) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const fs::path perfil = casa_ / "datos" / QUIMBO_IDENTIFICADOR;
  const fs::path copia = perfil / "copia-segura";
  const struct {
    const char* caso;
    int arranques;  // runs that sell a loaf each
    int ventasPorArranque;
    std::function<void()> dañar;
    std::string ofrecida;
    std::string falta;
    const char* ventasDespues;  // in the database after one more sale and a restart
  } kCasos[] = {
      {"un byte cambiado en la línea 2 del diario", 1, 2,
       [&] {
         std::string diario = leerTexto(copia / "diario-1.jsonl");
         const auto segunda = diario.find('\n') + 1;
         diario[diario.find("efectivo", segunda)] = 'E';
         std::ofstream(copia / "diario-1.jsonl", std::ios::binary) << diario;
       },
       "«Ultramarinos La Esquina» con 5 ventas",
       "Se ha recuperado 1 de las 3 operaciones anotadas en el aparato: la 2 está dañada, y sin "
       "ella tampoco la siguiente.",
       "js 6\n"},
      {"la copia completa cortada", 2, 1,
       [&] {
         const fs::path instantanea = copia / "instantanea-2.json";
         fs::resize_file(instantanea, fs::file_size(instantanea) / 2);
       },
       "«Ultramarinos La Esquina» con 6 ventas", "está cortada: esta es la anterior, de hoy a las",
       "js 7\n"},
  };
  for (const auto& c : kCasos) {
    fs::remove_all(casa_ / "datos");
    for (int i = 0; i < c.arranques; ++i) {
      std::vector<std::string> pasos = {programa};
      for (int v = 0; v < c.ventasPorArranque; ++v)
        pasos.push_back("js=" + kEsperar + kVenderUnPan);
      const Salida venta = ejecutar(pasos);
      ASSERT_EQ(venta.salida,
                [&] {
                  std::string s;
                  for (int v = 0; v < c.ventasPorArranque; ++v) s += "js \"vendido\"\n";
                  return s;
                }())
          << c.caso << "\n"
          << texto(venta);
    }
    c.dañar();
    fs::remove_all(perfil / "databases" / "indexeddb");

    const Salida recuperada =
        ejecutar({programa,
                  "js=" + kEsperar +
                      "const boton = () => [...document.querySelectorAll('button')]"
                      "  .find(b => b.textContent.includes('Recuperar la copia'));"
                      "await esperar(() => boton() || texto().includes('La caja de tu tienda'));"
                      "if (!boton()) return 'sin oferta: ' + texto();"
                      "const dicho = [...document.querySelectorAll('[role=alert] p')]"
                      "  .map(p => p.textContent).join('\\n');"
                      "boton().click();"
                      "await esperar(() => texto().includes('Se ha recuperado «'));"
                      "return dicho",
                  "js=" + kEsperar + kVenderUnPan});
    EXPECT_NE(recuperada.salida.find(c.ofrecida), std::string::npos) << c.caso << "\n"
                                                                     << texto(recuperada);
    EXPECT_NE(recuperada.salida.find(c.falta), std::string::npos) << c.caso << "\n"
                                                                  << texto(recuperada);
    EXPECT_TRUE(recuperada.salida.ends_with("js \"vendido\"\n")) << c.caso << "\n"
                                                                 << texto(recuperada);

    const Salida despues = ejecutar(
        {programa, "js=" + kEsperar +
                       "await esperar(() => /Ultramarinos La Esquina|Recuperar/.test(texto()));" +
                       kVentasEnLaBase + "return ventas"});
    EXPECT_EQ(despues.salida, c.ventasDespues) << c.caso << "\n" << texto(despues);
  }
}

// What the page sends the host's copy is checked before it is stored: a
// journal line too long, without its frame or not a list of writes, and a
// full copy that is not a backup's text, whole or in parts, are refused,
// and the copy the till had is still there (compared member by member: the
// host's answers may list their members in another order each time).
TEST_F(Ventana, LaCopiaSeguraNoGuardaLoQueNoSirve) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const Salida s = ejecutar(
      {programa,
       "js=" + kEsperar +
           "await esperar(() => texto().includes('La caja de tu tienda'));"
           "const c = window.webkit.messageHandlers.copiaSegura;"
           "const pedir = async (m) => { try { return await c.postMessage(m); }"
           "  catch (e) { return e.message; } };"
           "const leer = async () => { const l = await pedir({tipo: 'leer'});"
           "  return JSON.stringify([l.instantanea, l.diario, l.fecha, l.hayAnterior]); };"
           "const antes = await leer();"
           "const dicho = [];"
           "for (const m of ["
           "  {tipo: 'anotar', linea: '#' + 'x'.repeat(64 << 20)},"
           "  {tipo: 'anotar', linea: '[{\"almacen\":\"ventas\",\"registros\":[]}]'},"
           "  {tipo: 'anotar', linea: '#4 00000000 hola'},"
           "  {tipo: 'anotar', linea: '" +
           quimbo::enmarcarLinea("hola") +
           "'},"
           "  {tipo: 'comenzar', parte: '{\"contenido\":{\"x\":\"' + 'y'.repeat(2 << 20)},"
           "  {tipo: 'terminar', parte: 'ajena'},"
           "  {tipo: 'empezar', instantanea: 'ajena'},"
           "]) dicho.push(await pedir(m));"
           "const despues = await leer();"
           "return {dicho, igual: antes === despues, copia: JSON.parse(antes)[0].length > 0}"});
  EXPECT_EQ(s.salida,
            "js {\"dicho\":["
            "\"la anotación ocupa 67108865 bytes, más de los 4194304 que admite la copia segura\","
            "\"la anotación no lleva bien su marco\","
            "\"la anotación no lleva bien su marco\","
            "\"la anotación no es una lista de cambios que guardar\","
            "true,"
            "\"la copia segura no admite eso como copia de la tienda: no es su texto JSON\","
            "\"la copia segura no admite eso como copia de la tienda: no es su texto JSON\"],"
            "\"igual\":true,\"copia\":true}\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
  EXPECT_EQ(ficherosDeLaCopia(casa_ / "datos" / QUIMBO_IDENTIFICADOR),
            "diario-1.jsonl instantanea-1.json");
}

// This year as the page numbers its documents (the local one).
int anioActual() {
  GDateTime* ahora = g_date_time_new_now_local();
  const int anio = g_date_time_get_year(ahora);
  g_date_time_unref(ahora);
  return anio;
}

// A sale in the shop already open, its number once on the disk: the js= body's tail.
const std::string kVenderUnPanYa =
    "const pan = window.__quimbo.ver('porCodigo', {codigo: '8410000010039'});"
    "window.__quimbo.hacer('añadir', {caja: 'mostrador', productoId: pan.id, cantidad: 1});"
    "const r = window.__quimbo.hacer('cobrar',"
    "  {caja: 'mostrador', pago: 'efectivo', entregado: 5});"
    "if (!(await r.guardado)) return 'venta sin guardar';";

// The shop's database damaged on the disk (cut to half), so that the web
// view cannot open it: the till says so and offers the safety copy; taking
// it keeps the damaged files aside, named with the moment, and goes on in a
// new database where the next sales are stored and found after a restart.
TEST_F(Ventana, UnaBaseDeDatosDañadaSeApartaYLaTiendaSigueEnOtra) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const Salida abierta =
      ejecutar({programa, "js=" + kEsperar +
                              "await esperar(() => texto().includes('La caja de tu tienda'));"
                              "const q = window.__quimbo;"
                              "const a = q.hacer('abrirTienda',"
                              "  {tienda: q.ver('tiendaDeEjemplo'), conEjemplos: true});"
                              "if (!(await a.guardado)) return 'tienda sin guardar';" +
                              kVenderUnPanYa + "return r.valor.venta.numero"});
  ASSERT_EQ(abierta.salida, "js \"T/" + std::to_string(anioActual()) + "/0006\"\n")
      << texto(abierta);

  const fs::path perfil = casa_ / "datos" / QUIMBO_IDENTIFICADOR;
  fs::path sqlite;
  for (const auto& e : fs::recursive_directory_iterator(perfil / "databases" / "indexeddb")) {
    if (e.path().filename() == "IndexedDB.sqlite3") sqlite = e.path();
  }
  ASSERT_FALSE(sqlite.empty());
  fs::resize_file(sqlite, fs::file_size(sqlite) / 2);

  const Salida recuperada = ejecutar(
      {programa, "js=" + kEsperar +
                     "const boton = () => [...document.querySelectorAll('button')]"
                     "  .find(b => b.textContent.includes('Recuperar la copia'));"
                     "await esperar(() => boton());"
                     "const dice = texto().includes('el navegador no la puede abrir');"
                     "boton().click();"
                     "await esperar(() => texto().includes('Se ha recuperado'));"
                     "const aviso = document.querySelector('[role=status]')?.textContent ?? '';" +
                     kVenderUnPanYa +
                     "return {dice, apartada: aviso.includes('queda aparte, en '), numero: "
                     "r.valor.venta.numero}"});
  EXPECT_EQ(recuperada.salida, "js {\"dice\":true,\"apartada\":true,\"numero\":\"T/" +
                                   std::to_string(anioActual()) + "/0007\"}\n")
      << texto(recuperada);

  // The damaged files, in a folder named with the moment.
  std::vector<fs::path> apartadas;
  for (const auto& e : fs::directory_iterator(perfil / "apartadas")) apartadas.push_back(e.path());
  ASSERT_EQ(apartadas.size(), 1u);
  EXPECT_TRUE(apartadas[0].filename().string().starts_with("indexeddb-"));
  const fs::path copiaDañada =
      apartadas[0] / sqlite.lexically_relative(perfil / "databases" / "indexeddb");
  EXPECT_TRUE(fs::is_regular_file(copiaDañada)) << copiaDañada;

  const Salida despues = ejecutar(
      {programa, "js=" + kEsperar +
                     "await esperar(() => /Ultramarinos La Esquina|Recuperar/.test(texto()));"
                     "const q = window.__quimbo;"
                     "return {tienda: q.ver('estado').tienda?.nombre ?? texto(),"
                     "  ventas: q.ver('vistaCaja', {}).ventas.map(v => v.numero)}"});
  const std::string anio = std::to_string(anioActual());
  EXPECT_NE(despues.salida.find("\"tienda\":\"Ultramarinos La Esquina\""), std::string::npos)
      << texto(despues);
  EXPECT_NE(despues.salida.find("T/" + anio + "/0007"), std::string::npos) << texto(despues);
  EXPECT_NE(despues.salida.find("T/" + anio + "/0006"), std::string::npos) << texto(despues);
}

// What poppler reads in a PDF: pdfinfo's page count and size (mm), the
// text, and the left edge of the first page's leftmost word (mm).
struct Pdf {
  int paginas = 0;
  double ancho = 0, alto = 0, izquierda = 1e9;
  std::string texto;
};

Pdf leerPdf(const fs::path& fichero) {
  auto salidaDe = [](std::vector<std::string> argumentos) {
    std::vector<gchar*> argv;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    gchar* salida = nullptr;
    g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &salida,
                 nullptr, nullptr, nullptr);
    std::string s = salida ? salida : "";
    g_free(salida);
    return s;
  };
  constexpr double kMm = 72 / 25.4;  // points per millimetre
  Pdf pdf;
  const std::string info = salidaDe({"pdfinfo", fichero});
  std::sscanf(info.c_str() + info.find("Pages:"), "Pages: %d", &pdf.paginas);
  std::sscanf(info.c_str() + info.find("Page size:"), "Page size: %lf x %lf", &pdf.ancho,
              &pdf.alto);
  pdf.ancho /= kMm;
  pdf.alto /= kMm;
  pdf.texto = salidaDe({"pdftotext", "-layout", fichero, "-"});
  const std::string cajas = salidaDe({"pdftotext", "-f", "1", "-l", "1", "-bbox", fichero, "-"});
  for (auto i = cajas.find("<word xMin=\""); i != std::string::npos;
       i = cajas.find("<word xMin=\"", i + 1)) {
    pdf.izquierda = std::min(pdf.izquierda, std::atof(cajas.c_str() + i + 12) / kMm);
  }
  return pdf;
}

// Waits for what no change of the page tells: a value the page sets.
const std::string kHasta =
    "const hasta = async (cond) => { while (!cond()) await new Promise(r => setTimeout(r, 20)); };";

// The print frame's page reaches GTK's print operation, which WebKitGTK
// would otherwise run on the dialog's own paper: the ticket prints on one
// page 72 mm wide and as long as the ticket, the invoice on A4 with its
// margins, and the print action opens GTK's print dialog already on that
// page.
TEST_F(Ventana, ElTicketYLaFacturaSeImprimenEnSuPapel) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  // The page rule the frame has set, once measured with the faces in.
  const std::string pagina =
      "await document.fonts.ready;"
      "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));"
      "return document.querySelector('style[data-papel]').textContent";
  const fs::path ticket = casa_ / "ticket.pdf";
  const fs::path factura = casa_ / "factura.pdf";
  const Salida s = ejecutar(
      {programa,
       "js=" + kEsperar + kHasta +
           "await esperar(() => texto().includes('La caja de tu tienda'));"
           "await hasta(() => window.__quimboDialogo);"
           "const q = window.__quimbo;"
           "q.hacer('abrirTienda', {tienda: q.ver('tiendaDeEjemplo'), conEjemplos: true});"
           "const pan = q.ver('porCodigo', {codigo: '8410000010039'});"
           "q.hacer('añadir', {caja: 'mostrador', productoId: pan.id, cantidad: 3});"
           "const r = q.hacer('cobrar', {caja: 'mostrador', pago: 'efectivo', entregado: 5,"
           "  clienteId: 'c1', conFactura: true});"
           "window.__quimboDialogo({dialogo: 'impresion', ventaId: r.valor.venta.id});"
           "await esperar(() => texto().includes('Nueva venta'));" +
           pagina,
       "imprimir=" + ticket.string(), "dialogo-imprimir",
       "js=" + kEsperar +
           "[...document.querySelectorAll('button')]"
           "  .find(b => b.textContent.includes('Factura A4')).click();"
           "await esperar(() => texto().includes('Total factura'));" +
           pagina,
       "imprimir=" + factura.string()});

  // "js "@page { size: 72mm 131.4mm; margin: 0mm; }"": the ticket's length.
  double alto = 0;
  ASSERT_EQ(std::sscanf(s.salida.c_str(), "js \"@page { size: 72mm %lfmm; margin: 0mm; }\"", &alto),
            1)
      << texto(s);
  char papelTicket[64];
  std::snprintf(papelTicket, sizeof papelTicket, "papel=72.0x%.1f margen=0.0", alto);
  EXPECT_EQ(s.salida.substr(s.salida.find('\n') + 1),
            std::string("impreso ") + papelTicket + "\ndialogo " + papelTicket +
                "\njs \"@page { size: 210mm 297mm; margin: 14mm; }\"\n"
                "impreso papel=210.0x297.0 margen=14.0\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);

  const Pdf t = leerPdf(ticket);
  EXPECT_EQ(t.paginas, 1);
  EXPECT_NEAR(t.ancho, 72, 0.5);
  EXPECT_NEAR(t.alto, alto, 0.5);
  for (const char* palabras : {"ULTRAMARINOS LA ESQUINA", "PAN DE BARRA", "TOTAL", "Efectivo",
                               "Cliente: Reformas Vega SL", "Gracias por su compra"}) {
    EXPECT_NE(t.texto.find(palabras), std::string::npos) << palabras << "\n" << t.texto;
  }
  // The document alone: nothing of the dialog or the window behind it.
  for (const char* fuera : {"Nueva venta", "Stock actualizado", "Factura A4", "CAJA DE HOY"}) {
    EXPECT_EQ(t.texto.find(fuera), std::string::npos) << fuera << "\n" << t.texto;
  }

  const Pdf f = leerPdf(factura);
  EXPECT_EQ(f.paginas, 1);
  EXPECT_NEAR(f.ancho, 210, 0.5);
  EXPECT_NEAR(f.alto, 297, 0.5);
  // The 14 mm margin, then the document's own 32 px.
  EXPECT_NEAR(f.izquierda, 14 + 32 * 25.4 / 96, 0.5);
  for (const char* palabras : {"Total factura", "Reformas Vega SL", "NIF B12345678"}) {
    EXPECT_NE(f.texto.find(palabras), std::string::npos) << palabras << "\n" << f.texto;
  }
  EXPECT_EQ(f.texto.find("Ticket 80 mm"), std::string::npos) << f.texto;
}

// The till driven as the shopkeeper does, for the tests below: `boton`
// finds an enabled button by its text; `escanear` types a code into the
// focused code field and ends it with Enter, once the field is drawn with
// it; `escrito` waits until the shop's writes so far are on the disk (a read
// over every store ends after them); `leer` gives one store's records.
const std::string kMostrador =
    "const boton = (t) => [...document.querySelectorAll('button')]"
    "  .find(b => b.textContent.trim() === t && !b.disabled);"
    "const escanear = async (codigo) => {"
    "  await hasta(() => document.activeElement?.classList.contains('entrada-codigo__texto'));"
    "  const lector = document.activeElement;"
    "  lector.value = codigo;"
    "  lector.dispatchEvent(new Event('input', {bubbles: true}));"
    "  await new Promise(r => requestAnimationFrame(r));"
    "  lector.form.requestSubmit(); };"
    "const abrir = () => new Promise((r, f) => { const q = indexedDB.open('quimbo');"
    "  q.onsuccess = () => r(q.result); q.onerror = () => f(q.error); });"
    "const escrito = async () => { const db = await abrir();"
    "  const t = db.transaction([...db.objectStoreNames], 'readonly');"
    "  await new Promise((r, f) => { t.oncomplete = r; t.onerror = f; }); db.close(); };"
    "const leer = async (almacen) => { const db = await abrir();"
    "  const q = db.transaction(almacen).objectStore(almacen).getAll();"
    "  const r = await new Promise((r, f) => {"
    "    q.onsuccess = () => r(q.result); q.onerror = () => f(q.error); });"
    "  db.close(); return r; };"
    // "Cobrar", the checkout, the print dialog closed, the records on the
    // disk: the sale's number.
    "const cobrar = async () => {"
    "  boton('Cobrar').click();"
    "  await hasta(() => boton('Cobrar e imprimir'));"
    "  boton('Cobrar e imprimir').click();"
    "  await hasta(() => boton('Nueva venta'));"
    "  const numero = texto().match(/Ticket (T\\/\\d+\\/\\d+)/)[1];"
    "  boton('Nueva venta').click();"
    "  await escrito(); return numero; };";

// In its own window the till is the installed program: the welcome screen's
// hint says so instead of telling how to install it, and the settings
// screen's panel for it stays empty. The page cannot take that back.
TEST_F(Ventana, EnSuVentanaLaCajaEstaInstalada) {
  if (QUIMBO_ES_MUESTRA) GTEST_SKIP() << "la tabla lleva la muestra, no la interfaz";
  const Salida s =
      probar({"js=" + kEsperar + kHasta + kMostrador +
              // Whole text, as written: the badge draws it in capitals.
              "const todo = () => document.body.textContent;"
              "const comoInstalar = /Instalar la caja|Ábrela en Edge|Instalar Quimbo/;"
              "await hasta(() => boton('Entrar en la tienda de ejemplo'));"
              "const r = {bienvenida: todo().includes('Instalada en este aparato'),"
              "  comoInstalar: comoInstalar.test(todo())};"
              "try { window.quimboVentana = {instalada: false}; } catch {}"
              "r.sigue = window.quimboVentana.instalada;"
              "boton('Entrar en la tienda de ejemplo').click();"
              "await hasta(() => boton('Ajustes'));"
              "boton('Ajustes').click();"
              "const panel = () => document.querySelector("
              "  'section[aria-label=\"Instalar en este aparato\"] .panel__contenido');"
              "await hasta(panel);"
              "r.ajustes = [panel().textContent, panel().childElementCount];"
              "r.ajustesComoInstalar = comoInstalar.test(todo());"
              "return r"});
  EXPECT_EQ(s.salida,
            "js {\"bienvenida\":true,\"comoInstalar\":false,\"sigue\":true,"
            "\"ajustes\":[\"\",0],\"ajustesComoInstalar\":false}\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

// The counter in the window: a code typed into the scanner's field, the
// checkout, the print dialog; after a restart the sale is on the disk with
// its number and the stock it took.
TEST_F(Ventana, SeVendeEnElMostradorYLaVentaSigueTrasReiniciar) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const Salida venta =
      ejecutar({programa, "js=" + kEsperar + kHasta + kMostrador +
                              "await hasta(() => boton('Entrar en la tienda de ejemplo'));"
                              "boton('Entrar en la tienda de ejemplo').click();"
                              "await escanear('8410000010039');"
                              "await hasta(() => boton('Cobrar'));"
                              "return await cobrar()"});
  const std::string inicio = "js \"T/";
  ASSERT_TRUE(venta.salida.starts_with(inicio)) << texto(venta);
  ASSERT_EQ(venta.estado, 0) << texto(venta);
  const std::string numero = venta.salida.substr(4, venta.salida.rfind('"') - 4);

  // The sample shop's bread starts at 30 in stock.
  const Salida despues = ejecutar(
      {programa, "js=" + kEsperar + kHasta + kMostrador +
                     "await esperar(() => texto().includes('Ultramarinos La Esquina'));"
                     "const v = (await leer('ventas')).find(v => v.numero === '" +
                     numero +
                     "');"
                     "const pan = window.__quimbo.ver('porCodigo', {codigo: '8410000010039'});"
                     "return {lineas: v?.lineas.map(l => l.nombre + ' ' + l.cantidad),"
                     "  stock: pan.stock}"});
  EXPECT_EQ(despues.salida, "js {\"lineas\":[\"Pan de barra 1\"],\"stock\":29}\n")
      << texto(despues);
  EXPECT_EQ(despues.estado, 0) << texto(despues);
}

// Numbers typed the Spanish way are read alike in WebKitGTK: "1,5" kg on a
// line is one and a half, the checkout offers the total as "2,93", and
// "20,5" tendered is twenty euros fifty, stored and given change for.
TEST_F(Ventana, LosNumerosSeLeenConComaDecimal) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const Salida s =
      ejecutar({programa,
                "js=" + kEsperar + kHasta + kMostrador +
                    "const teclear = async (campo, t) => { campo.focus(); campo.value = t;"
                    "  campo.dispatchEvent(new Event('input', {bubbles: true}));"
                    "  await new Promise(r => requestAnimationFrame(r)); };"
                    "await hasta(() => boton('Entrar en la tienda de ejemplo'));"
                    "boton('Entrar en la tienda de ejemplo').click();"
                    "await escanear('8410000010060');"
                    "const cantidad = () => document.querySelector('[aria-label=\"Cantidad de "
                    "Plátano de Canarias\"]');"
                    "await hasta(cantidad);"
                    "await teclear(cantidad(), '1,5');"
                    "cantidad().blur();"
                    "await new Promise(r => requestAnimationFrame(r));"
                    "const linea = window.__quimbo.ver('carrito', {caja: 'mostrador'})[0].cantidad;"
                    "const enElCampo = cantidad().value;"
                    "boton('Cobrar').click();"
                    "await hasta(() => boton('Cobrar e imprimir'));"
                    "const entrega = document.querySelector('.cobro__campo-entrega input');"
                    "const total = entrega.value;"
                    "await teclear(entrega, '20,5');"
                    "boton('Cobrar e imprimir').click();"
                    "await hasta(() => boton('Nueva venta'));"
                    "const numero = texto().match(/Ticket (T\\/\\d+\\/\\d+)/)[1];"
                    "boton('Nueva venta').click();"
                    "await escrito();"
                    "const v = (await leer('ventas')).find(v => v.numero === numero);"
                    "return {linea, enElCampo, total, entregado: v.entregado,"
                    "  cambio: Math.round(v.cambio * 100)}"});
  EXPECT_EQ(s.salida,
            "js {\"linea\":1.5,\"enElCampo\":\"1,5\",\"total\":\"2,93\",\"entregado\":20.5,"
            "\"cambio\":1757}\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

// A shop with more sales than start-up reads in one piece: the rest comes
// through the reading worker, in WebKitGTK as in Chromium, and every sale
// is there after a restart. Its backup, restored, is checked by the
// worker's own core and comes back whole.
TEST_F(Ventana, UnaTiendaGrandeArrancaEnteraYSeRestaura) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const Salida llena =
      ejecutar({programa,
                "js=" + kEsperar + kHasta + kMostrador +
                    "await hasta(() => boton('Entrar en la tienda de ejemplo'));"
                    "boton('Entrar en la tienda de ejemplo').click();"
                    "await esperar(() => texto().includes('Ultramarinos La Esquina'));"
                    "await escrito();"
                    "const [venta] = await leer('ventas');"
                    "const db = await abrir();"
                    "const t = db.transaction('ventas', 'readwrite');"
                    "for (let i = 0; i < 9000; i++) t.objectStore('ventas').put("
                    "  {...venta, id: 'v' + i, numero: 'T/2020/' + String(i + 1).padStart(6, '0'),"
                    "   fecha: new Date(Date.UTC(2020, 0, 1) + i * 60000).toISOString()});"
                    "await new Promise((r, f) => { t.oncomplete = r; t.onerror = f; }); db.close();"
                    "return (await leer('ventas')).length"});
  ASSERT_EQ(llena.salida, "js 9005\n") << texto(llena);
  ASSERT_EQ(llena.estado, 0) << texto(llena);

  const Salida arranque = ejecutar(
      {programa,
       "js=" + kEsperar + kHasta +
           "await esperar(() => texto().includes('Ultramarinos La Esquina'));"
           "const ventas = () => JSON.parse(new TextDecoder().decode("
           "  window.__quimbo.copiaDeSeguridad().datos)).contenido.ventas.length;"
           "const leidas = ventas();"
           "const avances = [];"
           "const r = await window.__quimbo.restaurarCopia("
           "  new Blob([window.__quimbo.copiaDeSeguridad().datos]), (a) => avances.push(a));"
           "return {ventas: leidas,"
           "  sinAyuda: performance.getEntriesByName('quimbo:lectura-sin-ayuda').length,"
           "  restaurada: r.ok, avance: avances.at(-1), tras: ventas(),"
           "  comprobadaSinAyuda: "
           "performance.getEntriesByName('quimbo:comprobacion-sin-ayuda').length}"});
  EXPECT_EQ(arranque.salida,
            "js {\"ventas\":9005,\"sinAyuda\":0,\"restaurada\":true,\"avance\":\"100 %\","
            "\"tras\":9005,\"comprobadaSinAyuda\":0}\n")
      << texto(arranque);
  EXPECT_EQ(arranque.estado, 0) << texto(arranque);

  // The restore's safety copy went to the host in parts: with the database
  // lost, it offers every sale back.
  fs::remove_all(casa_ / "datos" / QUIMBO_IDENTIFICADOR / "databases" / "indexeddb");
  const Salida oferta =
      ejecutar({programa, "js=" + kEsperar +
                              "await esperar(() => texto().includes('Recuperar la copia'));"
                              "return texto().match(/con \\d+ ventas?/)?.[0]"});
  EXPECT_EQ(oferta.salida, "js \"con 9005 ventas\"\n") << texto(oferta);
}

// The phone's till in the preview over the desktop: two codes into the
// phone's own ticket, its checkout and print dialog; after a restart the
// sale is on the disk as the phone's.
TEST_F(Ventana, SeVendeDesdeElMovilYLaVentaSigueTrasReiniciar) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const Salida venta = ejecutar(
      {programa, "js=" + kEsperar + kHasta + kMostrador +
                     "await hasta(() => boton('Entrar en la tienda de ejemplo'));"
                     "boton('Entrar en la tienda de ejemplo').click();"
                     "await hasta(() => boton('Ver el móvil'));"
                     "boton('Ver el móvil').click();"
                     "await hasta(() => boton('Mi ticket'));"
                     "const lector = document.querySelector('.vista-movil .entrada-codigo__texto');"
                     "lector.focus();"
                     "await escanear('8410000010039');"
                     "await hasta(() => document.activeElement === lector);"
                     "await escanear('8410000010039');"
                     "await hasta(() => document.body.textContent.includes('Ticket · 1 líneas') && "
                     "boton('Cobrar'));"
                     "return await cobrar()"});
  const std::string inicio = "js \"T/";
  ASSERT_TRUE(venta.salida.starts_with(inicio)) << texto(venta);
  ASSERT_EQ(venta.estado, 0) << texto(venta);
  const std::string numero = venta.salida.substr(4, venta.salida.rfind('"') - 4);

  const Salida despues = ejecutar(
      {programa, "js=" + kEsperar + kHasta + kMostrador +
                     "await esperar(() => texto().includes('Ultramarinos La Esquina'));"
                     "const v = (await leer('ventas')).find(v => v.numero === '" +
                     numero +
                     "');"
                     "return {origen: v?.origen, lineas: v?.lineas.map(l => l.nombre + ' ' + "
                     "l.cantidad)}"});
  EXPECT_EQ(despues.salida, "js {\"origen\":\"movil\",\"lineas\":[\"Pan de barra 2\"]}\n")
      << texto(despues);
  EXPECT_EQ(despues.estado, 0) << texto(despues);
}

// Goods in and the count, in the window: a code typed into the field and the
// receipt registered, then the product counted on the phone shown over the
// desktop; after a restart the receipt is on the disk and the stock counted.
TEST_F(Ventana, EntraGeneroSeRecuentaYSigueTrasReiniciar) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const Salida entrada = ejecutar(
      {programa,
       "js=" + kEsperar + kHasta + kMostrador +
           "await hasta(() => boton('Entrar en la tienda de ejemplo'));"
           "boton('Entrar en la tienda de ejemplo').click();"
           "await hasta(() => boton('Entrada de género'));"
           "boton('Entrada de género').click();"
           "await escanear('8410000010015');"
           "await hasta(() => boton('Registrar entrada'));"
           "boton('Registrar entrada').click();"
           "await hasta(() => /Entrada E\\/\\d+\\/\\d+ registrada/.test(texto()));"
           "const numero = texto().match(/Entrada (E\\/\\d+\\/\\d+) registrada/)[1];"
           // Then counted on the phone, shown over the desktop: 45 on the shelf.
           "boton('Ver el móvil').click();"
           "const pestana = () => [...document.querySelectorAll('.movil__pestana')]"
           "  .find(b => b.textContent.includes('Recuento'));"
           "await hasta(pestana);"
           "pestana().click();"
           "await hasta(() => document.activeElement?.closest('.recuento'));"
           "await escanear('8410000010015');"
           "const contado = () => document.querySelector('[aria-label^=\"Contado de Leche\"]');"
           "await hasta(contado);"
           "contado().value = '45';"
           "contado().dispatchEvent(new Event('input', {bubbles: true}));"
           "await hasta(() => texto().includes('-4') && boton('Ajustar'));"
           "boton('Ajustar').click();"
           "await hasta(() => texto().includes('existencias ajustadas a 45'));"
           "await escrito();"
           "return numero"});
  const std::string inicio = "js \"E/";
  ASSERT_TRUE(entrada.salida.starts_with(inicio)) << texto(entrada);
  ASSERT_EQ(entrada.estado, 0) << texto(entrada);
  const std::string numero = entrada.salida.substr(4, entrada.salida.rfind('"') - 4);

  // The sample shop's milk starts at 48 in stock: 49 after the receipt, 45
  // once counted.
  const Salida despues = ejecutar(
      {programa, "js=" + kEsperar + kHasta + kMostrador +
                     "await esperar(() => texto().includes('Ultramarinos La Esquina'));"
                     "const c = (await leer('compras')).find(c => c.numero === '" +
                     numero +
                     "');"
                     "const leche = window.__quimbo.ver('porCodigo', {codigo: '8410000010015'});"
                     "return {albaran: c?.albaran, lineas: c?.lineas.length, stock: leche.stock}"});
  EXPECT_EQ(despues.salida, "js {\"albaran\":\"sin número\",\"lineas\":1,\"stock\":45}\n")
      << texto(despues);
  EXPECT_EQ(despues.estado, 0) << texto(despues);
}

// Scans, the cart, the checkout and the focus, for the tests below: the
// counter's cart as "name quantity", whether the code entry has the focus,
// and a field by its label.
const std::string kLector =
    "const carrito = (caja = 'mostrador') => window.__quimbo.ver('ticketVenta', {caja}).lineas"
    "  .map(l => l.nombre + ' ' + l.cantidad);"
    "const enLector = () => !!document.activeElement?.classList.contains('entrada-codigo__texto');"
    "const igual = (a, b) => JSON.stringify(a) === JSON.stringify(b);"
    "const campo = (etiqueta) => document.getElementById([...document.querySelectorAll('label')]"
    "  .find(l => l.textContent.trim() === etiqueta)?.htmlFor);"
    "const cantidad = (nombre) => document.querySelector(`[aria-label=\"Cantidad de "
    "${nombre}\"]`);";

// Scanner first, in the window, with real key presses: a burst at a
// scanner's pace (5 ms) reaches the code entry wherever the focus was left
// (a tile just tapped, a line's quantity, the print dialog, the new product
// dialog of goods in), while a person's keys (150 ms) still go where they
// are typed; "+", a number key and Enter take the payment.
TEST_F(Ventana, ElLectorLlegaAlCodigoEsteDondeEsteElFoco) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const std::string js = "js=" + kEsperar + kHasta + kMostrador + kLector;
  const Salida s = ejecutar({
      programa,
      js + "await hasta(() => boton('Entrar en la tienda de ejemplo'));"
           "boton('Entrar en la tienda de ejemplo').click();"
           "await hasta(enLector);"
           "const tesela = [...document.querySelectorAll('.venta__tesela')]"
           "  .find(b => b.textContent.includes('Leche entera'));"
           "tesela.click();"
           "await hasta(() => carrito().length === 1);"
           "const tras = enLector();"
           // Where a tap used to leave it.
           "tesela.focus();"
           "return {tras, enTesela: document.activeElement === tesela}",
      "teclear=5:8410000010039\n",
      js + "await hasta(() => carrito().length === 2 && enLector()); return carrito()",
      js + "const c = cantidad('Pan de barra'); c.focus(); c.select(); return "
           "document.activeElement === c",
      "teclear=150:3",
      js + "await hasta(() => igual(carrito(), ['Leche entera 1 L 1', 'Pan de barra 3']));"
           "return cantidad('Pan de barra').value",
      "teclear=5:8410000010015\n",
      js + "await hasta(() => carrito()[0] === 'Leche entera 1 L 2' && enLector());"
           "return {carrito: carrito(), cantidad: cantidad('Pan de barra').value}",
      // 5,15 €: "+" opens the checkout on "Cobrar e imprimir"; 2 is 10 €.
      "teclear=150:+",
      js + "await hasta(() => boton('Cobrar e imprimir')); return "
           "document.activeElement.textContent.trim()",
      "teclear=150:2",
      js + "await hasta(() => campo('Entrega')?.value === '10,00'); return campo('Entrega').value",
      "teclear=150:\n",
      js + "await hasta(() => /Cambio: /.test(texto()));"
           "return texto().match(/Cambio: [^\\n]*/)[0].replace(/\\s/g, ' ')",
      // Over the print dialog, a scan is the next sale.
      "teclear=5:8410000010039\n",
      js + "await hasta(() => !/Cambio: /.test(texto()) && enLector()); return carrito()",
      // Goods in: a new code's dialog starts on "Nombre", and the next box's
      // scan never lands at the end of the code.
      js + "boton('Entrada de género').click();"
           "await hasta(() => enLector() && texto().includes('Registrar entrada')); return true",
      "teclear=5:7770000000001\n",
      js + "await hasta(() => texto().includes('Ese código no estaba en el catálogo: "
           "7770000000001'));"
           "await hasta(() => document.activeElement === campo('Nombre')); return true",
      "teclear=150:Caja",
      js + "await hasta(() => campo('Nombre').value === 'Caja'); return true",
      "teclear=5:8410000010015\n",
      js + "await hasta(() => "
           "document.querySelector('.entrada__tabla')?.textContent.includes('Leche'));"
           "return {codigo: campo('Código de barras').value, nombre: campo('Nombre').value}",
  });
  EXPECT_EQ(s.salida,
            "js {\"tras\":true,\"enTesela\":true}\n"
            "js [\"Leche entera 1 L 1\",\"Pan de barra 1\"]\n"
            "js true\n"
            "js \"3\"\n"
            "js {\"carrito\":[\"Leche entera 1 L 2\",\"Pan de barra 3\"],\"cantidad\":\"3\"}\n"
            "js \"Cobrar e imprimir\"\n"
            "js \"10,00\"\n"
            "js \"Cambio: 4,85 €\"\n"
            "js [\"Pan de barra 1\"]\n"
            "js true\n"
            "js true\n"
            "js true\n"
            "js {\"codigo\":\"7770000000001\",\"nombre\":\"Caja\"}\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

// Ten articles and a cash sale with change, at the window's keyboard: ten
// scans, "+", the number key of 50 € and Enter, and Escape for the next
// customer, 14 presses in all.
TEST_F(Ventana, DiezArticulosYUnCobroConCambioEnMenosDe20Pulsaciones) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const std::string js = "js=" + kEsperar + kHasta + kMostrador + kLector;
  std::vector<std::string> pasos = {
      programa, js + "await hasta(() => boton('Entrar en la tienda de ejemplo'));"
                     "boton('Entrar en la tienda de ejemplo').click();"
                     "await hasta(enLector); return true"};
  std::vector<std::string> pulsaciones;
  for (const char* codigo :
       {"8410000010015", "8410000010022", "8410000010039", "8410000010039", "8410000010046",
        "8410000010053", "8410000010084", "8410000010091", "8410000010107", "8410000010114"}) {
    pulsaciones.push_back(std::string("teclear=5:") + codigo + "\n");
  }
  // 29,70 €: 1 is "Justo", 2 is 40 €, 3 is 50 €.
  for (const char* tecla : {"teclear=150:+", "teclear=150:3", "teclear=150:\n"}) {
    pulsaciones.push_back(tecla);
  }
  pasos.insert(pasos.end(), pulsaciones.begin(), pulsaciones.end());
  pasos.push_back(js +
                  "await hasta(() => /Cambio: /.test(texto()));"
                  "return texto().match(/Cambio: [^\\n]*/)[0].replace(/\\s/g, ' ')");
  pasos.push_back("teclear=150:\x1b");
  pulsaciones.push_back(pasos.back());
  pasos.push_back(js +
                  "await hasta(() => !/Cambio: /.test(texto()) && enLector()); return carrito()");
  const Salida s = ejecutar(pasos);
  EXPECT_EQ(s.salida, "js true\njs \"Cambio: 20,30 €\"\njs []\n") << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
  EXPECT_EQ(pulsaciones.size(), 14u);
  EXPECT_LT(pulsaciones.size(), 20u);
}

// The host keeps the copy for the till's own page only, and says what it
// does not understand.
TEST_F(Ventana, LaCopiaSeguraSoloAtiendeALaCaja) {
  const std::string pedir =
      "js=try { return await window.webkit.messageHandlers.copiaSegura.postMessage(MENSAJE); }"
      "catch (e) { return e.message; }";
  auto con = [&](const std::string& mensaje) {
    std::string paso = pedir;
    paso.replace(paso.find("MENSAJE"), 7, mensaje);
    return paso;
  };
  const Salida s =
      probar({con("{tipo: 'borrar'}"), con("'leer'"), con("{tipo: 'anotar'}"),
              con("{tipo: 'empezar', instantanea: new Uint8Array(2)}"), "cargar=about:blank",
              con("{tipo: 'leer'}"), con("{tipo: 'empezar', instantanea: 'ajena'}"),
              con("{tipo: 'anotar', linea: 'ajena'}")});
  EXPECT_EQ(s.salida,
            "js \"la copia segura no entiende ese mensaje\"\n"
            "js \"la copia segura no entiende ese mensaje\"\n"
            "js \"a la copia segura le falta el texto «linea»\"\n"
            "js \"a la copia segura le falta el texto «instantanea»\"\n"
            "js \"la copia segura solo atiende a la página de la caja\"\n"
            "js \"la copia segura solo atiende a la página de la caja\"\n"
            "js \"la copia segura solo atiende a la página de la caja\"\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
  std::error_code error;
  const fs::path copia = casa_ / "datos" / QUIMBO_IDENTIFICADOR / "copia-segura";
  for (const auto& f : fs::directory_iterator(copia, error)) {
    EXPECT_EQ(leerTexto(f.path()).find("ajena"), std::string::npos) << f.path();
  }
}

// An EAN-13 as a PNG data address, drawn by zint into `carpeta`.
std::string imagenEan13(const fs::path& carpeta, const std::string& codigo) {
  const fs::path png = carpeta / "ean13.png";
  const std::string orden = "zint -b 13 --scale=2 -d " + codigo + " -o " + png.string();
  gint estado = -1;
  if (!g_spawn_command_line_sync(orden.c_str(), nullptr, nullptr, &estado, nullptr) ||
      estado != 0) {
    return "";
  }
  const std::string bytes = leerTexto(png);
  gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string direccion = std::string("data:image/png;base64,") + base64;
  g_free(base64);
  return direccion;
}

// The camera scanner in the window, where WebKitGTK offers no
// BarcodeDetector: the fallback reader's module comes from our own content
// and compiles under the window's policy; it reads a still picture, and a
// camera made of that picture (a canvas stream in place of getUserMedia)
// delivers its code and is released on closing. With no camera at all the
// scanner says so. No step may break the policy.
TEST_F(Ventana, ElEscanerLeeConElLectorDeRespaldo) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  const std::string imagen = imagenEan13(casa_, "8410000010015");
  ASSERT_FALSE(imagen.empty()) << "zint no ha dibujado el código";
  const std::string cargarImagen =
      "const imagen = new Image(); imagen.src = '" + imagen + "'; await imagen.decode();";
  const std::string escaner =
      "const l = await window.__quimboLector();"
      "const hasta = async (cond) => {"
      "  while (!cond()) await new Promise(r => setTimeout(r, 50)); };"
      "const estado = () => document.querySelector('.escaner')?.dataset.estado;";
  const Salida s = ejecutar(
      {programa,
       "js=" + kEsperarMontaje +
           "window.violaciones = [];"
           "document.addEventListener('securitypolicyviolation', e => violaciones.push("
           "  e.effectiveDirective + ' ' + e.blockedURI));"
           "window.errores = [];"
           "addEventListener('error', e => errores.push(e.message));"
           "addEventListener('unhandledrejection', e => errores.push(String(e.reason)));"
           "const modulo = await fetch('/muestra_tpv/lector-codigos.wasm');"
           "return {propio: 'BarcodeDetector' in window,"
           "  modulo: [modulo.status, modulo.headers.get('content-type')]}",
       "js=" + escaner + cargarImagen + "return await l.leer(await createImageBitmap(imagen))",
       "js=" + escaner + cargarImagen +
           "const lienzo = document.createElement('canvas');"
           "lienzo.width = 1280; lienzo.height = 720;"
           "const g = lienzo.getContext('2d'); g.fillStyle = '#fff'; g.fillRect(0, 0, 1280, 720);"
           "g.drawImage(imagen, 300, 200);"
           // A stream sends a frame when the canvas changes.
           "const pulso = setInterval(() => g.fillRect(0, 0, 1, 1), 100);"
           "const flujo = lienzo.captureStream(10);"
           "const pedir = MediaDevices.prototype.getUserMedia;"
           "MediaDevices.prototype.getUserMedia = async () => flujo;"
           "l.abrir([]); await hasta(() => l.codigos.length > 0);"
           "const leyendo = estado(); l.cerrar(); clearInterval(pulso);"
           "MediaDevices.prototype.getUserMedia = pedir;"
           "return {leyendo, codigos: l.codigos, pistas: flujo.getTracks().map(p => p.readyState)}",
       "sin-camara",
       "js=" + escaner +
           "l.abrir([{codigo: '8410000010015', nombre: 'Leche entera 1 l'}]);"
           "await hasta(() => estado() !== 'arrancando');"
           "const texto = document.querySelector('.escaner').innerText"
           "  .split('\\n').filter(Boolean);"
           "l.cerrar(); return {estado: estado() ?? 'cerrado', texto, violaciones, errores}"});
  EXPECT_EQ(
      s.salida,
      "js {\"propio\":false,\"modulo\":[200,\"application/wasm\"]}\n"
      "js [\"8410000010015\"]\n"
      "js {\"leyendo\":\"leyendo\",\"codigos\":[\"8410000010015\"],\"pistas\":[\"ended\"]}\n"
      "js {\"estado\":\"cerrado\",\"texto\":[\"No se ha podido usar la cámara\","
      "\"O no hay cámara, o el navegador no ha dado permiso. Puedes teclear el código o tocar "
      "el producto en la lista.\",\"Buscar\",\"DEL ESTANTE\",\"Leche entera 1 l\","
      "\"8410000010015\"],\"violaciones\":[],\"errores\":[]}\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

std::string sha256(const fs::path& camino) {
  std::ifstream f(camino, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  gchar* suma = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string s = suma;
  g_free(suma);
  return s;
}

// Through the web view itself: every file of the build, byte for byte, with
// its type and both headers.
TEST_F(Ventana, SirveCadaFicheroIgualConSuTipoYCabeceras) {
  const fs::path carpeta = QUIMBO_CONTENIDO;
  std::string rutas = "[", esperado = "{";
  for (const auto& ruta : quimbo::host::rutasDeLaCarpeta(carpeta)) {
    rutas += (rutas.size() > 1 ? ",'" : "'") + ruta + "'";
    esperado += (esperado.size() > 1 ? ",\"" : "\"") + ruta + "\":[200,\"" +
                std::string(quimbo::host::tipoDeContenido(ruta)) + "\",\"" + kPolitica +
                "\",\"nosniff\",\"" + sha256(carpeta / ruta.substr(1)) + "\"]";
  }
  rutas += "]";
  esperado += "}";
  const Salida s = probar(
      {"js=const r = {}; for (const p of " + rutas +
       ") { const x = await fetch(p); const b = await x.arrayBuffer();"
       "  const h = [...new Uint8Array(await crypto.subtle.digest('SHA-256', b))]"
       "    .map(v => v.toString(16).padStart(2, '0')).join('');"
       "  r[p] = [x.status, x.headers.get('content-type'),"
       "    x.headers.get('content-security-policy'), x.headers.get('x-content-type-options'), h];"
       "} return r"});
  EXPECT_EQ(s.salida, "js " + esperado + "\n") << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

// What the URL parser leaves of each trick still reaches the table as an
// exact path, and misses it.
TEST_F(Ventana, LasRutasHostilesDan404ConCabeceras) {
  const char* kRutas[] = {
      "quimbo://caja/no-existe",
      "quimbo://caja/INDEX.HTML",
      "quimbo://caja//index.html",
      "quimbo://caja/index.html/",
      "quimbo://caja/../../etc/passwd",
      "quimbo://caja/%2e%2e/%2e%2e/etc/passwd",
      "quimbo://caja/assets/..%2f..%2fetc%2fpasswd",
      "quimbo://caja/index%2Ehtml",
      "quimbo://caja/index.html%00",
      "quimbo://caja/.vite/manifest.json",
  };
  std::string lista = "[", esperado = "[";
  for (const char* r : kRutas) {
    lista += std::string(lista.size() > 1 ? "," : "") + "'" + r + "'";
    esperado +=
        std::string(esperado.size() > 1 ? "," : "") + "[404,\"" + kPolitica + "\",\"nosniff\"]";
  }
  lista += "]";
  esperado += "]";
  const Salida s = probar(
      {"js=const r = []; for (const u of " + lista +
       ") { const x = await fetch(u); r.push([x.status,"
       "  x.headers.get('content-security-policy'), x.headers.get('x-content-type-options')]); }"
       " return r"});
  EXPECT_EQ(s.salida, "js " + esperado + "\n") << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

// The policy is enforced, not only sent: no outside connection, no inline
// script, but WebAssembly compiles.
TEST_F(Ventana, LaPoliticaDeContenidoSeCumple) {
  const Salida s = probar(
      {"js=const vistas = new Set();"
       "const ambas = new Promise(r => document.addEventListener('securitypolicyviolation', e => {"
       "  vistas.add(e.effectiveDirective.startsWith('script-src') ? 'script-src'"
       "    : e.effectiveDirective); if (vistas.size === 2) r(); }));"
       "let fuera; try { await fetch('https://ejemplo.invalid/'); fuera = 'permitido'; }"
       "  catch { fuera = 'bloqueado'; }"
       "const s = document.createElement('script'); s.textContent = 'window.enLinea = true';"
       "document.head.append(s);"
       "let evaluado; try { evaluado = eval('1 + 1'); } catch (e) { evaluado = e.name; }"
       "const m = await WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));"
       "await ambas;"
       "return {fuera, enLinea: window.enLinea === true, evaluado,"
       "  wasm: m instanceof WebAssembly.Module, violaciones: [...vistas].sort()}"});
  EXPECT_EQ(s.salida,
            "js {\"fuera\":\"bloqueado\",\"enLinea\":false,\"evaluado\":\"EvalError\","
            "\"wasm\":true,\"violaciones\":[\"connect-src\",\"script-src\"]}\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

TEST_F(Ventana, AntesDePintarSeVeElFondoDeLaPagina) {
  const Salida s =
      probar({"js=for (const e of [document.documentElement, document.body]) {"
              "  e.style.setProperty('background', 'transparent', 'important'); }"
              "document.body.style.visibility = 'hidden';"
              "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))",
              "capturar=4,4", "capturar=1275,795"});
  EXPECT_EQ(s.salida, "js null\npixel #CDC8B8\npixel #CDC8B8\n") << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

TEST_F(Ventana, ControlConMasOMenosNoAmplia) {
  const Salida s = probar(
      {"js=window.teclas = []; window.cuatro = new Promise(r => addEventListener('keydown', e => {"
       "  teclas.push(e.ctrlKey); if (teclas.length === 4) r(); }))",
       "tecla=ctrl+plus", "tecla=ctrl+equal", "tecla=ctrl+minus", "tecla=ctrl+0",
       "js=await cuatro; return [teclas, devicePixelRatio, innerWidth, visualViewport.scale]",
       "medir"});
  EXPECT_EQ(s.salida,
            "js null\n"
            "js [[true,true,true,true],1,1280,1]\n"
            "ventana ancho=1280 alto=800 x=320 y=140 zoom=1.00 titulo=Quimbo icono=48\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

TEST_F(Ventana, SoloLaCamaraSeConcede) {
  const Salida s =
      probar({"js=const medios = async (c) => { try { const s = await navigator.mediaDevices"
              "  .getUserMedia(c); const n = s.getVideoTracks().length;"
              "  s.getTracks().forEach(t => t.stop()); return 'video ' + n; }"
              "  catch (e) { return e.name; } };"
              "return {camara: await medios({video: true}), microfono: await medios({audio: true}),"
              "  ambos: await medios({video: true, audio: true}),"
              "  avisos: await Notification.requestPermission(),"
              "  ubicacion: await new Promise(r => navigator.geolocation.getCurrentPosition("
              "    () => r('concedida'), e => r(e.code === e.PERMISSION_DENIED ? 'denegada' : "
              "e.code)))}"});
  EXPECT_EQ(s.salida,
            "js {\"camara\":\"video 1\",\"microfono\":\"NotAllowedError\","
            "\"ambos\":\"NotAllowedError\",\"avisos\":\"denied\",\"ubicacion\":\"denegada\"}\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
}

// A backup from the settings screen asks where to go, in GTK's save dialog:
// it opens in the downloads folder the first time and then in the folder of
// the last backup, even after a restart, proposing the backup's name. The
// notice says where the file went, byte for byte what the page made; that
// nothing was saved when the dialog is closed; and, as a warning, why not
// when the folder cannot be written.
TEST_F(Ventana, LaCopiaSeGuardaDondeSeEligeYLoDice) {
  const std::string programa = QUIMBO_PRUEBA_TIENDA;
  if (programa.empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  fs::create_directories(casa_ / "config");
  std::ofstream(casa_ / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\n";
  const fs::path copias = casa_ / "copias";
  fs::create_directories(copias);
  // The backup as the page handed it over, kept to compare with the file.
  const std::string copia =
      "const leerTexto = Blob.prototype.text; let enviado = '';"
      "Blob.prototype.text = async function () { return enviado = await leerTexto.call(this); };"
      "const suma = async () => [...new Uint8Array(await crypto.subtle.digest('SHA-256',"
      "  new TextEncoder().encode(enviado)))].map(b => b.toString(16).padStart(2, '0')).join('');"
      "const aviso = () => document.querySelector('.aviso__texto');"
      "const copia = async () => {"
      "  document.querySelector('[aria-label=\"Cerrar aviso\"]')?.click();"
      "  await hasta(() => !aviso());"
      "  await hasta(() => boton('Guardar copia de seguridad'));"
      "  boton('Guardar copia de seguridad').click();"
      "  await hasta(() => aviso());"
      "  return [aviso().textContent, !!document.querySelector('.aviso__caja--peligro')]; };";
  const std::string ajustes = "js=" + kEsperar + kHasta + kMostrador + copia +
                              "await hasta(() => boton('Entrar en la tienda de ejemplo') ||"
                              "  boton('Ajustes'));"
                              "boton('Entrar en la tienda de ejemplo')?.click();"
                              "await hasta(() => boton('Ajustes'));"
                              "boton('Ajustes').click();";
  const std::string otra = "js=" + kEsperar + kHasta + kMostrador + copia;
  const fs::path primera = copias / "primera.json";
  const Salida s = ejecutar({programa, "guardar-en=" + primera.string(),
                             ajustes + "return [...await copia(), await suma()]",
                             "guardar-en=cancelar", otra + "return await copia()",
                             "guardar-en=/sys/quimbo-copia.json", otra + "return await copia()"});

  GDateTime* ahora = g_date_time_new_now_utc();
  gchar* fecha = g_date_time_format(ahora, "%Y-%m-%d");
  const std::string nombre = std::string("quimbo-") + fecha + ".json";
  g_free(fecha);
  g_date_time_unref(ahora);
  const auto dialogo = [&](const fs::path& carpeta) {
    return "guardar titulo=Guardar copia de seguridad carpeta=" + carpeta.string() +
           " nombre=" + nombre + "\n";
  };
  EXPECT_EQ(s.salida,
            dialogo(casa_ / "Descargas") + "js [\"Copia guardada en " + primera.string() +
                ". Ponla a salvo fuera de este ordenador.\",false,\"" + sha256(primera) + "\"]\n" +
                dialogo(copias) + "js [\"No se ha guardado la copia.\",false]\n" + dialogo(copias) +
                "js [\"No se ha podido guardar la copia en /sys/quimbo-copia.json: no hay "
                "permiso para escribir en esa carpeta.\",true]\n")
      << texto(s);
  EXPECT_EQ(s.estado, 0) << texto(s);
  const std::string guardada = leerTexto(primera);
  EXPECT_TRUE(guardada.starts_with("{\n  \"programa\": \"Quimbo\",")) << guardada.substr(0, 200);
  EXPECT_NE(guardada.find("\"nombre\": \"Ultramarinos La Esquina\""), std::string::npos);
  // Nothing went to the downloads folder, and nothing was left half-written.
  std::error_code error;
  EXPECT_TRUE(fs::is_empty(casa_ / "Descargas", error)) << error.message();
  std::set<std::string> enCopias;
  for (const auto& e : fs::directory_iterator(copias)) enCopias.insert(e.path().filename());
  EXPECT_EQ(enCopias, std::set<std::string>{"primera.json"});

  // After a restart the dialog still opens where the last backup went.
  const Salida otraVez =
      ejecutar({programa, "guardar-en=cancelar", ajustes + "return await copia()"});
  EXPECT_EQ(otraVez.salida, dialogo(copias) + "js [\"No se ha guardado la copia.\",false]\n")
      << texto(otraVez);
  EXPECT_EQ(otraVez.estado, 0) << texto(otraVez);
}

// A page that dies as it starts is started again twice; the third crash
// within the minute leaves the window showing why, without another try.
TEST_F(Ventana, TrasTresCaidasSeguidasLoDiceYNoRecargaMas) {
  const std::string titulo = "js=return document.title";
  const Salida s = probar({"matar-vista", titulo, "matar-vista", titulo, "matar-vista", "textos"});
  EXPECT_EQ(s.salida,
            "vista recargada\njs \"Quimbo\"\n"
            "vista recargada\njs \"Quimbo\"\n"
            "vista apartada\n"
            "texto La caja se ha cerrado al arrancar\n"
            "texto La caja se ha cerrado de golpe tres veces seguidas mientras arrancaba, así que "
            "Quimbo ha dejado de intentarlo.\n"
            "texto Los datos de la tienda están a salvo: lo que ya se había guardado sigue en el "
            "disco de este ordenador.\n"
            "texto Cierra esta ventana y vuelve a abrir Quimbo. Si vuelve a pasar, reinicia el "
            "ordenador; y si sigue pasando, avisa a quien te lleva el ordenador.\n")
      << texto(s);
  // The window stayed open until closed: no failure of the program.
  EXPECT_EQ(s.estado, 0) << texto(s);
  EXPECT_NE(s.error.find("no se vuelve a abrir"), std::string::npos) << texto(s);
}

TEST_F(Ventana, SinPantallaLoDiceYFalla) {
  const struct {
    std::vector<std::string> cambios;
    const char* causa;
  } kCasos[] = {
      {{"-DISPLAY", "-WAYLAND_DISPLAY"}, "no hay pantalla"},
      {{"DISPLAY=:4242", "-WAYLAND_DISPLAY"}, "no se puede conectar con la pantalla :4242"},
  };
  for (const auto& c : kCasos) {
    const Salida s = ejecutar({QUIMBO_PROGRAMA}, c.cambios);
    EXPECT_EQ(s.estado, 1) << c.causa << "\n" << texto(s);
    EXPECT_EQ(s.salida, "") << c.causa;
    EXPECT_TRUE(
        s.error.starts_with(std::string("no se ha podido abrir la ventana de Quimbo: ") + c.causa))
        << texto(s);
    // It never got as far as the profile.
    EXPECT_FALSE(fs::exists(casa_ / "datos" / QUIMBO_IDENTIFICADOR)) << c.causa;
  }
}

// The shop's certificate and the sender, with the agency's stand-in running
// and trusted in place of the system's CAs. Its certificate's password is
// one no other file here holds, so a leak of it can be looked for.
class VentanaHacienda : public Ventana {
 protected:
  static constexpr const char* kClave = "Llave-Quimbo-7f3a9c";

  static void SetUpTestSuite() {
    ASSERT_EQ(quimbo::host::prueba::arrancarAgencia(agencia_, kClave), "");
    auto c = quimbo::host::abrirCertificado(leerTexto(agencia_.inicio["p12"].get<std::string>()),
                                            kClave);
    ASSERT_TRUE(c.ok()) << c.mensaje();
    estadoAbierto_ = nlohmann::json{
        {"caduca", c.valor().caduca}, {"nif", c.valor().nif}, {"titular", c.valor().titular}};
  }
  static void TearDownTestSuite() { quimbo::host::prueba::pararAgencia(agencia_); }

  void SetUp() override {
    Ventana::SetUp();
    ASSERT_TRUE(quimbo::host::prueba::controlar(agencia_, "/reiniciar"));
    ASSERT_TRUE(quimbo::host::prueba::controlar(agencia_, "/arrancar"));
  }

  // A window run with the stand-in's CA trusted, its output kept to look
  // for the password afterwards.
  Salida correr(std::vector<std::string> pasos, std::vector<std::string> cambios = {}) {
    pasos.insert(pasos.begin(), QUIMBO_PRUEBA);
    cambios.push_back("QUIMBO_HACIENDA_CA=" + agencia_.inicio["ca"].get<std::string>());
    Salida s = ejecutar(pasos, cambios);
    salidas_ += s.salida + s.error;
    return s;
  }

  // Checks that the password is in no file of the profile folder and in
  // nothing the window printed.
  void sinLaClave() {
    EXPECT_EQ(salidas_.find(kClave), std::string::npos) << salidas_;
    std::error_code error;
    for (const auto& e : fs::recursive_directory_iterator(casa_ / "datos", error)) {
      if (!e.is_regular_file()) continue;
      EXPECT_EQ(leerTexto(e.path()).find(kClave), std::string::npos) << e.path();
    }
  }

  static std::string p12() { return agencia_.inicio["p12"].get<std::string>(); }
  // The certificate's state as the page reads it, keys in order.
  static std::string abierto(const char* guardado) {
    nlohmann::json e = estadoAbierto_;
    e["guardado"] = guardado;
    return e.dump();
  }
  static std::string abrir(const std::string& archivo, const std::string& clave) {
    return "await t(() => c.postMessage({accion: 'abrir', archivo: " +
           nlohmann::json(archivo).dump() + ", clave: " + nlohmann::json(clave).dump() + "}))";
  }

  static inline quimbo::host::prueba::Agencia agencia_;
  static inline nlohmann::json estadoAbierto_;
  std::string salidas_;
};

// The page's two handlers, and `t`, which runs one call and gives back its
// value with the keys in order (the window's answers come without an
// order), or "error: " and why it was refused.
const std::string kCanales =
    "js=const c = window.webkit.messageHandlers.certificado;"
    "const h = window.webkit.messageHandlers.hacienda;"
    "const orden = (v) => v && typeof v === 'object' && !Array.isArray(v) ?"
    "  Object.fromEntries(Object.keys(v).sort().map(k => [k, orden(v[k])])) : v;"
    "const t = async (f) => { try { return orden(await f()); }"
    "  catch (e) { return 'error: ' + e.message; } };"
    "const estado = () => t(() => c.postMessage({accion: 'estado'}));";

// Without a secret store: the certificate chosen in the open dialog, refused
// with why for a wrong password or a file that is not one, opened and kept
// in memory; after a restart only its file is known, and its password is
// asked again; forgotten, nothing is left. Other pages are not answered.
TEST_F(VentanaHacienda, SinLlaveroElCertificadoSeRecuerdaPorSuArchivo) {
  const std::string elegir = kCanales + "return await t(() => c.postMessage({accion: 'elegir'}))";
  const Salida primera =
      correr({"elegir-en=" + p12(), elegir, "elegir-en=cancelar", elegir,
              kCanales + "return [await estado(), " + abrir(p12(), "otra") + ", " +
                  abrir(agencia_.inicio["ca"].get<std::string>(), kClave) + ", " +
                  abrir((casa_ / "no-esta.p12").string(), kClave) + ", " + abrir(p12(), kClave) +
                  ", await estado()]"});
  const std::string dialogo =
      "elegir titulo=Elegir el certificado electrónico "
      "filtro=Certificados electrónicos (.p12, .pfx)\n";
  EXPECT_EQ(primera.salida,
            dialogo + "js {\"archivo\":" + nlohmann::json(p12()).dump() + "}\n" + dialogo +
                "js null\n"
                "js [null,\"error: La contraseña no abre ese certificado.\","
                "\"error: Ese archivo no es un certificado electrónico (.p12 o .pfx).\","
                "\"error: No se encuentra el archivo " +
                (casa_ / "no-esta.p12").string() + ".\"," + abierto("memoria") + "," +
                abierto("memoria") + "]\n")
      << texto(primera);
  EXPECT_EQ(primera.estado, 0) << texto(primera);

  const Salida segunda = correr(
      {kCanales + "return [await estado(), await t(() => c.postMessage({accion: 'olvidar'})),"
                  " await estado()]",
       "cargar=about:blank",
       kCanales + "return [await estado(), await t(() => h.postMessage({sobre: '<x/>',"
                  " direccion: 'https://127.0.0.1/'}))]"});
  EXPECT_EQ(segunda.salida,
            "js [{\"archivo\":" + nlohmann::json(p12()).dump() +
                ",\"falta\":\"clave\"},null,null]\n"
                "js [\"error: el certificado solo se usa desde la página de la caja\","
                "\"error: los envíos a Hacienda solo salen desde la página de la caja\"]\n")
      << texto(segunda);
  EXPECT_EQ(segunda.estado, 0) << texto(segunda);
  EXPECT_FALSE(fs::exists(casa_ / "datos" / QUIMBO_IDENTIFICADOR / "certificado"));

  const Salida tercera = correr({kCanales + "return await estado()"});
  EXPECT_EQ(tercera.salida, "js null\n") << texto(tercera);
  sinLaClave();
}

// A program of this test's own, started with `entorno`; its standard output
// comes back as a pipe when `salida` is given.
GPid lanzar(const std::vector<std::string>& argumentos, gchar** entorno, gint* entrada,
            gint* salida) {
  std::vector<gchar*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<gchar*>(a.c_str()));
  argv.push_back(nullptr);
  GPid pid = 0;
  GError* error = nullptr;
  if (!g_spawn_async_with_pipes(
          nullptr, argv.data(), entorno,
          static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH), nullptr,
          nullptr, &pid, entrada, salida, nullptr, &error)) {
    ADD_FAILURE() << argumentos[0] << ": " << error->message;
    g_error_free(error);
    return 0;
  }
  return pid;
}

void terminar(GPid pid) {
  if (pid == 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  g_spawn_close_pid(pid);
}

// With the desktop's secret store (gnome-keyring's, on a session bus of the
// test's own): the certificate is found again after a restart, by this
// profile only, and forgotten from it too.
TEST_F(VentanaHacienda, ConLlaveroElCertificadoSigueTrasReiniciar) {
  const std::string bus = QUIMBO_DBUS_DAEMON, llavero = QUIMBO_LLAVERO;
  if (bus.empty() || llavero.empty()) GTEST_SKIP() << "sin dbus-daemon o gnome-keyring-daemon";
  fs::create_directories(casa_ / "datos");
  fs::create_directories(casa_ / "run");
  fs::permissions(casa_ / "run", fs::perms::owner_all);
  gchar** entorno = g_get_environ();
  entorno = g_environ_setenv(entorno, "HOME", casa_.c_str(), TRUE);
  entorno = g_environ_setenv(entorno, "XDG_DATA_HOME", (casa_ / "datos").c_str(), TRUE);
  entorno = g_environ_setenv(entorno, "XDG_RUNTIME_DIR", (casa_ / "run").c_str(), TRUE);
  gint salidaBus = -1;
  const GPid pidBus =
      lanzar({bus, "--session", "--nofork", "--print-address=1"}, entorno, nullptr, &salidaBus);
  ASSERT_NE(pidBus, 0);
  FILE* f = fdopen(salidaBus, "r");
  char linea[512] = "";
  const bool leida = std::fgets(linea, sizeof linea, f) != nullptr;
  std::fclose(f);
  std::string direccion = leida ? linea : "";
  if (!direccion.empty() && direccion.back() == '\n') direccion.pop_back();
  entorno = g_environ_setenv(entorno, "DBUS_SESSION_BUS_ADDRESS", direccion.c_str(), TRUE);
  // The keyring made and unlocked with a password on its standard input.
  gint entrada = -1;
  const GPid pidLlavero = lanzar({llavero, "--foreground", "--unlock", "--components=secrets"},
                                 entorno, &entrada, nullptr);
  g_strfreev(entorno);
  if (entrada >= 0) {
    const char clave[] = "clave-del-llavero";
    EXPECT_EQ(write(entrada, clave, sizeof clave - 1), static_cast<ssize_t>(sizeof clave - 1));
    close(entrada);
  }
  // On once the secret service holds its name on the bus.
  GDBusConnection* conexion = g_dbus_connection_new_for_address_sync(
      direccion.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  ASSERT_NE(conexion, nullptr) << direccion;
  GMainLoop* bucle = g_main_loop_new(nullptr, FALSE);
  const guint vigia = g_bus_watch_name_on_connection(
      conexion, "org.freedesktop.secrets", G_BUS_NAME_WATCHER_FLAGS_NONE,
      +[](GDBusConnection*, const gchar*, const gchar*, gpointer b) {
        g_main_loop_quit(static_cast<GMainLoop*>(b));
      },
      nullptr, bucle, nullptr);
  g_main_loop_run(bucle);
  g_bus_unwatch_name(vigia);
  g_main_loop_unref(bucle);

  const std::vector<std::string> conBus = {"DBUS_SESSION_BUS_ADDRESS=" + direccion};
  const Salida primera = correr(
      {kCanales + "return [await estado(), " + abrir(p12(), kClave) + ", await estado()]"}, conBus);
  EXPECT_EQ(primera.salida, "js [null," + abierto("llavero") + "," + abierto("llavero") + "]\n")
      << texto(primera);
  EXPECT_FALSE(fs::exists(casa_ / "datos" / QUIMBO_IDENTIFICADOR / "certificado"));

  const Salida segunda = correr({kCanales + "return await estado()"}, conBus);
  EXPECT_EQ(segunda.salida, "js " + abierto("llavero") + "\n") << texto(segunda);
  // Another till on the same desktop (another profile folder) has none.
  const Salida otra = correr({kCanales + "return await estado()"},
                             {conBus[0], "XDG_DATA_HOME=" + (casa_ / "otra").string()});
  EXPECT_EQ(otra.salida, "js null\n") << texto(otra);

  const Salida olvidada = correr(
      {kCanales + "return [await t(() => c.postMessage({accion: 'olvidar'})), await estado()]"},
      conBus);
  EXPECT_EQ(olvidada.salida, "js [null,null]\n") << texto(olvidada);
  const Salida despues = correr({kCanales + "return await estado()"}, conBus);
  EXPECT_EQ(despues.salida, "js null\n") << texto(despues);

  g_object_unref(conexion);
  terminar(pidLlavero);
  terminar(pidBus);
  sinLaClave();
}

// The sender: a message the core's record pieces made goes to the agency
// with the certificate and its answer comes back whole; without a
// certificate, to an http address, or while another is on its way it is
// refused at once; with the service down it fails as the network's; and a
// window closed with a message on its way ends cleanly.
TEST_F(VentanaHacienda, ElEnvioSaleConElCertificadoYSeContesta) {
  const std::string nif = agencia_.inicio["nif"].get<std::string>();
  const auto sobre = [&](int desde) {
    return nlohmann::json(quimbo::host::prueba::sobreDePrueba(nif, 2, desde)).dump();
  };
  const std::string https = nlohmann::json(agencia_.direccion()).dump();
  const std::string http =
      "'http://127.0.0.1:" + std::to_string(agencia_.inicio["https"].get<int>()) + "/'";
  // The answer in short: its state, the CSV's length, each line.
  const std::string enviar =
      "const enviar = (sobre, direccion) => t(async () => {"
      "  const r = await h.postMessage(direccion === undefined ? {sobre} : {sobre, direccion});"
      "  return r.respuesta ? [r.respuesta.estadoEnvio, r.respuesta.csv.length,"
      "    ...r.respuesta.lineas.map(l => l.numSerieFactura + ' ' + l.estado)] : r; });";
  const Salida primera = correr(
      {kCanales + enviar + "return [await enviar(" + sobre(10) + ", " + https + "), " +
       abrir(p12(), kClave) + ", await enviar(" + sobre(20) + ", " + http + "), await enviar(" +
       sobre(30) + "), await enviar(" + sobre(40) + ", " + https + "), await Promise.all([enviar(" +
       sobre(50) + ", " + https + "), enviar(" + sobre(60) + ", " + https + ")])]"});
  EXPECT_EQ(primera.salida,
            "js [{\"fallo\":\"red\",\"textoFallo\":\"Falta el certificado electrónico de la "
            "tienda.\"}," +
                abierto("memoria") +
                ",{\"fallo\":\"cliente\",\"textoFallo\":\"La dirección del servicio no es "
                "https: " +
                http.substr(1, http.size() - 2) +
                "\"},{\"fallo\":\"cliente\",\"textoFallo\":\"La dirección del servicio no es "
                "https: \"},[\"Correcto\",16,\"T/H/40 Correcto\",\"T/H/41 Correcto\"],"
                "[[\"Correcto\",16,\"T/H/50 Correcto\",\"T/H/51 Correcto\"],"
                "{\"fallo\":\"red\",\"textoFallo\":\"Ya hay un envío en curso.\"}]]\n")
      << texto(primera);
  EXPECT_EQ(primera.estado, 0) << texto(primera);

  ASSERT_TRUE(quimbo::host::prueba::controlar(agencia_, "/parar"));
  const Salida parada = correr(
      {kCanales + enviar + abrir(p12(), kClave) + ";" + "const r = await enviar(" + sobre(70) +
       ", " + https +
       "); return [r.fallo, r.textoFallo.startsWith('No se ha podido hablar con Hacienda')]"});
  EXPECT_EQ(parada.salida, "js [\"red\",true]\n") << texto(parada);

  ASSERT_TRUE(quimbo::host::prueba::controlar(agencia_, "/arrancar"));
  ASSERT_TRUE(quimbo::host::prueba::controlar(agencia_, "/guion",
                                              R"({"paso":"sinRespuesta","segundos":30})"));
  const Salida cerrada =
      correr({kCanales + abrir(p12(), kClave) + "; h.postMessage({sobre: " + sobre(80) +
              ", direccion: " + https + "}); return 'enviado'"});
  EXPECT_EQ(cerrada.salida, "js \"enviado\"\n") << texto(cerrada);
  EXPECT_EQ(cerrada.estado, 0) << texto(cerrada);
  sinLaClave();
}

// The page's sending loop in the real till, through the window's sender to
// the agency's stand-in: the sample shop opened, its records sent to the
// stand-in's address with the certificate opened in Ajustes. A run goes on
// while the test looks at the stand-in and orders it about between its
// steps (the step "aguardar").
class VentanaEnvio : public VentanaHacienda {
 protected:
  // A window run still going: its output read a line at a time, its
  // standard input the test's signal to go on, its errors kept in a file.
  class EnMarcha {
   public:
    EnMarcha(GSubprocess* proceso, fs::path errores, std::string& salidas)
        : proceso_(proceso), errores_(std::move(errores)), salidas_(salidas) {
      if (proceso_ != nullptr) {
        salida_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(proceso_));
      }
    }
    EnMarcha(const EnMarcha&) = delete;
    EnMarcha& operator=(const EnMarcha&) = delete;
    ~EnMarcha() {
      if (proceso_ != nullptr && !terminado_) {
        g_subprocess_force_exit(proceso_);
        g_subprocess_wait(proceso_, nullptr, nullptr);
      }
      if (salida_ != nullptr) g_object_unref(salida_);
      if (proceso_ != nullptr) g_object_unref(proceso_);
    }

    // The next line the window prints, or "" once it has ended.
    std::string linea() {
      if (salida_ == nullptr) return "";
      gchar* l = g_data_input_stream_read_line_utf8(salida_, nullptr, nullptr, nullptr);
      if (l == nullptr) return "";
      std::string s = l;
      g_free(l);
      salidas_ += s + "\n";
      return s;
    }
    // What the step printed as "js VALUE", parsed; null for any other line.
    nlohmann::json valor() {
      const std::string l = linea();
      if (!l.starts_with("js ")) return nullptr;
      return nlohmann::json::parse(l.substr(3), nullptr, false);
    }
    // Lets the window's "aguardar" go on.
    bool seguir() {
      if (proceso_ == nullptr) return false;
      GOutputStream* entrada = g_subprocess_get_stdin_pipe(proceso_);
      return g_output_stream_write_all(entrada, "\n", 1, nullptr, nullptr, nullptr) &&
             g_output_stream_flush(entrada, nullptr, nullptr);
    }
    // Waits for the window to end: its exit status, the rest of its output
    // and what it wrote on its standard error.
    Salida acabar() {
      Salida s;
      if (proceso_ == nullptr) return s;
      for (std::string l = linea(); !l.empty(); l = linea()) s.salida += l + "\n";
      g_output_stream_close(g_subprocess_get_stdin_pipe(proceso_), nullptr, nullptr);
      g_subprocess_wait(proceso_, nullptr, nullptr);
      terminado_ = true;
      s.estado = g_subprocess_get_if_exited(proceso_) ? g_subprocess_get_exit_status(proceso_)
                                                      : 128 + g_subprocess_get_term_sig(proceso_);
      s.error = leerTexto(errores_);
      salidas_ += s.error;
      return s;
    }

   private:
    GSubprocess* proceso_;
    fs::path errores_;
    std::string& salidas_;
    GDataInputStream* salida_ = nullptr;
    bool terminado_ = false;
  };

  // Starts the till's test build with `pasos`, the stand-in's CA trusted;
  // the certificate's open dialog answered with the stand-in's .p12 first.
  std::unique_ptr<EnMarcha> abrirVentana(std::vector<std::string> pasos) {
    pasos.insert(pasos.begin(), {QUIMBO_PRUEBA_TIENDA, "elegir-en=" + p12()});
    gchar** entorno =
        entornoDePrueba({"QUIMBO_HACIENDA_CA=" + agencia_.inicio["ca"].get<std::string>()});
    GSubprocessLauncher* lanzador = g_subprocess_launcher_new(static_cast<GSubprocessFlags>(
        G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE));
    g_subprocess_launcher_set_environ(lanzador, entorno);
    const fs::path errores = casa_ / ("errores-" + std::to_string(++ventanas_) + ".txt");
    g_subprocess_launcher_set_stderr_file_path(lanzador, errores.c_str());
    std::vector<const gchar*> argv;
    for (const auto& a : pasos) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    GError* fallo = nullptr;
    GSubprocess* proceso = g_subprocess_launcher_spawnv(lanzador, argv.data(), &fallo);
    if (proceso == nullptr) {
      ADD_FAILURE() << fallo->message;
      g_error_free(fallo);
    }
    g_object_unref(lanzador);
    g_strfreev(entorno);
    return std::make_unique<EnMarcha>(proceso, errores, salidas_);
  }

  // The sample shop opened, its records sent to the stand-in, and the
  // certificate opened in Ajustes as the shopkeeper does: chosen, its
  // password typed. Returns where the records go, as the panel says.
  static std::string abrirTiendaConCertificado() {
    return kPagina +
           "await hasta(() => /La caja de tu tienda/.test(document.body.innerText), 'la "
           "bienvenida');"
           "const a = q.hacer('abrirTienda', {tienda: q.ver('tiendaDeEjemplo'), conEjemplos: "
           "true});"
           "if (!(await a.guardado)) return 'tienda sin guardar';"
           "const d = q.hacer('usarDireccionDeEnvio', {direccion: " +
           nlohmann::json(agencia_.direccion()).dump() +
           "});"
           "if (!d.ok || !(await d.guardado)) return 'dirección sin guardar';"
           "await hasta(() => boton('Ajustes'), 'el botón Ajustes'); boton('Ajustes').click();"
           "await hasta(() => panel() && boton('Elegir el certificado…', panel()), 'el panel');"
           "boton('Elegir el certificado…', panel()).click();"
           "await hasta(() => document.querySelector('[role=dialog] input[type=password]'),"
           "  'la contraseña');"
           "const campo = document.querySelector('[role=dialog] input[type=password]');"
           "campo.value = " +
           nlohmann::json(kClave).dump() +
           ";"
           "campo.dispatchEvent(new Event('input', {bubbles: true}));"
           "await hasta(() => boton('Abrir el certificado'), 'el botón de abrir');"
           "boton('Abrir el certificado').click();"
           "await hasta(() => panel().querySelector('[aria-label=\"Certificado electrónico\"]'),"
           "  'el certificado abierto');"
           "return panel().querySelector('.envio__texto').textContent";
  }

  // What the panel says of the stand-in once the certificate is open.
  static std::string servicio() {
    return "js " + nlohmann::json("Se envían a: Dirección de pruebas en este ordenador: " +
                                  agencia_.direccion())
                       .dump();
  }

  // The page's tools for a step: `hasta` polls until cond() holds
  // (failing the step, with what it waited for, after a generous limit),
  // `q` the till once it is there, `boton` an enabled button by its text,
  // `panel` the settings' "Envío a Hacienda", `cabecera` the header's count
  // (null when hidden), `cola` the core's view of what waits, `vender`
  // sells a loaf at the counter and returns the sale's number, `envios` the
  // moments the window started each message, from the database.
  static inline const std::string kPagina =
      "js=const hasta = async (cond, que, segundos = 120) => {"
      "  for (const fin = Date.now() + segundos * 1000; !cond();) {"
      "    if (Date.now() > fin) throw new Error('sin ' + que + ' en ' + segundos + ' s');"
      "    await new Promise(r => setTimeout(r, 100)); } };"
      "await hasta(() => window.__quimbo, 'la caja');"
      "const q = window.__quimbo;"
      "const boton = (texto, dentro = document) => [...dentro.querySelectorAll('button')]"
      "  .find(b => b.textContent.trim() === texto && !b.disabled);"
      "const panel = () => document.querySelector('section[aria-label=\"Envío a Hacienda\"]');"
      "const cabecera = () =>"
      "  document.querySelector('.cabecera__hacienda')?.textContent.trim() ?? null;"
      "const cola = () => q.ver('colaEnvio', {});"
      "const vender = async () => {"
      "  const pan = q.ver('porCodigo', {codigo: '8410000010039'});"
      "  if (!(await q.hacer('añadir', {caja: 'mostrador', productoId: pan.id, cantidad: 1})"
      "    .guardado)) throw new Error('pan sin añadir');"
      "  const r = q.hacer('cobrar', {caja: 'mostrador', pago: 'efectivo', entregado: 5});"
      "  if (!(await r.guardado)) throw new Error('venta sin guardar');"
      "  return r.valor.venta.numero; };"
      "const envios = async () => {"
      "  const db = await new Promise((r, f) => { const p = indexedDB.open('quimbo');"
      "    p.onsuccess = () => r(p.result); p.onerror = () => f(p.error); });"
      "  const p = db.transaction('remisiones').objectStore('remisiones').getAll();"
      "  const todas = await new Promise((r, f) => {"
      "    p.onsuccess = () => r(p.result); p.onerror = () => f(p.error); });"
      "  db.close(); return todas.map(m => m.fecha).sort(); };";

  static inline const std::string kDialogo =
      "elegir titulo=Elegir el certificado electrónico "
      "filtro=Certificados electrónicos (.p12, .pfx)";

  int ventanas_ = 0;
};

// Each record the stand-in received, in order, as "message: number state
// [Subsanacion RechazoPrevio]", and any fault it found in them.
std::vector<std::string> registrosRecibidos(const nlohmann::json& recibidos) {
  std::vector<std::string> v;
  for (const auto& m : recibidos) {
    for (const auto& r : m["registros"]) {
      std::string s = std::to_string(m["n"].get<int>()) + ": " +
                      r["idFactura"]["numSerieFactura"].get<std::string>() + " " +
                      r["estado"].get<std::string>();
      const auto campo = [](const nlohmann::json& c) {
        return c.is_string() ? c.get<std::string>() : c.dump();
      };
      if (!r["subsanacion"].is_null() || !r["rechazoPrevio"].is_null()) {
        s += " Subsanacion=" + campo(r["subsanacion"]) +
             " RechazoPrevio=" + campo(r["rechazoPrevio"]);
      }
      for (const auto& f : r["fallos"]) s += " FALLO " + f.get<std::string>();
      v.push_back(s);
    }
    for (const auto& f : m["fallos"]) v.push_back("FALLO " + f.get<std::string>());
  }
  return v;
}

// Microseconds from the moment `desde` to `hasta` (ISO 8601 texts).
GTimeSpan entre(const std::string& desde, const std::string& hasta) {
  GDateTime* a = g_date_time_new_from_iso8601(desde.c_str(), nullptr);
  GDateTime* b = g_date_time_new_from_iso8601(hasta.c_str(), nullptr);
  if (a == nullptr || b == nullptr) {
    ADD_FAILURE() << desde << " " << hasta;
    return 0;
  }
  const GTimeSpan t = g_date_time_difference(b, a);
  g_date_time_unref(a);
  g_date_time_unref(b);
  return t;
}

// Sales made while the service is down wait, and the header counts them
// at once; with it back, "Enviar ahora" sends them all: each record
// arrives once, in order and chained, and nothing is left waiting. The
// password is in no file of the profile, nor in the till's backup.
TEST_F(VentanaEnvio, LoVendidoSinServicioLlegaEnteroYEnOrdenAlEnviarAhora) {
  if (std::string(QUIMBO_PRUEBA_TIENDA).empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  ASSERT_TRUE(quimbo::host::prueba::controlar(agencia_, "/parar"));
  auto ventana = abrirVentana(
      {abrirTiendaConCertificado(),
       kPagina +
           "const numeros = [await vender(), await vender(), await vender()];"
           "await hasta(() => cabecera() === '3 registros sin enviar a Hacienda', 'la cabecera');"
           "return {numeros, cabecera: cabecera(), pendientes: cola().pendientes}",
       "aguardar",
       kPagina +
           "boton('Enviar ahora', panel()).click();"
           "await hasta(() => cola().pendientes === 0 && cabecera() === null, 'todo enviado');"
           "return [cola().pendientes, cabecera(), panel().querySelector('.envio__cifra')"
           "  .textContent]",
       kPagina +
           "const copia = new TextDecoder().decode(q.copiaDeSeguridad().datos);"
           "return [copia.includes(" +
           nlohmann::json(kClave).dump() + "), copia.includes(cola().ultimos[0].csv)]"});
  EXPECT_EQ(ventana->linea(), kDialogo);
  EXPECT_EQ(ventana->linea(), servicio());
  const nlohmann::json vendido = ventana->valor();
  ASSERT_TRUE(vendido.is_object()) << vendido << "\n" << salidas_;
  EXPECT_EQ(vendido["cabecera"], "3 registros sin enviar a Hacienda");
  EXPECT_EQ(vendido["pendientes"], 3);
  // Nothing got through while it was down.
  EXPECT_EQ(quimbo::host::prueba::consultar(agencia_, "/recibidos"), nlohmann::json::array());

  ASSERT_TRUE(
      quimbo::host::prueba::controlar(agencia_, "/guion", R"({"paso":"espera","segundos":1})"));
  ASSERT_TRUE(quimbo::host::prueba::controlar(agencia_, "/arrancar"));
  ASSERT_TRUE(ventana->seguir());
  EXPECT_EQ(ventana->linea(), "js [0,null,\"Todos los registros han llegado a Hacienda.\"]");
  // The backup holds the answers (their CSV) but not the password.
  EXPECT_EQ(ventana->linea(), "js [false,true]");
  const Salida fin = ventana->acabar();
  EXPECT_EQ(fin.salida, "") << texto(fin);
  EXPECT_EQ(fin.estado, 0) << texto(fin);

  std::vector<std::string> llegados;
  for (const auto& l : registrosRecibidos(quimbo::host::prueba::consultar(agencia_, "/recibidos")))
    llegados.push_back(l.substr(l.find(' ') + 1));  // without the message's number
  std::vector<std::string> esperados;
  for (const auto& n : vendido["numeros"]) esperados.push_back(n.get<std::string>() + " Correcto");
  EXPECT_EQ(llegados, esperados);
  const nlohmann::json cadena = quimbo::host::prueba::consultar(agencia_, "/cadena");
  ASSERT_EQ(cadena.size(), 1u) << cadena;
  const nlohmann::json& instalacion = cadena.begin().value();
  EXPECT_EQ(instalacion["roturas"], nlohmann::json::array()) << cadena;
  EXPECT_EQ(instalacion["duplicados"], 0) << cadena;
  std::vector<std::string> tenidos;
  for (const auto& r : instalacion["registros"])
    tenidos.push_back(r["idFactura"]["numSerieFactura"].get<std::string>() + " Correcto");
  EXPECT_EQ(tenidos, esperados);
  sinLaClave();
}

// The agency's wait is kept: with 5 s asked in its answer, the next sale's
// record reaches it no sooner than 5 s after, and it does reach it.
TEST_F(VentanaEnvio, LaEsperaQuePideLaAgenciaSeCumple) {
  if (std::string(QUIMBO_PRUEBA_TIENDA).empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  ASSERT_TRUE(
      quimbo::host::prueba::controlar(agencia_, "/guion", R"({"paso":"espera","segundos":5})"));
  auto ventana =
      abrirVentana({abrirTiendaConCertificado(),
                    kPagina + "const primera = await vender();"
                              "await hasta(() => cola().pendientes === 0, 'la primera respuesta');"
                              "const segunda = await vender();"
                              "await hasta(() => cola().pendientes === 0, 'la segunda respuesta');"
                              "return [primera, segunda, await envios()]"});
  EXPECT_EQ(ventana->linea(), kDialogo);
  EXPECT_EQ(ventana->linea(), servicio());
  const nlohmann::json numeros = ventana->valor();
  ASSERT_TRUE(numeros.is_array()) << numeros << "\n" << salidas_;
  const Salida fin = ventana->acabar();
  EXPECT_EQ(fin.estado, 0) << texto(fin);

  const nlohmann::json recibidos = quimbo::host::prueba::consultar(agencia_, "/recibidos");
  EXPECT_EQ(registrosRecibidos(recibidos),
            (std::vector<std::string>{"1: " + numeros[0].get<std::string>() + " Correcto",
                                      "2: " + numeros[1].get<std::string>() + " Correcto"}));
  ASSERT_EQ(recibidos.size(), 2u) << recibidos;
  EXPECT_EQ(recibidos[0]["respuesta"]["tiempoEsperaEnvio"], 5);
  // The wait counts from the previous send, as the agency has it: the
  // second message reached it no sooner than 5 s after the window started
  // sending the first.
  ASSERT_EQ(numeros[2].size(), 2u) << numeros;
  EXPECT_GE(entre(numeros[2][0], recibidos[1]["hora"]), 5 * G_TIME_SPAN_SECOND) << numeros << "\n"
                                                                                << recibidos;
  sinLaClave();
}

// A record the agency refuses is corrected by the till: the correction
// (Subsanacion=S, RechazoPrevio=X) of the same invoice goes after the wait
// and is accepted, and the settings no longer speak of a refusal.
TEST_F(VentanaEnvio, UnRegistroRechazadoSeSubsanaYSeAcepta) {
  if (std::string(QUIMBO_PRUEBA_TIENDA).empty()) {
    GTEST_SKIP() << "sin la construcción de pruebas de la interfaz (make dist-pruebas)";
  }
  ASSERT_TRUE(quimbo::host::prueba::controlar(agencia_, "/guion",
                                              R"([{"paso":"espera","segundos":1},"incorrecto"])"));
  auto ventana = abrirVentana(
      {abrirTiendaConCertificado(),
       kPagina + "const primera = await vender();"
                 "await hasta(() => cola().pendientes === 0, 'la primera respuesta');"
                 "const segunda = await vender();"
                 "await hasta(() => cola().pendientes === 0 && cola().ultimos.length === 3,"
                 "  'la subsanación respondida');"
                 "return {primera, segunda, rechazados: cola().rechazados,"
                 "  estados: cola().ultimos.map(m => m.estado), envios: await envios()}"});
  EXPECT_EQ(ventana->linea(), kDialogo);
  EXPECT_EQ(ventana->linea(), servicio());
  const nlohmann::json hecho = ventana->valor();
  ASSERT_TRUE(hecho.is_object()) << hecho << "\n" << salidas_;
  EXPECT_EQ(hecho["rechazados"], nullptr);
  EXPECT_EQ(hecho["estados"], nlohmann::json({"Correcto", "1 rechazado", "Correcto"})) << hecho;
  const Salida fin = ventana->acabar();
  EXPECT_EQ(fin.estado, 0) << texto(fin);

  const std::string primera = hecho["primera"], segunda = hecho["segunda"];
  const nlohmann::json recibidos = quimbo::host::prueba::consultar(agencia_, "/recibidos");
  EXPECT_EQ(
      registrosRecibidos(recibidos),
      (std::vector<std::string>{"1: " + primera + " Correcto", "2: " + segunda + " Incorrecto",
                                "3: " + segunda + " Correcto Subsanacion=S RechazoPrevio=X"}));
  ASSERT_EQ(recibidos.size(), 3u) << recibidos;
  EXPECT_EQ(recibidos[2]["registros"][0]["idFactura"], recibidos[1]["registros"][0]["idFactura"]);
  EXPECT_EQ(recibidos[2]["respuesta"]["estadoEnvio"], "Correcto");
  // The correction waited the agency's second from the refused message's send.
  ASSERT_EQ(hecho["envios"].size(), 3u) << hecho;
  EXPECT_GE(entre(hecho["envios"][1], recibidos[2]["hora"]), 1 * G_TIME_SPAN_SECOND)
      << hecho << "\n"
      << recibidos;
  const nlohmann::json cadena = quimbo::host::prueba::consultar(agencia_, "/cadena");
  ASSERT_EQ(cadena.size(), 1u) << cadena;
  EXPECT_EQ(cadena.begin().value()["roturas"], nlohmann::json::array()) << cadena;
  sinLaClave();
}

}  // namespace
