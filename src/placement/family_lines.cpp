#include "placement/family_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <tuple>
#include <utility>

namespace sylvane {
namespace {

class Router {
 public:
  Router(const FamilyPlacement& place, const family::Family& family, const LineSizes& sizes)
      : place_(place), family_(family), h_(sizes.symbol / 2), laneStep_(sizes.laneStep),
        miscarriage_(sizes.miscarriage), cell_(place.cell) {}

  FamilyLines Route() {
    if (!family_.twins.empty()) {
      twinGroup_.assign(family_.size(), -1);
      for (std::size_t g = 0; g < family_.twins.size(); ++g) {
        for (const std::int32_t m : family_.twins[g].members) {
          if (m >= 0 && static_cast<std::size_t>(m) < family_.size()) twinGroup_[static_cast<std::size_t>(m)] = static_cast<int>(g);
        }
      }
    }
    Lanes();
    BridgeLegs();
    Columns();
    lines_.first.reserve(place_.couples.size() + 1);
    for (std::size_t k = 0; k < place_.couples.size(); ++k) {
      lines_.first.push_back(lines_.lines.size());
      Couple(static_cast<int>(k));
    }
    lines_.first.push_back(lines_.lines.size());
    return std::move(lines_);
  }

 private:
  double X(int p) const { return place_.x[static_cast<std::size_t>(p)]; }
  int RowOf(int p) const { return place_.row[static_cast<std::size_t>(p)]; }
  static LineHeight At(int row, LineBand band, double at) { return LineHeight{row, band, at}; }
  static LineHeight Top(int row) { return LineHeight{row, LineBand::Symbol, -1}; }

  void Add(FamilyLineRole role, LinePoint from, LinePoint to, bool doubled, int couple, int child = -1,
           bool dashed = false) {
    lines_.lines.push_back(FamilyLine{role, from, to, doubled, couple, child, dashed});
  }
  // The segments of a path, leaving out those of no length.
  void AddPath(FamilyLineRole role, const std::vector<LinePoint>& path, bool doubled, int couple, int child = -1,
               bool dashed = false) {
    for (std::size_t q = 0; q + 1 < path.size(); ++q) {
      if (path[q] != path[q + 1]) Add(role, path[q], path[q + 1], doubled, couple, child, dashed);
    }
  }

  // Per child of a sibship: the x of the point its twin line leaves the
  // sibship line from, or NaN for a child drawn on its own (no twin, or no
  // co-twin beside it in the row): the middle of each run of neighbours of
  // one twin group.
  std::vector<double> TwinApexes(const std::vector<int>& children, int row) const {
    std::vector<double> apex(children.size(), std::nan(""));
    if (twinGroup_.empty()) return apex;
    const auto groupOf = [&](std::size_t j) {
      const int child = children[j];
      return RowOf(child) == row ? twinGroup_[static_cast<std::size_t>(child)] : -1;
    };
    for (std::size_t j = 0; j < children.size();) {
      const int g = groupOf(j);
      std::size_t end = j + 1;
      while (g >= 0 && end < children.size() && groupOf(end) == g &&
             place_.position[static_cast<std::size_t>(children[end])] ==
                 place_.position[static_cast<std::size_t>(children[end - 1])] + 1) {
        ++end;
      }
      if (g >= 0 && end - j >= 2) {
        const double middle = (X(children[j]) + X(children[end - 1])) / 2;
        for (std::size_t q = j; q < end; ++q) apex[q] = middle;
      }
      j = end;
    }
    return apex;
  }

  // The marks of each run of twins: a bar across the lines of monozygotic
  // twins halfway down, a "?" under the point of twins of unknown zygosity.
  void TwinMarks(int k, const std::vector<int>& children, const std::vector<double>& apex, const LineHeight& sibship) {
    const LineHeight half{sibship.row, LineBand::Twin, sibship.at};
    for (std::size_t j = 0; j < children.size();) {
      if (std::isnan(apex[j])) {
        ++j;
        continue;
      }
      std::size_t end = j + 1;
      while (end < children.size() && apex[end] == apex[j]) ++end;
      const family::Zygosity zygosity =
          family_.twins[static_cast<std::size_t>(twinGroup_[static_cast<std::size_t>(children[j])])].zygosity;
      const auto at = [&](int child) { return (apex[j] + X(child)) / 2; };  // halfway along a twin's line
      if (zygosity == family::Zygosity::Monozygotic) {
        Add(FamilyLineRole::TwinBar, {at(children[j]), half}, {at(children[end - 1]), half}, false, k);
      } else if (zygosity == family::Zygosity::Unknown) {
        lines_.unknownZygosity.push_back({apex[j], half});
      }
      j = end;
    }
  }

