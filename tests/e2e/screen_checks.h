#pragma once
// Checks of what a session's screen shows at the place of a message box or
// of a person card: the picture a freshly started toolkit draws for the same
// content, compared as ink against background, so that the colour in force
// when it was drawn does not matter.

#include <string_view>

#include "e2e/session.h"
#include "editor/person_card.h"
#include "text/cp437.h"
#include "toolkit/dialogs.h"
#include "toolkit/screen_item.h"
#include "toolkit/text_output.h"

namespace sylvane::testing {

// Where the main menu's box has its corner.
inline constexpr ScreenPoint kMainMenuPoint{150, 250};

struct PixelBox {
  int x1;
  int y1;
  int x2;
  int y2;
};

// True when every pixel of `box` is ink (not black) on both pictures or on
// neither.
inline bool SameInk(const Image& shown, const Canvas& drawn, const PixelBox& box) {
  if (shown.width != drawn.Width() || shown.height != drawn.Height()) return false;
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) {
      if ((shown.At(x, y) != 0) != (drawn.GetPixel(x, y) != 0)) return false;
    }
  }
  return true;
}

// True when the screen shows the message box of ShowMessage for `cp437`,
// frame included.
inline bool ScreenShowsMessage(const HeadlessHost& host, std::string_view cp437) {
  HeadlessHost referenceHost;
  Toolkit reference(referenceHost);
  if (!InitScreenToolkit(reference)) return false;
  constexpr ScreenPoint kMessagePoint{150, 520};
  ShowMessageBox(reference, kMessagePoint.x, kMessagePoint.y, cp437);
  const ScreenPoint cell = PerMilleToCell(reference, kMessagePoint);
  const PixelBox box{cell.x * reference.cellWidth - 2, cell.y * reference.cellHeight - 2,
                     (cell.x + static_cast<int>(cp437.size()) + 3) * reference.cellWidth + 2,
                     (cell.y + 1) * reference.cellHeight + 2};
  return SameInk(host.Screenshot(), referenceHost.canvas(), box);
}

// True when the screen shows, in the card's three boxes, the card of
// (generation, slot) as `grid` and `simulation` give it.
inline bool ScreenShowsCard(const HeadlessHost& host, const PedigreeGrid& grid, const SimulationState& simulation,
                            int generation, int slot) {
  HeadlessHost referenceHost;
  Toolkit reference(referenceHost);
  if (!InitScreenToolkit(reference)) return false;
  ShowPersonCard(reference, grid, simulation, generation, slot);
  const ScreenPoint cell = PerMilleToCell(reference, kPersonCardCorner);
  const PixelBox box{cell.x * reference.cellWidth - 2, cell.y * reference.cellHeight - 2,
                     (cell.x + kPersonCardBoxes * kPersonCardColumnWidth) * reference.cellWidth + 2,
                     (cell.y + kPersonCardRows) * reference.cellHeight + 2};
  return SameInk(host.Screenshot(), referenceHost.canvas(), box);
}

// True when the cells from (col, row) on show `cp437` as WriteText draws it
// there, and nothing else.
inline bool ScreenShowsTextAt(const HeadlessHost& host, int col, int row, std::string_view cp437) {
  HeadlessHost referenceHost;
  Toolkit reference(referenceHost);
  if (!InitScreenToolkit(reference)) return false;
  GotoCell(reference, col, row);
  WriteText(reference, cp437);
  // The text of the cells at row r lies between the pen heights of rows
  // r - 1 and r.
  const PixelBox box{col * reference.cellWidth, (row - 1) * reference.cellHeight,
                     (col + static_cast<int>(cp437.size())) * reference.cellWidth - 1,
                     row * reference.cellHeight - 1};
  return SameInk(host.Screenshot(), referenceHost.canvas(), box);
}

// Where the results table has its corner, and the columns of its texts
// counted from there.
inline constexpr ScreenPoint kResultsPoint{100, 700};
inline constexpr int kResultsPossibleOffset = 16;
inline constexpr int kResultsIndexOffset = 32;
inline constexpr int kResultsExactOffset = 48;

// True when the results table shows `utf8` at the column `offset` cells
// into its box, on the line of the k-th listed mode (k = 0, 1, ...; -1 for
// the header).
inline bool ScreenShowsResult(const HeadlessHost& host, int k, int offset, const char* utf8) {
  HeadlessHost referenceHost;
  Toolkit reference(referenceHost);
  if (!InitScreenToolkit(reference)) return false;
  const ScreenPoint corner = PerMilleToCell(reference, kResultsPoint);
  return ScreenShowsTextAt(host, corner.x + offset, corner.y + 2 + k, Cp437(utf8));
}

// True when the person card's exact box shows `utf8` on the card's row
// `line` (1 for the first).
inline bool ScreenShowsCardExact(const HeadlessHost& host, int line, const char* utf8) {
  HeadlessHost referenceHost;
  Toolkit reference(referenceHost);
  if (!InitScreenToolkit(reference)) return false;
  const ScreenPoint corner = PerMilleToCell(reference, kPersonCardCorner);
  return ScreenShowsTextAt(host, corner.x + 2 * kPersonCardColumnWidth, corner.y + line, Cp437(utf8));
}

// True when the screen shows the main menu's box as at start-up, with its
// first item highlighted.
inline bool ScreenShowsMainMenu(const HeadlessHost& host) {
  Session atStart;
  atStart.Run();
  if (!atStart.waitingForInput) return false;
  Toolkit& tk = atStart.program.toolkit;
  const ScreenPoint cell = PerMilleToCell(tk, kMainMenuPoint);
  // The box of the menu's title and five items.
  const PixelBox box{cell.x * tk.cellWidth - 2, cell.y * tk.cellHeight - 2, (cell.x + 50) * tk.cellWidth + 2,
                     (cell.y + 6) * tk.cellHeight + 2};
  return SameInk(host.Screenshot(), atStart.host.canvas(), box);
}

}  // namespace sylvane::testing
