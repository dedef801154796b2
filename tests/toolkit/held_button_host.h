#pragma once
// A host that keeps a mouse button down for a given number of polls: the
// headless host releases a click at the very next poll, which cannot show
// whether a loop waits for the release.

#include "platform/headless_host.h"

namespace sylvane {

class HeldButtonHost final : public Host {
 public:
  explicit HeldButtonHost(int heldPolls) : heldPolls_(heldPolls) {}

  HeadlessHost inner;
  // Polls still to report the button down.
  int remainingHeld() const { return remaining_; }
  // Polls of the mouse so far.
  int pollCount() const { return polls_; }

  int StartGraphics() override { return inner.StartGraphics(); }
  bool EnterGraphicsMode() override { return inner.EnterGraphicsMode(); }
  void EnterTextMode() override { inner.EnterTextMode(); }
  void CloseGraphics() override { inner.CloseGraphics(); }
  bool InGraphicsMode() const override { return inner.InGraphicsMode(); }
  Canvas& canvas() override { return inner.canvas(); }
  TextConsole& console() override { return inner.console(); }
  bool KeyWaiting() override { return inner.KeyWaiting(); }
  int ReadKey() override { return inner.ReadKey(); }
  bool MouseReset() override { return inner.MouseReset(); }
  void ShowMouse() override { inner.ShowMouse(); }
  void HideMouse() override { inner.HideMouse(); }
  MouseStatus MouseState() override {
    ++polls_;
    if (remaining_ > 0) {
      --remaining_;
      return held_;
    }
    const MouseStatus status = inner.MouseState();
    if (status.buttons != 0) {
      held_ = status;
      remaining_ = heldPolls_;
    }
    return status;
  }
  void ToneOn(int hz) override { inner.ToneOn(hz); }
  void ToneOff() override { inner.ToneOff(); }
  void Delay(int ms) override { inner.Delay(ms); }
  // While the button is held, a wait is the time it stays down.
  void WaitForInput() override {
    if (remaining_ == 0) inner.WaitForInput();
  }
  void Present() override { inner.Present(); }
  bool CloseRequested() const override { return inner.CloseRequested(); }
  void ClearCloseRequest() override { inner.ClearCloseRequest(); }
  bool TerminationRequested() const override { return inner.TerminationRequested(); }
  void WriteStdout(std::string_view line) override { inner.WriteStdout(line); }

 private:
  int heldPolls_;
  int remaining_ = 0;
  int polls_ = 0;
  MouseStatus held_;
};

}  // namespace sylvane
