#include "figure/tree_layout.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "figure/figure_shares.h"
#include "pedigree/layout.h"

namespace sylvane {
namespace {

// A block: the persons it places, at x from an origin of its own, and for
// every generation it reaches the extent of its cells in that row.
struct Block {
  std::array<double, kGenerations + 1> left{};
  std::array<double, kGenerations + 1> right{};
  std::array<bool, kGenerations + 1> reaches{};
  double self = 0;  // the centre of the block's own person
  std::vector<std::pair<std::size_t, double>> placed;

  void Shift(double dx) {
    self += dx;
    for (auto& [index, x] : placed) x += dx;
    for (int g = 1; g <= kGenerations; ++g) {
      left[static_cast<std::size_t>(g)] += dx;
      right[static_cast<std::size_t>(g)] += dx;
    }
  }

  void Cover(int g, double from, double to) {
    const auto row = static_cast<std::size_t>(g);
    if (!reaches[row]) {
      reaches[row] = true;
      left[row] = from;
      right[row] = to;
    } else {
      left[row] = std::min(left[row], from);
      right[row] = std::max(right[row], to);
    }
  }

  void Take(Block&& other) {
    for (int g = 1; g <= kGenerations; ++g) {
      const auto row = static_cast<std::size_t>(g);
      if (other.reaches[row]) Cover(g, other.left[row], other.right[row]);
    }
    placed.insert(placed.end(), other.placed.begin(), other.placed.end());
  }

  double Leftmost() const {
    double x = std::numeric_limits<double>::max();
    for (int g = 1; g <= kGenerations; ++g) {
      if (reaches[static_cast<std::size_t>(g)]) x = std::min(x, left[static_cast<std::size_t>(g)]);
    }
    return x;
  }
  double Rightmost() const {
    double x = std::numeric_limits<double>::lowest();
    for (int g = 1; g <= kGenerations; ++g) {
      if (reaches[static_cast<std::size_t>(g)]) x = std::max(x, right[static_cast<std::size_t>(g)]);
    }
    return x;
  }
};

class Placer {
 public:
  Placer(const PedigreeGrid& grid, double cell, double gap) : grid_(grid), cell_(cell), gap_(gap) {}

  // The block of the person at (g, s), with its spouse and descendants.
  // Sibling blocks are pushed together as far as the rows they share allow
  // (row by row, not as whole rectangles), so a childless person may stand
  // above the children of a neighbouring family, never beside a cell of the
  // same row.
  Block Lay(int g, int s) const {
    const Person& person = grid_.At(g, s);
    const bool withSpouse = s < kSlots && person.married && grid_.At(g, s + 1).present &&
                            grid_.At(g, s + 1).external;

    Block block;
    std::vector<double> centres;
    if (g < kGenerations && person.childCount > 0) {
      const int first = FirstChildSlot(grid_, g, s);
      for (int c = first; c < first + person.childCount && c <= kSlots; ++c) {
        const Person& child = grid_.At(g + 1, c);
        if (!child.present || child.external) continue;  // a spouse comes with its partner
        Block next = Lay(g + 1, c);
        if (!centres.empty()) {
          // The least shift that keeps every shared row `gap` apart.
          double shift = std::numeric_limits<double>::lowest();
          for (int row = 1; row <= kGenerations; ++row) {
            const auto r = static_cast<std::size_t>(row);
            if (block.reaches[r] && next.reaches[r]) shift = std::max(shift, block.right[r] + gap_ - next.left[r]);
          }
          next.Shift(shift);
        }
        centres.push_back(next.self);
        block.Take(std::move(next));
      }
    }

    double unitLeft = 0;
    if (!centres.empty()) {
      const double middle = (centres.front() + centres.back()) / 2;
      unitLeft = middle - (withSpouse ? cell_ : cell_ / 2);
    }
    block.placed.emplace_back(ShareIndex(g, s), unitLeft + cell_ / 2);
    if (withSpouse) block.placed.emplace_back(ShareIndex(g, s + 1), unitLeft + 1.5 * cell_);
    block.Cover(g, unitLeft, unitLeft + (withSpouse ? 2 * cell_ : cell_));
    block.self = unitLeft + cell_ / 2;
    return block;
  }

 private:
  const PedigreeGrid& grid_;
  double cell_;
  double gap_;
};

}  // namespace

TreePlacement PlaceTree(const PedigreeGrid& grid, double cell, double gap) {
  TreePlacement placement;
  if (!grid.At(1, 1).present) return placement;
  Block root = Placer(grid, cell, gap).Lay(1, 1);
  root.Shift(-root.Leftmost());
  for (const auto& [index, x] : root.placed) placement.x[index] = x;
  placement.width = root.Rightmost();
  return placement;
}

}  // namespace sylvane
