// Applies politica.hpp to the web view: navigations, permission requests and
// the context menu.

#include <array>

#include "host/gtk/conexiones.hpp"
#include "host/politica.hpp"

namespace quimbo::host {

namespace {

// Opens the address with the desktop's handler, with the view's top-level window as parent when it
// has one.
void abrirFuera(WebKitWebView* vista, const char* uri) {
  GtkWidget* ventana = gtk_widget_get_toplevel(GTK_WIDGET(vista));
  // A missing browser is not the till's failure: the link simply does not open.
  gtk_show_uri_on_window(GTK_IS_WINDOW(ventana) ? GTK_WINDOW(ventana) : nullptr, uri,
                         GDK_CURRENT_TIME, nullptr);
}

// Response decisions download any MIME type the view cannot show and show the rest. Navigation and
// new-window decisions go through decidirNavegacion, with the address and whether a user gesture
// started them. Returning TRUE means every decision is settled here.
gboolean alDecidir(WebKitWebView* vista, WebKitPolicyDecision* decision,
                   WebKitPolicyDecisionType tipo, gpointer) {
  if (tipo == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* respuesta = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_mime_type_supported(respuesta)) {
      webkit_policy_decision_download(decision);
    } else {
      webkit_policy_decision_use(decision);
    }
    return TRUE;
  }
  auto* navegacion = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* accion =
      webkit_navigation_policy_decision_get_navigation_action(navegacion);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(accion));
  switch (decidirNavegacion(uri ? uri : "", webkit_navigation_action_is_user_gesture(accion))) {
    case Navegacion::kPermitir:
      // There is one window: a page's request for another stays unanswered.
      if (tipo == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
      } else {
        webkit_policy_decision_use(decision);
      }
      break;
    case Navegacion::kAbrirFuera:
      webkit_policy_decision_ignore(decision);
      // The view is told to ignore first, so it stays on its page while the address goes to the
      // desktop.
      abrirFuera(vista, uri);
      break;
    case Navegacion::kRechazar:
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

// Screen capture is checked first, so a display request that also wants audio counts as kOtro.
// Audio is checked before video, so a request for both counts as kMicrofono.
Permiso clase(WebKitPermissionRequest* peticion) {
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(peticion)) {
    auto* medios = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(peticion);
    if (webkit_user_media_permission_is_for_display_device(medios)) return Permiso::kOtro;
    if (webkit_user_media_permission_is_for_audio_device(medios)) return Permiso::kMicrofono;
    if (webkit_user_media_permission_is_for_video_device(medios)) return Permiso::kCamara;
    return Permiso::kOtro;
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(peticion)) return Permiso::kDispositivos;
  return Permiso::kOtro;
}

// Decides by the view's current address, not by the address of the frame that asks.
gboolean alPedirPermiso(WebKitWebView* vista, WebKitPermissionRequest* peticion, gpointer) {
  const char* uri = webkit_web_view_get_uri(vista);
  if (concederPermiso(clase(peticion), uri ? uri : "")) {
    webkit_permission_request_allow(peticion);
  } else {
    webkit_permission_request_deny(peticion);
  }
  return TRUE;
}

// The menu keeps editing only: no reload, back, "open in new window" or
// inspector at a till.
constexpr std::array kAccionesDeEdicion{
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
    WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
    WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
};

gboolean alAbrirMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                     gpointer) {
  // Works on a copy, because removing items changes the menu's own list while it is walked.
  GList* elementos = g_list_copy(webkit_context_menu_get_items(menu));
  bool anteriorSeparador = true;  // no separator at the top
  for (GList* e = elementos; e != nullptr; e = e->next) {
    auto* elemento = static_cast<WebKitContextMenuItem*>(e->data);
    const auto accion = webkit_context_menu_item_get_stock_action(elemento);
    const bool separador = webkit_context_menu_item_is_separator(elemento);
    // Separators stay unless they come first or follow another kept separator. For example, [Back,
    // sep, Copy, sep, sep, Paste] becomes [Copy, sep, Paste].
    bool queda = separador;
    for (auto a : kAccionesDeEdicion) queda = queda || a == accion;
    if (!queda || (separador && anteriorSeparador)) {
      webkit_context_menu_remove(menu, elemento);
    } else {
      anteriorSeparador = separador;
    }
  }
  g_list_free(elementos);
  // At most one separator can be left at the end, since consecutive ones were already dropped.
  GList* resto = webkit_context_menu_get_items(menu);
  GList* ultimo = g_list_last(resto);
  if (ultimo &&
      webkit_context_menu_item_is_separator(static_cast<WebKitContextMenuItem*>(ultimo->data))) {
    webkit_context_menu_remove(menu, static_cast<WebKitContextMenuItem*>(ultimo->data));
  }
  // Returning TRUE keeps WebKit from showing an empty menu.
  return webkit_context_menu_get_n_items(menu) == 0;  // TRUE: no menu at all
}

}  // namespace

// The handlers take no user data, so nothing has to be kept alive for them.
void aplicarPolitica(WebKitWebView* vista) {
  g_signal_connect(vista, "decide-policy", G_CALLBACK(alDecidir), nullptr);
  g_signal_connect(vista, "permission-request", G_CALLBACK(alPedirPermiso), nullptr);
  g_signal_connect(vista, "context-menu", G_CALLBACK(alAbrirMenu), nullptr);
}

}  // namespace quimbo::host