  // How far in from each partner a bridge's legs stand: further the higher
  // it is, so that two bridges from one person do not share their way up,
  // and at least a lane's step further than the leg of a lower bridge on
  // the same side of the same person (many levels would bring them
  // nearer), though never beyond nine tenths of the symbol's half.
  void BridgeLegs() {
    legIn_.assign(place_.couples.size(), {0, 0});
    struct Leg {
      int person, side, level, couple;
    };
    std::vector<Leg> legs;
    for (std::size_t k = 0; k < place_.couples.size(); ++k) {
      const FamilyCouple& c = place_.couples[k];
      if (!c.sameRow || c.adjacent) continue;
      const double in =
          h_ * (0.2 + 0.6 * c.bridgeLevel / std::max(1, place_.bridges[static_cast<std::size_t>(RowOf(c.first))] - 1));
      legIn_[k] = {in, in};
      legs.push_back({c.first, 1, c.bridgeLevel, static_cast<int>(k)});
      legs.push_back({c.second, 0, c.bridgeLevel, static_cast<int>(k)});
    }
    std::sort(legs.begin(), legs.end(), [](const Leg& a, const Leg& b) {
      return std::tie(a.person, a.side, a.level) < std::tie(b.person, b.side, b.level);
    });
    for (std::size_t j = 1; j < legs.size(); ++j) {
      const Leg& a = legs[j - 1];
      const Leg& b = legs[j];
      if (a.person != b.person || a.side != b.side) continue;
      double& in = legIn_[static_cast<std::size_t>(b.couple)][static_cast<std::size_t>(b.side)];
      const double before = legIn_[static_cast<std::size_t>(a.couple)][static_cast<std::size_t>(a.side)];
      in = std::min(std::max(in, before + laneStep_), 0.9 * h_);
    }
  }

  // The columns of the upright lines over each row that a partner line
  // coming down to the row's lanes passes: the lines down to its persons
  // from their sibship lines, the lines of descent down to its sibship
  // lines, and the legs of its bridges; sorted.
  void Columns() {
    columns_.assign(place_.rows.size(), {});
    taken_.assign(place_.rows.size(), {});
    for (std::size_t k = 0; k < place_.couples.size(); ++k) {
      const FamilyCouple& c = place_.couples[k];
      if (!c.children.empty()) {
        const int row = RowOf(c.children.front());
        columns_[static_cast<std::size_t>(row)].push_back(c.descentX);
        for (int child : c.children) columns_[static_cast<std::size_t>(RowOf(child))].push_back(X(child));
      }
      if (c.sameRow && !c.adjacent) {
        std::vector<double>& row = columns_[static_cast<std::size_t>(RowOf(c.first))];
        row.push_back(X(c.first) + legIn_[k][1]);
        row.push_back(X(c.second) - legIn_[k][0]);
      }
    }
    for (std::vector<double>& row : columns_) std::sort(row.begin(), row.end());
  }

  // A partner line's column `x` down to the lanes over row `row`: one that
  // would come nearer an upright line there than two lanes stand apart
  // steps aside from it (and from any it then meets, the same way), so as
  // not to run along it; then taken.
  double Beside(int row, double x) {
    const std::vector<double>& columns = columns_[static_cast<std::size_t>(row)];
    std::vector<double>& taken = taken_[static_cast<std::size_t>(row)];
    // Nearer than (a hair less than) a lane's step: a column stepped to is
    // never found again, so that each step passes one line and the steps
    // end.
    const double apart = laneStep_ * 0.999;
    auto near = [&](double at, double& found) {
      auto it = std::upper_bound(columns.begin(), columns.end(), at - apart);
      if (it != columns.end() && *it < at + apart) {
        found = *it;
        return true;
      }
      for (double t : taken) {
        if (std::abs(t - at) < apart) {
          found = t;
          return true;
        }
      }
      return false;
    };
    double found = 0;
    if (near(x, found)) {
      const double way = x >= found ? 1 : -1;
      do {
        x = found + way * laneStep_;
      } while (near(x, found));
    }
    taken.push_back(x);
    return x;
  }

