#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

// The catalogs' maps: keyed by int32, iterated in insertion order (the order the selection lists
// show). Catalogs hold a few hundred items at most, so a flat list is all the index needed.
template <class V>
class CatalogMap {
 public:
  using Entry = std::pair<int32_t, V>;

  // Adds at the end; a key already present keeps its place and takes the new value.
  void set(int32_t key, V value) {
    if (V* v = find(key)) {
      *v = std::move(value);
      return;
    }
    entries_.emplace_back(key, std::move(value));
  }
  V* find(int32_t key) {
    auto it = std::ranges::find(entries_, key, &Entry::first);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const V* find(int32_t key) const { return const_cast<CatalogMap*>(this)->find(key); }
  bool contains(int32_t key) const { return find(key) != nullptr; }
  bool erase(int32_t key) {
    return std::erase_if(entries_, [key](const Entry& e) { return e.first == key; }) > 0;
  }
  void clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& front() const { return entries_.front(); }
  const Entry& back() const { return entries_.back(); }
  std::vector<int32_t> keys() const {
    std::vector<int32_t> out;
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
  }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
