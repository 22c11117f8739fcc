#pragma once
// A dated list kept newest first (sales, receipts, invoices, closings), with
// its records found by id without a scan. New records go to the front;
// changed ones stay in place.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quimbo {

template <class T>
class Recientes {
 public:
  using value_type = T;
  [[nodiscard]] std::size_t size() const { return items_.size(); }
  [[nodiscard]] bool empty() const { return items_.empty(); }
  // i = 0 is the newest.
  const T& operator[](std::size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Returns the record with that id (the first in list order), or nullptr.
  [[nodiscard]] const T* porId(std::string_view id) const {
    auto it = huecos_.find(std::string(id));
    return it == huecos_.end() ? nullptr : &items_[static_cast<std::size_t>(it->second - base_)];
  }

  void ponerDelante(T r) {
    --base_;
    huecos_[r.id] = base_;
    items_.push_front(std::move(r));
  }

  // Replaces the record with the same id, in place. Returns false when there
  // is none.
  bool reemplazar(T r) {
    auto it = huecos_.find(r.id);
    if (it == huecos_.end()) return false;
    items_[static_cast<std::size_t>(it->second - base_)] = std::move(r);
    return true;
  }

  // Takes a list already in the order to keep (newest first).
  void asignar(std::vector<T> lista) {
    items_.assign(std::make_move_iterator(lista.begin()), std::make_move_iterator(lista.end()));
    indexar();
  }

  // Takes the records of `lista` in the order of their places in `orden`
  // (newest first).
  void asignar(std::vector<T> lista, const std::vector<std::uint32_t>& orden) {
    items_.clear();
    for (std::uint32_t i : orden) items_.push_back(std::move(lista[i]));
    indexar();
  }

  void vaciar() { asignar({}); }

 private:
  void indexar() {
    base_ = 0;
    huecos_.clear();
    huecos_.reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
      huecos_.try_emplace(items_[i].id, static_cast<long long>(i));
    }
  }

  std::deque<T> items_;
  // Slot numbers: items_[i] has slot base_ + i, so a slot survives
  // insertions at the front.
  long long base_ = 0;
  std::unordered_map<std::string, long long> huecos_;
};

}  // namespace quimbo
