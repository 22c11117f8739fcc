// Test build of the till's window: the real GTK window and web view, driven
// by steps given on the command line, each printing one line the tests read.
// Never installed; the shipped program takes no arguments.
//
//   js=CODE                 runs CODE as the body of an async function in the
//                           page and prints "js <result as JSON>", made by the
//                           page's JSON.stringify so the keys keep their order;
//                           {ancho} and {alto} in CODE stand for the web
//                           view's size as GTK has it now
//   medir                   prints "ventana ancho=… alto=… x=… y=… zoom=… titulo=…
//                           icono=…", the last the width of the window's icon
//                           as drawn at 48 px
//   redimensionar=ANCHOxALTO asks the window for that inner size and waits
//                           until GTK gives the web view a new size
//   tecla=ctrl+plus         sends a key to the window (ctrl+minus,
//                           ctrl+0, ctrl+equal as well)
//   teclear=MS:TEXTO        types TEXTO into the window key by key, each
//                           key's event time MS ms after the one before
//                           ("\n" is Enter, "\x1b" Escape, "+" the keypad's
//                           plus). Under 100 ms (a barcode scanner) the keys
//                           go in one go, so a loaded machine cannot spread
//                           them; from 100 ms (a person) each also waits its
//                           MS. Prints nothing.
//   capturar=X,Y            prints "pixel #RRGGBB" of the shown view there
//   descarga                waits for a download to end; prints "descarga PATH"
//   cargar=URI              shows URI in the web view and waits until it has
//                           loaded (the navigation policy still decides)
//   rutas                   prints "ruta PATH TYPE" for every table entry
//   imprimir=FICHERO.pdf    runs the page's print action (window.print()) and
//                           prints into that PDF file instead of opening the
//                           print dialog, on the page setup the window gave the
//                           operation; prints "impreso papel=ANCHOxALTO
//                           margen=M" (mm) once the file is written
//   dialogo-imprimir        runs the page's print action as the shipped window
//                           does and, once GTK's print dialog shows, prints
//                           "dialogo papel=ANCHOxALTO margen=M" and cancels it
//   guardar-en=RUTA         answers the next save dialog the window opens (a
//                           backup): once it shows, prints "guardar
//                           titulo=… carpeta=… nombre=…" (its title, the folder
//                           it opened in, the name it proposes) and chooses
//                           RUTA as the shopkeeper would, or closes it with
//                           RUTA "cancelar". Goes on at once: a later step
//                           makes the page ask.
//   elegir-en=RUTA          answers the next open dialog the window shows (the
//                           shop's certificate): once it shows, prints
//                           "elegir titulo=… filtro=…" and chooses the file
//                           RUTA as the shopkeeper would, or closes it with
//                           RUTA "cancelar". Goes on at once.
//   sin-camara              takes away WebKit's made-up camera: from then on
//                           the window has none, as under Xvfb
//   matar-vista             kills the web process (SIGKILL, as a crash) and
//                           waits until the window has answered: the page
//                           loaded again, or the failure page shown; prints
//                           "vista recargada" or "vista apartada"
//   textos                  prints "texto LINE" for every label the window
//                           shows, in order
//   aguardar                waits until the test writes a line on the
//                           program's standard input (it has done its part
//                           outside the window); fails if the input closes
//                           first. Prints nothing.
//   esperar=MS              waits MS milliseconds with the window as it is (to
//                           look at it from outside, e.g. a screen grab)
//   cerrar                  closes the window as the user would
//
// "medir-arranque" as the first argument times the start (bench/ventana.mjs):
// the harness prints "momento NAME MS" (ms since the epoch) when main starts,
// when the window has been made, first drawn, and when the start page is
// committed and loaded; and the page gets, before its own scripts,
// window.__arranque(), which waits until the welcome screen's first button
// has been painted and returns the page's moments, in the same ms.
//
// Steps run once the start page has loaded. After the last one the window
// closes; the exit status is the program's (1 when the window failed), 3 when
// a step failed.

#include <gdk/gdkkeysyms.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/configuracion.hpp"
#include "host/contenido.hpp"
#include "host/gtk/ventana_gtk.hpp"

