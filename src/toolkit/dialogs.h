#pragma once
// The dialogs: the yes/no confirmation, the one-line message box, the
// 30-cell status box and the message that insists until it is seen. All of
// them are drawn in the colours in force and stay on the screen until
// something is drawn over them.

#include <cstdint>
#include <string_view>

#include "toolkit/screen_frame.h"

namespace sylvane {

// Beeps, then asks the question (at most 50 characters) in a menu of
// "Confirmation" and "Annulation", the second preselected. True exactly
// when "Confirmation" is chosen; Escape answers "Annulation".
bool Confirm(Toolkit& tk, std::string_view question);
// A box of one row at the cell of the per-mille point (px, py), three cells
// wider than the text, with the text in its first column. Returns at once.
void ShowMessageBox(Toolkit& tk, std::int16_t px, std::int16_t py, std::string_view text);
// The text followed by "-" characters, exactly 27 characters, in a box 30
// cells wide. Returns at once.
void ShowStatus(Toolkit& tk, std::int16_t px, std::int16_t py, std::string_view text);
// A message box, then "Message vu ?" asked again and again until the user
// answers "Confirmation".
void ShowMessage(Toolkit& tk, std::string_view text);

}  // namespace sylvane
