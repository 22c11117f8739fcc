#include "host/gtk/ventana_gtk.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/configuracion.hpp"
#include "host/gtk/conexiones.hpp"

// From iconos.gresource.xml, compiled by glib-compile-resources.
extern "C" void quimbo_iconos_register_resource(void);

namespace quimbo::host {

namespace {

std::string sinPantalla() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    return "no hay pantalla (DISPLAY y WAYLAND_DISPLAY están vacías)";
  }
  return std::string("no se puede conectar con la pantalla ") + (x11 && *x11 ? x11 : wayland);
}

std::string enCarpeta(const char* base) {
  Texto camino(g_build_filename(base, std::string(kIdentificador).c_str(), nullptr));
  return camino.get();
}

Ref<WebKitWebContext> crearContexto() {
  const std::string perfil = VentanaGtk::carpetaPerfil();
  const std::string cache = enCarpeta(g_get_user_cache_dir());
  Ref<WebKitWebsiteDataManager> datos(webkit_website_data_manager_new(
      "base-data-directory", perfil.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  Ref<WebKitWebContext> contexto(webkit_web_context_new_with_website_data_manager(datos.get()));
  // Everything comes from memory: caching it again would only cost memory.
  webkit_web_context_set_cache_model(contexto.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  servirContenido(contexto.get());
  gestionarDescargas(contexto.get());
  return contexto;
}

// Whether the machine has a GPU the web view can draw with: a DRM render
// node. Without one (a virtual machine, a remote or virtual display) WebKit
// would composite the page through a software GL, which compiles its shaders
// on the CPU at the first launch and is slower on every frame than painting
// without compositing.
bool hayGpu() {
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (e.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void ajustar(WebKitWebView* vista) {
  WebKitSettings* ajustes = webkit_web_view_get_settings(vista);
  if (!hayGpu()) {
    webkit_settings_set_hardware_acceleration_policy(ajustes,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  webkit_settings_set_enable_media_stream(ajustes, TRUE);  // the camera scanner
  webkit_settings_set_enable_developer_extras(ajustes, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(ajustes, FALSE);
  // WebKitGTK binds no keys to page zoom (browsers built on it add their
  // own), so Ctrl with plus or minus already leaves the page as it is.

  const GdkRGBA fondo{kFondo.r / 255.0, kFondo.g / 255.0, kFondo.b / 255.0, 1.0};
  webkit_web_view_set_background_color(vista, &fondo);
}

// Tells the page, before any of its scripts runs, that it is inside the
// till's own window: the installed program, not a browser tab.
void presentarVentana(WebKitWebView* vista) {
  const std::string origen = std::string(kOrigenPagina) + "/*";
  const char* const permitidas[] = {origen.c_str(), nullptr};
  WebKitUserScript* guion = webkit_user_script_new(
      std::string(kGuionVentana).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, permitidas, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(vista), guion);
  webkit_user_script_unref(guion);
}

void pintarFondo(GtkWidget* ventana) {
  char css[64];
  g_snprintf(css, sizeof css, "window { background-color: #%02X%02X%02X; }", kFondo.r, kFondo.g,
             kFondo.b);
  Ref<GtkCssProvider> proveedor(gtk_css_provider_new());
  gtk_css_provider_load_from_data(proveedor.get(), css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(ventana),
                                 GTK_STYLE_PROVIDER(proveedor.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The failure page: what happened, that the shop is safe, what to do. Plain
// GTK, since a web page is exactly what could not be kept alive.
GtkWidget* paginaDeAveria(WebKitWebProcessTerminationReason motivo) {
  const bool sinMemoria = motivo == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT;
  const char* const kLineas[] = {
      "La caja se ha cerrado al arrancar",
      sinMemoria ? "La caja se ha quedado sin memoria tres veces seguidas mientras arrancaba, "
                   "así que Quimbo ha dejado de intentarlo."
                 : "La caja se ha cerrado de golpe tres veces seguidas mientras arrancaba, "
                   "así que Quimbo ha dejado de intentarlo.",
      "Los datos de la tienda están a salvo: lo que ya se había guardado sigue en el disco de "
      "este ordenador.",
      sinMemoria ? "Cierra otros programas, cierra esta ventana y vuelve a abrir Quimbo. Si vuelve "
                   "a pasar, reinicia el ordenador."
                 : "Cierra esta ventana y vuelve a abrir Quimbo. Si vuelve a pasar, reinicia el "
                   "ordenador; y si sigue pasando, avisa a quien te lleva el ordenador.",
  };
  GtkWidget* caja = gtk_box_new(GTK_ORIENTATION_VERTICAL, 16);
  gtk_widget_set_halign(caja, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(caja, GTK_ALIGN_CENTER);
  gtk_widget_set_size_request(caja, 560, -1);
  for (const char* linea : kLineas) {
    GtkWidget* etiqueta = gtk_label_new(linea);
    gtk_label_set_line_wrap(GTK_LABEL(etiqueta), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(etiqueta), 60);
    gtk_label_set_xalign(GTK_LABEL(etiqueta), 0);
    gtk_label_set_selectable(GTK_LABEL(etiqueta), TRUE);
    gtk_box_pack_start(GTK_BOX(caja), etiqueta, FALSE, FALSE, 0);
  }
  // The first line is the title.
  GList* hijos = gtk_container_get_children(GTK_CONTAINER(caja));
  PangoAttrList* atributos = pango_attr_list_new();
  pango_attr_list_insert(atributos, pango_attr_scale_new(1.6));
  pango_attr_list_insert(atributos, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  gtk_label_set_attributes(GTK_LABEL(hijos->data), atributos);
  pango_attr_list_unref(atributos);
  g_list_free(hijos);
  return caja;
}

}  // namespace

Resultado<std::unique_ptr<Ventana>> abrirVentana() {
  auto ventana = VentanaGtk::abrir();
  if (!ventana.ok()) return Fallo{ventana.mensaje()};
  return std::unique_ptr<Ventana>(std::move(ventana).valor());
}

std::string VentanaGtk::carpetaPerfil() { return enCarpeta(g_get_user_data_dir()); }

Resultado<std::unique_ptr<VentanaGtk>> VentanaGtk::abrir(
    const std::function<void(WebKitWebView*)>& antesDeCargar) {
  // Names the window's class after the identifier, as the desktop entry says.
  g_set_prgname(std::string(kIdentificador).c_str());
  g_set_application_name(std::string(kNombre).c_str());
  if (!gtk_init_check(nullptr, nullptr)) return Fallo{sinPantalla()};

  // The web view first, asking for the start page at once: its web and
  // network processes start while this one makes the window.
  std::unique_ptr<VentanaGtk> yo(new VentanaGtk);
  yo->contexto_ = crearContexto();
  GtkWidget* vista = webkit_web_view_new_with_context(yo->contexto_.get());
  if (vista == nullptr) return Fallo{"no se ha podido crear la vista web"};
  yo->vista_ = WEBKIT_WEB_VIEW(vista);
  // The view's smallest size is the window's: the window cannot shrink below it.
  gtk_widget_set_size_request(vista, kMedidaMinima.ancho, kMedidaMinima.alto);
  ajustar(yo->vista_);
  aplicarPolitica(yo->vista_);
  yo->copia_ = std::make_unique<CanalCopiaSegura>(
      yo->vista_, std::filesystem::path(carpetaPerfil()) / kCarpetaCopiaSegura);
  yo->impresion_ = std::make_unique<ImpresionGtk>(yo->vista_);
  yo->base_ = std::make_unique<BaseDeDatosGtk>(yo->vista_, carpetaPerfil());
  yo->guardarCopia_ = std::make_unique<GuardarCopiaGtk>(yo->vista_, carpetaPerfil());
  yo->certificado_ = std::make_unique<CertificadoGtk>(yo->vista_, carpetaPerfil());
  yo->hacienda_ = std::make_unique<HaciendaGtk>(yo->vista_, *yo->certificado_);
  g_signal_connect(vista, "load-changed", G_CALLBACK(alCambiarCarga), yo.get());
  g_signal_connect(vista, "web-process-terminated", G_CALLBACK(alTerminarProceso), yo.get());
  presentarVentana(yo->vista_);
  if (antesDeCargar) antesDeCargar(yo->vista_);
  webkit_web_view_load_uri(yo->vista_, std::string(kUriInicio).c_str());

  // The till mark travels inside the program: the window and its dialogs
  // show it whether or not the icons have been installed.
  quimbo_iconos_register_resource();
  gtk_icon_theme_add_resource_path(gtk_icon_theme_get_default(), "/es/quimbo/caja/iconos");
  gtk_window_set_default_icon_name(std::string(kIdentificador).c_str());

  yo->ventana_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* ventana = GTK_WINDOW(yo->ventana_);
  gtk_window_set_title(ventana, std::string(kNombre).c_str());
  gtk_window_set_default_size(ventana, kMedidaInicial.ancho, kMedidaInicial.alto);
  gtk_window_set_position(ventana, GTK_WIN_POS_CENTER);
  pintarFondo(yo->ventana_);
  g_signal_connect(yo->ventana_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer y) {
                     static_cast<VentanaGtk*>(y)->ventana_ = nullptr;
                     if (gtk_main_level() > 0) gtk_main_quit();
                   }),
                   yo.get());
  gtk_container_add(GTK_CONTAINER(ventana), vista);
  gtk_widget_show_all(yo->ventana_);
  gtk_widget_grab_focus(vista);
  gtk_window_present(ventana);
  return yo;
}

VentanaGtk::~VentanaGtk() {
  if (ventana_ != nullptr) gtk_widget_destroy(ventana_);
  if (vistaApartada_) gtk_widget_destroy(GTK_WIDGET(vistaApartada_.get()));
}

Resultado<void> VentanaGtk::ejecutar() {
  if (ventana_ != nullptr) gtk_main();
  if (fallo_) return Fallo{*fallo_};
  return {};
}

void VentanaGtk::mostrarAveria(WebKitWebProcessTerminationReason motivo) {
  g_printerr(
      "%s: la página de la caja se ha cerrado tres veces al arrancar; no se vuelve a abrir\n",
      std::string(kNombre).c_str());
  if (ventana_ == nullptr || vistaApartada_) return;
  vistaApartada_.reset(WEBKIT_WEB_VIEW(g_object_ref(vista_)));
  gtk_container_remove(GTK_CONTAINER(ventana_), GTK_WIDGET(vista_));
  GtkWidget* pagina = paginaDeAveria(motivo);
  gtk_container_add(GTK_CONTAINER(ventana_), pagina);
  gtk_widget_show_all(pagina);
}

void VentanaGtk::alCambiarCarga(WebKitWebView*, WebKitLoadEvent evento, gpointer yo) {
  if (evento == WEBKIT_LOAD_FINISHED) static_cast<VentanaGtk*>(yo)->mostrada_ = true;
}

void VentanaGtk::alTerminarProceso(WebKitWebView* vista, WebKitWebProcessTerminationReason motivo,
                                   gpointer y) {
  auto* yo = static_cast<VentanaGtk*>(y);
  // Once the till has been shown, its state is in the database: start the
  // page again, unless it keeps dying as it starts. Before that, the web
  // view could not be made at all.
  if (yo->mostrada_ && motivo != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    if (yo->caidas_.volverAEmpezar(g_get_monotonic_time() / 1000)) {
      webkit_web_view_reload(vista);
    } else {
      yo->mostrarAveria(motivo);
    }
    return;
  }
  yo->fallo_ = motivo == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                   ? "la vista web se ha quedado sin memoria"
                   : "el proceso de la vista web ha terminado";
  if (yo->ventana_ != nullptr) gtk_widget_destroy(yo->ventana_);
}

}  // namespace quimbo::host
