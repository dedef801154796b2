/*
 * Reads one key as a single code: the prefix of an extended key is dropped and the byte after it
 * goes through the digit table.
 */
#include "widgets/key_code.h"

namespace sylvane {

KeyCode GaugeKeyCode(KeyCode c) {
  c = UpCase(c);
  switch (c) {
    case '8': return keyUp;
    case '2': return keyDown;
    case '4': return keyLeft;
    case '6': return keyRight;
    case '9': return keyPageUp;
    case '3': return keyPageDown;
    default: return c;
  }
}

KeyCode ReadKeyCode(Toolkit& tk) {
  KeyCode c = ReadKey(tk);
  if (c == keyExtended) c = ReadKey(tk);
  return GaugeKeyCode(c);
}

}  // namespace sylvane
