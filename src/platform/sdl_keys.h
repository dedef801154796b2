#pragma once
// The window library's key codes as the keys the translation knows.

#include "platform/keyboard.h"

namespace sylvane {

// `keycode` is the window library's key code of a key press; keys that type
// text or mean nothing here give Key::Other.
Key KeyFromSdlKeycode(int keycode);

// A key press with its modifiers: Control alone with Y or Z gives
// Key::ControlY or Key::ControlZ, any other press as KeyFromSdlKeycode.
Key KeyFromSdlKeyPress(int keycode, bool control, bool alt);

}  // namespace sylvane
