/*
 * Turns the store's state of sending records to the agency into the texts the header and settings
 * panel show, and carries each message's round trip. empezarEnvio has the store make and keep the
 * next message and returns its request; the page posts it; terminarEnvio gives the store the
 * answer or the failure, then raises a warning when the agency objected. colaEnvio walks every
 * stored message to find each record's latest answer, listing the newest objections and the last
 * ten messages. servicioDe picks the destination for both the full view and the cheaper
 * turnoEnvio.
 */
#include "core/vistas/envio.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/cadenas.hpp"
#include "core/fecha.hpp"
#include "core/texto.hpp"
#include "core/verifactu/cola.hpp"
#include "core/verifactu/formato.hpp"

namespace quimbo::vistas {

namespace {

// Singular only for exactly 1, with a literal "1 "; any other count, zero included, goes through
// textoCantidad with the plural, e.g. 3 gives the quantity text of 3 followed by " registros".
std::string cuantos(std::size_t n, const char* uno, const char* varios) {
  return n == 1 ? std::string("1 ") + uno : textoCantidad(static_cast<double>(n)) + " " + varios;
}

// What a message came to, in a few words.
std::string estadoDe(const Remision& r) {
  if (r.estado == "enCurso") return "Enviándose";
  // A failed message tells who failed: "cliente" shows the agency's own text, while "servidor" and
  // any other value read as retried.
  if (r.estado == "fallida") {
    if (r.fallo == "cliente") return "Rechazado por Hacienda: " + r.textoFallo.value_or("");
    if (r.fallo == "servidor") return "Hacienda no pudo atenderlo; se reenviará";
    return "Sin respuesta; se reenviará";
  }
  const auto n = [&](const char* estado) {
    return static_cast<std::size_t>(
        std::count_if(r.lineas.begin(), r.lineas.end(),
                      [&](const LineaRemision& l) { return l.estado == estado; }));
  };
  // An answered message is judged by its lines: 2 Incorrecto and 1 AceptadoConErrores give "2
  // rechazados · 1 aceptado con errores"; neither gives "Correcto".
  const std::size_t mal = n("Incorrecto");
  const std::size_t conErrores = n("AceptadoConErrores");
  if (mal == 0 && conErrores == 0) return "Correcto";
  std::string s;
  if (mal) s = cuantos(mal, "rechazado", "rechazados");
  if (conErrores)
    s += (s.empty() ? "" : " · ") +
         cuantos(conErrores, "aceptado con errores", "aceptados con errores");
  return s;
}

// Where messages go, and that as the settings name it.
std::pair<std::string, std::string> servicioDe(const Almacen& a) {
  const auto& t = a.tienda();
  // A local address stored in the shop wins over the test flag, which wins over production; a
  // missing shop record means production.
  if (t && t->verifactuDireccion) {
    return {*t->verifactuDireccion,
            "Dirección de pruebas en este ordenador: " + *t->verifactuDireccion};
  }
  if (t && t->verifactuPruebas.value_or(false)) {
    return {verifactu::kServicioPruebas, "Servicio de pruebas de Hacienda"};
  }
  return {verifactu::kServicioProduccion, "Hacienda"};
}

}  // namespace

Resultado<VistaEnvio> colaEnvio(Almacen& a, const SinArgumentos&) {
  VistaEnvio v;
  std::tie(v.direccion, v.servicio) = servicioDe(a);
  const Remision* enCurso = a.remisionEnCurso();
  // Lines of the message in flight count as still waiting, added to those not yet put in any
  // message.
  const std::size_t pendientes = a.sinEnviar().size() + (enCurso ? enCurso->lineas.size() : 0);
  v.pendientes = static_cast<int>(pendientes);
  if (pendientes > 0) {
    v.aviso =
        cuantos(pendientes, "registro sin enviar a Hacienda", "registros sin enviar a Hacienda");
    v.resumen = *v.aviso + ".";
  } else if (a.registrosFacturacion().empty()) {
    v.resumen = "Todavía no hay registros que enviar.";
  } else {
    v.resumen = "Todos los registros han llegado a Hacienda.";
  }
  if (enCurso) v.enCurso = enCurso->id;
  v.proximo = a.proximaRemision();
  v.detenido = a.remisionDetenida();

  // Records whose last word from the agency is a refusal or errors and
  // that no correction stands for (a corrected one's fate is its correction's).
  std::unordered_map<std::string, const LineaRemision*> ultima;
  std::vector<const LineaRemision*> orden;  // each record's first answer, oldest first
  // Lines with an empty state have no answer and are skipped. Later answers overwrite earlier ones
  // in ultima, so it ends holding each record's latest answer, while orden gets a record only the
  // first time it is seen.
  for (const Remision& r : a.remisiones()) {
    for (const LineaRemision& l : r.lineas) {
      if (l.estado.empty()) continue;
      if (!ultima.contains(l.registro)) orden.push_back(&l);
      ultima[l.registro] = &l;
    }
  }
  const auto conReparos = [](const LineaRemision& l) {
    return !l.correccion && (l.estado == "Incorrecto" || l.estado == "AceptadoConErrores");
  };
  std::size_t rechazados = 0;
  // Counted over every record, without the cap of twenty that reparos has, so the warning may name
  // more records than the list shows.
  for (const auto& [registro, l] : ultima) {
    if (conReparos(*l)) ++rechazados;
  }
  // Records are ordered by their first answer, newest first, but each row shows the details of the
  // record's latest answer.
  for (auto it = orden.rbegin(); it != orden.rend() && v.reparos.size() < 20; ++it) {
    const LineaRemision& l = *ultima.at((*it)->registro);
    if (!conReparos(l)) continue;
    FilaReparo f;
    const RegistroFacturacion* reg = a.registroPorId(l.registro);
    // Falls back to the record id when no record with that id is found.
    f.numero = reg ? reg->alta.idFactura.numSerieFactura : l.registro;
    f.texto = l.estado == "Incorrecto" ? "Rechazado" : "Aceptado con errores";
    // Code and description are each optional; the space between them appears only when both are
    // present.
    if (l.codigo || l.descripcion) {
      f.texto += ": " + l.codigo.value_or("") + (l.codigo && l.descripcion ? " " : "") +
                 l.descripcion.value_or("");
    }
    if (l.sinCorregir) f.texto += ". No se corrige solo: " + *l.sinCorregir;
    v.reparos.push_back(std::move(f));
  }
  if (rechazados > 0) {
    v.rechazados = rechazados == 1
                       ? std::string("Hacienda ha puesto reparos a 1 registro: míralo en Ajustes.")
                       : "Hacienda ha puesto reparos a " +
                             textoCantidad(static_cast<double>(rechazados)) +
                             " registros: míralos en Ajustes.";
  }

  const auto& todas = a.remisiones();
  // The ten newest messages; any state but "Correcto" or "Enviándose" is flagged.
  for (auto it = todas.rbegin(); it != todas.rend() && v.ultimos.size() < 10; ++it) {
    FilaEnvio f;
    f.fecha = textoFechaHora(it->fecha, a.reloj());
    f.registros = cuantos(it->lineas.size(), "registro", "registros");
    if (it->incidencia) f.registros += " · con incidencia";
    f.estado = estadoDe(*it);
    f.csv = it->csv;
    f.aviso = f.estado != "Correcto" && f.estado != "Enviándose";
    v.ultimos.push_back(std::move(f));
  }
  return v;
}

Resultado<TurnoEnvio> turnoEnvio(Almacen& a, const SinArgumentos&) {
  TurnoEnvio t;
  t.direccion = servicioDe(a).first;
  if (const Remision* e = a.remisionEnCurso()) t.enCurso = e->id;
  t.proximo = a.proximaRemision();
  return t;
}

std::optional<std::string> avisoSinEnviar(const Almacen& a) {
  const Almacen::SinRespuesta sin = a.sinRespuesta();
  if (sin.cuantos == 0) return std::nullopt;
  const auto& todas = a.remisiones();
  // A stop alone calls for attention; otherwise only the newest message not in flight is looked
  // at, and the break ends the search there whatever its state.
  bool atender = a.remisionDetenida().has_value();
  for (auto it = todas.rbegin(); !atender && it != todas.rend(); ++it) {
    if (it->estado == "enCurso") continue;
    atender = it->estado == "fallida";
    break;
  }
  // Otherwise the oldest waiting record decides, through vaTarde with the current time and the
  // agency's wait.
  atender = atender || (sin.desde && verifactu::vaTarde({*sin.desde, false}, a.reloj().ahoraMs(),
                                                        a.esperaDeHacienda()));
  if (!atender) return std::nullopt;
  return cuantos(sin.cuantos, "registro sin enviar a Hacienda", "registros sin enviar a Hacienda");
}

Resultado<Nada> usarDireccionDeEnvio(Almacen& a, const ArgsDireccionEnvio& args) {
  // Trimmed first; empty clears the address, going back to the agency, and a non-local one is
  // refused before anything is stored.
  const std::string d(recortar(args.direccion));
  if (d.empty()) return a.usarDireccionDeEnvio(std::nullopt);
  if (!verifactu::esDireccionLocal(d)) {
    return Fallo{
        "La dirección de pruebas ha de ser https en este ordenador (127.0.0.1 o "
        "localhost): «" +
        d + "» no lo es."};
  }
  return a.usarDireccionDeEnvio(d);
}

Resultado<VistaCertificado> vistaCertificado(Almacen& a, const ArgsCertificado& args) {
  VistaCertificado v;
  v.titular = args.titular;
  v.nif = args.nif.empty() ? "Sin NIF" : "NIF " + args.nif;
  // An unreadable date only changes the text and leaves the certificate valid; expiry at or before
  // now makes it invalid; thirty days or less ahead only warns.
  const std::optional<double> caduca = leerIso(args.caduca);
  const double ahora = a.reloj().ahoraMs();
  if (!caduca) {
    v.caduca = "Sin fecha de caducidad legible";
  } else {
    const std::string dia = textoFecha(textoIso(*caduca), a.reloj());
    if (*caduca <= ahora) {
      v.caduca = "Caducó el " + dia;
      v.valido = false;
      v.avisos.push_back("El certificado caducó el " + dia +
                         ": Hacienda no lo acepta. Elige el certificado renovado.");
    } else {
      v.caduca = "Caduca el " + dia;
      constexpr double kTreintaDias = 30.0 * 24 * 3600 * 1000;
      if (*caduca - ahora <= kTreintaDias) {
        v.avisos.push_back("El certificado caduca el " + dia +
                           ": renuévalo antes, o los registros dejarán de llegar a Hacienda.");
      }
    }
  }
  const auto& t = a.tienda();
  // The shop's NIF is trimmed and upper-cased, the certificate's only upper-cased; with no shop
  // NIF there is nothing to compare and no warning.
  const std::string nifTienda = t && t->nif ? mayusculas(recortar(*t->nif)) : "";
  if (!nifTienda.empty() && mayusculas(args.nif) != nifTienda) {
    v.avisos.push_back("El NIF del certificado (" + (args.nif.empty() ? "ninguno" : args.nif) +
                       ") no es el de la tienda (" + nifTienda +
                       "): Hacienda solo acepta los envíos de quien factura o de quien tenga su "
                       "representación.");
  }
  return v;
}

Resultado<EnvioPreparado> empezarEnvio(Almacen& a, const SinArgumentos&) {
  auto r = a.empezarRemision();
  // The store's failure to make a message passes straight through.
  if (!r.ok()) return r.fallo();
  const Remision& m = *r.valor();
  return EnvioPreparado{m.id, a.sobreDeRemision(m), static_cast<int>(m.lineas.size()),
                        m.incidencia};
}

Resultado<Nada> terminarEnvio(Almacen& a, const ArgsTerminarEnvio& args) {
  // An answer takes precedence over any failure also given; missing optional texts become empty
  // strings in the agency's answer.
  if (args.respuesta) {
    verifactu::Respuesta r;
    r.csv = args.respuesta->csv;
    r.estadoEnvio = args.respuesta->estadoEnvio;
    r.tiempoEspera = args.respuesta->tiempoEspera;
    for (const LineaAgencia& l : args.respuesta->lineas) {
      r.lineas.push_back({{l.idEmisorFactura, l.numSerieFactura, l.fechaExpedicionFactura},
                          l.estado,
                          l.codigo.value_or(""),
                          l.descripcion.value_or(""),
                          l.estadoDuplicado,
                          l.codigoDuplicado.value_or(""),
                          l.descripcionDuplicado.value_or("")});
    }
    auto hecho = a.responderRemision(args.id, r);
    if (!hecho.ok()) return hecho;
    // A warning for what the agency objected to; the corrections are made already.
    std::size_t reparos = 0;
    // After the store has taken the answer, the message is found by id from the newest end to
    // count its objecting lines for the warning.
    const auto& todas = a.remisiones();
    const auto m = std::find_if(todas.rbegin(), todas.rend(),
                                [&](const Remision& x) { return x.id == args.id; });
    if (m != todas.rend()) {
      for (const LineaRemision& l : m->lineas) {
        if (l.estado == "Incorrecto" || l.estado == "AceptadoConErrores") ++reparos;
      }
    }
    if (reparos > 0) {
      a.avisar("Hacienda ha puesto reparos a " +
                   cuantos(reparos, "registro: se le envía corregido.",
                           "registros: se les envía corregidos.") +
                   " Míralo en Ajustes.",
               true);
    }
    return hecho;
  }
  // Neither an answer nor a failure is an error.
  if (!args.fallo) return Fallo{"Falta la respuesta de Hacienda o el fallo del envío."};
  auto hecho = a.fallarRemision(args.id, *args.fallo, args.textoFallo.value_or(""));
  // Only a failure of kind "cliente" raises a warning. Trailing dots and spaces are trimmed so the
  // sentence carries a single period.
  if (hecho.ok() && *args.fallo == "cliente") {
    std::string porque = args.textoFallo.value_or("");
    while (!porque.empty() && (porque.back() == '.' || porque.back() == ' ')) porque.pop_back();
    a.avisar("Hacienda no ha aceptado el envío: " + (porque.empty() ? "sin más detalle" : porque) +
                 ". Los registros esperan hasta «Enviar ahora» en Ajustes.",
             true);
  }
  return hecho;
}

Resultado<Nada> enviarAhora(Almacen& a, const SinArgumentos&) { return a.reanudarRemision(); }

Resultado<std::vector<Json>> remisionesQueSeQuedan(Almacen& a, const SinArgumentos&) {
  std::vector<Json> r;
  r.reserve(a.remisiones().size());
  // Each stored message, in stored order, through aJson.
  for (const Remision& m : a.remisiones()) r.push_back(aJson(m));
  return r;
}

}  // namespace quimbo::vistas
