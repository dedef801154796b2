#include "figure/tree_layout.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "figure/figure_shares.h"
#include "pedigree/layout.h"

namespace sylvane {
namespace {

// A block: the persons it places, at x from the block's left edge.
struct Block {
  double width = 0;
  double self = 0;  // the centre of the block's own person
  std::vector<std::pair<std::size_t, double>> placed;

  void Shift(double dx) {
    self += dx;
    for (auto& [index, x] : placed) x += dx;
  }
};

class Placer {
 public:
  Placer(const PedigreeGrid& grid, double cell, double gap) : grid_(grid), cell_(cell), gap_(gap) {}

  // The block of the person at (g, s), with its spouse and descendants.
  Block Lay(int g, int s) const {
    const Person& person = grid_.At(g, s);
    const bool withSpouse = s < kSlots && person.married && grid_.At(g, s + 1).present &&
                            grid_.At(g, s + 1).external;
    const double unit = withSpouse ? 2 * cell_ : cell_;

    Block children;
    std::vector<double> centres;
    if (g < kGenerations && person.childCount > 0) {
      const int first = FirstChildSlot(grid_, g, s);
      for (int c = first; c < first + person.childCount && c <= kSlots; ++c) {
        const Person& child = grid_.At(g + 1, c);
        if (!child.present || child.external) continue;  // a spouse comes with its partner
        Block block = Lay(g + 1, c);
        const double left = centres.empty() ? 0 : children.width + gap_;
        block.Shift(left);
        centres.push_back(block.self);
        children.placed.insert(children.placed.end(), block.placed.begin(), block.placed.end());
        children.width = left + block.width;
      }
    }

    Block block;
    double unitLeft = 0;
    if (!centres.empty()) {
      const double middle = (centres.front() + centres.back()) / 2;
      unitLeft = middle - (withSpouse ? cell_ : cell_ / 2);
    }
    block.placed = std::move(children.placed);
    block.placed.emplace_back(ShareIndex(g, s), unitLeft + cell_ / 2);
    if (withSpouse) block.placed.emplace_back(ShareIndex(g, s + 1), unitLeft + 1.5 * cell_);
    block.self = unitLeft + cell_ / 2;
    const double left = std::min(0.0, unitLeft);
    const double right = std::max(children.width, unitLeft + unit);
    block.Shift(-left);
    block.width = right - left;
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
  for (const auto& [index, x] : root.placed) placement.x[index] = x;
  placement.width = root.width;
  return placement;
}

}  // namespace sylvane