namespace {

using quimbo::host::Texto;
using quimbo::host::VentanaGtk;

struct Prueba {
  VentanaGtk* ventana = nullptr;
  std::vector<std::string> pasos;
  std::size_t siguiente = 0;
  bool empezada = false;
  bool esperandoDescarga = false;
  bool esperandoCarga = false;
  bool esperandoMedida = false;
  GtkAllocation medidaAnterior{};
  std::deque<std::string> descargas;  // ended, not yet reported
  std::string imprimirEn;             // the PDF the next print goes to
  std::vector<guint> porTeclear;      // teclear: the keys still to type
  std::size_t tecleadas = 0;
  guint32 tiempoTecla = 0;  // the event time of the next one
  guint msEntreTeclas = 0;
  bool esperandoDialogo = false;
  bool esperandoRecarga = false;  // matar-vista: the page to load again
  std::string guardarEn;          // the answer to the next save dialog
  std::string elegirEn;           // the answer to the next open dialog
  int estado = 0;
};

void seguir(Prueba& p);

double ahora() { return static_cast<double>(g_get_real_time()) / 1000.0; }

void momento(const char* nombre) {
  std::printf("momento %s %.1f\n", nombre, ahora());
  std::fflush(stdout);
}

// Notes, in the page, the moments of its start up to a usable welcome screen.
// A moment "after painting" is taken when a message posted from the
// animation frame that shows the change arrives, past that frame's paint.
constexpr const char* kGuionArranque = R"js((() => {
  const ahora = () => performance.timeOrigin + performance.now();
  const t = {};
  let listo;
  const bienvenida = new Promise((r) => (listo = r));
  const trasPintar = (nombre, fin) => requestAnimationFrame(() => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => { t[nombre] = ahora(); if (fin) fin(); };
    canal.port2.postMessage(0);
  });
  try {
    new PerformanceObserver((lista) => {
      for (const e of lista.getEntries()) t[e.name] ??= performance.timeOrigin + e.startTime;
    }).observe({ type: 'paint', buffered: true });
  } catch {}
  let contenido = false;
  const observador = new MutationObserver(() => {
    const caja = document.getElementById('caja');
    if (!contenido && caja && caja.firstElementChild) {
      contenido = true;
      trasPintar('contenido');
    }
    const boton = [...document.querySelectorAll('button')].find(
      (b) => b.textContent.includes('Entrar en la tienda de ejemplo') && !b.disabled);
    if (boton) {
      observador.disconnect();
      t.montada = ahora();
      trasPintar('bienvenida', listo);
    }
  });
  observador.observe(document, { childList: true, subtree: true });
  Object.defineProperty(window, '__arranque', { value: async () => {
    await bienvenida;
    const desde = (ms) => performance.timeOrigin + ms;
    const navegacion = performance.getEntriesByType('navigation')[0];
    if (navegacion) {
      t.pagina = desde(navegacion.responseEnd);
      t.documento = desde(navegacion.domContentLoadedEventEnd);
    }
    for (const m of performance.getEntriesByType('mark')) {
      if (m.name.startsWith('quimbo:')) t[m.name.slice(7)] = desde(m.startTime);
    }
    for (const r of performance.getEntriesByType('resource')) {
      const tipo = /\.(js|css|wasm|woff2?)$/.exec(r.name);
      if (!tipo) continue;
      t['pedido-' + tipo[1]] ??= desde(r.startTime);
      t['llegado-' + tipo[1]] = Math.max(t['llegado-' + tipo[1]] ?? 0, desde(r.responseEnd));
    }
    t.origen = performance.timeOrigin;
    return t;
  } });
})();)js";

void fallar(Prueba& p, const std::string& porque) {
  std::printf("fallo %s\n", porque.c_str());
  std::fflush(stdout);
  p.estado = 3;
  gtk_window_close(p.ventana->ventana());
}

void alEvaluar(GObject* vista, GAsyncResult* resultado, gpointer datos) {
  auto& p = *static_cast<Prueba*>(datos);
  GError* error = nullptr;
  JSCValue* valor = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(vista),
                                                                          resultado, &error);
  if (valor == nullptr) {
    fallar(p, std::string("js ") + error->message);
    g_error_free(error);
    return;
  }
  Texto json(jsc_value_is_string(valor) ? jsc_value_to_string(valor) : g_strdup("null"));
  std::printf("js %s\n", json.get());
  std::fflush(stdout);
  g_object_unref(valor);
  seguir(p);
}

