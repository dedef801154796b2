/*
 * Turns a placed family into screen positions and back: plane coordinates are scaled by the zoom,
 * shifted by the scroll and set inside the margins. The constructor places the family, routes its
 * lines and works out the zoom levels once; later calls change only the level, the scroll and the
 * selection. After a change of zoom or scroll, ClampScroll brings the scroll back into range, and
 * Follow moves it when the selection is out of view. The hit test and VisibleInRow use binary
 * searches, so each row must be ordered by increasing x.
 */
#include "family_screen/family_view.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sylvane {

namespace {

// Room on the screen left of the tree for the rows' numerals, and above
// its top row.
constexpr double kNumeralMargin = 48;
// FitZooms, ClampScroll, Follow and Scroll must subtract the same margins: otherwise the level
// that fits the whole family could still need scrolling.
constexpr double kTopMargin = 24;
constexpr double kRightMargin = 16;
constexpr double kBottomMargin = 36;
// How near a click must fall to a symbol, beyond its edge.
constexpr int kClickMargin = 4;

}  // namespace

// Greedy from the largest value down; the subtractive pairs stand in the table as digits of their
// own, so 14 gives "X" then "IV". Zero or a negative r gives an empty string.
std::string RowNumeral(int r) {
  static constexpr struct {
    int value;
    const char* text;
  } kDigits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                 {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string text;
  for (const auto& digit : kDigits) {
    while (r >= digit.value) {
      text += digit.text;
      r -= digit.value;
    }
  }
  return text;
}

// The order of the members in the class matters: lines_ is routed from placement_, which must be
// initialised before it.
FamilyView::FamilyView(const family::Family& family, TreeArea area)
    : area_(area),
      placement_(PlaceFamily(family, kFamilyRoom, kFamilyGap)),
      lines_(RouteFamilyLines(placement_, family, kFamilyLineSizes)) {
  const std::size_t n = family.size();
  father_.resize(n);
  mother_.resize(n);
  children_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    father_[i] = family.persons[i].father;
    mother_[i] = family.persons[i].mother;
    // A negative parent index means none. A child is listed under both its parents, so Down works
    // from either.
    if (father_[i] >= 0) children_[static_cast<std::size_t>(father_[i])].push_back(static_cast<int>(i));
    if (mother_[i] >= 0) children_[static_cast<std::size_t>(mother_[i])].push_back(static_cast<int>(i));
  }
  FitZooms();
  selected_ = placement_.rows.empty() || placement_.rows[0].empty() ? 0 : placement_.rows[0][0];
  ClampScroll();
  Follow(selected_);
}

void FamilyView::FitZooms() {
  const double usableWidth = area_.Width() - kNumeralMargin - kRightMargin;
  const double usableHeight = area_.Height() - kTopMargin - kBottomMargin;
  // N rows span N - 1 pitches; the minimum of 1 avoids a division by zero for a single row.
  const double rows = std::max<double>(1, static_cast<double>(placement_.rows.size()) - 1);
  double fit = 1.0;
  if (placement_.width > 0) fit = std::min(fit, usableWidth / placement_.width);
  fit = std::min(fit, usableHeight / (rows * kFamilyRowPitch));
  zooms_ = {1.0};
  while (zooms_.back() / 2 > fit * 1.01) zooms_.push_back(zooms_.back() / 2);
  // The whole-family level ends the list unless it nearly equals the last one. A fit of 0.3 gives
  // 1, 0.5, 0.3; a fit of 0.498 gives 1, 0.498, the 1% tolerance leaving out the 0.5 beside it.
  if (fit < zooms_.back() * 0.99) zooms_.push_back(fit);
}

bool FamilyView::ZoomIn() {
  if (zoomLevel_ == 0) return false;
  --zoomLevel_;
  // The scroll is in pixels and is not rescaled with the zoom, so it is put in range first and
  // Follow then judges the selection by its new position.
  ClampScroll();
  Follow(selected_);
  return true;
}

bool FamilyView::ZoomOut() {
  if (zoomLevel_ + 1 >= zooms_.size()) return false;
  ++zoomLevel_;
  ClampScroll();
  Follow(selected_);
  return true;
}

