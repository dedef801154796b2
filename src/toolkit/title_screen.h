#pragma once
// The title screen of the tools menu's "Version" item.

#include "toolkit/screen_frame.h"

namespace sylvane {

// Shows the program's name, its credit line and its two dates in a menu
// drawn all in the highlight colour, until the user chooses the last line
// (Escape does). The screen is not cleared afterwards.
void ShowTitleScreen(Toolkit& tk);

}  // namespace sylvane
