#pragma once
// The 80 x 25 colour text screen: cells of one code-page-437 character and
// one attribute, a cursor, and the text colours in force. It renders itself
// with the 8 x 16 VGA glyphs into a 640 x 400 picture of palette indices.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/palette.h"

namespace sylvane {

// An attribute byte: bits 0..3 the text colour (bit 3 is the intensity
// bit), bits 4..6 the background colour.
struct ConsoleCell {
  unsigned char ch = ' ';
  unsigned char attribute = 0x07;
  bool operator==(const ConsoleCell&) const = default;
};

struct ConsolePosition {
  int x = 0;
  int y = 0;
};

class TextConsole {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kGlyphWidth = 8;
  static constexpr int kGlyphHeight = 16;
  static constexpr int kPixelWidth = kColumns * kGlyphWidth;   // 640
  static constexpr int kPixelHeight = kRows * kGlyphHeight;    // 400

  // A cleared screen, light grey on black, cursor at (1, 1).
  TextConsole();

  // What setting the text mode does: light grey on black, then Clear.
  void Reset();
  // Every cell a space in the current attribute (so in the current
  // background); the cursor at (1, 1).
  void Clear();
  // The cursor to column 1..80, row 1..25; values outside are brought to
  // the nearest edge.
  void GotoXY(int col, int row);
  // The cursor, 1-based.
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }

  // Text colour 0..15 (taken modulo 16) and background 0..7 (modulo 8);
  // they apply to the characters written next.
  void SetTextColour(int colour);
  void SetTextBackground(int colour);
  // Set or clear the intensity bit (bit 3) of the text colour.
  void HighIntensity();
  void LowIntensity();
  int TextColour() const { return attribute_ & 0x0F; }
  int TextBackground() const { return (attribute_ >> 4) & 0x07; }
  unsigned char Attribute() const { return attribute_; }

  // Writes every byte as its glyph at the cursor, which moves right; past
  // column 80 it goes to column 1 of the next row, and below row 25 the
  // screen scrolls up one row (the new row blank in the current attribute).
  void Write(std::string_view cp437);
  // Write, then the cursor to column 1 of the next row (scrolling at the
  // bottom). A text that ends in the last column is not followed by an empty
  // row.
  void WriteLine(std::string_view cp437);

  // The bottom-right corner of the text window counted from 0: (79, 24).
  ConsolePosition WindowMax() const { return ConsolePosition{kColumns - 1, kRows - 1}; }

  // The cell at column 1..80, row 1..25; a position outside gives a blank
  // cell.
  ConsoleCell Cell(int col, int row) const;
  // The characters of row 1..25, 80 bytes of code page 437.
  std::string RowText(int row) const;

  // The screen drawn with the VGA glyphs, 640 x 400 palette indices. The
  // cursor is not drawn.
  Image Render() const;
  // Raised by every change of a cell; lets a presenter skip unchanged
  // frames.
  std::uint64_t ChangeCount() const { return changes_; }

 private:
  void NewLine();
  void ScrollUp();

  std::array<ConsoleCell, kColumns * kRows> cells_{};
  int cursorX_ = 1;
  int cursorY_ = 1;
  unsigned char attribute_ = 0x07;
  bool wrappedAtEnd_ = false;  // the last Write filled the row's last column
  std::uint64_t changes_ = 0;
};

}  // namespace sylvane
