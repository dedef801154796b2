#pragma once
// Text output and boxes on the cell grid, in both screen modes: the
// toolkit cursor, plain, centred and heading texts, framed boxes and the
// clearing of a pixel rectangle.
//
// Cells: in text mode a cell is a character position (1-based). In
// graphics mode the pen of cell (col, row) is pixel (col * cellWidth,
// row * cellHeight) and the text of that cell fills the band of pixel rows
// just above it, so a box whose frame is at rows r and r + h + 1 holds text
// in rows r + 1 .. r + h.

#include <string_view>

#include "toolkit/screen_frame.h"

namespace sylvane {

// Moves the toolkit cursor (and the text cursor or the pen) to a cell.
void GotoCell(Toolkit& tk, int col, int row);
// Writes at most 50 characters at the cursor in the colours in force. In
// graphics mode the cells under the text are cleared first and the cursor
// moves on by the text's length; in text mode the screen cursor moves and
// the toolkit cursor stays.
void WriteText(Toolkit& tk, std::string_view s);
// Writes s centred on the cursor's row, then moves to column 1 of the next
// row.
void WriteCentred(Toolkit& tk, std::string_view s);
// Clears the screen and writes s centred, underlined by as many "=" on the
// next row.
void ShowHeading(Toolkit& tk, std::string_view s);
// A frame of `panels` boxes side by side, each `width` cells wide with
// `height` inner rows, its top-left cell at (col, row); the inside is
// blanked. In text mode the frame is drawn with the line characters and is
// at most 50 cells wide.
void DrawBox(Toolkit& tk, int col, int row, int panels, int height, int width);
// Graphics mode: fills the pixel rectangle with the background colour,
// keeping the fill setting in force.
void ClearRect(Toolkit& tk, int x1, int y1, int x2, int y2);

}  // namespace sylvane
