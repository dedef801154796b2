/*
 * Writes texts and draws boxes on the cell grid, through the console in text mode and the canvas
 * in graphics mode. GotoCell sets the toolkit cursor together with the console cursor or canvas
 * pen, and the writing functions start from there. In graphics mode each text or box panel first
 * clears its own rectangle through ClearRect, so the canvas background colour must be set
 * beforehand.
 */
#include "toolkit/text_output.h"

#include <string>

#include "text/cp437.h"

namespace sylvane {

namespace {

constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';

// A text row of the box: `first` and `last` at its ends, `fill` between.
std::string BoxRow(int total, char first, char fill, char last) {
  std::string row(static_cast<std::size_t>(total), fill);
  row.front() = first;
  row.back() = last;
  return row;
}

void DrawTextBox(Toolkit& tk, int col, int row, int panels, int height, int width) {
  int total = width * panels;
  if (total > static_cast<int>(kMaxTextLength)) total = static_cast<int>(kMaxTextLength);
  // BoxRow needs at least one character: it writes to the front and back of the row.
  if (total <= 0) return;
  const std::string top = BoxRow(total, kTopLeft, kHorizontal, kTopRight);
  const std::string bottom = BoxRow(total, kBottomLeft, kHorizontal, kBottomRight);
  std::string middle = BoxRow(total, kVertical, ' ', ' ');
  for (int i = 1; i <= panels; ++i) {
    const int position = i * width;
    // Two panels of width 10 get bars at positions 10 and 20, besides the left edge at 1;
    // positions beyond the cut row are skipped.
    if (position >= 1 && position <= total) middle[static_cast<std::size_t>(position - 1)] = kVertical;
  }
  GotoCell(tk, col, row);
  WriteText(tk, top);
  for (int i = 1; i <= height; ++i) {
    GotoCell(tk, col, row + i);
    WriteText(tk, middle);
  }
  GotoCell(tk, col, row + height + 1);
  WriteText(tk, bottom);
}

void DrawGraphicsBox(Toolkit& tk, int col, int row, int panels, int height, int width) {
  Canvas& canvas = tk.host.canvas();
  for (int i = 1; i <= panels; ++i) {
    // Neighbouring panels overlap by 4 pixels around their common column. Clearing the second
    // removes the right edge of the first, and its own left edge then divides the two.
    const int leftCol = col + (i - 1) * width;
    const int rightCol = col + i * width;
    const int x1 = leftCol * tk.cellWidth - 2;
    const int y1 = row * tk.cellHeight - 2;
    const int x2 = rightCol * tk.cellWidth + 2;
    const int y2 = (row + height) * tk.cellHeight + 2;
    ClearRect(tk, x1, y1, x2, y2);
    canvas.Rectangle(x1, y1, x2, y2);
  }
}

}  // namespace

void GotoCell(Toolkit& tk, int col, int row) {
  tk.cursorCol = static_cast<std::int16_t>(col);
  tk.cursorRow = static_cast<std::int16_t>(row);
  if (tk.screenMode == ScreenMode::Text) {
    tk.host.console().GotoXY(col, row);
  } else if (tk.screenMode == ScreenMode::Graphics) {
    tk.host.canvas().MoveTo(col * tk.cellWidth, row * tk.cellHeight);
  }
}

void WriteText(Toolkit& tk, std::string_view s) {
  if (s.size() > kMaxTextLength) s = s.substr(0, kMaxTextLength);
  if (tk.screenMode == ScreenMode::Text) {
    // Unlike the graphics path, this leaves cursorCol and cursorRow where GotoCell last set them.
    tk.host.console().Write(s);
    return;
  }
  if (tk.screenMode != ScreenMode::Graphics) return;
  Canvas& canvas = tk.host.canvas();
  const int length = static_cast<int>(s.size());
  const int px = canvas.PenX();
  const int py = canvas.PenY();
  // The pen marks the bottom of the text's row, so the text lies one cell height above it. The
  // cleared area reaches a pixel past that on the left and below, and can cut into a neighbour.
  ClearRect(tk, px - 1, py - tk.cellHeight, px + length * tk.cellWidth, py + 1);
  canvas.OutText(px, py - tk.cellHeight, s);
  // Advances by whole cells rather than by the drawn width, so the next text continues on the
  // grid.
  GotoCell(tk, tk.cursorCol + length, tk.cursorRow);
}

void WriteCentred(Toolkit& tk, std::string_view s) {
  if (s.size() > kMaxTextLength) s = s.substr(0, kMaxTextLength);
  const int length = static_cast<int>(s.size());
  // In 79 columns a text of 19 characters starts at column 30.
  GotoCell(tk, (tk.screenCols - length) / 2, tk.cursorRow);
  WriteText(tk, s);
  // Moving to the next row lets calls stack; ShowHeading relies on this to put its underline below
  // the title.
  GotoCell(tk, 1, tk.cursorRow + 1);
}

void ShowHeading(Toolkit& tk, std::string_view s) {
  if (s.size() > kMaxTextLength) s = s.substr(0, kMaxTextLength);
  ClearScreen(tk);
  WriteCentred(tk, s);
  WriteCentred(tk, std::string(s.size(), '='));
}

void DrawBox(Toolkit& tk, int col, int row, int panels, int height, int width) {
  if (tk.screenMode == ScreenMode::Text) {
    DrawTextBox(tk, col, row, panels, height, width);
  } else if (tk.screenMode == ScreenMode::Graphics) {
    DrawGraphicsBox(tk, col, row, panels, height, width);
  }
}

void ClearRect(Toolkit& tk, int x1, int y1, int x2, int y2) {
  if (tk.screenMode != ScreenMode::Graphics) return;
  Canvas& canvas = tk.host.canvas();
  const FillSetting kept = canvas.FillSettings();
  // Only the colour is swapped; the caller's fill is put back afterwards, so clearing leaves later
  // filled drawing unaffected.
  canvas.SetFill(kept.pattern, canvas.Background());
  canvas.Bar(x1, y1, x2, y2);
  canvas.SetFill(kept);
}

}  // namespace sylvane
