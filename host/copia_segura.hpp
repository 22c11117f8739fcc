#pragma once
// The device's safety copy of the shop, kept by the host as files in one
// folder of the profile, apart from the web view's database: if the web
// engine ever loses the database, the till offers the shop back from here.
// The page decides what goes in (plataforma/copiaSegura.ts); this class keeps
// it on the disk, in generations:
//
//   instantanea-<n>.json       the full copy of generation n: a backup file's text
//   instantanea-<n>.json.tmp   the same while it is written
//   diario-<n>.jsonl           its journal, one framed line per operation since
//
// A full copy is written under the temporary name, flushed, and renamed, so
// its own name always holds a whole copy: a generation is there when its
// full copy is. Its journal is made right after; a journal missing later
// was lost, and the core says so when the copy is read. The newest
// generation and the one before it are kept, so that a newest full copy
// damaged on the disk still leaves an older one; anything older goes once a
// new one is whole. The names are the same the browsers' copy uses in their
// private file system.
//
// It stores only what the core can read back: a full copy must be a backup
// file's text and a journal line a framed list of writes no longer than
// kTamañoMaximoLinea (core/linea_diario.hpp). Anything else is refused
// without touching the files, so a page gone wrong cannot replace a good
// copy with a bad one.
//
// Not thread-safe: the window's channel calls it from one thread of its own.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/descriptor.hpp"
#include "host/resultado.hpp"

namespace quimbo::host {

// One generation's two texts, as they are on the disk.
struct ContenidoCopia {
  std::string instantanea;
  // Every line ends in "\n" but perhaps the last, cut short when the device
  // stopped while writing it; the core leaves such a line out. Nothing when
  // the journal's file is not there.
  std::optional<std::string> diario;
  double fecha = 0;          // when the full copy was written, in ms since 1970
  bool hayAnterior = false;  // an older generation is kept too
};

class CopiaSegura {
 public:
  // Over this folder. Nothing is read or made until a call needs it.
  explicit CopiaSegura(std::filesystem::path carpeta);

  CopiaSegura(const CopiaSegura&) = delete;
  CopiaSegura& operator=(const CopiaSegura&) = delete;

  // Returns the newest generation, or with `anterior` the one before it;
  // nothing when there is no such generation.
  [[nodiscard]] Resultado<std::optional<ContenidoCopia>> leer(bool anterior = false) const;

  // Makes `instantanea` the full copy of a new generation with an empty
  // journal, both on the disk, and then deletes the generations older than
  // the one before it. Later lines go to this journal. After a failure, or
  // a text refused, anotar() refuses until an empezar() succeeds: lines must
  // never follow the wrong full copy.
  [[nodiscard]] Resultado<void> empezar(std::string_view instantanea);
  // The same, with the full copy's text in parts, one after the other.
  [[nodiscard]] Resultado<void> empezar(const std::vector<std::string_view>& partes);

  // Appends `linea`, a framed line, and "\n" to the journal and returns once
  // both are on the disk. Once a line failed or was refused, the lines after
  // it are refused too until an empezar() succeeds: the journal never has a
  // hole. With no generation started here, carries on the
  // newest one, first dropping a last line cut short: it was never
  // acknowledged, and a line appended to it would damage both. A newest
  // generation whose journal was lost is not carried on.
  [[nodiscard]] Resultado<void> anotar(std::string_view linea);

 private:
  [[nodiscard]] Resultado<void> anotarSinMas(std::string_view linea);
  [[nodiscard]] Resultado<void> seguirLaUltima();

  std::filesystem::path carpeta_;
  Descriptor diario_;  // the journal lines go to, open for appending
  // Why anotar() refuses until an empezar() succeeds; empty while it does not.
  std::string rota_;
  static constexpr const char* kSinEmpezar =
      "la copia segura no se ha podido empezar; no se puede anotar en ella";
  static constexpr const char* kSinLinea =
      "una anotación anterior no ha llegado a la copia segura; no se puede anotar en ella hasta "
      "empezar otra";
};

}  // namespace quimbo::host