int FamilyView::Radius() const { return std::max(1, static_cast<int>(std::lround(kReadableRadius * Zoom()))); }

double FamilyView::ScreenX(int p) const { return PlaneX(placement_.x[static_cast<std::size_t>(p)]); }

double FamilyView::PlaneX(double x) const { return area_.left + kNumeralMargin + x * Zoom() - scrollX_; }

double FamilyView::RowY(int row) const { return area_.top + kTopMargin + row * RowPitch() - scrollY_; }

double FamilyView::ScreenY(int p) const { return RowY(placement_.row[static_cast<std::size_t>(p)]); }

double FamilyView::PlaneWidth() const { return placement_.width * Zoom(); }

double FamilyView::PlaneHeight() const {
  return std::max<double>(0, static_cast<double>(placement_.rows.size()) - 1) * RowPitch();
}

void FamilyView::ClampScroll() {
  const double usableWidth = area_.Width() - kNumeralMargin - kRightMargin;
  const double usableHeight = area_.Height() - kTopMargin - kBottomMargin;
  // A family narrower than the area stands in its middle; a taller one
  // scrolls between its top and bottom rows.
  if (PlaneWidth() <= usableWidth) {
    // A negative scroll pushes the tree right: with 1000 usable pixels and a plane of 600 it is
    // -200, leaving 200 free on each side.
    scrollX_ = -(usableWidth - PlaneWidth()) / 2;
  } else {
    scrollX_ = std::clamp(scrollX_, 0.0, PlaneWidth() - usableWidth);
  }
  if (PlaneHeight() <= usableHeight) {
    scrollY_ = 0;
  } else {
    scrollY_ = std::clamp(scrollY_, 0.0, PlaneHeight() - usableHeight);
  }
}

// Leaves the view alone while the symbol and its click margin are inside; otherwise centres the
// person on the axis that failed, as far as ClampScroll allows.
void FamilyView::Follow(int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= size()) return;
  const int r = Radius() + kClickMargin;
  const double x = ScreenX(p);
  const double y = ScreenY(p);
  if (x - r < area_.left + kNumeralMargin || x + r > area_.right - kRightMargin) {
    // x already includes the present scroll, so its distance from the middle is the correction: a
    // person at 900 with the middle at 500 adds 400.
    scrollX_ += x - (area_.left + kNumeralMargin + (area_.Width() - kNumeralMargin - kRightMargin) / 2);
  }
  if (y - r < area_.top + kTopMargin / 2 || y + r > area_.bottom - kBottomMargin) {
    scrollY_ += y - (area_.top + kTopMargin + (area_.Height() - kTopMargin - kBottomMargin) / 2);
  }
  ClampScroll();
}

void FamilyView::Select(int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= size()) return;
  selected_ = p;
  Follow(p);
}

bool FamilyView::Move(SelectionMove move) {
  if (size() == 0) return false;
  const std::size_t s = static_cast<std::size_t>(selected_);
  const double x = placement_.x[s];
  // The candidate least distant across from the selection; a tie keeps the earlier one, and an
  // empty list gives -1.
  const auto nearest = [&](const std::vector<int>& candidates) {
    int best = -1;
    for (const int c : candidates) {
      if (best < 0 || std::abs(placement_.x[static_cast<std::size_t>(c)] - x) <
                          std::abs(placement_.x[static_cast<std::size_t>(best)] - x)) {
        best = c;
      }
    }
    return best;
  };
  int target = -1;
  switch (move) {
    case SelectionMove::Up:
      // Only the father is tested: parents are taken to come in pairs, as nearest uses both values
      // as indices. At equal distance the father wins.
      if (father_[s] >= 0) target = nearest({father_[s], mother_[s]});
      break;
    case SelectionMove::Down:
      target = nearest(children_[s]);
      break;
    case SelectionMove::Left:
    case SelectionMove::Right: {
      const std::vector<int>& row = placement_.rows[static_cast<std::size_t>(placement_.row[s])];
      // position counts from 1, the row's vector from 0.
      const int at = placement_.position[s] - 1;
      const int next = move == SelectionMove::Left ? at - 1 : at + 1;
      if (next >= 0 && next < static_cast<int>(row.size())) target = row[static_cast<std::size_t>(next)];
      break;
    }
  }
  if (target < 0) return false;
  Select(target);
  return true;
}

