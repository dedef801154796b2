#include "app/mode_menu.h"

#include <cstddef>
#include <string>

#include "text/cp437.h"

namespace sylvane {

namespace {

constexpr int kReturnItem = kModeCount + 1;

// Puts the mark on item `marked` (1-based) and a blank on every other mode
// item. The mark on "  Retour", left when the menu closes, is never drawn.
void MarkItem(Menu& menu, int marked) {
  for (int i = 1; i <= kModeCount; ++i) {
    std::string text = menu.Item(i);
    if (!text.empty()) text[0] = ' ';
    menu.SetItem(i, text);
  }
  std::string text = menu.Item(marked);
  if (!text.empty()) text[0] = '*';
  menu.SetItem(marked, text);
}

}  // namespace

MenuItems ModeMenuItems(TransmissionMode currentMode) {
  MenuItems items;
  for (int m = 0; m < kModeCount; ++m) {
    items[static_cast<std::size_t>(m)] = " " + modeNames[static_cast<std::size_t>(m)];
  }
  items[kModeCount] = "  Retour";
  // A mode byte outside 0..4 marks nothing rather than an item beyond the
  // five modes.
  if (currentMode < kModeCount) items[currentMode][0] = '*';
  return items;
}

void ChooseMode(Toolkit& tk, TransmissionMode& currentMode) {
  Menu menu(tk);
  menu.Init(50, 450, kReturnItem + 3, 35, ModeMenuItems(currentMode), "--Mode de transmission--");
  int choice = 0;
  do {
    choice = menu.Run();
    if (choice < kReturnItem) currentMode = static_cast<TransmissionMode>(choice - 1);
    MarkItem(menu, choice);
  } while (choice != kReturnItem);
  menu.Done();
}

}  // namespace sylvane
