/*
 * Writes a store's state as backup text, cuts restored content into per-store JSON pieces, and
 * checks backup files. CopiaPorPartes holds the header and an EscritorListas over the Almacen.
 * Each anexar call writes the header once, then whole records until its byte budget is reached,
 * resuming where the last call stopped, and finally the closing braces. ContenidoPorTrozos walks
 * the same table of stores over a Contenido. comprobarCopia decodes the bytes, reads them with
 * leerAlmacenes and refuses the file on the first failed check.
 */
#include "core/copia.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/escritor_json.hpp"
#include "core/fecha.hpp"
#include "core/lector.hpp"
#include "core/texto.hpp"
#include "core/utf8.hpp"

namespace quimbo {

namespace {

// Settings entries are already JSON and are written as they are; every other record goes through
// aJson first.
template <class R>
void anexarRegistro(std::string& out, const R& r, bool sangrado) {
  if constexpr (std::is_same_v<R, Json>) {
    anexarJson(out, r, sangrado, 3);
  } else {
    anexarJson(out, aJson(r), sangrado, 3);
  }
}

// Runs f on list i of the table of stores: the settings entries, then the
// lists of a source (the store through Almacen::lista, or a Contenido).
template <class Fuente, class F>
auto conLista(const std::vector<Json>& ajustes, const Fuente& fuente, std::size_t i, F&& f) {
  // The settings place always takes the separate ajustes vector, never the source's own list. For
  // a Contenido the list comes through the member pointer, for an Almacen through its lista<>
  // accessor.
  return conAlmacen(i, [&](const auto& d, auto lugar) {
    if constexpr (lugar == kAjustes) {
      return f(ajustes);
    } else if constexpr (std::is_same_v<Fuente, Contenido>) {
      return f(fuente.*d.lista);
    } else {
      return f(fuente.template lista<std::decay_t<decltype(d)>::lista>());
    }
  });
}

template <class F>
auto conLista(const Contenido& c, std::size_t i, F&& f) {
  return conLista(c.ajustes, c, i, std::forward<F>(f));
}

// Writes the object of the lists of the store in the stores' order
// and under their names, a record at a time: each call goes on where the
// last one stopped.
template <class Fuente>
class EscritorListas {
 public:
  // The total counts the records of every store, settings entries included, as they stand when the
  // writer is made.
  EscritorListas(std::vector<Json> ajustes, const Fuente& f, bool sangrado)
      : ajustes_(std::move(ajustes)), f_(f), sangrado_(sangrado) {
    for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) {
      total_ += con(i, [](const auto& lista) { return lista.size(); });
    }
  }

  // Appends whole records while `out` is shorter than `hasta`; returns true
  // once the object is complete.
  bool anexar(std::string& out, std::size_t hasta) {
    // When a list stops short, lista_, registro_ and abierta_ are left as they are, so the next
    // call resumes at the same record.
    while (lista_ < kNumeroAlmacenes) {
      if (!con(lista_, [&](const auto& lista) { return anexarLista(out, lista, hasta); })) {
        return false;
      }
      ++lista_;
      registro_ = 0;
      abierta_ = false;
    }
    // cerrado_ keeps the closing brace from being written twice when anexar is called again after
    // completion.
    if (!cerrado_) {
      out += sangrado_ ? "\n  }" : "}";
      cerrado_ = true;
    }
    return true;
  }

  [[nodiscard]] std::size_t escritos() const { return escritos_; }
  [[nodiscard]] std::size_t total() const { return total_; }

 private:
  template <class F>
  auto con(std::size_t i, F&& f) const {
    return conLista(ajustes_, f_, i, std::forward<F>(f));
  }

