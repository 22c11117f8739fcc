#pragma once
// How the window answers a crash of its web process once the till has been
// shown: the page starts again, since the shop is on the disk. When the page
// keeps dying as it starts (too little memory, a store the engine chokes
// on), starting it again would loop for ever with nothing said; so past a
// few crashes close together the window stops and says what happened.

#include <cstdint>
#include <deque>

namespace quimbo::host {

// Crashes the window starts the page again after: more than this many
// within kVentanaCaidasMs and it gives up (its failure page says "tres
// veces").
inline constexpr int kCaidasToleradas = 2;
inline constexpr std::int64_t kVentanaCaidasMs = 60'000;

class Caidas {
 public:
  // Notes a crash at `ahoraMs` (a monotonic clock) and returns whether the
  // page should be started again: false from the third crash within a
  // minute on, and for good after that.
  [[nodiscard]] bool volverAEmpezar(std::int64_t ahoraMs);

 private:
  std::deque<std::int64_t> recientes_;
  bool rendida_ = false;
};

}  // namespace quimbo::host
