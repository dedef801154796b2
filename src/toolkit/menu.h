#pragma once
// The menu: a framed box with a title row and up to ten items, one of them
// highlighted between "[" and "]". Arrows (and the letters H and P, which
// share their codes), the space bar and Enter (and S, which shares the code
// of Delete) drive it from the keyboard; a left click on an item chooses it;
// Escape walks the highlight down to the last item and chooses it, which
// callers make the way out.
//
// Calling order: Init; optionally KeepItemColour or DimUnselected, and
// SelectNext or SelectPrevious to preselect, and Draw; then Run once or
// repeatedly (each run redraws the whole menu and starts on the item chosen
// last); finally Done. Items may be changed with SetItem between runs.
//
// Every item drawn leaves the highlight colour in force, so whatever is
// drawn next is in the highlight colour unless the caller sets colours.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/input.h"
#include "toolkit/screen_item.h"

namespace sylvane {

inline constexpr int kMaxMenuItems = 10;

// Item texts; slots past the menu's item count are ignored.
using MenuItems = std::array<std::string, kMaxMenuItems>;

class Menu : public ScreenItem {
 public:
  explicit Menu(Toolkit& tk) : ScreenItem(tk) {}

  // Places the box's top-left corner at the per-mille point (px, py).
  // lineCount is the number of items + 3 (4..13); width is in cells,
  // borders included. Texts are copied, cut to 50 characters. Draws
  // nothing; item 1 is selected and unselected items are dimmed.
  void Init(std::int16_t px, std::int16_t py, std::int16_t lineCount, std::int16_t width,
            const MenuItems& items, std::string_view title);
  // Ends the menu's use. It owns no resources beyond its texts, which its
  // destructor frees; the menu stays on the screen and the caller redraws
  // what lies beneath.
  void Done() {}

  // Items that are not highlighted in the normal colour (the default).
  void DimUnselected() { dimUnselected = true; }
  // Items that are not highlighted in the colour in force.
  void KeepItemColour() { dimUnselected = false; }

  void Draw();
  void SelectNext();
  void SelectPrevious();
  // Draws the menu and lets the user choose; returns the item chosen
  // (1..item count). The pointer is shown while it runs; it returns only
  // once the mouse buttons are released.
  std::int16_t Run();

  int ItemCount() const { return lineCount - 3; }
  // Item i (1..10), cut to 50 characters.
  void SetItem(int i, std::string_view text);
  const std::string& Item(int i) const;

  // One item, highlighted or not; leaves the highlight colour in force.
  void DrawItem(int i, bool highlighted);
  // The item under the pointer position of the last button poll, or 0.
  int ItemAtMouse() const;

  std::int16_t lineCount = 4;
  std::int16_t width = 0;
  std::int16_t selected = 1;
  std::int16_t left = 0;
  std::int16_t top = 0;
  MenuItems items;
  std::string title;
  bool dimUnselected = true;

 private:
  // Reads one key and acts on it; returns the key code handled.
  KeyCode HandleKey();
  // Acts on a left click; true when it chose an item.
  bool HandleClick();
  // How a text of the menu was last drawn in graphics mode, to stroke it
  // again where a neighbour's drawing cut into it.
  struct DrawnText {
    bool shown = false;
    int colour = 0;
    bool bracketed = false;
  };

  void DrawGraphicsItem(int i, bool highlighted);
  // The bracket glyphs of item i in the given colour, without clearing.
  void StrokeBrackets(int i, int colour);
  // Item i or the title drawn again over itself as it was last drawn.
  void StrokeItem(int i);
  void StrokeTitle();
  int TitleCol() const;

  std::array<DrawnText, kMaxMenuItems> drawn_{};
  DrawnText drawnTitle_;
};

}  // namespace sylvane
