#pragma once
// Keys as the program reads them: one byte per key. A plain key is its
// code-page-437 character; an extended key is 0 followed by its scan code.
// The translation from window events is pure, so it is tested without a
// window: the host describes each key press as a KeyEvent and each piece of
// typed text as UTF-8.
//
// Letters, digits and punctuation come from text input (so the keyboard
// layout in use, AZERTY included, decides them); the key events give the
// keys that type no text. Keypad digits type text when Num Lock is on and
// give nothing as key events then, so no key is delivered twice.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace sylvane {

// Scan codes of the extended keys (the byte that follows the 0).
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;
inline constexpr int kScanF1 = 59;  // F1..F10 are 59..68

// Plain key bytes that come from key events rather than text input.
inline constexpr int kByteBackspace = 8;
inline constexpr int kByteTab = 9;
inline constexpr int kByteEnter = 13;
inline constexpr int kByteEscape = 27;
// Ctrl+Y and Ctrl+Z, the family screen's "Rétablit" and "Annule": their
// control bytes, as a terminal gives them. No other Control letter gives a
// byte, so that none can pass for Backspace, Tab or Enter.
inline constexpr int kByteControlY = 25;
inline constexpr int kByteControlZ = 26;

// The keys the translation knows, whatever library reports them.
enum class Key {
  Other,  // any key that types text or has no meaning here
  Up, Down, Left, Right, PageUp, PageDown, Home, End, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Enter, Escape, Backspace, Tab,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4,
  Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadEnter,
  ControlY, ControlZ,  // the letter keys Y and Z (of the layout in use) with Control alone
};

struct KeyEvent {
  Key key = Key::Other;
  bool numLock = false;
  // Control or Alt held. The bytes do not depend on it: such presses of
  // letter keys type no text, so they give nothing, and the keys of their
  // own (arrows, Enter, ...) give their usual bytes.
  bool ctrlOrAlt = false;
};

// The bytes one key press gives: "" (the key types text, has no code, or is
// F11, which the window keeps for full screen), one plain byte, or 0 and a
// scan code. Keypad digits give their digit when Num Lock is off (no text is
// typed then); with Num Lock on they give nothing because the text input
// brings the digit. The keypad's period gives Delete with Num Lock off.
std::string TranslateKeyEvent(const KeyEvent& event);

// The code-page-437 bytes of typed text (é gives 130). Characters with no
// code-page-437 form are dropped, as are control characters, which come
// through key events instead.
std::string TranslateTextInput(std::string_view utf8);

// The keyboard buffer: bytes in the order the keys were pressed.
class KeyQueue {
 public:
  void Push(std::string_view bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  bool Empty() const { return bytes_.empty(); }
  std::size_t Size() const { return bytes_.size(); }
  // The oldest byte, removed; -1 when the buffer is empty.
  int Pop();
  void Clear() { bytes_.clear(); }

 private:
  std::deque<unsigned char> bytes_;
};

}  // namespace sylvane
