#include "core/recuperacion.hpp"

#include <utility>

#include "core/diario.hpp"
#include "core/fecha.hpp"
#include "core/texto.hpp"

namespace quimbo {

namespace {

// "de hoy a las 10:42", "del 29/01/2025 a las 18:03".
std::string deMomento(std::string_view iso, const Reloj& reloj) {
  const std::string m = momentoCopia(iso, reloj);
  if (m.empty()) return m;
  return m.starts_with("el ") ? "del " + m.substr(3) : "de " + m;
}

bool esEspacio(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// What is wrong with a full copy the restore check refused, in a few words.
std::string queLePasa(std::string_view bytes, const std::string& mensaje) {
  while (!bytes.empty() && esEspacio(bytes.front())) bytes.remove_prefix(1);
  while (!bytes.empty() && esEspacio(bytes.back())) bytes.remove_suffix(1);
  if (bytes.empty()) return "está vacía";
  if (mensaje == kNoEsCopia) return "no es una copia de la tienda";
  // The JSON reader's words for a text that ends before its last value does.
  if (mensaje.find("end of input") != std::string::npos ||
      (bytes.front() == '{' && bytes.back() != '}')) {
    return "está cortada";
  }
  return "está dañada";
}

// "la 42", or "la última" for the journal's last line.
std::string cual(std::size_t linea, std::size_t ultima) {
  return linea == ultima ? "la última" : "la " + std::to_string(linea);
}

// Why the line that stopped the replay stopped it, after its name.
std::string causa(const InformeDiario& d) {
  switch (d.parada) {
    case InformeDiario::Parada::kCortada:
      return "se quedó a medias al apagarse y no llegó a guardarse";
    case InformeDiario::Parada::kRechazada:
      return "no se puede leer (" + d.motivo + ")";
    case InformeDiario::Parada::kDañada:
    case InformeDiario::Parada::kNinguna:
      break;
  }
  return "está dañada";
}

// The sentence about the operations of a journal left out.
std::string textoDiario(const InformeDiario& d) {
  if (d.anotadas == 1) {
    return "No se ha podido recuperar la única operación anotada en el aparato: " + causa(d) + ".";
  }
  const std::size_t parada = d.aplicadas + 1;
  const std::size_t despues = d.anotadas - parada;
  std::string s = (d.aplicadas == 1 ? "Se ha recuperado " : "Se han recuperado ") +
                  std::to_string(d.aplicadas) + " de las " + std::to_string(d.anotadas) +
                  " operaciones anotadas en el aparato: " + cual(parada, d.anotadas) + " " +
                  causa(d);
  if (despues == 1) s += ", y sin ella tampoco la siguiente";
  if (despues > 1) s += ", y sin ella tampoco las " + std::to_string(despues) + " siguientes";
  return s + ".";
}

// What the journal did to a generation that then holds no shop, after its name.
std::string sinTiendaPorElDiario(const InformeDiario& d, bool conDiario) {
  if (!conDiario) return "ha perdido su diario, y sin él no trae la tienda";
  if (d.parada == InformeDiario::Parada::kCortada) {
    return "tiene a medias su última operación, y sin ella no trae la tienda";
  }
  return "tiene dañada la operación " + std::to_string(d.aplicadas + 1) + " de " +
         std::to_string(d.anotadas) + ", y sin ella no trae la tienda";
}

// "La copia segura del aparato no se puede leer: la de hoy a las 10:42 está
// cortada y la anterior, de ayer a las 18:03, está vacía."
std::string textoIlegible(const std::vector<IntentoCopia>& intentos, bool sinOtra) {
  std::string s = "La copia segura del aparato no se puede leer: ";
  for (std::size_t i = 0; i < intentos.size(); ++i) {
    const auto& [cuando, que] = intentos[i];
    if (i > 0) s += " y ";
    if (i == 0) {
      s += cuando.empty() ? "la última" : "la " + cuando;
      s += " " + que;
    } else {
      s += cuando.empty() ? "la anterior " + que : "la anterior, " + cuando + ", " + que;
    }
  }
  if (sinOtra) s += " y no hay otra anterior";
  return s + ".";
}

}  // namespace

std::string momentoCopia(std::string_view iso, const Reloj& reloj) {
  const auto ms = leerIso(iso);
  if (!ms) return "";
  const std::string hora = " a las " + textoHora(iso, reloj);
  const DiaLocal hoy = diaDeHoy(reloj);
  if (hoy.contiene(*ms)) return "hoy" + hora;
  const FechaCivil ayer = civilLocal(hoy.desde - 1, reloj);
  const FechaCivil dia = civilLocal(*ms, reloj);
  if (dia.anio == ayer.anio && dia.mes == ayer.mes && dia.dia == ayer.dia) return "ayer" + hora;
  return "el " + textoFecha(iso, reloj) + hora;
}

GeneracionComprobada comprobarGeneracion(std::string_view instantanea, std::string_view diario,
                                         const GeneracionCopia& g,
                                         std::vector<IntentoCopia>& intentos, const Reloj& reloj) {
  GeneracionComprobada r;
  const auto ilegible = [&](std::string que, bool probarAnterior) {
    intentos.push_back({deMomento(g.fecha, reloj), std::move(que)});
    r.lectura.probarAnterior = probarAnterior && g.hayAnterior;
    r.lectura.ilegible = textoIlegible(intentos, probarAnterior && !g.hayAnterior && !g.anterior);
    return std::move(r);
  };

  auto copia = comprobarCopia(instantanea, /*exigirTienda=*/false);
  if (!copia.ok()) return ilegible(queLePasa(instantanea, copia.mensaje()), true);
  Contenido& c = copia.valor();
  const InformeDiario d = aplicarDiario(c, g.conDiario ? diario : std::string_view());
  const bool faltan = d.parada != InformeDiario::Parada::kNinguna || !g.conDiario;
  if (!c.tienda) {
    // A copy that had no shop to keep says nothing; an older one, checked
    // because the newer failed, or a shop lost with its journal, is told.
    // The one before a copy without a shop is never offered: it may be a
    // shop erased since.
    if (faltan) return ilegible(sinTiendaPorElDiario(d, g.conDiario), false);
    if (g.anterior) return ilegible("no trae ninguna tienda", false);
    return r;
  }

  ResumenCopia resumen = resumirCopia(c, reloj);
  if (g.anterior && !intentos.empty()) {
    const auto& [cuando, que] = intentos.front();
    const std::string esta = deMomento(g.fecha, reloj);
    resumen.faltas.push_back((cuando.empty() ? "La última copia " : "La copia " + cuando + " ") +
                             que + ": esta es la anterior" + (esta.empty() ? "" : ", " + esta) +
                             ", y lo que se hizo después no está en ella.");
  }
  if (!g.conDiario) {
    const std::string m = momentoCopia(g.fecha, reloj);
    resumen.faltas.push_back("Falta el diario de esta copia: la tienda vuelve como estaba" +
                             (m.empty() ? "" : " " + m) +
                             ", y lo que se hizo después no está en ella.");
  } else if (d.parada != InformeDiario::Parada::kNinguna) {
    resumen.faltas.push_back(textoDiario(d));
  }
  r.lectura.resumen = std::move(resumen);
  r.contenido = std::move(c);
  return r;
}

}  // namespace quimbo
