#pragma once
// The drawing of the whole pedigree in its box: one symbol per present
// person, a line between the two persons of every couple, and lines from
// every couple down to its children. Everything is redrawn from the grid on
// each call; nothing is kept between calls.

#include "editor/person_symbols.h"
#include "pedigree/pedigree.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// Clears the tree box and draws the whole pedigree, starting from the
// founder couple. Lines and the frame are drawn in the drawing colour in
// force. An absent or unmarried founder leaves the box empty. Whatever the
// grid holds, nothing outside it is read.
void DrawPedigree(Toolkit& tk, const PedigreeGrid& grid, PersonSymbols& symbols);

}  // namespace sylvane
