/*
 * Runs the core behind a text interface. At construction each listed call is stored by name as a
 * function that reads JSON arguments, runs on the store and converts the result back; llamar()
 * finds and runs one, then reports it together with the store writes it queued. The other methods
 * drive longer exchanges whose state stays in the object between calls: a start-up read in pieces
 * (cargarTrozo() then cargar()), a restore check whose content trozoPendiente() then hands out,
 * and a backup written in pieces (empezarCopia() then trozoCopia()).
 */
#include "core/nucleo.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <utility>

#include "core/copia.hpp"
#include "core/escritor_json.hpp"
#include "core/lector.hpp"
#include "core/puente/llamadas.hpp"
#include "core/recuperacion.hpp"
#include "core/texto.hpp"

namespace quimbo {

// Fills the dispatcher from the list of calls: read the arguments, run,
// write the answer. Views and operations are called alike.
struct RegistroNucleo {
  Nucleo& n;
  template <class A, class V>
  void vista(const char* nombre, Resultado<V> (*f)(Almacen&, const A&)) {
    // Stores a function under the call name, replacing any earlier entry with that name. Arguments
    // rejected by leerArgumentos and failures of f come back as their Fallo, and a success value
    // goes through aJson.
    n.llamadas_[nombre] = [f](Almacen& a, Json& argumentos) -> Resultado<Json> {
      auto leidos = leerArgumentos<A>(argumentos);
      if (!leidos.ok()) return leidos.fallo();
      auto r = f(a, leidos.valor());
      if (!r.ok()) return r.fallo();
      return aJson(r.valor());
    };
  }
  template <class A, class V>
  void operacion(const char* nombre, Resultado<V> (*f)(Almacen&, const A&)) {
    vista(nombre, f);
  }
};

// Members initialize in declaration order reloj_, ids_, almacen_: the clock must be moved in
// before the id source and the store take references to it.
Nucleo::Nucleo(std::unique_ptr<Reloj> reloj, GeneradorIds::Fuente fuente)
    : reloj_(std::move(reloj)), ids_(*reloj_, std::move(fuente)), almacen_(*reloj_, ids_) {
  RegistroNucleo r{*this};
  llamadas(r);
}

std::string Nucleo::llamar(std::string_view nombre, std::string_view argumentos) {
  try {
    auto llamada = llamadas_.find(std::string(nombre));
    if (llamada == llamadas_.end()) {
      return fallo(
          {"La caja no conoce la llamada «" + std::string(nombre) + "».", TipoFallo::kInterno});
    }
    // Empty argument text stands for an empty object. Parsing with exceptions off marks bad text
    // as discarded instead of throwing.
    Json args = argumentos.empty() ? Json::object()
                                   : Json::parse(argumentos, nullptr, /*allow_exceptions=*/false);
    if (args.is_discarded()) {
      return fallo({"Los datos de la llamada no son JSON.", TipoFallo::kInterno});
    }
    // Taking the notice, its danger flag and the notice count before the call lets a new notice be
    // spotted even when its text matches the old one, and lets the old one be put back.
    const std::optional<std::string> avisoAntes = almacen_.aviso();
    const bool peligroAntes = almacen_.avisoDePeligro();
    const std::uint64_t avisosAntes = almacen_.avisosDados();
    auto r = llamada->second(almacen_, args);
    if (!r.ok()) {
      (void)almacen_.tomarEscrituras();  // a refused call stores nothing
      return fallo(r.fallo());
    }
    // An operation that stores records and tells the shopkeeper so ("Entrada
    // E/2025/0007 registrada…") must not say it before the records are on
    // the disk: its notice goes back with the answer, for the page to show
    // once they are, and the notice on screen stays as it was meanwhile.
    std::optional<std::string> alGuardar;
    // The notice is held back only when this call gave one, it is not a danger notice, and writes
    // are waiting. A danger notice, or one with nothing to store, stays on screen at once.
    if (almacen_.avisosDados() != avisosAntes && almacen_.aviso() && !almacen_.avisoDePeligro() &&
        almacen_.hayEscrituras()) {
      alGuardar = almacen_.aviso();
      almacen_.avisar(avisoAntes.value_or(""), peligroAntes);
    }
    return exito(r.valor(), alGuardar);
  } catch (const std::bad_alloc&) {
    (void)almacen_.tomarEscrituras();
    return fallo({"La caja se ha quedado sin memoria.", TipoFallo::kInterno});
  } catch (const std::exception& e) {
    (void)almacen_.tomarEscrituras();
    return fallo({std::string("Fallo interno: ") + e.what(), TipoFallo::kInterno});
  }
}

// Writes the answer text directly. tomarEscrituras() drains the queue, so each write is reported
// in one answer only, and "borrados" appears only for entries with keys to delete. With no writes
// the text is {"ok":true,"valor":null,"escrituras":[]}.
std::string Nucleo::exito(const Json& valor, const std::optional<std::string>& alGuardar) {
  std::string out = "{\"ok\":true,\"valor\":";
  anexarJson(out, valor);
  if (alGuardar) {
    out += ",\"aviso\":";
    anexarTextoJson(out, *alGuardar);
  }
  out += ",\"escrituras\":[";
  bool primera = true;
  for (const auto& e : almacen_.tomarEscrituras()) {
    if (!primera) out += ',';
    primera = false;
    out += "{\"almacen\":";
    anexarTextoJson(out, e.almacen);
    out += ",\"registros\":[";
    for (std::size_t i = 0; i < e.registros.size(); ++i) {
      if (i > 0) out += ',';
      anexarJson(out, e.registros[i]);
    }
    out += ']';
    if (!e.borrados.empty()) {
      out += ",\"borrados\":[";
      for (std::size_t i = 0; i < e.borrados.size(); ++i) {
        if (i > 0) out += ',';
        anexarTextoJson(out, e.borrados[i]);
      }
      out += ']';
    }
    out += '}';
  }
  out += "]}";
  return out;
}

std::string Nucleo::fallo(const Fallo& f) {
  std::string out = "{\"ok\":false,\"tipo\":\"";
  out += nombreTipoFallo(f.tipo);
  out += "\",\"error\":";
  anexarTextoJson(out, f.mensaje);
  out += '}';
  return out;
}

namespace {

template <class T>
void anexarLista(std::vector<T>& a, std::vector<T>&& b) {
  if (a.empty()) {
    a = std::move(b);
    return;
  }
  a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
}

// Adds the records of `b`, read after those of `a`, to `a`.
void anexarContenido(Contenido& a, Contenido&& b) {
  // Each store list of b goes after the same list of a. The shop record of a is kept if present,
  // otherwise b's is taken, so the first one read wins.
  paraCadaAlmacen([&](const auto& d, auto) { anexarLista(a.*d.lista, std::move(b.*d.lista)); });
  if (!a.tienda) a.tienda = std::move(b.tienda);
}

constexpr const char* kCargaNoEsJson = "Los datos de la carga no son JSON.";

}  // namespace

std::string Nucleo::cargarTrozo(std::string_view almacen, std::string_view registros) {
  try {
    // The first piece of a start-up creates the accumulator. Later pieces add to it, and the
    // counts of earlier pieces go into the read so that it continues from them.
    if (!carga_) carga_ = Carga{};
    Lectura l = leerTrozo(registros, almacen, carga_->contenido, carga_->cuentas);
    if (l.errorJson || l.profundidadExcedida) {
      // A piece that is not JSON, or is nested too deep, drops every piece gathered so far, so the
      // following cargar() starts from nothing.
      carga_.reset();
      return fallo({l.errorJson.value_or(kCargaNoEsJson), TipoFallo::kInterno});
    }
    carga_->cuentas = l.cuentas;
    anexarLista(carga_->dañados, std::move(l.dañados));
    return exito(nullptr);
  } catch (const std::bad_alloc&) {
    carga_.reset();
    return fallo({"La caja se ha quedado sin memoria.", TipoFallo::kInterno});
  }
}

std::string Nucleo::cargar(std::string_view texto) {
  try {
    // The database cannot hold two records under one key: no need to look.
    Lectura l = leerAlmacenes(texto, "contenido", /*sinRepetidos=*/false,
                              carga_ ? carga_->cuentas : CuentasAlmacenes{});
    // Taking the pieces out leaves carga_ empty on every return after this point, whether the text
    // read well or not.
    std::optional<Carga> trozos = std::exchange(carga_, std::nullopt);
    if (l.errorJson || l.profundidadExcedida) {
      return fallo({l.errorJson.value_or(kCargaNoEsJson), TipoFallo::kInterno});
    }
    // Pieces are joined only when the final text has stores: their records come first and the
    // text's follow. Without stores the pieces are dropped, and the store receives no content.
    if (trozos && l.hayAlmacenes) {
      anexarContenido(trozos->contenido, std::move(l.contenido));
      anexarLista(trozos->dañados, std::move(l.dañados));
      l.contenido = std::move(trozos->contenido);
      l.dañados = std::move(trozos->dañados);
    }
    const bool disponible = l.otros.value("disponible", false);
    std::optional<Contenido> datos;
    if (l.hayAlmacenes) datos = std::move(l.contenido);
    almacen_.cargar(disponible, std::move(datos), std::move(l.dañados));
    return exito(nullptr);
  } catch (const std::bad_alloc&) {
    carga_.reset();
    return fallo({"La caja se ha quedado sin memoria.", TipoFallo::kInterno});
  }
}

// Consumes the pieces whatever the outcome, so a second call without new pieces fails with the
// no-pieces message. A damaged record reports the first one, and content with no shop record is
// refused before anything is prepared.
std::string Nucleo::prepararCopiaDeTrozos() {
  std::optional<Carga> trozos = std::exchange(carga_, std::nullopt);
  if (!trozos) return fallo({"No ha llegado ninguna parte de la copia.", TipoFallo::kInterno});
  // The other core checked these records, and they came out of it: one that
  // cannot be read here is the till's own fault, not the file's.
  if (!trozos->dañados.empty()) {
    return fallo({mensajeCopiaDañada(trozos->dañados.front()), TipoFallo::kInterno});
  }
  if (!trozos->contenido.tienda) return fallo({kSinTienda, TipoFallo::kInterno});
  almacen_.prepararCopia(std::move(trozos->contenido));
  // What the database must take after the pieces, for it to hold what memory will.
  Json anadidos = Json::array();
  for (const auto& r : almacen_.registrosAnadidosACopia()) anadidos.push_back(aJson(r));
  return exito(Json{{"registrosFacturacion", std::move(anadidos)}});
}

std::string Nucleo::comprobarCopiaSegura(std::string_view instantanea, std::string_view diario,
                                         std::string_view generacion) {
  try {
    Json args = Json::parse(generacion, nullptr, /*allow_exceptions=*/false);
    if (args.is_discarded()) {
      return fallo({"Los datos de la llamada no son JSON.", TipoFallo::kInterno});
    }
    auto g = leerArgumentos<GeneracionCopia>(args);
    if (!g.ok()) return fallo(g.fallo());
    // A generation without `anterior` starts a new check and forgets the unreadable attempts kept
    // from earlier ones; otherwise they carry over into this check.
    if (!g.valor().anterior) intentosCopia_.clear();
    auto r = comprobarGeneracion(instantanea, diario, g.valor(), intentosCopia_, reloj());
    // Only a reading that yields a summary prepares its content, and the summary then says whether
    // the database is written.
    if (r.lectura.resumen) {
      r.lectura.resumen->escribirBaseDeDatos = almacen_.guardaEnElAparato();
      almacen_.prepararCopia(std::move(*r.contenido));
    }
    return exito(aJson(r.lectura));
  } catch (const std::bad_alloc&) {
    return fallo({"La caja se ha quedado sin memoria.", TipoFallo::kInterno});
  }
}

std::string Nucleo::comprobarCopia(std::string_view bytes) {
  try {
    auto c = quimbo::comprobarCopia(bytes);
    if (!c.ok()) return fallo(c.fallo());
    ResumenCopia resumen = resumirCopia(c.valor(), reloj());
    resumen.escribirBaseDeDatos = almacen_.guardaEnElAparato();
    almacen_.prepararCopia(std::move(c).valor());
    return exito(aJson(resumen));
  } catch (const std::bad_alloc&) {
    return fallo({"La caja se ha quedado sin memoria.", TipoFallo::kInterno});
  }
}

Nucleo::TrozoPendiente Nucleo::trozoPendiente(std::size_t cuantos) {
  TrozoPendiente t;
  const auto& c = almacen_.copiaPendiente();
  if (!c) {
    t.error = "No hay ninguna copia pendiente.";
    return t;
  }
  try {
    // pendiente_ keeps its position between calls until empezarPendiente() resets it. No piece
    // left means the copy is done.
    auto trozo = pendiente_.siguiente(*c, cuantos);
    if (trozo) {
      t.almacen = trozo->almacen;
      t.registros = std::move(trozo->registros);
    }
    t.terminado = !trozo;
    const std::size_t total = registrosDe(*c);
    // An empty copy shows as complete. Otherwise the share is floored and capped at 100, so 40 of
    // 120 records written gives 33.
    const double parte = total == 0 ? 1 : static_cast<double>(pendiente_.escritos()) / total;
    t.avance = textoCantidad(std::floor(std::min(parte, 1.0) * 100)) + " %";
  } catch (const std::bad_alloc&) {
    t = {};
    t.error = "La caja se ha quedado sin memoria.";
  }
  return t;
}

std::string Nucleo::textoCopia() const { return quimbo::textoCopia(almacen_); }

std::string Nucleo::empezarCopia() {
  try {
    // A new backup replaces any in progress. The store's generation is noted so that trozoCopia()
    // can tell whether the shop changed.
    copia_ = std::make_unique<CopiaPorPartes>(almacen_);
    generacionCopia_ = almacen_.generacion();
    return exito(nombreFicheroCopia(reloj_->ahoraMs()));
  } catch (const std::bad_alloc&) {
    copia_.reset();
    return fallo({"La caja se ha quedado sin memoria.", TipoFallo::kInterno});
  }
}

Nucleo::TrozoCopia Nucleo::trozoCopia(std::size_t bytes) {
  TrozoCopia t;
  if (!copia_) {
    t.error = "No hay ninguna copia a medias.";
    return t;
  }
  if (almacen_.generacion() != generacionCopia_) {
    copia_.reset();
    t.error = "La tienda ha cambiado mientras se hacía la copia.";
    return t;
  }
  try {
    // At least one byte is asked for, so a request of 0 still moves the backup on.
    t.terminada = copia_->anexar(t.bytes, std::max<std::size_t>(bytes, 1));
    const std::size_t total = copia_->total();
    const double parte = total == 0 ? 1 : static_cast<double>(copia_->escritos()) / total;
    t.avance = textoCantidad(std::floor(parte * 100)) + " %";
  } catch (const std::bad_alloc&) {
    t = {};
    t.error = "La caja se ha quedado sin memoria.";
  }
  // A finished or failed backup is released, and the next trozoCopia() then answers that none is
  // in progress.
  if (t.terminada || t.error) copia_.reset();
  return t;
}

}  // namespace quimbo