  // `"nombre": [records]` as it stands inside `contenido`, from the record
  // where it stopped; true once its closing bracket is written.
  template <class Lista>
  bool anexarLista(std::string& out, const Lista& lista, std::size_t hasta) {
    if (!abierta_) {
      if (out.size() >= hasta) return false;
      // The object's opening brace comes with the first list's name; every later list is preceded
      // by a comma.
      out += lista_ == 0 ? '{' : ',';
      out += sangrado_ ? "\n    \"" : "\"";
      out += kAlmacenes[lista_].nombre;
      out += sangrado_ ? "\": " : "\":";
      abierta_ = true;
      if (lista.size() == 0) {
        out += "[]";
        return true;
      }
      out += '[';
    }
    if (lista.size() == 0) return true;
    // The limit is checked before each record, never inside one, so a piece may pass hasta by one
    // record. With hasta 100, out at 95 and a 40-byte record, the record is written, out reaches
    // 135 and the next check stops.
    while (registro_ < lista.size()) {
      if (out.size() >= hasta) return false;
      if (registro_ > 0) out += ',';
      if (sangrado_) out += "\n      ";
      anexarRegistro(out, lista[registro_], sangrado_);
      ++registro_;
      ++escritos_;
    }
    out += sangrado_ ? "\n    ]" : "]";
    return true;
  }

  std::vector<Json> ajustes_;
  // Only a reference is kept: the source must outlive the writer, and its lists are read again at
  // each call.
  const Fuente& f_;
  bool sangrado_;
  std::size_t lista_ = 0;
  std::size_t registro_ = 0;
  bool abierta_ = false;
  bool cerrado_ = false;
  std::size_t escritos_ = 0;
  std::size_t total_ = 0;
};

// The settings entries a backup of the store carries: its shop record,
// then any other entry a restored file brought.
std::vector<Json> ajustesDe(const Almacen& a) {
  // The shop entry comes first, then the other entries the store keeps.
  std::vector<Json> ajustes;
  if (a.tienda()) ajustes.push_back(entradaTienda(*a.tienda()));
  ajustes.insert(ajustes.end(), a.otrosAjustes().begin(), a.otrosAjustes().end());
  return ajustes;
}

}  // namespace

// The settings are copied into the writer when the copy is made, while the other lists are read
// from the store as each piece is written.
struct CopiaPorPartes::Estado {
  std::string cabecera;
  EscritorListas<Almacen> listas;
  bool empezada = false;
  bool terminada = false;
};

CopiaPorPartes::CopiaPorPartes(const Almacen& a)
    : e_(std::make_unique<Estado>(Estado{{}, {ajustesDe(a), a, true}})) {
  // The date is taken at construction, so every piece belongs to the instant the copy began.
  e_->cabecera = "{\n  \"programa\": \"Quimbo\",\n  \"version\": 1,\n  \"fecha\": ";
  anexarTextoJson(e_->cabecera, ahoraIso(a.reloj()));
  e_->cabecera += ",\n  \"contenido\": ";
}

CopiaPorPartes::~CopiaPorPartes() = default;

bool CopiaPorPartes::anexar(std::string& out, std::size_t bytes) {
  if (e_->terminada) return true;
  // This guards against overflow. With bytes at the maximum and out holding 10 bytes, the sum
  // would wrap, so hasta becomes bytes itself and there is no limit.
  const std::size_t hasta =
      bytes > std::numeric_limits<std::size_t>::max() - out.size() ? bytes : out.size() + bytes;
  if (!e_->empezada) {
    out += e_->cabecera;
    e_->empezada = true;
  }
  // On false, terminada stays unset and the caller calls again for the next piece.
  if (!e_->listas.anexar(out, hasta)) return false;
  out += "\n}";
  e_->terminada = true;
  return true;
}

std::size_t CopiaPorPartes::escritos() const { return e_->listas.escritos(); }
std::size_t CopiaPorPartes::total() const { return e_->listas.total(); }

std::string textoCopia(const Almacen& a) {
  std::string out;
  // With an unlimited budget the whole text is written in this single call.
  CopiaPorPartes(a).anexar(out, std::numeric_limits<std::size_t>::max());
  return out;
}

// The count includes the settings entries as well as the records.
std::size_t registrosDe(const Contenido& c) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < kNumeroAlmacenes; ++i) {
    n += conLista(c, i, [](const auto& lista) { return lista.size(); });
  }
  return n;
}

