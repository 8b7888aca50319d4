#pragma once
// A map from the 32-bit ids of a stream (objects, libraries) to small values, for
// the reader's look-ups while it reads. A stream names a handful of libraries and
// layouts, which stay in a few inline slots; past those it becomes an open-addressing
// hash table, so that a stream of a million ids still costs linear time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vornik::nrbf {

/// T is copied freely (an index or a pointer).
template <class T>
class IdTable {
 public:
  /// The value for id, or nullptr.
  const T* Find(std::int32_t id) const {
    if (table_.empty()) {
      for (std::size_t i = 0; i < count_; ++i) {
        if (small_[i].id == id) return &small_[i].value;
      }
      return nullptr;
    }
    for (std::size_t i = Home(id);; i = (i + 1) & (table_.size() - 1)) {
      const Slot& s = table_[i];
      if (!s.used) return nullptr;
      if (s.id == id) return &s.value;
    }
  }

  /// Adds id with its value; false (and the earlier value kept) if id is known.
  bool Add(std::int32_t id, T value) {
    if (Find(id)) return false;
    if (table_.empty() && count_ < kSmall) {
      small_[count_++] = Slot{id, true, value};
      return true;
    }
    if (2 * (count_ + 1) > table_.size()) Grow();
    Place(Slot{id, true, value});
    ++count_;
    return true;
  }

 private:
  struct Slot {
    std::int32_t id = 0;
    bool used = false;
    T value{};
  };
  static constexpr std::size_t kSmall = 8;

  std::size_t Home(std::int32_t id) const {
    // Fibonacci hashing: consecutive ids spread over the whole table.
    return static_cast<std::size_t>((static_cast<std::uint32_t>(id) * 0x9e3779b1u) >> shift_);
  }
  void Place(const Slot& slot) {
    std::size_t i = Home(slot.id);
    while (table_[i].used) i = (i + 1) & (table_.size() - 1);
    table_[i] = slot;
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(table_);
    const std::size_t size = old.empty() ? 4 * kSmall : 2 * old.size();
    table_.assign(size, Slot{});
    shift_ = 32;
    for (std::size_t s = size; s > 1; s >>= 1) --shift_;
    if (old.empty()) {
      for (std::size_t i = 0; i < count_; ++i) Place(small_[i]);
    } else {
      for (const Slot& s : old) {
        if (s.used) Place(s);
      }
    }
  }

  Slot small_[kSmall];
  std::size_t count_ = 0;
  std::vector<Slot> table_;  // power-of-two size, at most half full
  int shift_ = 32;
};

}  // namespace vornik::nrbf