void medir(const Prueba& p) {
  GtkWindow* v = p.ventana->ventana();
  int ancho = 0, alto = 0, x = 0, y = 0;
  gtk_window_get_size(v, &ancho, &alto);
  gtk_window_get_position(v, &x, &y);
  GdkPixbuf* icono =
      gtk_icon_theme_load_icon(gtk_icon_theme_get_default(), gtk_window_get_default_icon_name(), 48,
                               GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
  std::printf("ventana ancho=%d alto=%d x=%d y=%d zoom=%.2f titulo=%s icono=%d\n", ancho, alto, x,
              y, webkit_web_view_get_zoom_level(p.ventana->vista()), gtk_window_get_title(v),
              icono ? gdk_pixbuf_get_width(icono) : 0);
  if (icono) g_object_unref(icono);
}

// Sends one key press and its release to the window, straight into GTK's
// event loop as if from the keyboard (synthetic X events never reach the
// page), with `tiempo` as the events' time (GDK_CURRENT_TIME: now).
bool enviarTecla(Prueba& p, guint valor, guint estado, guint32 tiempo) {
  GdkWindow* destino = gtk_widget_get_window(GTK_WIDGET(p.ventana->ventana()));
  GdkDisplay* pantalla = gdk_window_get_display(destino);
  GdkKeymapKey* claves = nullptr;
  gint n = 0;
  if (!gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(pantalla), valor, &claves,
                                         &n)) {
    return false;
  }
  GdkEvent* evento = gdk_event_new(GDK_KEY_PRESS);
  evento->key.window = GDK_WINDOW(g_object_ref(destino));
  evento->key.time = tiempo;
  // A key on the second level of its key cap ("+" over "=") needs Shift.
  evento->key.state = estado | (claves[0].level == 1 ? GDK_SHIFT_MASK : 0);
  evento->key.keyval = valor;
  evento->key.hardware_keycode = static_cast<guint16>(claves[0].keycode);
  evento->key.group = static_cast<guint8>(claves[0].group);
  g_free(claves);
  gdk_event_set_device(evento, gdk_seat_get_keyboard(gdk_display_get_default_seat(pantalla)));
  gtk_main_do_event(evento);
  evento->type = GDK_KEY_RELEASE;
  gtk_main_do_event(evento);
  gdk_event_free(evento);
  return true;
}

bool tecla(Prueba& p, const std::string& nombre) {
  const struct {
    const char* nombre;
    guint valor;
  } kTeclas[] = {{"ctrl+plus", GDK_KEY_plus},
                 {"ctrl+minus", GDK_KEY_minus},
                 {"ctrl+equal", GDK_KEY_equal},
                 {"ctrl+0", GDK_KEY_0}};
  for (const auto& t : kTeclas) {
    if (nombre == t.nombre) return enviarTecla(p, t.valor, GDK_CONTROL_MASK, GDK_CURRENT_TIME);
  }
  return false;
}

// Types the keys left of a "teclear" step: all at once for a scanner, one
// per call (then again after its MS) for a person.
gboolean teclearSiguiente(gpointer datos) {
  auto& p = *static_cast<Prueba*>(datos);
  const bool deUnaVez = p.msEntreTeclas < 100;
  do {
    if (p.tecleadas == p.porTeclear.size()) {
      seguir(p);
      return G_SOURCE_REMOVE;
    }
    if (!enviarTecla(p, p.porTeclear[p.tecleadas++], 0, p.tiempoTecla)) {
      fallar(p, "teclear");
      return G_SOURCE_REMOVE;
    }
    p.tiempoTecla += p.msEntreTeclas;
  } while (deUnaVez);
  g_timeout_add(p.msEntreTeclas, teclearSiguiente, &p);
  return G_SOURCE_REMOVE;
}

