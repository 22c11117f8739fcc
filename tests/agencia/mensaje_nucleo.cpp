// Writes on stdout the request the till's core makes for a chain of ticket
// records generated now, so the stand-in's tests can send the core's own
// envelope, XML and hashes to it:
//
//   mensaje-nucleo NIF INSTALACION N
//
// The records are sealed and chained by the core (huella.hpp) and written
// by it (mensaje.hpp): one RegFactuSistemaFacturacion in the SOAP envelope
// the sender posts.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/verifactu/formato.hpp"
#include "core/verifactu/huella.hpp"
#include "core/verifactu/mensaje.hpp"
#include "core/verifactu/sistema.hpp"

int main(int argc, char** argv) {
  using namespace quimbo::verifactu;
  if (argc != 4) {
    std::fputs("uso: mensaje-nucleo NIF INSTALACION N\n", stderr);
    return 2;
  }
  const std::string nif = argv[1];
  const int n = std::atoi(argv[3]);
  const double ahora = static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  std::vector<RegistroAlta> registros;
  for (int i = 0; i < n; ++i) {
    RegistroAlta r;
    r.idFactura = {nif, "T/N/" + std::to_string(i + 1), fechaExpedicion(ahora)};
    r.nombreRazonEmisor = "Ultramarinos La Esquina SL";
    r.tipoFactura = "F2";
    r.descripcionOperacion = "Venta en tienda";
    r.desglose = {{"01", "01", "S1", 10, 10.00, 1.00}, {"01", "01", "S1", 21, 2.56, 0.54}};
    r.cuotaTotal = 1.54;
    r.importeTotal = 14.10;
    if (!registros.empty()) r.registroAnterior = enlaceCon(registros.back());
    r.sistemaInformatico = sistemaQuimbo(argv[2]);
    r.fechaHoraHusoGenRegistro = fechaHoraHuso(ahora);
    sellar(r);
    registros.push_back(r);
  }
  std::fputs(sobreAlta({{"Ultramarinos La Esquina SL", nif}, false}, registros).c_str(), stdout);
  return 0;
}