  void Couple(int k) {
    const FamilyCouple& c = place_.couples[static_cast<std::size_t>(k)];
    const double h = h_;
    const int row = RowOf(c.first);
    const LineHeight centre = At(row, LineBand::Symbol, 0);
    const double left = X(c.first), right = X(c.second);
    // Where the line of descent comes down, the placement's: on the partner
    // line, in a gap under a bridge, or beside the lower of partners in two rows.
    const double descentX = c.descentX;
    LineHeight descentTop = centre;
    int childrenRow = row + 1;
    if (!c.sameRow) {
      // Partners in two rows: from the upper one's side into the free space
      // beside it, down through the free space of each row between, down
      // beside the other to its centre's height and into its side; the line
      // of descent leaves that last stretch.
      const int lowRow = RowOf(c.second);
      // The side towards the other, unless a partner stands there.
      double sign = right >= left ? 1 : -1;
      const std::vector<int>& members = place_.rows[static_cast<std::size_t>(row)];
      const auto at = static_cast<std::size_t>(place_.position[static_cast<std::size_t>(c.first)] - 1);
      auto joined = [&](double side) {
        return side > 0 ? place_.partnerOnRight[static_cast<std::size_t>(members[at])]
                        : at > 0 && place_.partnerOnRight[static_cast<std::size_t>(members[at - 1])];
      };
      if (joined(sign) && !joined(-sign)) sign = -sign;
      // Each such couple on a lane of its own, its columns and steps a
      // little apart from the others', so that two of them passing the same
      // gap do not run along each other; never the middle of a gap itself,
      // where the line of descent from a bridge comes down, and at most four
      // steps aside, so as to stay clear of the symbols.
      const int lane = lane_[static_cast<std::size_t>(k)];
      const double shift = (lane % 2 == 0 ? 1 : -1) * ((lane / 2) % 4 + 1) * laneStep_;
      // Two such lines leaving or entering one person on one side do so at
      // heights of their own.
      const double side = ((lane % 8) - 3.5) / 5;
      std::vector<LinePoint> path;
      double x;
      if (joined(sign)) {
        // Partners on both sides: up from its top beside the line from its
        // parents, over a partner, and down the nearest free gap.
        x = Beside(row + 1, FreeColumn(place_, row, left, cell_) + shift);
        const double from = left + (x > left ? 1 : -1) * h * (0.3 + 0.15 * (lane % 4));
        const LineHeight lanes = At(row, LineBand::Lane, lane);
        path = {{from, Top(row)}, {from, lanes}, {x, lanes}};
      } else {
        // Nearer the partner than the middle of the gap, where other lines
        // pass.
        const LineHeight out = At(row, LineBand::Symbol, side);
        x = Beside(row + 1, left + sign * 0.4 * cell_ + shift);
        path = {{left + sign * h, out}, {x, out}};
      }
      const double entry = c.entryX;
      for (int r = row; r < lowRow; ++r) {
        const LineHeight step = At(r + 1, LineBand::Lane, lane);
        path.push_back({x, step});
        x = r + 1 == lowRow ? entry : Beside(r + 2, FreeColumn(place_, r + 1, entry, cell_) + shift);
        path.push_back({x, step});
      }
      descentTop = At(lowRow, LineBand::Symbol, side);
      if (c.entryFromAbove) {
        // The last step runs over everything the line needs there: from
        // where it came down, to the top it enters and to the line of
        // descent.
        const LineHeight step = path.back().y;
        const double reach = c.children.empty() ? entry : descentX;
        path.pop_back();  // the step's end: added below as part of the whole step
        const double from = path.back().x;
        const double lo = std::min({from, entry, reach}), hi = std::max({from, entry, reach});
        AddPath(FamilyLineRole::Partner, path, c.consanguineous, k);
        if (lo < hi) Add(FamilyLineRole::Partner, {lo, step}, {hi, step}, c.consanguineous, k);
        Add(FamilyLineRole::Partner, {entry, step}, {entry, Top(lowRow)}, c.consanguineous, k);
        descentTop = step;
      } else {
        // At a height of its own, as it left.
        const LineHeight into = At(lowRow, LineBand::Symbol, side);
        path.push_back({entry, into});
        path.push_back({entry < right ? right - h : right + h, into});
        AddPath(FamilyLineRole::Partner, path, c.consanguineous, k);
      }
      childrenRow = lowRow + 1;
    } else if (c.adjacent) {
      Add(FamilyLineRole::Partner, {left + h, centre}, {right - h, centre}, c.consanguineous, k);
    } else {
      // Over the persons between them: up from each partner's top, across
      // above the row, at a height of its own so that bridges do not merge.
      // Its legs stand in from the partners (BridgeLegs).
      const LineHeight bridge = At(row, LineBand::Bridge, c.bridgeLevel);
      const double a = left + legIn_[static_cast<std::size_t>(k)][1], b = right - legIn_[static_cast<std::size_t>(k)][0];
      Add(FamilyLineRole::Bridge, {a, Top(row)}, {a, bridge}, false, k);
      Add(FamilyLineRole::Bridge, {a, bridge}, {b, bridge}, c.consanguineous, k);
      Add(FamilyLineRole::Bridge, {b, bridge}, {b, Top(row)}, false, k);
      // The line of descent leaves the bridge between the left partner and
      // its neighbour, where no one stands.
      descentTop = bridge;
    }
    if (c.children.empty()) return;
    // The sibship line stands above the row under the parents', where the
    // children are unless they were brought down beside a partner.
    const int topRow = childrenRow;
    const LineHeight sibship = At(topRow, LineBand::Sibship, c.sibshipLevel);
    // Each child's way down: straight from the sibship line, or for a child
    // drawn further down (beside a partner from a later generation) through
    // the free space between the persons of every row it passes, with
    // steps just above each row.
    paths_.resize(c.children.size());
    // Twins of the row come down from one point of the sibship line, the
    // middle of their run of neighbours.
    const std::vector<double> apex = TwinApexes(c.children, topRow);
    double lo = descentX, hi = descentX;
    for (std::size_t j = 0; j < c.children.size(); ++j) {
      const int child = c.children[j];
      const int childRow = RowOf(child);
      const double cx = X(child);
      std::vector<LinePoint>& path = paths_[j];
      path.clear();
      double x = childRow == topRow ? cx : FreeColumn(place_, topRow, cx, cell_);
      if (!std::isnan(apex[j])) x = apex[j];
      path.push_back({x, sibship});
      for (int r = topRow; r < childRow; ++r) {
        const LineHeight step = At(r + 1, LineBand::Step, 0);
        path.push_back({x, step});
        x = r + 1 == childRow ? cx : FreeColumn(place_, r + 1, cx, cell_);
        path.push_back({x, step});
      }
      const bool small = family_.persons[static_cast<std::size_t>(child)].birth == family::Birth::Miscarriage;
      path.push_back({cx, small ? At(childRow, LineBand::Symbol, -miscarriage_) : Top(childRow)});
      lo = std::min(lo, path.front().x);
      hi = std::max(hi, path.front().x);
    }
    Add(FamilyLineRole::Descent, {descentX, descentTop}, {descentX, sibship}, false, k);
    Add(FamilyLineRole::Sibship, {lo, sibship}, {hi, sibship}, false, k);
    TwinMarks(k, c.children, apex, sibship);
    for (std::size_t j = 0; j < c.children.size(); ++j) {
      // A child adopted in hangs from his adoptive parents by a dashed line.
      const int child = c.children[j];
      const bool dashed = family_.persons[static_cast<std::size_t>(child)].adopted == family::Adoption::In;
      AddPath(FamilyLineRole::Child, paths_[j], false, k, child, dashed);
    }
  }

