/*
 * Turns a key press into a Key without keeping any state: the Control chords are tested first, and
 * every other press falls through to one switch over the key codes.
 */
#include "platform/sdl_keys.h"

#include <SDL.h>

namespace sylvane {

Key KeyFromSdlKeycode(int keycode) {
  switch (keycode) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F6: return Key::F6;
    case SDLK_F7: return Key::F7;
    case SDLK_F8: return Key::F8;
    case SDLK_F9: return Key::F9;
    case SDLK_F10: return Key::F10;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    // Keypad digits have codes apart from the digit row, and Num Lock is not looked at here:
    // keypad 7 gives Keypad7 either way, while the 7 above the letters ends in the default.
    case SDLK_KP_0: return Key::Keypad0;
    case SDLK_KP_1: return Key::Keypad1;
    case SDLK_KP_2: return Key::Keypad2;
    case SDLK_KP_3: return Key::Keypad3;
    case SDLK_KP_4: return Key::Keypad4;
    case SDLK_KP_5: return Key::Keypad5;
    case SDLK_KP_6: return Key::Keypad6;
    case SDLK_KP_7: return Key::Keypad7;
    case SDLK_KP_8: return Key::Keypad8;
    case SDLK_KP_9: return Key::Keypad9;
    case SDLK_KP_PERIOD: return Key::KeypadPeriod;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    default: return Key::Other;
  }
}

Key KeyFromSdlKeyPress(int keycode, bool control, bool alt) {
  // SDL names a letter key by its unshifted character, so the lower-case constants match with
  // Shift held too. With Control and Alt both down, Y reaches the switch and gives Key::Other.
  if (control && !alt && keycode == SDLK_y) return Key::ControlY;
  if (control && !alt && keycode == SDLK_z) return Key::ControlZ;
  return KeyFromSdlKeycode(keycode);
}

}  // namespace sylvane