bool teclear(Prueba& p, const std::string& valor) {
  const auto dos = valor.find(':');
  if (dos == std::string::npos) return false;
  p.msEntreTeclas = static_cast<guint>(std::stoul(valor.substr(0, dos)));
  p.porTeclear.clear();
  p.tecleadas = 0;
  for (const char c : valor.substr(dos + 1)) {
    p.porTeclear.push_back(c == '\n'     ? GDK_KEY_Return
                           : c == '\x1b' ? GDK_KEY_Escape
                           : c == '+'    ? GDK_KEY_KP_Add
                                         : gdk_unicode_to_keyval(static_cast<guchar>(c)));
  }
  // Event times in ms on the monotonic clock, as the X server's own.
  p.tiempoTecla = static_cast<guint32>(g_get_monotonic_time() / 1000);
  teclearSiguiente(&p);
  return true;
}

void alCapturar(GObject* vista, GAsyncResult* resultado, gpointer datos) {
  auto& p = *static_cast<Prueba*>(datos);
  const auto* punto = static_cast<const std::string*>(g_object_get_data(vista, "punto"));
  int x = 0, y = 0;
  std::sscanf(punto->c_str(), "%d,%d", &x, &y);
  cairo_surface_t* imagen =
      webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(vista), resultado, nullptr);
  if (imagen == nullptr) return fallar(p, "captura");
  cairo_surface_flush(imagen);
  const unsigned char* datosImagen = cairo_image_surface_get_data(imagen);
  const int paso = cairo_image_surface_get_stride(imagen);
  guint32 argb;
  std::memcpy(&argb, datosImagen + y * paso + x * 4, 4);
  std::printf("pixel #%02X%02X%02X\n", (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  cairo_surface_destroy(imagen);
  seguir(p);
}

void informarDescargas(Prueba& p) {
  if (!p.esperandoDescarga || p.descargas.empty()) return;
  std::printf("descarga %s\n", p.descargas.front().c_str());
  p.descargas.pop_front();
  p.esperandoDescarga = false;
  seguir(p);
}

// "papel=72.0x143.5 margen=0.0": the page setup's paper and left margin, in mm.
std::string textoPapel(GtkPageSetup* pagina) {
  char texto[96];
  std::snprintf(texto, sizeof texto, "papel=%.1fx%.1f margen=%.1f",
                gtk_page_setup_get_paper_width(pagina, GTK_UNIT_MM),
                gtk_page_setup_get_paper_height(pagina, GTK_UNIT_MM),
                gtk_page_setup_get_left_margin(pagina, GTK_UNIT_MM));
  return texto;
}

// Runs after the window's own handler has given the operation its page.
gboolean alImprimir(WebKitWebView*, WebKitPrintOperation* operacion, gpointer datos) {
  auto& p = *static_cast<Prueba*>(datos);
  if (p.imprimirEn.empty()) return FALSE;  // on to WebKitGTK's print dialog
  GtkPrintSettings* ajustes = gtk_print_settings_new();
  Texto uri(g_filename_to_uri(p.imprimirEn.c_str(), nullptr, nullptr));
  gtk_print_settings_set(ajustes, GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
  gtk_print_settings_set(ajustes, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set_printer(ajustes, "Print to File");
  webkit_print_operation_set_print_settings(operacion, ajustes);
  g_object_unref(ajustes);
  p.imprimirEn.clear();
  // Held until it ends: WebKitGTK lets go of an operation a handler took.
  g_object_ref(operacion);
  g_signal_connect(operacion, "finished", G_CALLBACK(+[](WebKitPrintOperation* o, gpointer datos) {
                     auto& p = *static_cast<Prueba*>(datos);
                     std::printf("impreso %s\n",
                                 textoPapel(webkit_print_operation_get_page_setup(o)).c_str());
                     g_object_unref(o);
                     g_idle_add_once([](gpointer d) { seguir(*static_cast<Prueba*>(d)); }, &p);
                   }),
                   &p);
  g_signal_connect(operacion, "failed",
                   G_CALLBACK(+[](WebKitPrintOperation*, GError* e, gpointer datos) {
                     fallar(*static_cast<Prueba*>(datos), std::string("impresion ") + e->message);
                   }),
                   &p);
  webkit_print_operation_print(operacion);
  return TRUE;
}

// Answers the window's save dialog as guardar-en says, once it has opened
// its folder.
void responderGuardar(Prueba& p, GtkFileChooserDialog* dialogo) {
  GtkFileChooser* selector = GTK_FILE_CHOOSER(dialogo);
  Texto carpeta(gtk_file_chooser_get_current_folder(selector));
  if (!carpeta) {
    // Still opening it: GTK loads the folder it was given in the background.
    g_signal_connect(dialogo, "current-folder-changed",
                     G_CALLBACK(+[](GtkFileChooser* s, gpointer datos) {
                       g_signal_handlers_disconnect_by_data(s, datos);
                       responderGuardar(*static_cast<Prueba*>(datos), GTK_FILE_CHOOSER_DIALOG(s));
                     }),
                     &p);
    return;
  }
  Texto nombre(gtk_file_chooser_get_current_name(selector));
  std::printf("guardar titulo=%s carpeta=%s nombre=%s\n", gtk_window_get_title(GTK_WINDOW(dialogo)),
              carpeta ? carpeta.get() : "", nombre ? nombre.get() : "");
  std::fflush(stdout);
  const std::string ruta = std::exchange(p.guardarEn, "");
  if (ruta == "cancelar") {
    g_idle_add_once([](gpointer d) { gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL); },
                    dialogo);
    return;
  }
  Texto dentro(g_path_get_dirname(ruta.c_str()));
  Texto base(g_path_get_basename(ruta.c_str()));
  gtk_file_chooser_set_current_folder(selector, dentro.get());
  gtk_file_chooser_set_current_name(selector, base.get());
  // As the "Guardar" button does: GTK checks the choice, then answers.
  g_idle_add_once([](gpointer d) { gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT); },
                  dialogo);
}

void responderElegir(Prueba& p, GtkFileChooserDialog* dialogo) {
  GtkFileChooser* selector = GTK_FILE_CHOOSER(dialogo);
  GtkFileFilter* filtro = gtk_file_chooser_get_filter(selector);
  std::printf("elegir titulo=%s filtro=%s\n", gtk_window_get_title(GTK_WINDOW(dialogo)),
              filtro ? gtk_file_filter_get_name(filtro) : "");
  std::fflush(stdout);
  const std::string ruta = std::exchange(p.elegirEn, "");
  if (ruta == "cancelar") {
    g_idle_add_once([](gpointer d) { gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL); },
                    dialogo);
    return;
  }
  auto* guardada = new std::string(ruta);
  g_signal_connect_data(
      selector, "selection-changed", G_CALLBACK(+[](GtkFileChooser* s, gpointer datos) {
        const auto& ruta = *static_cast<std::string*>(datos);
        Texto elegido(gtk_file_chooser_get_filename(s));
        if (!elegido || ruta != elegido.get()) return;
        g_signal_handlers_disconnect_by_data(s, datos);
        g_idle_add_once([](gpointer d) { gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT); },
                        s);
      }),
      guardada, [](gpointer d, GClosure*) { delete static_cast<std::string*>(d); },
      G_CONNECT_DEFAULT);
  gtk_file_chooser_set_filename(selector, ruta.c_str());
}

