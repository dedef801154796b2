#pragma once
// The host in a window: a resizable window titled "Sylvane" showing the
// canvas or the console, whichever mode is in force, as a 4:3 picture with
// black bars at any window size (high-density displays included), smoothed
// when the window is smaller than the screen so that no line is lost; F11
// toggles full screen. Keys and the mouse come from the window, tones from
// the audio device. The windowing library stays inside the implementation.
//
// The window shows the screen at most about 60 times a second, and always
// before the program waits. While the program runs without waiting, polling
// KeyWaiting (a calculation, once per tree) or MouseState, the host looks
// at the window's events every few milliseconds and shows the screen when
// it changed, so the status box, the gauge and its lamp are seen as they
// are drawn; a window resized or uncovered meanwhile is drawn again. Only
// the rows that changed since the last frame are converted.
//
// The window's close button sets CloseRequested. SIGTERM and SIGINT, while
// the host lives, set TerminationRequested and CloseRequested: the waits
// look at them at least every 50 ms (the signal's handler only notes it);
// a second signal ends the process at once. Without a window (before a
// successful StartGraphics, or after CloseGraphics) no input can come:
// KeyWaiting is false, ReadKey returns Escape instead of waiting forever,
// WaitForInput sleeps 10 ms, and the mouse is absent.

#include <memory>
#include <string_view>

#include "platform/host.h"

namespace sylvane {

class SdlHost final : public Host {
 public:
  explicit SdlHost(int width = Canvas::kDefaultWidth, int height = Canvas::kDefaultHeight);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  int StartGraphics() override;
  bool EnterGraphicsMode() override;
  void EnterTextMode() override;
  void CloseGraphics() override;
  bool InGraphicsMode() const override;
  Canvas& canvas() override;
  TextConsole& console() override;
  bool KeyWaiting() override;
  int ReadKey() override;
  bool MouseReset() override;
  void ShowMouse() override;
  void HideMouse() override;
  MouseStatus MouseState() override;
  void ToneOn(int hz) override;
  void ToneOff() override;
  void Delay(int ms) override;
  void WaitForInput() override;
  void Present() override;
  bool CloseRequested() const override;
  void ClearCloseRequest() override;
  bool TerminationRequested() const override;
  void WriteStdout(std::string_view cp437line) override;

  // Shows the screen in force now, whatever the rate limit (for the
  // benchmark and the smoke test).
  void PresentNow();
  // The number of frames actually shown since the host was made, so a test
  // can see how often a run is shown.
  long FramesShown() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sylvane
