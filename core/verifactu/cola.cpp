/*
 * Holds the stateless steps of the sending loop. siguienteLote uses vaTarde to pick what the next
 * message carries, cuandoEnviar says when it may go, desenlaces says what the answer means for
 * each record sent, and correccionPara picks the correction that outcome calls for. Queue order,
 * times and waits all come in as arguments.
 */
#include "core/verifactu/cola.hpp"

#include <algorithm>

#include "core/verifactu/mensaje.hpp"

namespace quimbo::verifactu {

bool esDireccionLocal(std::string_view d) {
  for (std::string_view anfitrion : {"https://127.0.0.1", "https://localhost", "https://[::1]"}) {
    if (!d.starts_with(anfitrion)) continue;
    std::string_view resto = d.substr(anfitrion.size());
    // A port is digits only: not "https://127.0.0.1:443.example.com".
    if (resto.starts_with(':')) {
      std::size_t n = 1;
      while (n < resto.size() && resto[n] >= '0' && resto[n] <= '9') ++n;
      if (n == 1) return false;
      resto.remove_prefix(n);
    }
    // Not "https://localhost.example.com" nor "https://127.0.0.1/@elsewhere".
    if (!resto.empty() && resto[0] != '/') return false;
    return resto.find_first_of("@\\ \t\r\n") == std::string_view::npos;
  }
  return false;
}

bool vaTarde(const Pendiente& p, double ahora, int esperaSegundos) {
  if (p.fallidoAntes) return true;
  // With a 60 s wait the limit is 180 000 ms; a negative wait counts as 0.
  const double limite = (std::max(esperaSegundos, 0) + kMargenIncidencia) * 1000.0;
  return ahora - p.generado > limite;
}

Lote siguienteLote(const std::vector<Pendiente>& pendientes, double ahora, int esperaSegundos) {
  Lote l;
  if (pendientes.empty()) return l;
  l.incidencia = vaTarde(pendientes[0], ahora, esperaSegundos);
  // The first record's kind decides, and the run ends at the first record of the other kind, so
  // the order is kept: on time, on time, late gives two records without the flag.
  while (l.cuantos < pendientes.size() && l.cuantos < kRegistrosPorMensaje &&
         vaTarde(pendientes[l.cuantos], ahora, esperaSegundos) == l.incidencia) {
    ++l.cuantos;
  }
  return l;
}

std::optional<double> cuandoEnviar(std::optional<double> ultimoEnvio, int esperaSegundos,
                                   std::size_t pendientes) {
  if (pendientes == 0) return std::nullopt;
  if (!ultimoEnvio || pendientes >= kRegistrosPorMensaje) return ultimoEnvio.value_or(0);
  // For example, a last send at 1000 ms with a 60 s wait gives 61 000 ms.
  return *ultimoEnvio + std::max(esperaSegundos, 0) * 1000.0;
}

std::vector<Desenlace> desenlaces(const std::vector<RegistroAlta>& enviados,
                                  const std::vector<bool>& reenviados,
                                  const std::vector<LineaRespuesta>& lineas) {
  std::vector<Desenlace> r(enviados.size());
  std::vector<bool> usada(lineas.size(), false);
  for (std::size_t i = 0; i < enviados.size(); ++i) {
    std::size_t k = 0;
    while (k < lineas.size() && (usada[k] || !(lineas[k].idFactura == enviados[i].idFactura))) ++k;
    if (k == lineas.size()) continue;
    usada[k] = true;
    const LineaRespuesta& l = lineas[k];
    Desenlace& d = r[i];
    d.estado = l.estado;
    d.codigo = l.codigo;
    d.descripcion = l.descripcion;
    if (!l.estadoDuplicado) continue;
    d.duplicado = true;
    if (i < reenviados.size() && reenviados[i]) {
      // The first send reached the agency; its answer was lost.
      d.yaRegistrado = true;
      // The held record's state is mapped to a record state: AceptadaConErrores becomes
      // AceptadoConErrores, and any other state becomes Correcto.
      d.estado = *l.estadoDuplicado == "AceptadaConErrores" ? "AceptadoConErrores" : "Correcto";
      d.codigo = l.codigoDuplicado;
      d.descripcion = l.descripcionDuplicado;
    }
  }
  return r;
}

Correccion correccionPara(const RegistroAlta& r, const Desenlace& d) {
  if (r.subsanacion) return Correccion::kNinguna;
  if (d.estado == "AceptadoConErrores") return Correccion::kSubsanacion;
  // A rejected duplicate gets no correction.
  if (d.estado == "Incorrecto" && !d.duplicado) return Correccion::kTrasRechazo;
  return Correccion::kNinguna;
}

}  // namespace quimbo::verifactu