// Every widget's "map": the print dialog WebKitGTK opens, or the window's
// save or open dialog, once it shows.
gboolean alMostrarse(GSignalInvocationHint*, guint, const GValue* valores, gpointer datos) {
  auto& p = *static_cast<Prueba*>(datos);
  GObject* objeto = static_cast<GObject*>(g_value_get_object(&valores[0]));
  if (!p.elegirEn.empty() && GTK_IS_FILE_CHOOSER_DIALOG(objeto) &&
      gtk_file_chooser_get_action(GTK_FILE_CHOOSER(objeto)) == GTK_FILE_CHOOSER_ACTION_OPEN) {
    responderElegir(p, GTK_FILE_CHOOSER_DIALOG(objeto));
    return TRUE;
  }
  if (!p.guardarEn.empty() && GTK_IS_FILE_CHOOSER_DIALOG(objeto)) {
    responderGuardar(p, GTK_FILE_CHOOSER_DIALOG(objeto));
    return TRUE;
  }
  if (!p.esperandoDialogo || !GTK_IS_PRINT_UNIX_DIALOG(objeto)) return TRUE;
  p.esperandoDialogo = false;
  auto* dialogo = GTK_PRINT_UNIX_DIALOG(objeto);
  std::printf("dialogo %s\n", textoPapel(gtk_print_unix_dialog_get_page_setup(dialogo)).c_str());
  std::fflush(stdout);
  g_idle_add_once([](gpointer d) { gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL); },
                  dialogo);
  return TRUE;
}