  // A lane for each couple in two rows, from the upper row to the lower:
  // first-fit by upper row, so that two couples whose lines pass one row
  // never share a lane; and the lanes each row needs.
  void Lanes() {
    lane_.assign(place_.couples.size(), -1);
    lines_.lanes.assign(place_.rows.size(), 0);
    std::vector<int> crossing;
    for (std::size_t k = 0; k < place_.couples.size(); ++k) {
      if (!place_.couples[k].sameRow) crossing.push_back(static_cast<int>(k));
    }
    auto top = [&](int k) { return RowOf(place_.couples[static_cast<std::size_t>(k)].first); };
    auto bottom = [&](int k) { return RowOf(place_.couples[static_cast<std::size_t>(k)].second); };
    std::stable_sort(crossing.begin(), crossing.end(), [&](int a, int b) { return top(a) < top(b); });
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    using Busy = std::pair<int, int>;  // the last row a lane is used in, the lane
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    int lanes = 0;
    for (int k : crossing) {
      while (!busy.empty() && busy.top().first < top(k)) {
        free.push(busy.top().second);
        busy.pop();
      }
      if (free.empty()) free.push(lanes++);
      const int lane = free.top();
      free.pop();
      lane_[static_cast<std::size_t>(k)] = lane;
      busy.emplace(bottom(k), lane);
      for (int r = top(k); r <= bottom(k); ++r) {
        int& over = lines_.lanes[static_cast<std::size_t>(r)];
        over = std::max(over, lane + 1);
      }
    }
  }

  const FamilyPlacement& place_;
  const family::Family& family_;
  const double h_, laneStep_, miscarriage_, cell_;
  std::vector<int> twinGroup_;  // per person, its twin group or -1; empty for a family without twins
  FamilyLines lines_;
  std::vector<int> lane_;  // per couple in two rows, its lane; -1 for the others
  std::vector<std::vector<LinePoint>> paths_;
  std::vector<std::array<double, 2>> legIn_;  // per bridge, its legs' way in: at `second`, at `first`
  std::vector<std::vector<double>> columns_;  // per row, the upright lines over it (Columns)
  std::vector<std::vector<double>> taken_;    // per row, the partner lines' columns down to its lanes
};

}  // namespace

FamilyLines RouteFamilyLines(const FamilyPlacement& placement, const family::Family& family, const LineSizes& sizes) {
  return Router(placement, family, sizes).Route();
}

}  // namespace sylvane
