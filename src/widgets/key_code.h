#pragma once
// The gauges' key reading: one key code per key, with the digits of the
// keypad standing for the arrow and page keys.

#include "toolkit/input.h"

namespace sylvane {

// The code the gauges compare for a character already read (the second byte
// of an extended key): letters in capitals, and "8", "2", "4", "6", "9", "3"
// as Up, Down, Left, Right, Page Up and Page Down. Because an extended key
// is known by its second byte alone, the letters H, P, K and M give the same
// codes as Up, Down, Left and Right.
KeyCode GaugeKeyCode(KeyCode c);

// Waits (asleep) for one key and returns its code as GaugeKeyCode gives it;
// an extended key is read as its second byte.
KeyCode ReadKeyCode(Toolkit& tk);

}  // namespace sylvane