void alEmpezarDescarga(WebKitWebContext*, WebKitDownload* descarga, gpointer datos) {
  g_signal_connect(
      descarga, "finished", G_CALLBACK(+[](WebKitDownload* d, gpointer datos) {
        auto& p = *static_cast<Prueba*>(datos);
        Texto camino(g_filename_from_uri(webkit_download_get_destination(d), nullptr, nullptr));
        p.descargas.push_back(camino ? camino.get() : "?");
        informarDescargas(p);
      }),
      datos);
  g_signal_connect(descarga, "failed", G_CALLBACK(+[](WebKitDownload*, GError* e, gpointer datos) {
                     auto& p = *static_cast<Prueba*>(datos);
                     p.descargas.push_back(std::string("fallida ") + e->message);
                     informarDescargas(p);
                   }),
                   datos);
}

// Kills every web process this program started: WebKitGTK starts one for
// the window's view (and a network process, which is left alone). Returns
// how many.
int matarProcesosWeb() {
  namespace fs = std::filesystem;
  const std::string yo = std::to_string(getpid());
  int muertos = 0;
  std::error_code error;
  for (const auto& e : fs::directory_iterator("/proc", error)) {
    std::ifstream stat(e.path() / "stat");
    std::string linea;
    if (!std::getline(stat, linea)) continue;
    // "pid (comm) state ppid …"; comm may hold spaces, so from the last ")".
    const auto cierre = linea.rfind(')');
    const auto abre = linea.find('(');
    if (cierre == std::string::npos || abre == std::string::npos) continue;
    const std::string nombre = linea.substr(abre + 1, cierre - abre - 1);
    char estado = 0;
    long padre = 0;
    if (std::sscanf(linea.c_str() + cierre + 1, " %c %ld", &estado, &padre) != 2) continue;
    if (std::to_string(padre) != yo || !nombre.starts_with("WebKitWebProces")) continue;
    if (kill(static_cast<pid_t>(std::stol(e.path().filename().string())), SIGKILL) == 0) ++muertos;
  }
  return muertos;
}

// Runs after the window's own handler has answered the crash.
void alTerminarVista(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer datos) {
  auto& p = *static_cast<Prueba*>(datos);
  if (!p.esperandoRecarga) return;
  if (gtk_bin_get_child(GTK_BIN(p.ventana->ventana())) == GTK_WIDGET(p.ventana->vista())) {
    p.esperandoCarga = true;  // on with the step once the page has loaded
    return;
  }
  p.esperandoRecarga = false;
  std::printf("vista apartada\n");
  g_idle_add_once([](gpointer d) { seguir(*static_cast<Prueba*>(d)); }, &p);
}

void imprimirTextos(GtkWidget* w) {
  if (!gtk_widget_get_visible(w)) return;
  if (GTK_IS_LABEL(w)) std::printf("texto %s\n", gtk_label_get_text(GTK_LABEL(w)));
  if (GTK_IS_CONTAINER(w)) {
    GList* hijos = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList* h = hijos; h != nullptr; h = h->next) imprimirTextos(GTK_WIDGET(h->data));
    g_list_free(hijos);
  }
}

// aguardar: reads the standard input a byte at a time up to the line's end.
gboolean alLeerEntrada(gint fd, GIOCondition, gpointer datos) {
  auto& p = *static_cast<Prueba*>(datos);
  char c = 0;
  const ssize_t n = read(fd, &c, 1);
  if (n == 1 && c != '\n') return G_SOURCE_CONTINUE;
  if (n == 1) {
    seguir(p);
  } else {
    fallar(p, "aguardar: la entrada se ha cerrado");
  }
  return G_SOURCE_REMOVE;
}

