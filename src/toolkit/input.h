#pragma once
// Mouse and keyboard as the toolkit sees them: the mouse's presence, its
// pointer and buttons, the cell under the pointer, the key codes, and the
// waits for input.
//
// Every wait of the toolkit goes through WaitForInput or ReadKey, which
// sleep until something happens instead of spinning. When the user has
// closed the window, the next of these waits asks "Vous êtes sûr de vouloir
// quitter ?" over what is on the screen: "Confirmation" throws QuitRequested
// (see screen_frame.h), "Annulation" puts the screen back and the wait goes
// on. Closing the window again while that question is open confirms it.

#include <cstdint>

#include "toolkit/screen_item.h"

namespace sylvane {

// A key as the program compares it: the character of a plain key, or the
// second byte of an extended key (which arrives as 0 and then that byte).
using KeyCode = unsigned char;

inline constexpr KeyCode keyEnter = 13;
inline constexpr KeyCode keyEsc = 27;
inline constexpr KeyCode keyUp = 72;
inline constexpr KeyCode keyDown = 80;
inline constexpr KeyCode keyLeft = 75;
inline constexpr KeyCode keyRight = 77;
inline constexpr KeyCode keyPageUp = 73;
inline constexpr KeyCode keyPageDown = 81;
// The byte that announces an extended key.
inline constexpr KeyCode keyExtended = 0;

// Resets the mouse: mouseState 2 (pointer hidden) when a mouse is present,
// 0 otherwise.
void ResetMouse(Toolkit& tk);
// Shows or hides the pointer; nothing without a mouse.
void ShowMouse(Toolkit& tk);
void HideMouse(Toolkit& tk);
// Reads the buttons and the pointer position (kept in tk.mouseX, mouseY);
// true when either button is down. Without a mouse both flags are false.
// Never waits.
bool PollMouseButtons(Toolkit& tk, bool& left, bool& right);
// The cell of a mouse position: (px / cellWidth, py / cellHeight) in
// graphics mode, (px / 8, py / 8) in text mode, truncated; counted from 0.
ScreenPoint MouseCell(const Toolkit& tk, int px, int py);

// True when a key is waiting. Never waits.
bool KeyWaiting(Toolkit& tk);
// The next key byte, waiting asleep for it if needed (see the header
// comment for what a closed window does here).
KeyCode ReadKey(Toolkit& tk);
// Sleeps until a key, a mouse change or a close request arrives, and
// answers a close request as described above.
void WaitForInput(Toolkit& tk);
// If a key is waiting, reads one byte (of an extended key only its leading
// 0) and says whether it was Escape. Never waits.
bool EscapePressed(Toolkit& tk);
// "a".."z" to capitals; every other code, accented letters included, as it
// is.
KeyCode UpCase(KeyCode c);

}  // namespace sylvane
