/*
 * Recognises a message box by drawing the same one on a second headless host and comparing the two
 * pictures only where the box stands, so the rest of the screen may differ.
 */
#include "tools_session.h"

#include "toolkit/dialogs.h"
#include "toolkit/screen_item.h"

namespace sylvane::testing {

bool ScreenShowsMessage(const HeadlessHost& host, std::string_view cp437) {
  HeadlessHost referenceHost;
  Toolkit reference(referenceHost);
  if (!InitScreenToolkit(reference)) return false;
  ShowMessageBox(reference, 150, 520, cp437);

  const ScreenPoint cell = PerMilleToCell(reference, ScreenPoint{150, 520});
  const int x1 = cell.x * reference.cellWidth - 2;
  const int y1 = cell.y * reference.cellHeight - 2;
  // The box is the text plus three cells wide, with a two-pixel margin: ten characters end at
  // cell.x + 13.
  const int x2 = (cell.x + static_cast<int>(cp437.size()) + 3) * reference.cellWidth + 2;
  const int y2 = (cell.y + 1) * reference.cellHeight + 2;
  const Image shown = host.Screenshot();
  const Canvas& drawn = referenceHost.canvas();
  // Equal sizes let the same coordinates address both pictures.
  if (shown.width != drawn.Width() || shown.height != drawn.Height()) return false;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const bool inkShown = shown.At(x, y) != 0;
      const bool inkDrawn = drawn.GetPixel(x, y) != 0;
      if (inkShown != inkDrawn) return false;
    }
  }
  return true;
}

}  // namespace sylvane::testing
