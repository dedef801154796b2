#pragma once
// Where the 4:3 picture sits in a window of any size, and how a pointer
// position in the window becomes a mouse position for the program. Pure
// arithmetic, shared by the window host and its tests.

namespace sylvane {

struct ViewRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const ViewRect&) const = default;
};

// The largest 4:3 rectangle centred in an area of the given size; the rest
// is the black bars.
ViewRect FitFourByThree(int areaWidth, int areaHeight);

struct MousePoint {
  int x = 0;
  int y = 0;
  bool operator==(const MousePoint&) const = default;
};

// The mouse position for a pointer at (px, py) in an area whose picture
// sits at `view`: in screen pixels of a screenWidth x screenHeight graphics
// screen, or on the virtual 640 x 200 grid in text mode (pass 640 x 200).
// A pointer on the bars is brought to the nearest edge of the picture.
MousePoint PointerToScreen(int px, int py, const ViewRect& view, int screenWidth,
                           int screenHeight);

// Whether a screen of screenWidth x screenHeight pixels must be smoothed
// when it is shown at `view`. Shown smaller than it is in either direction,
// taking for each window pixel the nearest screen pixel would drop whole
// rows or columns: one-pixel lines (box frames, the tree's lines) and the
// strokes of the letters would vanish. At its own size or larger the
// nearest pixel keeps the picture sharp.
bool NeedsSmoothing(const ViewRect& view, int screenWidth, int screenHeight);

// The virtual grid the mouse reports on in text mode: the character at
// column c, row r (1-based) is at (8 (c - 1), 8 (r - 1)).
inline constexpr int kTextMouseWidth = 640;
inline constexpr int kTextMouseHeight = 200;

}  // namespace sylvane
