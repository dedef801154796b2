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
  drawn_ = {};
  drawnTitle_ = {};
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
  if (highlighted) {
    SetHighlightColour(tk);
  } else if (dimUnselected) {
    SetNormalColour(tk);
  }
  if (tk.screenMode == ScreenMode::Graphics) {
    DrawGraphicsItem(i, highlighted);
  } else {
    GotoCell(tk, left + 2, top + i + 1);
    WriteText(tk, highlighted ? "[" : " ");
    WriteText(tk, Item(i));
    WriteText(tk, highlighted ? "]" : " ");
  }
  SetHighlightColour(tk);
}

// The font's glyphs stay in their row's band, but a write clears two pixel
// rows more, the top of the band below, where the capitals and accents of
// the next item begin; and a text of wide letters can run past its cells
// into the bracket's. Drawn by the plain three writes, items would lose
// their last letter and the item below a redrawn one its tops. So the item
// is drawn in the same cells with the same writes, in an order that clips
// nothing of its own, the brackets it had are stroked away in the
// background colour first (they may cross letters no write clears), and
// its neighbours are stroked again over what its writes cleared.
void Menu::DrawGraphicsItem(int i, bool highlighted) {
  Toolkit& tk = toolkit();
  const int itemRow = top + i + 1;
  const int openingCol = left + 2;
  const int closingCol = openingCol + 1 + static_cast<int>(Item(i).size());
  if (!highlighted) StrokeBrackets(i, tk.host.canvas().Background());
  GotoCell(tk, openingCol, itemRow);
  WriteText(tk, highlighted ? "[" : " ");
  GotoCell(tk, closingCol, itemRow);
  WriteText(tk, highlighted ? "]" : " ");
  GotoCell(tk, openingCol + 1, itemRow);
  WriteText(tk, Item(i));
  GotoCell(tk, closingCol + 1, itemRow);
  drawn_[static_cast<std::size_t>(i - 1)] = DrawnText{true, tk.host.canvas().Colour(), highlighted};
  if (i == 1) {
    StrokeTitle();
  } else {
    StrokeItem(i - 1);
  }
  if (i < ItemCount()) StrokeItem(i + 1);
}

void Menu::StrokeBrackets(int i, int colour) {
  Toolkit& tk = toolkit();
  Canvas& canvas = tk.host.canvas();
  const int kept = canvas.Colour();
  const int textTop = (top + i) * tk.cellHeight;
  const int openingCol = left + 2;
  const int closingCol = openingCol + 1 + static_cast<int>(Item(i).size());
  canvas.SetColour(colour);
  canvas.OutText(openingCol * tk.cellWidth, textTop, "[");
  canvas.OutText(closingCol * tk.cellWidth, textTop, "]");
  canvas.SetColour(kept);
}

void Menu::StrokeItem(int i) {
  const DrawnText& drawn = drawn_[static_cast<std::size_t>(i - 1)];
  if (!drawn.shown) return;
  Toolkit& tk = toolkit();
  Canvas& canvas = tk.host.canvas();
  const int kept = canvas.Colour();
  canvas.SetColour(drawn.colour);
  canvas.OutText((left + 3) * tk.cellWidth, (top + i) * tk.cellHeight, Item(i));
  canvas.SetColour(kept);
  if (drawn.bracketed) StrokeBrackets(i, drawn.colour);
}

void Menu::StrokeTitle() {
  if (!drawnTitle_.shown) return;
  Toolkit& tk = toolkit();
  Canvas& canvas = tk.host.canvas();
  const int kept = canvas.Colour();
  canvas.SetColour(drawnTitle_.colour);
  canvas.OutText(TitleCol() * tk.cellWidth, top * tk.cellHeight, title);
  canvas.SetColour(kept);
}

int Menu::TitleCol() const { return left + (width - static_cast<int>(title.size())) / 2; }

void Menu::Draw() {
  Toolkit& tk = toolkit();
  DrawBox(tk, left, top, 1, lineCount - 2, width);
  drawn_ = {};
  GotoCell(tk, TitleCol(), top + 1);
  WriteText(tk, title);
  if (tk.screenMode == ScreenMode::Graphics) drawnTitle_ = DrawnText{true, tk.host.canvas().Colour(), false};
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
