#pragma once
// The persons of a family found by identifier: one array of indices with
// open addressing, built once per family, for linking the names a file
// gives and for finding an identifier held twice. A family of 100,000
// persons costs one allocation, not one per person.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "family/family.h"

namespace sylvane::family {

class IdIndex {
 public:
  // Indexes family.persons, which must not change while the index is used.
  // An identifier held by several persons finds the first of them.
  explicit IdIndex(const Family& family) : family_(family) {
    std::size_t size = 16;
    while (size < 2 * family.size()) size *= 2;
    slots_.assign(size, kEmpty);
    for (std::size_t i = 0; i < family.size(); ++i) {
      std::size_t at = Hash(family.persons[i].id) & (size - 1);
      while (true) {
        const std::uint32_t held = slots_[at];
        if (held == kEmpty) {
          slots_[at] = static_cast<std::uint32_t>(i);
          break;
        }
        if (family.persons[held].id == family.persons[i].id) {
          if (firstDuplicate_ == kNoParent) firstDuplicate_ = static_cast<std::int32_t>(i);
          break;
        }
        at = (at + 1) & (size - 1);
      }
    }
  }

  // The index of the person named `id`, or kNoParent.
  std::int32_t Find(std::string_view id) const {
    std::size_t at = Hash(id) & (slots_.size() - 1);
    while (true) {
      const std::uint32_t held = slots_[at];
      if (held == kEmpty) return kNoParent;
      if (family_.persons[held].id == id) return static_cast<std::int32_t>(held);
      at = (at + 1) & (slots_.size() - 1);
    }
  }

  // The first person (in order) whose identifier an earlier one holds, or
  // kNoParent.
  std::int32_t FirstDuplicate() const { return firstDuplicate_; }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static std::size_t Hash(std::string_view id) { return std::hash<std::string_view>{}(id); }

  const Family& family_;
  std::vector<std::uint32_t> slots_;
  std::int32_t firstDuplicate_ = kNoParent;
};

}  // namespace sylvane::family