bool FamilyView::Scroll(ScrollMove move) {
  const double beforeX = scrollX_;
  const double beforeY = scrollY_;
  // A page is the usable height less one row, kept in sight for continuity, but at least one row:
  // 420 usable pixels at zoom 1 move by 336, four rows.
  const double page = std::max(RowPitch(), area_.Height() - kTopMargin - kBottomMargin - RowPitch());
  switch (move) {
    case ScrollMove::PageUp:
      scrollY_ -= page;
      break;
    case ScrollMove::PageDown:
      scrollY_ += page;
      break;
    case ScrollMove::Home:
      scrollX_ = 0;
      scrollY_ = 0;
      break;
    case ScrollMove::End:
      // Deliberately too far: ClampScroll cuts it to the last valid scroll, or centres a narrow
      // family again.
      scrollX_ = PlaneWidth();
      scrollY_ = PlaneHeight();
      break;
  }
  ClampScroll();
  // Compared after the clamp, so PageDown at the bottom counts as no move.
  return scrollX_ != beforeX || scrollY_ != beforeY;
}

int FamilyView::PersonAt(int x, int y) const {
  if (x < area_.left || x > area_.right || y < area_.top || y > area_.bottom || placement_.rows.empty()) return -1;
  const int reach = Radius() + kClickMargin;
  // The inverse of RowY. At zoom 1, unscrolled, a click 100 pixels below the top row's centre
  // gives 1.19, so row 1; its centre is at 84, and 16 pixels off exceeds the reach of 14, so
  // nobody is hit.
  const double fromTop = (y - (area_.top + kTopMargin) + scrollY_) / RowPitch();
  const long row = std::lround(fromTop);
  if (row < 0 || row >= static_cast<long>(placement_.rows.size())) return -1;
  if (std::abs(RowY(static_cast<int>(row)) - y) > reach) return -1;
  const std::vector<int>& persons = placement_.rows[static_cast<std::size_t>(row)];
  const auto first = std::lower_bound(persons.begin(), persons.end(), x - reach,
                                      [&](int p, double value) { return ScreenX(p) < value; });
  for (auto it = first; it != persons.end() && ScreenX(*it) <= x + reach; ++it) {
    // Where reaches overlap at a small zoom, the leftmost person wins.
    if (std::abs(ScreenX(*it) - x) <= reach) return *it;
  }
  return -1;
}

void FamilyView::VisibleRows(int& first, int& last) const {
  const int rows = static_cast<int>(placement_.rows.size());
  // A row just above or below still sends its lines into the area.
  first = std::max(0, static_cast<int>(std::floor((scrollY_ - kTopMargin) / RowPitch())) - 1);
  // Both ends are included; without rows, first is 0 and last -1, so a loop over them does
  // nothing.
  last = std::min(rows - 1, static_cast<int>(std::ceil((scrollY_ + area_.Height()) / RowPitch())) + 1);
}

void FamilyView::VisibleInRow(int row, std::size_t& first, std::size_t& last) const {
  const std::vector<int>& persons = placement_.rows[static_cast<std::size_t>(row)];
  // A whole room beyond each edge, wider than half a symbol, so that persons cut by the edge are
  // kept.
  const double reach = kFamilyRoom * Zoom();
  const auto from = std::lower_bound(persons.begin(), persons.end(), area_.left - reach,
                                     [&](int p, double value) { return ScreenX(p) < value; });
  const auto to = std::upper_bound(from, persons.end(), area_.right + reach,
                                   [&](double value, int p) { return value < ScreenX(p); });
  first = static_cast<std::size_t>(from - persons.begin());
  last = static_cast<std::size_t>(to - persons.begin());
}

}  // namespace sylvane
