/*
 * Keeps a grid of character cells and draws it as a picture of palette indices. Writing stores
 * each byte with the attribute in force at that moment, so later colour changes leave existing
 * cells as they are. The cursor is 1-based, while the cell array is 0-based and runs row by row.
 * Inside Write the column may stand one past the right edge; it is brought back before the call
 * returns.
 */
#include "platform/text_console.h"

#include <algorithm>

#include "platform/font_tables.h"

namespace sylvane {

TextConsole::TextConsole() { Reset(); }

void TextConsole::Reset() {
  attribute_ = 0x07;
  Clear();
}

void TextConsole::Clear() {
  cells_.fill(ConsoleCell{' ', attribute_});
  cursorX_ = 1;
  cursorY_ = 1;
  ++changes_;
}

void TextConsole::GotoXY(int col, int row) {
  cursorX_ = std::clamp(col, 1, kColumns);
  cursorY_ = std::clamp(row, 1, kRows);
}

void TextConsole::SetTextColour(int colour) {
  // The second modulo makes negative colours valid: -1 gives -1 + 16 = 15, and 17 gives 1. The
  // background bits are kept.
  attribute_ = static_cast<unsigned char>((attribute_ & 0xF0) | (((colour % 16) + 16) % 16));
}

void TextConsole::SetTextBackground(int colour) {
  attribute_ = static_cast<unsigned char>((attribute_ & 0x0F) | ((((colour % 8) + 8) % 8) << 4));
}

void TextConsole::HighIntensity() { attribute_ = static_cast<unsigned char>(attribute_ | 0x08); }
void TextConsole::LowIntensity() { attribute_ = static_cast<unsigned char>(attribute_ & ~0x08); }

void TextConsole::ScrollUp() {
  // The copy runs forward, so each row is read before it is overwritten.
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), ConsoleCell{' ', attribute_});
}

void TextConsole::NewLine() {
  cursorX_ = 1;
  if (cursorY_ == kRows) ScrollUp();
  else ++cursorY_;
}

void TextConsole::Write(std::string_view cp437) {
  // WriteLine must see the outcome of its own Write alone, so even an empty text clears the flag.
  wrappedAtEnd_ = false;
  for (char ch : cp437) {
    if (cursorX_ > kColumns) NewLine();
    cells_[static_cast<std::size_t>((cursorY_ - 1) * kColumns + (cursorX_ - 1))] =
        ConsoleCell{static_cast<unsigned char>(ch), attribute_};
    ++cursorX_;
  }
  // The cursor rests on the next cell; a write that filled the last column
  // moves it to the start of the next row, as the screen's own cursor does.
  if (cursorX_ > kColumns) {
    // Eighty characters written from column 1 of row 3 end here, and the cursor goes to column 1
    // of row 4.
    NewLine();
    wrappedAtEnd_ = true;
  }
  ++changes_;
}

void TextConsole::WriteLine(std::string_view cp437) {
  Write(cp437);
  // A line that ended exactly at the right edge has already gone to the
  // next row; it is not followed by an empty row.
  if (!wrappedAtEnd_) NewLine();
  wrappedAtEnd_ = false;
}

ConsoleCell TextConsole::Cell(int col, int row) const {
  if (col < 1 || col > kColumns || row < 1 || row > kRows) return ConsoleCell{};
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + (col - 1))];
}

std::string TextConsole::RowText(int row) const {
  std::string text;
  for (int col = 1; col <= kColumns; ++col) text += static_cast<char>(Cell(col, row).ch);
  return text;
}

Image TextConsole::Render() const {
  Image image(kPixelWidth, kPixelHeight);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const ConsoleCell& cell = cells_[static_cast<std::size_t>(row * kColumns + col)];
      const std::uint8_t fg = cell.attribute & 0x0F;
      const std::uint8_t bg = (cell.attribute >> 4) & 0x07;
      const std::uint8_t* glyph = kVgaGlyphs[cell.ch];
      for (int gy = 0; gy < kGlyphHeight; ++gy) {
        std::uint8_t* out = &image.At(col * kGlyphWidth, row * kGlyphHeight + gy);
        // Bit 7 of a glyph row is its leftmost pixel.
        for (int gx = 0; gx < kGlyphWidth; ++gx) out[gx] = ((glyph[gy] >> (7 - gx)) & 1) ? fg : bg;
      }
    }
  }
  return image;
}

}  // namespace sylvane
