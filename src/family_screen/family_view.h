#pragma once
// Where the family screen shows a placed family: the tree area in screen
// pixels, the zoom between a readable size and the whole family, the
// scroll, and the person selected; the moves of the selection from person
// to person (to a parent, a child, a neighbour in the row: a partner or a
// sibling), the view following it, and the person under a pixel. Pure
// arithmetic on the placement: nothing is drawn here, so the drawing and
// the hit test share these numbers and a click lands on the person drawn
// there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "family/family.h"
#include "placement/family_lines.h"
#include "placement/family_placement.h"

namespace sylvane {

// The placement at the readable size: each person's room and the least gap
// between neighbours who are not partners, in pixels, and the distance
// between rows.
inline constexpr double kFamilyRoom = 56;
inline constexpr double kFamilyGap = 16;
inline constexpr double kFamilyRowPitch = 84;
// The symbol's half side at the readable size: the grid editor's 21-pixel
// symbols.
inline constexpr int kReadableRadius = 10;
// The routing's sizes at the readable size: the symbol, and lanes two
// pixels apart.
inline constexpr LineSizes kFamilyLineSizes{2.0 * kReadableRadius, 2.0};

struct TreeArea {
  int left = 0, top = 0, right = 0, bottom = 0;  // pixels, edges included
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

enum class SelectionMove { Up, Down, Left, Right };
enum class ScrollMove { PageUp, PageDown, Home, End };

class FamilyView {
 public:
  // The family, which must have passed CheckFamily, placed for `area`, at
  // the readable zoom, the first person of the top row selected and in view.
  FamilyView(const family::Family& family, TreeArea area);

  const FamilyPlacement& placement() const { return placement_; }
  // The family's lines, routed once with the screen's sizes (kFamilyLineSizes).
  const FamilyLines& lines() const { return lines_; }
  const TreeArea& area() const { return area_; }
  std::size_t size() const { return placement_.row.size(); }

  // The zoom levels: 1 (readable) then halves, down to the one that shows
  // the whole family (which may be 1 for a small family).
  const std::vector<double>& ZoomLevels() const { return zooms_; }
  double Zoom() const { return zooms_[zoomLevel_]; }
  bool Readable() const { return zoomLevel_ == 0; }
  // "+" and "-": one level nearer or further; the selection stays in view.
  // False when there is no further level.
  bool ZoomIn();
  bool ZoomOut();

  // The symbol's half side at the zoom in force (at least 1).
  int Radius() const;
  // The centre of person p's symbol on the screen (may lie outside the area).
  double ScreenX(int p) const;
  double ScreenY(int p) const;
  // A point of the placement at `x` across, on the screen.
  double PlaneX(double x) const;
  double RowY(int row) const;
  double RowPitch() const { return kFamilyRowPitch * Zoom(); }

  int Selected() const { return selected_; }
  // Selects p (ignored when out of range) and brings it into view.
  void Select(int p);
  // The selection moved: Up to the parent nearest it across, Down to the
  // child nearest it across (of any of its couples), Left and Right to its
  // neighbour in the row. False when there is none that way.
  bool Move(SelectionMove move);
  // PageUp and PageDown a screen of rows up or down, Home and End to the
  // top left and the bottom right of the family. False when nothing moved.
  bool Scroll(ScrollMove move);

  // The person whose symbol (with a margin of a few pixels) holds the pixel,
  // or -1.
  int PersonAt(int x, int y) const;

  // The rows, and the persons of a row, that fall inside the area: for the
  // drawing, which so touches only what shows.
  void VisibleRows(int& first, int& last) const;
  // The index range [first, last) in placement().rows[row] of the persons
  // whose symbols reach into the area's columns.
  void VisibleInRow(int row, std::size_t& first, std::size_t& last) const;

  double ScrollX() const { return scrollX_; }
  double ScrollY() const { return scrollY_; }

 private:
  void FitZooms();
  void Follow(int p);
  void ClampScroll();
  double PlaneWidth() const;
  double PlaneHeight() const;

  TreeArea area_;
  FamilyPlacement placement_;
  FamilyLines lines_;
  std::vector<std::int32_t> father_, mother_;
  std::vector<std::vector<int>> children_;
  std::vector<double> zooms_;
  std::size_t zoomLevel_ = 0;
  // The point of the family's plane (at the zoom in force, in pixels) at the
  // area's top-left corner.
  double scrollX_ = 0, scrollY_ = 0;
  int selected_ = 0;
};

// "I", "II", ... "XXXIX": the numeral of row r (1-based).
std::string RowNumeral(int r);

}  // namespace sylvane
