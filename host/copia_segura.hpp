#pragma once
// The device's safety copy of the shop, kept by the host as files in one
// folder of the profile, apart from the web view's database: if the web
// engine ever loses the database, the till offers the shop back from here.
// The page decides what goes in (host/web/copiaSegura.ts); this class only
// keeps it on the disk, in generations:
//
//   instantanea-<n>.json   the full copy of generation n: a backup file's text
//   diario-<n>.jsonl       its journal, one line per operation since
//
// A generation is complete when both files exist. A new one is written whole
// and flushed before the older ones are deleted, so the latest complete
// generation is always a copy the till can use. The names are the same the
// browsers' copy uses in their private file system.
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
  // stopped while writing it; the core leaves such a line out.
  std::string diario;
};

class CopiaSegura {
 public:
  // Over this folder. Nothing is read or made until a call needs it.
  explicit CopiaSegura(std::filesystem::path carpeta);

  CopiaSegura(const CopiaSegura&) = delete;
  CopiaSegura& operator=(const CopiaSegura&) = delete;

  // Returns the latest complete generation, or nothing when there is none.
  [[nodiscard]] Resultado<std::optional<ContenidoCopia>> leer() const;

  // Makes `instantanea` the full copy of a new generation with an empty
  // journal, both on the disk, and then deletes the older generations. Later
  // lines go to this journal. After a failure, anotar() refuses until an
  // empezar() succeeds: lines must never follow the wrong full copy.
  [[nodiscard]] Resultado<void> empezar(std::string_view instantanea);
  // The same, with the full copy's text in parts, one after the other.
  [[nodiscard]] Resultado<void> empezar(const std::vector<std::string_view>& partes);

  // Appends `linea` and "\n" to the journal and returns once both are on the
  // disk. With no generation started here, carries on the latest complete
  // one, first dropping a last line cut short: it was never acknowledged, and
  // a line appended to it would damage both.
  [[nodiscard]] Resultado<void> anotar(std::string_view linea);

 private:
  [[nodiscard]] Resultado<void> seguirLaUltima();

  std::filesystem::path carpeta_;
  Descriptor diario_;  // the journal lines go to, open for appending
  bool rota_ = false;  // the last empezar() failed
};

}  // namespace quimbo::host