std::optional<ContenidoPorTrozos::Trozo> ContenidoPorTrozos::siguiente(const Contenido& c,
                                                                       std::size_t cuantos) {
  if (lista_ >= kNumeroAlmacenes) return std::nullopt;
  Trozo t{kAlmacenes[lista_].nombre, "["};
  const bool acabada = conLista(c, lista_, [&](const auto& lista) {
    // A cuantos of 0 is taken as 1, so each call advances. With 5 records, registro_ 3 and cuantos
    // 4, hasta is 5 and records 3 and 4 are written. An empty list gives hasta 0 and the piece
    // "[]".
    const std::size_t hasta = std::min(lista.size(), registro_ + std::max<std::size_t>(cuantos, 1));
    for (std::size_t i = registro_; i < hasta; ++i) {
      if (i > registro_) t.registros += ',';
      anexarRegistro(t.registros, lista[i], false);
    }
    escritos_ += hasta > registro_ ? hasta - registro_ : 0;
    registro_ = hasta;
    return registro_ >= lista.size();
  });
  t.registros += ']';
  if (acabada) {
    ++lista_;
    registro_ = 0;
  }
  return t;
}

ResumenCopia resumirCopia(const Contenido& c, const Reloj& reloj) {
  ResumenCopia r;
  // The name is empty when there is no shop record or it has no name.
  r.nombre = c.tienda && c.tienda->nombre ? *c.tienda->nombre : "";
  r.ventas = static_cast<int>(c.ventas.size());
  // The singular is used only for exactly one sale.
  r.textoVentas = textoCantidad(r.ventas) + (r.ventas == 1 ? " venta" : " ventas");
  const Venta* ultima = nullptr;
  for (const auto& v : c.ventas) {
    // The latest sale by fecha wins; among equal dates the first one found is kept.
    if (!ultima || v.fecha > ultima->fecha) ultima = &v;
  }
  if (ultima) r.ultimaVenta = textoFechaHora(ultima->fecha, reloj);
  return r;
}

std::string nombreFicheroCopia(double ms) {
  const FechaCivil f = civilDesdeMs(ms);
  char buf[40];
  std::snprintf(buf, sizeof buf, "quimbo-%04d-%02d-%02d.json", f.anio, f.mes, f.dia);
  return buf;
}

Resultado<Contenido> comprobarCopia(std::string_view bytes, bool exigirTienda) {
  if (bytes.size() > kTamañoMaximoCopia) {
    return Fallo{"Esa copia es demasiado grande para abrirla (más de 512 MB).",
                 TipoFallo::kFichero};
  }
  std::string transcrito;
  auto texto = textoDeFichero(bytes, transcrito);
  if (!texto.ok()) return texto.fallo();
  Lectura l = leerAlmacenes(texto.valor(), "contenido");
  if (l.errorJson) return Fallo{*l.errorJson, TipoFallo::kFichero};
  // Checks run in order: malformed JSON, then a newer version, then the file's shape, then the
  // shop record, then damaged records.
  if (l.version && *l.version > kVersionCopia) return Fallo{kVersionNueva, TipoFallo::kFichero};
  if (l.profundidadExcedida || !l.raizEsObjeto || !l.hayAlmacenes || !l.ajustesEsLista) {
    return Fallo{kNoEsCopia, TipoFallo::kFichero};
  }
  if (exigirTienda && !l.traeTienda) return Fallo{kSinTienda, TipoFallo::kFichero};
  // Each damaged record must be listed in the file's own apartados by store name and key. The shop
  // record and the first unlisted record both refuse the file with that record's message.
  if (!l.dañados.empty()) {
    const std::vector<Apartado> apartados = apartadosDe(l.contenido.ajustes);
    for (const auto& d : l.dañados) {
      // The shop record is never left out: without it there is no shop.
      if (esTiendaDañada(d) || !estaApartado(apartados, kAlmacenes[d.almacen].nombre, d.clave)) {
        return Fallo{mensajeCopiaDañada(d), TipoFallo::kFichero};
      }
    }
  }
  return std::move(l.contenido);
}

}  // namespace quimbo
