// Sending this installation's invoicing records to the agency: the messages
// as records of their own (Remision), the queue's order and timing from
// verifactu/cola.hpp, and what each answer leaves: every record's outcome,
// the CSV, the wait, and the corrections.

#include <algorithm>
#include <unordered_set>

#include "core/almacen.hpp"
#include "core/fecha.hpp"
#include "core/verifactu/comprobacion.hpp"
#include "core/verifactu/formato.hpp"
#include "core/verifactu/huella.hpp"
#include "core/verifactu/mensaje.hpp"
#include "core/verifactu/sistema.hpp"

namespace quimbo {

namespace {

bool esFinal(const std::string& estado) {
  return estado == "Correcto" || estado == "AceptadoConErrores" || estado == "Incorrecto";
}

double msDe(const std::string& iso) { return leerIso(iso).value_or(0); }

}  // namespace

void Almacen::reindexarRemisiones() {
  respondidos_.clear();
  respondidosHasta_ = 0;
  ++respuestas_;
  sinRespuesta_.reset();
  for (const Remision& r : sinReglas_.remisiones) {
    for (const LineaRemision& l : r.lineas) {
      if (esFinal(l.estado)) respondidos_[l.registro] = l.estado;
    }
  }
}

Remision* Almacen::remisionPorId(const std::string& id) {
  for (auto it = sinReglas_.remisiones.rbegin(); it != sinReglas_.remisiones.rend(); ++it) {
    if (it->id == id) return &*it;
  }
  return nullptr;
}

Almacen::SinRespuesta Almacen::sinRespuesta() const {
  const auto& registros = sinReglas_.registrosFacturacion;
  const auto propia = instalacion();
  const auto espera = [&](const RegistroFacturacion& reg) {
    return propia && reg.alta.sistemaInformatico.numeroInstalacion == *propia &&
           !respondidos_.contains(reg.id);
  };
  const auto contar = [&](std::size_t desde, SinRespuesta& v) {
    for (std::size_t i = desde; i < registros.size(); ++i) {
      if (!espera(registros[i])) continue;
      ++v.cuantos;
      if (!v.desde)
        v.desde = verifactu::leerFechaHoraHuso(registros[i].alta.fechaHoraHusoGenRegistro);
    }
  };
  auto& c = sinRespuesta_;
  // Only records made since: they are all new and unanswered.
  if (c && c->respuestas == respuestas_ && c->registros <= registros.size()) {
    contar(c->registros, c->valor);
    c->registros = registros.size();
    return c->valor;
  }
  c = CacheSinRespuesta{registros.size(), respuestas_, {}};
  (void)sinEnviar();  // moves respondidosHasta_ past the answered front
  contar(std::min(respondidosHasta_, registros.size()), c->valor);
  return c->valor;
}

const Remision* Almacen::remisionEnCurso() const {
  // A message is only made while none is in flight: the one in flight is the last.
  const auto& todas = sinReglas_.remisiones;
  return !todas.empty() && todas.back().estado == "enCurso" ? &todas.back() : nullptr;
}

std::vector<const RegistroFacturacion*> Almacen::sinEnviar() const {
  std::vector<const RegistroFacturacion*> r;
  const auto propia = instalacion();
  if (!propia) return r;
  std::unordered_set<std::string> enVuelo;
  if (const Remision* e = remisionEnCurso()) {
    for (const auto& l : e->lineas) enVuelo.insert(l.registro);
  }
  const auto& registros = sinReglas_.registrosFacturacion;
  // Records are answered about in the order they were made: the answered
  // front is skipped once, not on every look.
  const auto yaEsta = [&](const RegistroFacturacion& reg) {
    return reg.alta.sistemaInformatico.numeroInstalacion != *propia ||
           respondidos_.contains(reg.id);
  };
  if (respondidosHasta_ > registros.size()) respondidosHasta_ = 0;
  while (respondidosHasta_ < registros.size() && yaEsta(registros[respondidosHasta_])) {
    ++respondidosHasta_;
  }
  for (std::size_t i = respondidosHasta_; i < registros.size(); ++i) {
    const auto& reg = registros[i];
    if (yaEsta(reg) || enVuelo.contains(reg.id)) continue;
    r.push_back(&reg);
  }
  return r;
}

std::optional<std::string> Almacen::remisionDetenida() const {
  for (auto it = sinReglas_.remisiones.rbegin(); it != sinReglas_.remisiones.rend(); ++it) {
    if (it->estado == "enCurso") continue;
    if (it->estado == "fallida" && it->fallo == "cliente" && !it->reanudada) {
      return "Hacienda no ha aceptado el último envío: " +
             it->textoFallo.value_or("sin más detalle") + ".";
    }
    return std::nullopt;
  }
  return std::nullopt;
}

int Almacen::esperaDeHacienda() const {
  for (auto it = sinReglas_.remisiones.rbegin(); it != sinReglas_.remisiones.rend(); ++it) {
    if (it->tiempoEspera) return *it->tiempoEspera;
  }
  return verifactu::kEsperaInicial;
}

std::optional<double> Almacen::proximaRemision() const {
  if (remisionEnCurso() || remisionDetenida()) return std::nullopt;
  // None is in flight: every record without answer waits.
  const std::size_t pendientes = sinRespuesta().cuantos;
  const int espera = esperaDeHacienda();
  std::optional<double> ultimo;
  if (!sinReglas_.remisiones.empty()) {
    const Remision& u = sinReglas_.remisiones.back();
    ultimo = msDe(u.fecha);
    if (u.estado == "fallida" && u.reanudada) ultimo.reset();
  }
  return verifactu::cuandoEnviar(ultimo, espera, pendientes);
}

std::string Almacen::sobreDeRemision(const Remision& r) const {
  std::vector<verifactu::RegistroAlta> altas;
  for (const auto& l : r.lineas) {
    if (const RegistroFacturacion* reg = registroPorId(l.registro)) altas.push_back(reg->alta);
  }
  verifactu::Cabecera c;
  if (!altas.empty())
    c.obligado = {altas.front().nombreRazonEmisor, altas.front().idFactura.idEmisorFactura};
  c.incidencia = r.incidencia;
  return verifactu::sobreAlta(c, altas);
}

Resultado<const Remision*> Almacen::empezarRemision() {
  if (const Remision* e = remisionEnCurso()) {
    // Asked for again: the till stopped while it was on its way, and the
    // agency may hold it already. Its duplicates then count as registered,
    // and records past their time go flagged as late.
    Remision* r = remisionPorId(e->id);
    bool cambia = !r->reenviada;
    r->reenviada = true;
    if (!r->incidencia) {
      const int espera = esperaDeHacienda();
      for (const auto& l : r->lineas) {
        const RegistroFacturacion* reg = registroPorId(l.registro);
        if (!reg) continue;
        const auto generado = verifactu::leerFechaHoraHuso(reg->alta.fechaHoraHusoGenRegistro);
        if (verifactu::vaTarde({generado.value_or(0), false}, reloj_.ahoraMs(), espera)) {
          r->incidencia = true;
          cambia = true;
          break;
        }
      }
    }
    if (cambia) escribir("remisiones", std::vector<const Remision*>{r});
    return r;
  }
  if (auto d = remisionDetenida()) return Fallo{*d};
  const auto pendientes = sinEnviar();
  if (pendientes.empty()) return Fallo{"No hay registros de facturación por enviar."};

  // A record goes late when a message with it got no answer.
  std::unordered_set<std::string> fallidos;
  for (const auto& r : sinReglas_.remisiones) {
    if (r.estado != "fallida") continue;
    for (const auto& l : r.lineas) fallidos.insert(l.registro);
  }
  const int espera = esperaDeHacienda();
  std::vector<verifactu::Pendiente> cola;
  cola.reserve(pendientes.size());
  for (const RegistroFacturacion* p : pendientes) {
    const auto generado = verifactu::leerFechaHoraHuso(p->alta.fechaHoraHusoGenRegistro);
    cola.push_back({generado.value_or(0), fallidos.contains(p->id)});
  }
  const double ahora = reloj_.ahoraMs();
  verifactu::Lote lote = verifactu::siguienteLote(cola, ahora, espera);
  // One issuer to a message: a change of the shop's NIF or name starts another.
  const auto& primero = pendientes.front()->alta;
  for (std::size_t i = 1; i < lote.cuantos; ++i) {
    const auto& a = pendientes[i]->alta;
    if (a.idFactura.idEmisorFactura != primero.idFactura.idEmisorFactura ||
        a.nombreRazonEmisor != primero.nombreRazonEmisor) {
      lote.cuantos = i;
      break;
    }
  }

  Remision r;
  r.id = ids_.nuevo();
  r.fecha = ahoraIso(reloj_);
  r.incidencia = lote.incidencia;
  for (std::size_t i = 0; i < lote.cuantos; ++i) r.lineas.push_back({pendientes[i]->id});
  sinReglas_.remisiones.push_back(std::move(r));
  escribir("remisiones", std::vector<const Remision*>{&sinReglas_.remisiones.back()});
  return &sinReglas_.remisiones.back();
}

std::optional<std::string> Almacen::faltaPropia(const RegistroFacturacion& r) const {
  const auto& hechos = sinReglas_.registrosFacturacion;
  const std::string& instalacion = r.alta.sistemaInformatico.numeroInstalacion;
  // The record it follows in its chain: its link is checked against it.
  const verifactu::RegistroAlta* anterior = nullptr;
  auto it = registroPorId_.find(r.id);
  for (std::size_t i = it == registroPorId_.end() ? hechos.size() : it->second; i-- > 0;) {
    if (hechos[i].alta.sistemaInformatico.numeroInstalacion == instalacion) {
      anterior = &hechos[i].alta;
      break;
    }
  }
  // Checked as of when it was made: a clock check then, not now.
  const double cuando =
      verifactu::leerFechaHoraHuso(r.alta.fechaHoraHusoGenRegistro).value_or(reloj_.ahoraMs());
  const auto fallos = verifactu::comprobarRegistro(r.alta, anterior, cuando);
  if (fallos.empty()) return std::nullopt;
  return fallos.front();
}

Resultado<Nada> Almacen::responderRemision(const std::string& id,
                                           const verifactu::Respuesta& respuesta) {
  Remision* r = remisionPorId(id);
  if (!r || r->estado != "enCurso") return Fallo{"Ese envío a Hacienda ya no está en curso."};
  // Sent before in a message that got no answer: a duplicate then is the
  // agency holding that first send.
  std::unordered_set<std::string> fallidos;
  for (const Remision& otra : sinReglas_.remisiones) {
    if (otra.estado != "fallida") continue;
    for (const auto& l : otra.lineas) fallidos.insert(l.registro);
  }
  std::vector<verifactu::RegistroAlta> enviados;
  std::vector<bool> reenviados;
  for (const auto& l : r->lineas) {
    const RegistroFacturacion* reg = registroPorId(l.registro);
    enviados.push_back(reg ? reg->alta : verifactu::RegistroAlta{});
    reenviados.push_back(r->reenviada || fallidos.contains(l.registro));
  }
  const auto desenlaces = verifactu::desenlaces(enviados, reenviados, respuesta.lineas);
  r->estado = "respondida";
  r->terminada = ahoraIso(reloj_);
  r->csv = respuesta.csv;
  r->estadoEnvio = respuesta.estadoEnvio;
  r->tiempoEspera = std::max(respuesta.tiempoEspera, 0);
  const std::string remisionId = r->id;
  // The records to correct, copied: making corrections grows the list.
  std::vector<std::pair<RegistroFacturacion, bool>> corregir;  // after rejection
  for (std::size_t i = 0; i < r->lineas.size(); ++i) {
    LineaRemision& l = r->lineas[i];
    const verifactu::Desenlace& d = desenlaces[i];
    l.estado = d.estado;
    l.codigo = d.codigo.empty() ? std::nullopt : std::optional(d.codigo);
    l.descripcion = d.descripcion.empty() ? std::nullopt : std::optional(d.descripcion);
    l.duplicado = d.duplicado;
    l.yaRegistrado = d.yaRegistrado;
    if (esFinal(l.estado)) respondidos_[l.registro] = l.estado;
    ++respuestas_;
    const auto c = verifactu::correccionPara(enviados[i], d);
    const RegistroFacturacion* reg = registroPorId(l.registro);
    if (c != verifactu::Correccion::kNinguna && reg) {
      const RegistroFacturacion& original = *reg;
      // A record that fails the till's own checks would be corrected with
      // the same fault, and refused again: it is shown instead.
      if (auto fallo = faltaPropia(original)) {
        l.sinCorregir = std::move(fallo);
      } else {
        corregir.emplace_back(original, c == verifactu::Correccion::kTrasRechazo);
      }
    }
  }
  // The corrections follow in the chain, each written with its record; the
  // message notes which record corrects which.
  std::vector<std::pair<std::string, std::string>> hechas;
  for (const auto& [original, trasRechazo] : corregir) {
    hechas.emplace_back(original.id, registrarCorreccion(original, trasRechazo));
  }
  r = remisionPorId(remisionId);
  for (auto& l : r->lineas) {
    for (const auto& [registro, correccion] : hechas) {
      if (l.registro == registro) l.correccion = correccion;
    }
  }
  escribir("remisiones", std::vector<const Remision*>{r});
  return Nada{};
}

Resultado<Nada> Almacen::fallarRemision(const std::string& id, const std::string& clase,
                                        const std::string& texto) {
  Remision* r = remisionPorId(id);
  if (!r || r->estado != "enCurso") return Fallo{"Ese envío a Hacienda ya no está en curso."};
  if (clase != "red" && clase != "servidor" && clase != "cliente") {
    return Fallo{"Un fallo de envío es de red, del servidor o del cliente."};
  }
  r->estado = "fallida";
  r->terminada = ahoraIso(reloj_);
  r->fallo = clase;
  r->textoFallo = texto;
  escribir("remisiones", std::vector<const Remision*>{r});
  return Nada{};
}

Resultado<Nada> Almacen::reanudarRemision() {
  for (auto it = sinReglas_.remisiones.rbegin(); it != sinReglas_.remisiones.rend(); ++it) {
    if (it->estado == "enCurso") continue;
    if (it->estado != "fallida" || it->reanudada) return Nada{};
    it->reanudada = true;
    escribir("remisiones", std::vector<const Remision*>{&*it});
    return Nada{};
  }
  return Nada{};
}

std::string Almacen::registrarCorreccion(const RegistroFacturacion& original, bool trasRechazo) {
  const double ahora = reloj_.ahoraMs();
  RegistroFacturacion r;
  r.ventaId = original.ventaId;
  r.facturaId = original.facturaId;
  verifactu::RegistroAlta& a = r.alta;
  a = original.alta;
  a.subsanacion = "S";
  if (trasRechazo) a.rechazoPrevio = "X";
  a.registroAnterior.reset();
  const std::string instalacion = numeroInstalacion();
  for (auto it = sinReglas_.registrosFacturacion.rbegin();
       it != sinReglas_.registrosFacturacion.rend(); ++it) {
    if (it->alta.sistemaInformatico.numeroInstalacion == instalacion) {
      a.registroAnterior = verifactu::enlaceCon(it->alta);
      break;
    }
  }
  a.sistemaInformatico = verifactu::sistemaQuimbo(instalacion);
  a.fechaHoraHusoGenRegistro = verifactu::fechaHoraHuso(ahora, reloj_.desfaseMinutos(ahora));
  verifactu::sellar(a);
  return anadirRegistro(std::move(r)).id;
}

}  // namespace quimbo
