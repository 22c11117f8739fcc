#pragma once
// The agency's stand-in (tests/agencia/agencia.mjs) for the host's tests:
// started with Node.js in a folder of its own on free ports, ordered about
// on its control port, and fed requests that the core's own record pieces
// make.

#include <curl/curl.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/verifactu/formato.hpp"
#include "core/verifactu/huella.hpp"
#include "core/verifactu/mensaje.hpp"
#include "core/verifactu/sistema.hpp"

namespace quimbo::host::prueba {

struct Agencia {
  GPid pid = 0;
  std::filesystem::path carpeta;
  // Its line once it listens: {https, control, dir, ca, p12, clave, nif}.
  nlohmann::json inicio;

  // Returns the service's address.
  [[nodiscard]] std::string direccion() const {
    return "https://127.0.0.1:" + std::to_string(inicio["https"].get<int>()) +
           "/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP";
  }
};

// Starts the stand-in, its .p12 files under `clave`; returns why not, or "".
inline std::string arrancarAgencia(Agencia& a, const std::string& clave = "prueba") {
  char plantilla[] = "/tmp/quimbo-agencia-XXXXXX";
  if (g_mkdtemp(plantilla) == nullptr) return "sin carpeta temporal";
  a.carpeta = plantilla;
  const gchar* argv[] = {QUIMBO_NODE, QUIMBO_AGENCIA, "--dir", a.carpeta.c_str(), "--puerto",
                         "0",         "--control",    "0",     "--clave",         clave.c_str(),
                         nullptr};
  gint salida = -1;
  GError* error = nullptr;
  if (!g_spawn_async_with_pipes(nullptr, const_cast<gchar**>(argv), nullptr,
                                G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &a.pid, nullptr,
                                &salida, nullptr, &error)) {
    std::string porque = error->message;
    g_error_free(error);
    return porque;
  }
  // One JSON line once it listens.
  FILE* f = fdopen(salida, "r");
  char linea[2048] = "";
  const bool leida = std::fgets(linea, sizeof linea, f) != nullptr;
  std::fclose(f);
  if (!leida) return "la agencia de prueba ha terminado sin escuchar";
  a.inicio = nlohmann::json::parse(linea);
  return "";
}

inline void pararAgencia(Agencia& a) {
  if (a.pid != 0) {
    kill(a.pid, SIGTERM);
    waitpid(a.pid, nullptr, 0);
    g_spawn_close_pid(a.pid);
    a.pid = 0;
  }
  std::error_code error;
  std::filesystem::remove_all(a.carpeta, error);
}

// POSTs `cuerpo` to the stand-in's control port; returns whether it answered.
inline bool controlar(const Agencia& a, const std::string& ruta, const std::string& cuerpo = "") {
  CURL* c = curl_easy_init();
  const std::string url =
      "http://127.0.0.1:" + std::to_string(a.inicio["control"].get<int>()) + ruta;
  curl_slist* cab = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, cuerpo.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab);
  curl_easy_setopt(
      c, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t t, std::size_t n, void*) { return t * n; });
  const CURLcode r = curl_easy_perform(c);
  curl_slist_free_all(cab);
  curl_easy_cleanup(c);
  return r == CURLE_OK;
}

// GETs `ruta` from the stand-in's control port; its JSON answer, or null
// when it did not answer.
inline nlohmann::json consultar(const Agencia& a, const std::string& ruta) {
  CURL* c = curl_easy_init();
  const std::string url =
      "http://127.0.0.1:" + std::to_string(a.inicio["control"].get<int>()) + ruta;
  std::string cuerpo;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &cuerpo);
  curl_easy_setopt(
      c, CURLOPT_WRITEFUNCTION, +[](char* datos, std::size_t t, std::size_t n, void* destino) {
        static_cast<std::string*>(destino)->append(datos, t * n);
        return t * n;
      });
  const CURLcode r = curl_easy_perform(c);
  curl_easy_cleanup(c);
  if (r != CURLE_OK) return nullptr;
  return nlohmann::json::parse(cuerpo, nullptr, false);
}

// A request of `n` chained tickets of the shop `nif` made now, numbered
// from `desde` (a chain of its own: each call numbers apart).
inline std::string sobreDePrueba(const std::string& nif, int n, int desde) {
  using namespace quimbo::verifactu;
  const double ahora = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
  std::vector<RegistroAlta> v;
  for (int i = 0; i < n; ++i) {
    RegistroAlta r;
    r.idFactura = {nif, "T/H/" + std::to_string(desde + i), fechaExpedicion(ahora)};
    r.nombreRazonEmisor = "Ultramarinos La Esquina SL";
    r.tipoFactura = "F2";
    r.descripcionOperacion = "Venta en tienda";
    r.desglose = {{"01", "01", "S1", 21, 10.00, 2.10}};
    r.cuotaTotal = 2.10;
    r.importeTotal = 12.10;
    if (!v.empty()) r.registroAnterior = enlaceCon(v.back());
    r.sistemaInformatico = sistemaQuimbo("PRUEBA-HOST-" + std::to_string(desde));
    r.fechaHoraHusoGenRegistro = fechaHoraHuso(ahora);
    sellar(r);
    v.push_back(r);
  }
  return sobreAlta({{"Ultramarinos La Esquina SL", nif}, false}, v);
}

}  // namespace quimbo::host::prueba
