/*
 * Turns key presses and typed text into the bytes a program reads, and holds them in arrival order
 * until they are popped. The two translations share no state; their result is a byte string the
 * caller pushes into the queue, where an empty string adds nothing. Keys that type text return
 * empty from the key event translation, so their character enters through the text translation
 * alone.
 */
#include "platform/keyboard.h"

#include "text/cp437.h"

namespace sylvane {

namespace {

// Built from a character list because the leading zero would end a C string literal; Up gives the
// two bytes 0, 72.
std::string Extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string Plain(int byte) { return std::string(1, static_cast<char>(byte)); }

}  // namespace

std::string TranslateKeyEvent(const KeyEvent& event) {
  switch (event.key) {
    case Key::Up: return Extended(kScanUp);
    case Key::Down: return Extended(kScanDown);
    case Key::Left: return Extended(kScanLeft);
    case Key::Right: return Extended(kScanRight);
    case Key::PageUp: return Extended(kScanPageUp);
    case Key::PageDown: return Extended(kScanPageDown);
    case Key::Home: return Extended(kScanHome);
    case Key::End: return Extended(kScanEnd);
    case Key::Insert: return Extended(kScanInsert);
    case Key::Delete: return Extended(kScanDelete);
    case Key::F1: case Key::F2: case Key::F3: case Key::F4: case Key::F5:
    case Key::F6: case Key::F7: case Key::F8: case Key::F9: case Key::F10:
      // Needs F1 to F10 to be consecutive in Key: F3 gives 59 + 2 = 61.
      return Extended(kScanF1 + (static_cast<int>(event.key) - static_cast<int>(Key::F1)));
    case Key::Enter:
    case Key::KeypadEnter: return Plain(kByteEnter);
    case Key::Escape: return Plain(kByteEscape);
    case Key::Backspace: return Plain(kByteBackspace);
    case Key::Tab: return Plain(kByteTab);
    case Key::Keypad0: case Key::Keypad1: case Key::Keypad2: case Key::Keypad3: case Key::Keypad4:
    case Key::Keypad5: case Key::Keypad6: case Key::Keypad7: case Key::Keypad8: case Key::Keypad9:
      // With Num Lock on the digit arrives as typed text.
      if (event.numLock) return "";
      return Plain('0' + (static_cast<int>(event.key) - static_cast<int>(Key::Keypad0)));
    case Key::KeypadPeriod:
      return event.numLock ? "" : Extended(kScanDelete);
    case Key::ControlY: return Plain(kByteControlY);
    case Key::ControlZ: return Plain(kByteControlZ);
    case Key::F11:
    case Key::F12:
    case Key::Other:
      return "";
  }
  return "";
}

std::string TranslateTextInput(std::string_view utf8) {
  std::string converted;
  TryCp437(utf8, converted);
  std::string out;
  for (char c : converted) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // The unsigned byte matters: é is 130, which a signed char would hold as a negative number and
    // this test would drop.
    if (byte >= 32 && byte != 127) out += c;
  }
  return out;
}

int KeyQueue::Pop() {
  if (bytes_.empty()) return -1;
  const int byte = bytes_.front();
  bytes_.pop_front();
  return byte;
}

}  // namespace sylvane
