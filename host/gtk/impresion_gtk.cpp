#include "host/gtk/impresion_gtk.hpp"

#include <cmath>
#include <string>

#include "host/politica.hpp"

namespace quimbo::host {

namespace {

constexpr char kCanal[] = "papel";

// Returns the number in `mensaje`'s field, or NaN.
double numero(JSCValue* mensaje, const char* campo) {
  Ref<JSCValue> v(jsc_value_object_get_property(mensaje, campo));
  return jsc_value_is_number(v.get()) ? jsc_value_to_double(v.get()) : std::nan("");
}

bool esA4(const Papel& p) { return p.ancho == 210 && p.alto == 297; }

}  // namespace

Ref<GtkPageSetup> preparacionDePagina(const Papel& papel) {
  Ref<GtkPageSetup> preparacion(gtk_page_setup_new());
  // A4 by its own name, so that the dialog and the printer know it as such.
  GtkPaperSize* tamano = esA4(papel)
                             ? gtk_paper_size_new(GTK_PAPER_NAME_A4)
                             : gtk_paper_size_new_custom("quimbo-papel", "Quimbo", papel.ancho,
                                                         papel.alto, GTK_UNIT_MM);
  gtk_page_setup_set_paper_size(preparacion.get(), tamano);
  gtk_paper_size_free(tamano);
  gtk_page_setup_set_orientation(preparacion.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_top_margin(preparacion.get(), papel.margen, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(preparacion.get(), papel.margen, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(preparacion.get(), papel.margen, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(preparacion.get(), papel.margen, GTK_UNIT_MM);
  return preparacion;
}

ImpresionGtk::ImpresionGtk(WebKitWebView* vista)
    : vista_(WEBKIT_WEB_VIEW(g_object_ref(vista))),
      canal_(vista, kCanal, G_CALLBACK(alRecibir), this) {
  g_signal_connect(vista, "print", G_CALLBACK(alImprimir), this);
  g_signal_connect(vista, "load-changed", G_CALLBACK(alCambiarCarga), this);
}

ImpresionGtk::~ImpresionGtk() {
  // None left when the destroyed view already dropped its handlers.
  g_signal_handlers_disconnect_by_data(vista_.get(), this);
}

gboolean ImpresionGtk::alRecibir(WebKitUserContentManager*, JSCValue* mensaje,
                                 WebKitScriptMessageReply* respuesta, gpointer datos) {
  auto* yo = static_cast<ImpresionGtk*>(datos);
  const char* uri = webkit_web_view_get_uri(yo->vista_.get());
  if (!atenderPapel(uri ? uri : "")) {
    webkit_script_message_reply_return_error_message(respuesta,
                                                     "el papel solo lo elige la página de la caja");
    return TRUE;
  }
  if (jsc_value_is_null(mensaje)) {
    yo->papel_.reset();
  } else if (jsc_value_is_object(mensaje)) {
    auto papel = papelPedido(uri, numero(mensaje, "ancho"), numero(mensaje, "alto"),
                             numero(mensaje, "margen"));
    if (!papel) {
      webkit_script_message_reply_return_error_message(respuesta, "ese papel no se puede usar");
      return TRUE;
    }
    yo->papel_ = papel;
  } else {
    webkit_script_message_reply_return_error_message(respuesta, "el papel no entiende ese mensaje");
    return TRUE;
  }
  Ref<JSCValue> si(jsc_value_new_boolean(jsc_value_get_context(mensaje), TRUE));
  webkit_script_message_reply_return_value(respuesta, si.get());
  return TRUE;
}

gboolean ImpresionGtk::alImprimir(WebKitWebView* vista, WebKitPrintOperation* operacion,
                                  gpointer datos) {
  auto* yo = static_cast<ImpresionGtk*>(datos);
  const char* uri = webkit_web_view_get_uri(vista);
  if (yo->papel_ && atenderPapel(uri ? uri : "")) {
    webkit_print_operation_set_page_setup(operacion, preparacionDePagina(*yo->papel_).get());
  }
  // Not handled: WebKitGTK goes on to its print dialog with that page.
  return FALSE;
}

// A page that loads anew has no frame shown yet: the paper asked for by the
// page before it does not hold for it.
void ImpresionGtk::alCambiarCarga(WebKitWebView*, WebKitLoadEvent evento, gpointer yo) {
  if (evento == WEBKIT_LOAD_COMMITTED) static_cast<ImpresionGtk*>(yo)->papel_.reset();
}

}  // namespace quimbo::host
