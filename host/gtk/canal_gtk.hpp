#pragma once
// One message handler with reply that the page calls by name
// (window.webkit.messageHandlers.<nombre>.postMessage): registered on the
// view's content manager for as long as this object lives, and taken away
// with it, so no message reaches an owner that is gone.

#include <webkit2/webkit2.h>

#include <string>
#include <utility>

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

// One answer owed to the page: its reply, and the JavaScript context the
// value is made in. Given once; dropped unanswered, the page's promise
// rejects.
class RespuestaGtk {
 public:
  RespuestaGtk() = default;
  RespuestaGtk(WebKitScriptMessageReply* respuesta, JSCValue* mensaje)
      : respuesta_(webkit_script_message_reply_ref(respuesta)),
        contexto_(JSC_CONTEXT(g_object_ref(jsc_value_get_context(mensaje)))) {}
  RespuestaGtk(RespuestaGtk&& otra) noexcept
      : respuesta_(std::exchange(otra.respuesta_, nullptr)), contexto_(std::move(otra.contexto_)) {}
  RespuestaGtk& operator=(RespuestaGtk&& otra) noexcept {
    std::swap(respuesta_, otra.respuesta_);
    std::swap(contexto_, otra.contexto_);
    return *this;
  }
  ~RespuestaGtk() { soltar(); }

  explicit operator bool() const { return respuesta_ != nullptr; }

  // Answers with the value of this JSON text.
  void valor(const std::string& json) {
    if (!respuesta_) return;
    Ref<JSCValue> v(jsc_value_new_from_json(contexto_.get(), json.c_str()));
    webkit_script_message_reply_return_value(respuesta_, v.get());
    soltar();
  }
  // Rejects the page's promise with this message.
  void error(const std::string& mensaje) {
    if (!respuesta_) return;
    webkit_script_message_reply_return_error_message(respuesta_, mensaje.c_str());
    soltar();
  }

 private:
  void soltar() {
    if (respuesta_ != nullptr) webkit_script_message_reply_unref(respuesta_);
    respuesta_ = nullptr;
    contexto_.reset();
  }

  WebKitScriptMessageReply* respuesta_ = nullptr;
  Ref<JSCContext> contexto_;
};

}  // namespace quimbo::host
