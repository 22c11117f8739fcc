#pragma once
// One message handler with reply that the page calls by name
// (window.webkit.messageHandlers.<nombre>.postMessage): registered on the
// view's content manager for as long as this object lives, and taken away
// with it, so no message reaches an owner that is gone.

#include <webkit2/webkit2.h>

#include <string>

#include "host/gtk/gobjeto.hpp"

namespace quimbo::host {

class CanalGtk {
 public:
  // `alRecibir` has the signature of "script-message-with-reply-received"
  // and gets `datos`.
  CanalGtk(WebKitWebView* vista, const char* nombre, GCallback alRecibir, gpointer datos)
      : nombre_(nombre),
        contenido_(WEBKIT_USER_CONTENT_MANAGER(
            g_object_ref(webkit_web_view_get_user_content_manager(vista)))) {
    webkit_user_content_manager_register_script_message_handler_with_reply(contenido_.get(), nombre,
                                                                           nullptr);
    manejador_ = g_signal_connect(contenido_.get(),
                                  ("script-message-with-reply-received::" + nombre_).c_str(),
                                  alRecibir, datos);
  }
  ~CanalGtk() {
    g_signal_handler_disconnect(contenido_.get(), manejador_);
    webkit_user_content_manager_unregister_script_message_handler(contenido_.get(),
                                                                  nombre_.c_str());
  }
  CanalGtk(const CanalGtk&) = delete;
  CanalGtk& operator=(const CanalGtk&) = delete;

 private:
  std::string nombre_;
  Ref<WebKitUserContentManager> contenido_;
  gulong manejador_ = 0;
};

}  // namespace quimbo::host
