// A download the page starts goes to the user's downloads folder (the home
// folder when none is set) under a name that overwrites nothing. The till's
// own backup does not come this way: the window asks where to save it
// (guardar_copia_gtk.hpp).

#include <string>

#include "host/descargas.hpp"
#include "host/gtk/conexiones.hpp"
#include "host/gtk/gobjeto.hpp"

namespace quimbo::host {

namespace {

gboolean alDecidirDestino(WebKitDownload* descarga, gchar* sugerido, gpointer) {
  const char* carpeta = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (carpeta == nullptr) carpeta = g_get_home_dir();
  g_mkdir_with_parents(carpeta, 0755);
  const std::string nombre = nombreLibre(sugerido ? sugerido : "", [&](const std::string& n) {
    Texto camino(g_build_filename(carpeta, n.c_str(), nullptr));
    return g_file_test(camino.get(), G_FILE_TEST_EXISTS) != FALSE;
  });
  Texto camino(g_build_filename(carpeta, nombre.c_str(), nullptr));
  Texto uri(g_filename_to_uri(camino.get(), nullptr, nullptr));
  if (!uri) return FALSE;
  webkit_download_set_allow_overwrite(descarga, FALSE);
  webkit_download_set_destination(descarga, uri.get());
  return TRUE;
}

void alEmpezarDescarga(WebKitWebContext*, WebKitDownload* descarga, gpointer) {
  g_signal_connect(descarga, "decide-destination", G_CALLBACK(alDecidirDestino), nullptr);
}

}  // namespace

void gestionarDescargas(WebKitWebContext* contexto) {
  g_signal_connect(contexto, "download-started", G_CALLBACK(alEmpezarDescarga), nullptr);
}

}  // namespace quimbo::host
