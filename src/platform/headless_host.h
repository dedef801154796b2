#pragma once
// A host without a window: the same canvas and console in memory, input from
// a script, tones recorded against a simulated clock, screenshots as PNG.
//
// The script is one sequence of events, delivered in order:
//   - keys (bytes, typed text, extended keys) reach the keyboard buffer when
//     the program looks at the keyboard or waits;
//   - a click moves the pointer, holds its buttons down for one poll of
//     MouseState, and the next poll reports them released;
//   - a move only moves the pointer;
//   - a close request sets CloseRequested;
//   - a termination (a signal to the process) sets TerminationRequested and
//     CloseRequested;
//   - an action runs a function of the test's own, at the moment the program
//     reaches it (another program writing a file while this one waits, a
//     look at the screen as it then is).
// A poll never takes a mouse event that comes after a key not yet taken.
// When the program waits (ReadKey without a key, WaitForInput) and the
// script is exhausted, HeadlessScriptEnded is thrown, so a test ends instead
// of hanging. A loop that polls the mouse without waiting counts as waiting
// after kIdlePollLimit polls that found nothing.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"

namespace sylvane {

// Thrown when the program waits for input the script no longer has. It only
// unwinds to the test that ran the program.
class HeadlessScriptEnded : public std::runtime_error {
 public:
  HeadlessScriptEnded() : std::runtime_error("headless script ended while the program waits for input") {}
};

// A tone the speaker played: its frequency, when it started on the
// simulated clock, and how long it lasted (-1 while still sounding).
struct RecordedTone {
  int hz = 0;
  std::int64_t startMs = 0;
  std::int64_t durationMs = -1;
  bool operator==(const RecordedTone&) const = default;
};

class HeadlessHost final : public Host {
 public:
  static constexpr int kIdlePollLimit = 100000;

  explicit HeadlessHost(int width = Canvas::kDefaultWidth, int height = Canvas::kDefaultHeight);

  // Configuration before the program starts.
  void SetStartResult(int code) { startResult_ = code; }
  void SetMousePresent(bool present) { mousePresent_ = present; }

  // The script.
  void QueueBytes(std::string_view bytes);     // each byte one key, as given
  void QueueText(std::string_view utf8);       // typed text, converted like the window's
  void QueueKey(Key key, bool numLock = false);  // a key event, e.g. Key::Down
  void QueueClick(int x, int y, int buttons = 1);
  void QueueMove(int x, int y);
  void QueueCloseRequest();
  void QueueTermination();
  void QueueAction(std::function<void()> action);
  bool ScriptEmpty() const { return script_.empty(); }

  // What the program did.
  const std::vector<RecordedTone>& Tones() const { return tones_; }
  std::int64_t ElapsedMs() const { return clockMs_; }
  const std::vector<std::string>& StdoutLines() const { return stdoutLines_; }
  int PresentCount() const { return presents_; }
  int WaitCount() const { return waits_; }
  bool MouseVisible() const { return mouseVisible_; }
  bool GraphicsClosed() const { return closed_; }
  // The screen in force (the canvas, or the console rendered) as a PNG.
  bool SavePng(const std::string& path) const;
  // The screen in force as an image.
  Image Screenshot() const;

  // Host.
  int StartGraphics() override;
  bool EnterGraphicsMode() override;
  void EnterTextMode() override;
  void CloseGraphics() override;
  bool InGraphicsMode() const override { return graphics_; }
  Canvas& canvas() override { return canvas_; }
  TextConsole& console() override { return console_; }
  bool KeyWaiting() override;
  int ReadKey() override;
  bool MouseReset() override;
  void ShowMouse() override { mouseVisible_ = true; }
  void HideMouse() override { mouseVisible_ = false; }
  MouseStatus MouseState() override;
  void ToneOn(int hz) override;
  void ToneOff() override;
  void Delay(int ms) override;
  void WaitForInput() override;
  void Present() override { ++presents_; }
  bool CloseRequested() const override { return closeRequested_ || terminationRequested_; }
  void ClearCloseRequest() override { closeRequested_ = false; }
  bool TerminationRequested() const override { return terminationRequested_; }
  void WriteStdout(std::string_view cp437line) override;

 private:
  enum class EventKind { Keys, Click, Move, Close, Termination, Action };
  struct Event {
    EventKind kind;
    std::string bytes;
    int x = 0;
    int y = 0;
    int buttons = 0;
    std::function<void()> action{};
  };

  bool HeadIs(EventKind kind) const { return !script_.empty() && script_.front().kind == kind; }
  bool HeadIsMouse() const { return HeadIs(EventKind::Click) || HeadIs(EventKind::Move); }
  // Delivers the next event as if time passed; false when there is none.
  bool DeliverNext();
  // A mouse event the program did not poll in time happened unseen: the
  // pointer moved, a click came and went.
  void DropPendingMouse();
  void ClampMouse();

  Canvas canvas_;
  TextConsole console_;
  KeyQueue keys_;
  std::deque<Event> script_;
  bool graphics_ = false;
  bool started_ = false;
  bool closed_ = false;
  int startResult_ = kGraphicsOk;
  bool mousePresent_ = true;
  bool mouseVisible_ = false;
  int mouseX_ = 0;
  int mouseY_ = 0;
  bool releasePending_ = false;  // a click was reported; the next poll releases it
  bool releaseAnnounced_ = false;  // a wait already returned for that release
  bool hasPendingMouse_ = false;   // a delivered mouse event the next poll takes
  Event pendingMouse_{EventKind::Move, {}, 0, 0, 0};
  int blockedKeyPolls_ = 0;  // key polls that found a mouse event in the way
  bool keyReadSinceWait_ = false;
  bool closeRequested_ = false;
  bool terminationRequested_ = false;
  int idlePolls_ = 0;
  std::int64_t clockMs_ = 0;
  std::vector<RecordedTone> tones_;
  std::vector<std::string> stdoutLines_;
  int presents_ = 0;
  int waits_ = 0;
};

}  // namespace sylvane
