/*
 * Keeps the times of crashes less than a minute old; a third crash inside that window gives up,
 * and it stays given up.
 */
#include "host/caidas.hpp"

namespace quimbo::host {

bool Caidas::volverAEmpezar(std::int64_t ahoraMs) {
  if (rendida_) return false;
  while (!recientes_.empty() && ahoraMs - recientes_.front() >= kVentanaCaidasMs) {
    recientes_.pop_front();
  }
  recientes_.push_back(ahoraMs);
  rendida_ = recientes_.size() > static_cast<std::size_t>(kCaidasToleradas);
  return !rendida_;
}

}  // namespace quimbo::host
