#include "toolkit/menu.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "text/cp437.h"
#include "toolkit/input.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

constexpr KeyCode kSpace = 32;
// The letter S, which is also the second byte of Delete.
constexpr KeyCode kLetterS = 83;

}  // namespace

void Menu::Init(std::int16_t px, std::int16_t py, std::int16_t lines, std::int16_t boxWidth,
                const MenuItems& texts, std::string_view menuTitle) {
  ScreenItem::Init(px, py);
  title = CutText(menuTitle);
  // A menu holds one to ten items; anything else is a caller's mistake,
  // kept within the item slots so that no draw reads past them.
  assert(lines >= 4 && lines <= kMaxMenuItems + 3);
  lineCount = std::clamp<std::int16_t>(lines, 4, kMaxMenuItems + 3);
  width = boxWidth;
  dimUnselected = true;
  left = col;
  top = row;
  for (int i = 0; i < kMaxMenuItems; ++i) items[static_cast<std::size_t>(i)] = CutText(texts[static_cast<std::size_t>(i)]);
  selected = 1;
}

void Menu::SetItem(int i, std::string_view text) {
  assert(i >= 1 && i <= kMaxMenuItems);
  if (i < 1 || i > kMaxMenuItems) return;
  items[static_cast<std::size_t>(i - 1)] = CutText(text);
}

const std::string& Menu::Item(int i) const {
  assert(i >= 1 && i <= kMaxMenuItems);
  return items[static_cast<std::size_t>(std::clamp(i, 1, kMaxMenuItems) - 1)];
}

void Menu::DrawItem(int i, bool highlighted) {
  Toolkit& tk = toolkit();
  const std::string& text = Item(i);
  const int itemRow = top + i + 1;
  const int openingCol = left + 2;
  const int closingCol = openingCol + 1 + static_cast<int>(text.size());
  const char* opening = " ";
  const char* closing = " ";
  if (highlighted) {
    opening = "[";
    closing = "]";
  }
  if (tk.screenMode == ScreenMode::Graphics) {
    // The stroked brackets reach a few pixels above and below the text band
    // that a write clears: erase any brackets left from an earlier highlight
    // stroke by stroke, so that moving the highlight leaves no marks.
    if (!highlighted) EraseBrackets(openingCol, closingCol, itemRow);
  }
  if (highlighted) {
    SetHighlightColour(tk);
  } else if (dimUnselected) {
    SetNormalColour(tk);
  }
  if (tk.screenMode == ScreenMode::Graphics) {
    // Proportional letters can be wider than their cells; writing the
    // closing bracket before the text keeps its clearing from cutting off
    // the text's last letter. The cells and the final cursor are those of
    // the three writes in reading order.
    GotoCell(tk, openingCol, itemRow);
    WriteText(tk, opening);
    GotoCell(tk, closingCol, itemRow);
    WriteText(tk, closing);
    GotoCell(tk, openingCol + 1, itemRow);
    WriteText(tk, text);
    GotoCell(tk, closingCol + 1, itemRow);
  } else {
    GotoCell(tk, openingCol, itemRow);
    WriteText(tk, opening);
    WriteText(tk, text);
    WriteText(tk, closing);
  }
  SetHighlightColour(tk);
}

void Menu::EraseBrackets(int openingCol, int closingCol, int itemRow) {
  Canvas& canvas = toolkit().host.canvas();
  const Toolkit& tk = toolkit();
  const int colour = canvas.Colour();
  const int textTop = (itemRow - 1) * tk.cellHeight;
  canvas.SetColour(canvas.Background());
  canvas.OutText(openingCol * tk.cellWidth, textTop, "[");
  canvas.OutText(closingCol * tk.cellWidth, textTop, "]");
  canvas.SetColour(colour);
}

void Menu::Draw() {
  Toolkit& tk = toolkit();
  DrawBox(tk, left, top, 1, lineCount - 2, width);
  GotoCell(tk, left + (width - static_cast<int>(title.size())) / 2, top + 1);
  WriteText(tk, title);
  for (int i = 1; i <= ItemCount(); ++i) DrawItem(i, false);
  DrawItem(selected, true);
}

void Menu::SelectNext() {
  DrawItem(selected, false);
  ++selected;
  if (selected > ItemCount()) selected = 1;
  DrawItem(selected, true);
}

void Menu::SelectPrevious() {
  DrawItem(selected, false);
  --selected;
  if (selected <= 0) selected = static_cast<std::int16_t>(ItemCount());
  DrawItem(selected, true);
}

int Menu::ItemAtMouse() const {
  const Toolkit& tk = toolkit();
  const ScreenPoint cell = MouseCell(tk, tk.mouseX, tk.mouseY);
  if (cell.x >= left && cell.x <= left + width - 3 && cell.y >= top + 1 &&
      cell.y <= top + lineCount - 3) {
    return cell.y - top;
  }
  return 0;
}

KeyCode Menu::HandleKey() {
  Toolkit& tk = toolkit();
  KeyCode code = ReadKey(tk);
  if (code == keyExtended) code = ReadKey(tk);
  code = UpCase(code);
  if (code == kLetterS) code = keyEnter;
  if (code == kSpace) code = keyDown;
  if (code == keyDown) SelectNext();
  if (code == keyUp) SelectPrevious();
  if (code == keyEsc) {
    while (selected < ItemCount()) SelectNext();
  }
  return code;
}

bool Menu::HandleClick() {
  DrawItem(selected, false);
  int n = ItemAtMouse();
  const bool chosen = n != 0;
  if (!chosen) n = selected;
  selected = static_cast<std::int16_t>(n);
  DrawItem(selected, true);
  return chosen;
}

std::int16_t Menu::Run() {
  Toolkit& tk = toolkit();
  Draw();
  ShowMouse(tk);
  for (;;) {
    bool leftDown = false;
    bool rightDown = false;
    const bool buttonDown = PollMouseButtons(tk, leftDown, rightDown);
    if (!buttonDown && !KeyWaiting(tk)) {
      WaitForInput(tk);
      continue;
    }
    if (leftDown) {
      if (HandleClick()) break;
      // The button is still down away from the items: wait for it to move
      // or be released rather than redrawing the same item in a loop.
      WaitForInput(tk);
    } else if (!rightDown) {
      const KeyCode code = HandleKey();
      if (code == keyEnter || code == keyEsc) break;
    } else {
      // The right button alone does nothing; a waiting key stays until it
      // is released.
      WaitForInput(tk);
    }
  }
  const std::int16_t result = selected;
  bool leftDown = false;
  bool rightDown = false;
  while (PollMouseButtons(tk, leftDown, rightDown)) WaitForInput(tk);
  HideMouse(tk);
  return result;
}

}  // namespace sylvane
