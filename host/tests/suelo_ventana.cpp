// The floor under the till's launch: the plainest GTK window with a WebKitGTK
// web view, painting one line of text, with nothing of the till in it. It
// prints "momento main MS" as it starts and, once the page has painted,
// "js {\"bienvenida\": MS}" (ms since the epoch), as the window's test build
// does with "medir-arranque" (bench/ventana.mjs sets the two side by side).
// Painted without compositing, as the till's window does where there is no GPU.

#include <webkit2/webkit2.h>

#include <cstdio>
#include <filesystem>

namespace {

double ahora() { return static_cast<double>(g_get_real_time()) / 1000.0; }

bool hayGpu() {
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (e.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void alPintar(GObject* vista, GAsyncResult* resultado, gpointer) {
  JSCValue* valor = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(vista),
                                                                          resultado, nullptr);
  gchar* json = valor != nullptr ? jsc_value_to_string(valor) : g_strdup("null");
  std::printf("js %s\n", json);
  std::fflush(stdout);
  g_free(json);
  if (valor != nullptr) g_object_unref(valor);
  gtk_main_quit();
}

void alCargar(WebKitWebView* vista, WebKitLoadEvent evento, gpointer) {
  if (evento != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_call_async_javascript_function(
      vista,
      "return await new Promise(r => new PerformanceObserver(l => {"
      "  for (const e of l.getEntries()) r(JSON.stringify({bienvenida: performance.timeOrigin"
      "    + e.startTime}));"
      "}).observe({type: 'paint', buffered: true}))",
      -1, nullptr, nullptr, nullptr, nullptr, alPintar, nullptr);
}

}  // namespace

int main() {
  std::printf("momento main %.1f\n", ahora());
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  GtkWidget* ventana = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(ventana), 1280, 800);
  auto* vista = WEBKIT_WEB_VIEW(webkit_web_view_new());
  if (!hayGpu()) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(vista),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  g_signal_connect(vista, "load-changed", G_CALLBACK(alCargar), nullptr);
  webkit_web_view_load_html(vista, "<p>Quimbo</p>", "about:blank");
  gtk_container_add(GTK_CONTAINER(ventana), GTK_WIDGET(vista));
  gtk_widget_show_all(ventana);
  gtk_main();
  return 0;
}
