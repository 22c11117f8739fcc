#pragma once
// Ownership of GLib objects and strings in C++ terms, so a reference the host
// takes is given back on every path.

#include <glib-object.h>

#include <memory>

namespace quimbo::host {

struct SoltarObjeto {
  void operator()(gpointer objeto) const { g_object_unref(objeto); }
};

// Holds one reference to a GObject.
template <class T>
using Ref = std::unique_ptr<T, SoltarObjeto>;

struct SoltarTexto {
  void operator()(gchar* texto) const { g_free(texto); }
};

// Holds a string GLib allocated.
using Texto = std::unique_ptr<gchar, SoltarTexto>;

struct SoltarBytes {
  void operator()(GBytes* b) const { g_bytes_unref(b); }
};

// Holds one reference to a GBytes.
using Bytes = std::unique_ptr<GBytes, SoltarBytes>;

}  // namespace quimbo::host
