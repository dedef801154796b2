#pragma once
// The host: the one interface through which the program reaches the screen,
// the text console, the keyboard, the mouse, the speaker and the clock. Two
// implementations exist: SdlHost (a window) and HeadlessHost (memory only,
// driven by a script, for tests).
//
// Call order:
//   1. Construct the host. It is in text mode with a clear console; no
//      window is open yet.
//   2. StartGraphics() once: opens the window (SdlHost) and returns 0, or a
//      negative code when no display can be opened. The console, keyboard
//      and clock work whatever the result; graphics do not.
//   3. EnterGraphicsMode() / EnterTextMode() as often as needed; the window
//      shows the canvas or the console, whichever mode is in force.
//   4. Drawing goes to canvas() or console(); it reaches the window at the
//      next Present(), which WaitForInput(), ReadKey() and Delay() always do
//      before they wait. A program that polls KeyWaiting() or MouseState()
//      without waiting (a calculation) is shown as it draws all the same,
//      at the bounded picture rate.
//   5. Input loops poll KeyWaiting() and MouseState() and call
//      WaitForInput() between polls instead of spinning; after each wait
//      they look at CloseRequested().
//   6. CloseGraphics() at the end closes the window; the exit lines are
//      also written with WriteStdout().

#include <cstdint>
#include <string_view>

#include "platform/canvas.h"
#include "platform/text_console.h"

namespace sylvane {

// ReadKey's result when it returned without a key because a close request
// of the window is pending (see ReadKey).
inline constexpr int kNoKey = -1;

// Start-up result codes.
inline constexpr int kGraphicsOk = 0;
inline constexpr int kGraphicsNotDetected = -2;  // no display could be opened

struct MouseStatus {
  int x = 0;
  int y = 0;
  // Bit 0 the left button, bit 1 the right one.
  int buttons = 0;
  bool Left() const { return (buttons & 1) != 0; }
  bool Right() const { return (buttons & 2) != 0; }
};

class Host {
 public:
  virtual ~Host() = default;

  // Graphics start-up: 0 on success, negative on failure.
  virtual int StartGraphics() = 0;
  // Enters graphics mode: the canvas is reset (cleared, colours, fill, pen,
  // write mode, text scale) and shown. Returns false, changing nothing, when
  // graphics were not started successfully.
  virtual bool EnterGraphicsMode() = 0;
  // Enters the 80 x 25 text mode: the console is reset (light grey on black,
  // cleared) and shown.
  virtual void EnterTextMode() = 0;
  // Closes the window; the host stays in text mode and drawing goes
  // nowhere.
  virtual void CloseGraphics() = 0;
  virtual bool InGraphicsMode() const = 0;

  virtual Canvas& canvas() = 0;
  virtual TextConsole& console() = 0;

  // True when a key byte is waiting. Never waits; cheap enough to call once
  // per simulated tree. Now and then (a few milliseconds apart, not per
  // call) it also takes in the window's events and shows a changed screen.
  virtual bool KeyWaiting() = 0;
  // The next key byte (0..255), waiting (asleep) if none is there. An
  // extended key gives 0, then its scan code on the next call. Returns
  // kNoKey without a key when a close request is pending, so a program
  // waiting for a key can ask its quit question.
  virtual int ReadKey() = 0;

  // The mouse: reset reports whether one is present; show and hide the
  // pointer; the state is in screen pixels in graphics mode and on the
  // virtual 640 x 200 grid in text mode. Never waits.
  virtual bool MouseReset() = 0;
  virtual void ShowMouse() = 0;
  virtual void HideMouse() = 0;
  virtual MouseStatus MouseState() = 0;

  // The speaker: a square wave of `hz` until ToneOff. Without an audio
  // device the program stays silent; that is not an error.
  virtual void ToneOn(int hz) = 0;
  virtual void ToneOff() = 0;
  // Returns after about `ms` milliseconds.
  virtual void Delay(int ms) = 0;

  // Presents the screen, then sleeps until new input arrives: a key, a
  // change of the mouse, or a close request. Returns at once when the
  // program has read keys since the last wait and more are waiting.
  virtual void WaitForInput() = 0;
  // Shows the screen in force; calls closer together than about 1/60 s (more
  // on a display where showing a frame is slow) are merged: the last one is
  // shown at the next chance.
  virtual void Present() = 0;

  // The window's close button was pressed, or the process was asked to end
  // (and not yet cleared).
  virtual bool CloseRequested() const = 0;
  virtual void ClearCloseRequest() = 0;
  // The process was asked to end by a termination signal (SIGTERM, SIGINT).
  // Nobody is there to answer a question: the program ends as after a
  // confirmed quit. Stays set once set; CloseRequested is then true too.
  virtual bool TerminationRequested() const = 0;

  // A code-page-437 line printed on the standard output (converted to
  // UTF-8), so the terminal keeps it after the window closes.
  virtual void WriteStdout(std::string_view cp437line) = 0;
};

}  // namespace sylvane
