#include "editor/tree_drawing.h"

#include <algorithm>
#include <array>

#include "editor/tree_geometry.h"
#include "toolkit/text_output.h"

namespace sylvane {
namespace {

// One drawing of the tree. The families are visited depth-first from the
// founder couple in family order, so the persons of each generation come in
// slot order and the next column of a generation is always the slot of the
// next person to draw there.
class TreePainter {
 public:
  TreePainter(Toolkit& tk, const PedigreeGrid& grid, PersonSymbols& symbols)
      : canvas_(tk.host.canvas()), grid_(grid), symbols_(symbols), box_(LocateTreeBox(tk)) {
    nextColumn_.fill(1);
  }

  void DrawFromFounder() {
    generation_ = 1;
    DrawCouple();
  }

 private:
  static constexpr int kHalf = kTreeCellSize / 2;

  // The person at (generation, column), or none past the grid's edge.
  const Person* PersonAt(int generation, int column) const {
    if (!PedigreeGrid::Contains(generation, column)) return nullptr;
    return &grid_.At(generation, column);
  }
  int Column() const { return nextColumn_[static_cast<std::size_t>(generation_)]; }
  int& ColumnOf(int generation) { return nextColumn_[static_cast<std::size_t>(generation)]; }
  // The parent's column once the parent couple has been drawn.
  int ParentColumn() const { return nextColumn_[static_cast<std::size_t>(generation_ - 1)] - 2; }

  int X(int column) const { return box_.origin.x + kTreeCellSize * column; }
  int Y(int generation) const { return box_.origin.y + kTreeCellSize * generation; }

  // The couple whose blood relative (or founder) stands at the current
  // column, and its family below it.
  void DrawCouple() {
    const Person* p = PersonAt(generation_, Column());
    if (p == nullptr || !p->present || !p->married) return;
    DrawMarriageLine();
    DrawPersonAtColumn();
    DrawPersonAtColumn();
    if (p->childCount > 0) DrawChildren(*p);
  }

  void DrawChildren(const Person& parent) {
    // There is no generation 6: a family below generation 5 (a damaged
    // grid) is not drawn.
    if (generation_ >= kGenerations) return;
    ++generation_;
    // A family never takes more than a generation's slots.
    const int n = std::min<int>(parent.childCount, kSlots);
    const Person* q = PersonAt(generation_, Column());
    if (n == 1) {
      DrawDescentLine();
      DrawPersonAtColumn();
    } else if (n == 2 && q != nullptr && q->married) {
      DrawDescentLine();
      DrawCouple();
    } else if (n > 1) {
      DrawSiblingLink(n);
      int i = 1;
      while (i <= n) {
        q = PersonAt(generation_, Column());
        if (q != nullptr && q->external) {
          // A married-in person where a child should stand: only a damaged
          // grid has one.
          i += 1;
          continue;
        }
        DrawChildDrop();
        if (q != nullptr && q->married) {
          if (i < n - 1) {
            // The line to the next sibling crosses the spouse's column too.
            DrawSiblingSegment();
            ++ColumnOf(generation_);
            DrawSiblingSegment();
            --ColumnOf(generation_);
          }
          DrawCouple();
          i += 2;
        } else {
          if (i < n) DrawSiblingSegment();
          DrawPersonAtColumn();
          i += 1;
        }
      }
    }
    --generation_;
  }

  // Stamps the symbol of the person at the current column, if present, and
  // moves to the next column either way.
  void DrawPersonAtColumn() {
    const int c = Column();
    const Person* p = PersonAt(generation_, c);
    if (p != nullptr && p->present) {
      symbols_.StampPerson(canvas_, *p,
                           ScreenPoint{static_cast<std::int16_t>(X(c)), static_cast<std::int16_t>(Y(generation_))});
    }
    ColumnOf(generation_) = c + 1;
  }

  void DrawMarriageLine() {
    const int c = Column();
    canvas_.Line(X(c), Y(generation_), X(c + 1), Y(generation_));
  }
  void DrawDescentLine() {
    canvas_.Line(X(ParentColumn()) + kHalf, Y(generation_ - 1), X(Column()), Y(generation_));
  }
  void DrawSiblingLink(int n) {
    canvas_.Line(X(ParentColumn()) + kHalf, Y(generation_ - 1), X(Column() - 1 + n / 2) + kHalf,
                 Y(generation_ - 1) + kHalf);
  }
  void DrawSiblingSegment() {
    const int c = Column();
    canvas_.Line(X(c), Y(generation_ - 1) + kHalf, X(c + 1), Y(generation_ - 1) + kHalf);
  }
  void DrawChildDrop() {
    const int c = Column();
    canvas_.Line(X(c), Y(generation_) - kHalf, X(c), Y(generation_));
  }

  Canvas& canvas_;
  const PedigreeGrid& grid_;
  PersonSymbols& symbols_;
  TreeBox box_;
  // Index 1..5: the column of the next person of each generation.
  std::array<int, kGenerations + 1> nextColumn_{};
  int generation_ = 1;
};

}  // namespace

void DrawPedigree(Toolkit& tk, const PedigreeGrid& grid, PersonSymbols& symbols) {
  const TreeBox box = LocateTreeBox(tk);
  DrawBox(tk, box.cell.x, box.cell.y, 1, kTreeBoxRows, kTreeBoxColumns);
  TreePainter painter(tk, grid, symbols);
  painter.DrawFromFounder();
}

}  // namespace sylvane