void seguir(Prueba& p) {
  std::fflush(stdout);
  if (p.siguiente == p.pasos.size()) {
    gtk_window_close(p.ventana->ventana());
    return;
  }
  const std::string paso = p.pasos[p.siguiente++];
  const auto igual = paso.find('=');
  const std::string nombre = paso.substr(0, igual);
  const std::string valor = igual == std::string::npos ? "" : paso.substr(igual + 1);
  WebKitWebView* vista = p.ventana->vista();

  if (nombre == "js") {
    std::string codigo = valor;
    GtkAllocation medida;
    gtk_widget_get_allocation(GTK_WIDGET(vista), &medida);
    for (auto [marca, n] : {std::pair{"{ancho}", medida.width}, {"{alto}", medida.height}}) {
      for (auto i = codigo.find(marca); i != std::string::npos; i = codigo.find(marca)) {
        codigo.replace(i, std::strlen(marca), std::to_string(n));
      }
    }
    const std::string cuerpo =
        "return JSON.stringify(await (async () => {\n" + codigo + "\n})()) ?? 'null'";
    webkit_web_view_call_async_javascript_function(vista, cuerpo.c_str(), -1, nullptr, nullptr,
                                                   nullptr, nullptr, alEvaluar, &p);
  } else if (nombre == "medir") {
    medir(p);
    seguir(p);
  } else if (nombre == "redimensionar") {
    int ancho = 0, alto = 0;
    std::sscanf(valor.c_str(), "%dx%d", &ancho, &alto);
    p.esperandoMedida = true;
    gtk_widget_get_allocation(GTK_WIDGET(vista), &p.medidaAnterior);
    gtk_window_resize(p.ventana->ventana(), ancho, alto);
  } else if (nombre == "tecla") {
    if (!tecla(p, valor)) return fallar(p, "tecla " + valor);
    seguir(p);
  } else if (nombre == "teclear") {
    if (!teclear(p, valor)) return fallar(p, "teclear " + valor);
  } else if (nombre == "capturar") {
    g_object_set_data_full(G_OBJECT(vista), "punto", new std::string(valor),
                           [](gpointer s) { delete static_cast<std::string*>(s); });
    webkit_web_view_get_snapshot(vista, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                 WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, alCapturar, &p);
  } else if (nombre == "descarga") {
    p.esperandoDescarga = true;
    informarDescargas(p);
  } else if (nombre == "cargar") {
    p.esperandoCarga = true;
    webkit_web_view_load_uri(vista, valor.c_str());
  } else if (nombre == "rutas") {
    for (const auto& e : quimbo::host::entradas()) {
      std::printf("ruta %.*s %.*s\n", static_cast<int>(e.ruta.size()), e.ruta.data(),
                  static_cast<int>(e.tipo.size()), e.tipo.data());
    }
    seguir(p);
  } else if (nombre == "imprimir") {
    p.imprimirEn = valor;
    webkit_web_view_evaluate_javascript(vista, "window.print()", -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  } else if (nombre == "dialogo-imprimir") {
    p.esperandoDialogo = true;
    // The print action returns once the dialog has been answered.
    webkit_web_view_call_async_javascript_function(
        vista, "window.print(); return 'vuelta'", -1, nullptr, nullptr, nullptr, nullptr,
        +[](GObject*, GAsyncResult*, gpointer datos) {
          auto& p = *static_cast<Prueba*>(datos);
          if (p.esperandoDialogo) return fallar(p, "sin dialogo de impresion");
          seguir(p);
        },
        &p);
  } else if (nombre == "guardar-en") {
    p.guardarEn = valor;
    seguir(p);
  } else if (nombre == "elegir-en") {
    p.elegirEn = valor;
    seguir(p);
  } else if (nombre == "sin-camara") {
    webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(vista), FALSE);
    seguir(p);
  } else if (nombre == "matar-vista") {
    p.esperandoRecarga = true;
    if (matarProcesosWeb() == 0) return fallar(p, "sin proceso web");
  } else if (nombre == "textos") {
    imprimirTextos(GTK_WIDGET(p.ventana->ventana()));
    seguir(p);
  } else if (nombre == "aguardar") {
    g_unix_fd_add(STDIN_FILENO, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                  alLeerEntrada, &p);
  } else if (nombre == "esperar") {
    g_timeout_add_once(
        static_cast<guint>(std::stoul(valor.empty() ? "0" : valor)),
        +[](gpointer datos) { seguir(*static_cast<Prueba*>(datos)); }, &p);
  } else if (nombre == "cerrar") {
    gtk_window_close(p.ventana->ventana());
  } else {
    fallar(p, "paso desconocido " + paso);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool medirArranque = argc > 1 && std::strcmp(argv[1], "medir-arranque") == 0;
  if (medirArranque) momento("main");
  Prueba p;
  for (int i = medirArranque ? 2 : 1; i < argc; ++i) p.pasos.emplace_back(argv[i]);

  auto ventana = VentanaGtk::abrir([medirArranque](WebKitWebView* vista) {
    if (!medirArranque) return;
    WebKitUserScript* guion =
        webkit_user_script_new(kGuionArranque, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(vista), guion);
    webkit_user_script_unref(guion);
    g_signal_connect(vista, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent evento, gpointer) {
                       if (evento == WEBKIT_LOAD_COMMITTED) momento("confirmada");
                       if (evento == WEBKIT_LOAD_FINISHED) momento("cargada");
                     }),
                     nullptr);
    g_signal_connect_after(gtk_widget_get_toplevel(GTK_WIDGET(vista)), "draw",
                           G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) -> gboolean {
                             static bool dibujada = false;
                             if (!dibujada) momento("dibujada");
                             dibujada = true;
                             return FALSE;
                           }),
                           nullptr);
  });
  if (!ventana.ok()) {
    std::fprintf(stderr, "%s: %s\n", std::string(quimbo::host::kMensajeSinVentana).c_str(),
                 ventana.mensaje().c_str());
    return 1;
  }
  p.ventana = ventana.valor().get();
  if (medirArranque) momento("abierta");
  WebKitWebView* vista = p.ventana->vista();
  // A camera made up by WebKit, so the camera policy can be checked here.
  webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(vista), TRUE);
  g_signal_connect(vista, "print", G_CALLBACK(alImprimir), &p);
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, alMostrarse, &p, nullptr);
  g_signal_connect(webkit_web_view_get_context(vista), "download-started",
                   G_CALLBACK(alEmpezarDescarga), &p);
  g_signal_connect(vista, "web-process-terminated", G_CALLBACK(alTerminarVista), &p);
  g_signal_connect(vista, "size-allocate",
                   G_CALLBACK(+[](GtkWidget*, GdkRectangle* medida, gpointer datos) {
                     auto& p = *static_cast<Prueba*>(datos);
                     if (!p.esperandoMedida || (medida->width == p.medidaAnterior.width &&
                                                medida->height == p.medidaAnterior.height)) {
                       return;
                     }
                     p.esperandoMedida = false;
                     // Outside the allocation, which must not start new work.
                     g_idle_add_once([](gpointer d) { seguir(*static_cast<Prueba*>(d)); }, &p);
                   }),
                   &p);
  g_signal_connect(vista, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent evento, gpointer datos) {
                     auto& p = *static_cast<Prueba*>(datos);
                     if (evento != WEBKIT_LOAD_FINISHED) return;
                     if (p.empezada && !p.esperandoCarga) return;
                     p.empezada = true;
                     p.esperandoCarga = false;
                     if (p.esperandoRecarga) {
                       p.esperandoRecarga = false;
                       std::printf("vista recargada\n");
                     }
                     seguir(p);
                   }),
                   &p);
  g_signal_connect(vista, "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* e,
                                  gpointer datos) -> gboolean {
                     auto& p = *static_cast<Prueba*>(datos);
                     if (p.empezada && !p.esperandoCarga) return FALSE;
                     p.empezada = true;
                     p.esperandoCarga = false;
                     fallar(p, std::string("carga ") + uri + ": " + e->message);
                     return FALSE;
                   }),
                   &p);

  auto fin = p.ventana->ejecutar();
  if (!fin.ok()) {
    std::fprintf(stderr, "%s: %s\n", std::string(quimbo::host::kMensajeSinVentana).c_str(),
                 fin.mensaje().c_str());
    return 1;
  }
  return p.estado;
}
