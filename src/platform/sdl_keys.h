#pragma once
// The window library's key codes as the keys the translation knows.

#include "platform/keyboard.h"

namespace sylvane {

// `keycode` is the window library's key code of a key press; keys that type
// text or mean nothing here give Key::Other.
Key KeyFromSdlKeycode(int keycode);

}  // namespace sylvane
