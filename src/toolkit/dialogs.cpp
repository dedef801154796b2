/*
 * Builds the dialogs from two pieces, a two-item menu that waits for an answer and a one-row box
 * that does not; ShowMessage combines them.
 */
#include "toolkit/dialogs.h"

#include <string>

#include "text/cp437.h"
#include "toolkit/menu.h"
#include "toolkit/number_text.h"
#include "toolkit/screen_item.h"
#include "toolkit/sound.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

// With the three cells that ShowMessageBox adds, this makes the box 30 wide.
constexpr int kStatusLength = 27;

}  // namespace

bool Confirm(Toolkit& tk, std::string_view question) {
  Beep(tk);
  Menu menu(tk);
  menu.Init(50, 600, 5, 40, MenuItems{"Confirmation", "Annulation"}, question);
  // Init selects item 1; this moves to item 2, so that Enter pressed at once declines.
  menu.SelectNext();
  menu.Draw();
  const std::int16_t answer = menu.Run();
  menu.Done();
  return answer == 1;
}

void ShowMessageBox(Toolkit& tk, std::int16_t px, std::int16_t py, std::string_view text) {
  const std::string shown = CutText(text);
  const ScreenPoint cell = PerMilleToCell(tk, ScreenPoint{px, py});
  DrawBox(tk, cell.x, cell.y, 1, 1, static_cast<int>(shown.size()) + 3);
  GotoCell(tk, cell.x, cell.y + 1);
  WriteText(tk, shown);
}

void ShowStatus(Toolkit& tk, std::int16_t px, std::int16_t py, std::string_view text) {
  // 28 dashes are enough to fill the 27 characters even when the text is empty.
  ShowMessageBox(tk, px, py, PadRight(std::string(text) + std::string(28, '-'), kStatusLength));
}

void ShowMessage(Toolkit& tk, std::string_view text) {
  ShowMessageBox(tk, 150, 520, text);
  while (!Confirm(tk, "Message vu ?")) {
  }
}

}  // namespace sylvane
