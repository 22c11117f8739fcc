// The browser tests' server (tests/e2e/servidor.mjs), started for real with
// Node.js on a free port over a folder of its own. Whatever it answers must carry the window's
// headers: the policy of politica-contenido.txt, nosniff, and the type the window's table gives.

#include <glib.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/gtk/gobjeto.hpp"
#include "host/tests/compartidos.hpp"
#include "host/tipos.hpp"

namespace quimbo::host {
namespace {

namespace fs = std::filesystem;

// The folder's files: one for every row of the types, in lower and in upper
// case, and a few without a known type.
std::vector<std::string> rutasConocidas() {
  std::vector<std::string> rutas = {"/index.html", "/sin-extension", "/raro.exe", "/assets/x.js"};
  for (const auto& [extension, tipo] : tiposDelFichero()) {
    std::string mayusculas = extension;
    std::transform(mayusculas.begin(), mayusculas.end(), mayusculas.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    rutas.push_back("/f." + extension);
    rutas.push_back("/F." + mayusculas);
  }
  return rutas;
}

class ServidorNavegador : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/quimbo-servidor-XXXXXX";
    ASSERT_NE(g_mkdtemp(plantilla), nullptr);
    carpeta_ = plantilla;
    for (const auto& ruta : rutasConocidas()) crear(ruta);

    gchar** entorno = g_get_environ();
    entorno = g_environ_setenv(entorno, "QUIMBO_DIST", carpeta_.c_str(), TRUE);
    entorno = g_environ_setenv(entorno, "QUIMBO_PUERTO_PRUEBAS", "0", TRUE);
    const gchar* argv[] = {QUIMBO_NODE, QUIMBO_SERVIDOR_PRUEBAS, nullptr};
    gint salida = -1;
    GError* fallo = nullptr;
    const bool empezado = g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), entorno,
                                                   G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                                                   &servidor_, nullptr, &salida, nullptr, &fallo);
    g_strfreev(entorno);
    ASSERT_TRUE(empezado) << fallo->message;
    // Its first line, once it listens: "dist/ en http://127.0.0.1:PUERTO".
    FILE* f = fdopen(salida, "r");
    char linea[256] = "";
    const bool leida = std::fgets(linea, sizeof linea, f) != nullptr;
    std::fclose(f);
    ASSERT_TRUE(leida) << "el servidor ha terminado sin escuchar";
    const std::string texto = linea;
    const auto en = texto.find("http://");
    ASSERT_NE(en, std::string::npos) << texto;
    origen_ = texto.substr(en, texto.find_last_not_of("\n") - en + 1);
  }

  void TearDown() override {
    if (servidor_ != 0) {
      kill(servidor_, SIGTERM);
      waitpid(servidor_, nullptr, 0);
      g_spawn_close_pid(servidor_);
    }
    fs::remove_all(carpeta_);
  }

  void crear(const std::string& ruta) {
    fs::create_directories((carpeta_ / ruta.substr(1)).parent_path());
    std::ofstream(carpeta_ / ruta.substr(1)) << ruta;
  }

  // Returns "STATUS TYPE | POLICY | OPTIONS" of a GET of this path.
  std::string pedir(const std::string& ruta) const {
    // Straight to 127.0.0.1, whatever proxy the environment names.
    Ref<GProxyResolver> directo(g_simple_proxy_resolver_new(nullptr, nullptr));
    Ref<SoupSession> sesion(
        soup_session_new_with_options("proxy-resolver", directo.get(), nullptr));
    Ref<SoupMessage> mensaje(soup_message_new("GET", (origen_ + ruta).c_str()));
    GError* fallo = nullptr;
    GBytes* cuerpo = soup_session_send_and_read(sesion.get(), mensaje.get(), nullptr, &fallo);
    if (cuerpo == nullptr) {
      std::string error = fallo->message;
      g_error_free(fallo);
      return "error " + error;
    }
    g_bytes_unref(cuerpo);
    SoupMessageHeaders* cabeceras = soup_message_get_response_headers(mensaje.get());
    auto cabecera = [&](const char* nombre) {
      const char* valor = soup_message_headers_get_one(cabeceras, nombre);
      return std::string(valor == nullptr ? "(ninguna)" : valor);
    };
    return std::to_string(soup_message_get_status(mensaje.get())) + " " + cabecera("Content-Type") +
           " | " + cabecera("Content-Security-Policy") + " | " + cabecera("X-Content-Type-Options");
  }

  fs::path carpeta_;
  GPid servidor_ = 0;
  std::string origen_;
};

TEST_F(ServidorNavegador, RespondeConLasCabecerasDeLaVentana) {
  const std::string politica = politicaDelFichero();
  ASSERT_FALSE(politica.empty());
  for (const auto& ruta : rutasConocidas()) {
    EXPECT_EQ(pedir(ruta),
              "200 " + std::string(tipoDeContenido(ruta)) + " | " + politica + " | nosniff")
        << ruta;
  }
  for (const char* ruta :
       {"/no-existe", "/assets/", "/../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd"}) {
    EXPECT_EQ(pedir(ruta), "404 text/plain; charset=utf-8 | " + politica + " | nosniff") << ruta;
  }
}

}  // namespace
}  // namespace quimbo::host
