/*
 * Replays a queue of scripted events to a program in place of real input, with the screen held in
 * memory and time kept as a counter. The Queue calls append events, and DeliverNext takes them
 * from the front when the program polls or waits, so the script moves only as the program looks
 * for input. Keys pass into keys_, while a mouse event stays in pendingMouse_ until MouseState
 * reports it or DropPendingMouse lets it pass. Poll counters keep busy loops from stalling the
 * script.
 */
#include "platform/headless_host.h"

#include <algorithm>

#include "platform/png.h"
#include "platform/viewport.h"

namespace sylvane {

HeadlessHost::HeadlessHost(int width, int height) : canvas_(width, height) {}

void HeadlessHost::QueueBytes(std::string_view bytes) {
  // An empty Keys event would use up a wait without giving a key, so input that translates to no
  // bytes queues nothing.
  if (!bytes.empty()) script_.push_back(Event{EventKind::Keys, std::string(bytes)});
}

void HeadlessHost::QueueText(std::string_view utf8) { QueueBytes(TranslateTextInput(utf8)); }

void HeadlessHost::QueueKey(Key key, bool numLock) {
  QueueBytes(TranslateKeyEvent(KeyEvent{key, numLock, false}));
}

void HeadlessHost::QueueClick(int x, int y, int buttons) {
  // Only the two low button bits are kept: 5 becomes 1, and 4 becomes 0, which MouseState reports
  // like a move, with no release after it.
  script_.push_back(Event{EventKind::Click, {}, x, y, buttons & 3});
}

void HeadlessHost::QueueMove(int x, int y) { script_.push_back(Event{EventKind::Move, {}, x, y, 0}); }

void HeadlessHost::QueueCloseRequest() { script_.push_back(Event{EventKind::Close, {}}); }
void HeadlessHost::QueueTermination() { script_.push_back(Event{EventKind::Termination, {}}); }

void HeadlessHost::QueueAction(std::function<void()> action) {
  Event event{EventKind::Action, {}};
  event.action = std::move(action);
  script_.push_back(std::move(event));
}

bool HeadlessHost::DeliverNext() {
  if (script_.empty()) return false;
  // The event leaves the script before it runs, so an action that queues or polls does not meet
  // itself at the front.
  Event event = std::move(script_.front());
  script_.pop_front();
  switch (event.kind) {
    case EventKind::Keys:
      keys_.Push(event.bytes);
      break;
    case EventKind::Close:
      closeRequested_ = true;
      break;
    case EventKind::Termination:
      terminationRequested_ = true;
      break;
    case EventKind::Action:
      event.action();
      break;
    case EventKind::Click:
    case EventKind::Move:
      DropPendingMouse();
      pendingMouse_ = std::move(event);
      hasPendingMouse_ = true;
      break;
  }
  return true;
}

void HeadlessHost::DropPendingMouse() {
  if (!hasPendingMouse_) return;
  mouseX_ = pendingMouse_.x;
  mouseY_ = pendingMouse_.y;
  ClampMouse();
  hasPendingMouse_ = false;
}

// The limits are those of the mode in force when the event is taken, not when it was queued. On a
// 1024 x 768 canvas x = 2000 becomes 1023.
void HeadlessHost::ClampMouse() {
  const int w = graphics_ ? canvas_.Width() : kTextMouseWidth;
  const int h = graphics_ ? canvas_.Height() : kTextMouseHeight;
  mouseX_ = std::clamp(mouseX_, 0, w - 1);
  mouseY_ = std::clamp(mouseY_, 0, h - 1);
}

int HeadlessHost::StartGraphics() {
  started_ = startResult_ == kGraphicsOk;
  return startResult_;
}

bool HeadlessHost::EnterGraphicsMode() {
  if (!started_) return false;
  graphics_ = true;
  canvas_.ResetGraphicsState();
  ClampMouse();
  return true;
}

void HeadlessHost::EnterTextMode() {
  graphics_ = false;
  console_.Reset();
  ClampMouse();
}

void HeadlessHost::CloseGraphics() {
  graphics_ = false;
  started_ = false;
  closed_ = true;
}

bool HeadlessHost::KeyWaiting() {
  // One poll delivers at most one event: with a close request ahead of a key, the first poll
  // returns false and the second true.
  if (keys_.Empty() && !releasePending_ && !hasPendingMouse_ &&
      (HeadIs(EventKind::Keys) || HeadIs(EventKind::Close) || HeadIs(EventKind::Termination) ||
       HeadIs(EventKind::Action))) {
    DeliverNext();
  } else if (keys_.Empty() && (releasePending_ || hasPendingMouse_ || HeadIsMouse())) {
    // A program that reads only the keyboard never takes the mouse event in
    // front of the next key; after a while it has happened unseen.
    if (++blockedKeyPolls_ >= kIdlePollLimit) {
      blockedKeyPolls_ = 0;
      releasePending_ = false;
      // When only a release was in the way, the next event may be of any kind, so a key can arrive
      // in this very poll.
      if (!hasPendingMouse_) DeliverNext();
      DropPendingMouse();
    }
  }
  return !keys_.Empty();
}

int HeadlessHost::ReadKey() {
  for (;;) {
    if (!keys_.Empty()) {
      keyReadSinceWait_ = true;
      blockedKeyPolls_ = 0;
      return keys_.Pop();
    }
    // Tested after the buffer, so keys delivered before a close request are still read.
    if (CloseRequested()) return kNoKey;
    // Waiting: time passes until the next event; mouse events happen
    // unseen meanwhile.
    ++presents_;
    releasePending_ = false;
    DropPendingMouse();
    if (!DeliverNext()) throw HeadlessScriptEnded();
  }
}

bool HeadlessHost::MouseReset() {
  mouseVisible_ = false;
  return mousePresent_;
}

MouseStatus HeadlessHost::MouseState() {
  if (!mousePresent_) return MouseStatus{};
  if (releasePending_) {
    releasePending_ = false;
    releaseAnnounced_ = false;
    idlePolls_ = 0;
    return MouseStatus{mouseX_, mouseY_, 0};
  }
  // A mouse event behind keys the program has not read yet waits for them.
  if (!hasPendingMouse_ && keys_.Empty() && HeadIsMouse()) DeliverNext();
  if (hasPendingMouse_) {
    hasPendingMouse_ = false;
    mouseX_ = pendingMouse_.x;
    mouseY_ = pendingMouse_.y;
    ClampMouse();
    idlePolls_ = 0;
    blockedKeyPolls_ = 0;
    if (pendingMouse_.kind == EventKind::Click && pendingMouse_.buttons != 0) {
      releasePending_ = true;
      releaseAnnounced_ = false;
      return MouseStatus{mouseX_, mouseY_, pendingMouse_.buttons};
    }
    return MouseStatus{mouseX_, mouseY_, 0};
  }
  // A loop that polls without ever waiting is waiting all the same.
  if (++idlePolls_ >= kIdlePollLimit) {
    idlePolls_ = 0;
    // A mouse event delivered by this wait is left for the next poll; an exhausted script throws
    // from here.
    WaitForInput();
  }
  return MouseStatus{mouseX_, mouseY_, 0};
}

void HeadlessHost::WaitForInput() {
  ++waits_;
  ++presents_;
  idlePolls_ = 0;
  if (releasePending_) {
    // The release of a click is new input once; a program that does not
    // poll for it lets it happen unseen.
    if (!releaseAnnounced_) {
      releaseAnnounced_ = true;
      return;
    }
    releasePending_ = false;
  }
  // A mouse event delivered at the last wait and not polled since: the
  // program is not watching the mouse.
  DropPendingMouse();
  // Keys left over after a read end one wait at once. A second wait without a read in between
  // moves the script on, so an unread key cannot hold it up.
  if (!keys_.Empty() && keyReadSinceWait_) {
    keyReadSinceWait_ = false;
    return;
  }
  keyReadSinceWait_ = false;
  if (!DeliverNext()) throw HeadlessScriptEnded();
}

void HeadlessHost::ToneOn(int hz) {
  // Ending the previous tone first means that only the last entry can still be sounding, which is
  // why ToneOff looks no further. A tone started at 0 and replaced at 50 gets duration 50.
  ToneOff();
  tones_.push_back(RecordedTone{hz, clockMs_, -1});
}

void HeadlessHost::ToneOff() {
  if (!tones_.empty() && tones_.back().durationMs < 0) tones_.back().durationMs = clockMs_ - tones_.back().startMs;
}

void HeadlessHost::Delay(int ms) {
  ++presents_;
  // The clock never runs backwards, since a negative duration would read as a tone still sounding.
  if (ms > 0) clockMs_ += ms;
}

void HeadlessHost::WriteStdout(std::string_view cp437line) { stdoutLines_.emplace_back(cp437line); }

Image HeadlessHost::Screenshot() const { return graphics_ ? canvas_.ToImage() : console_.Render(); }

bool HeadlessHost::SavePng(const std::string& path) const { return WritePng(path, Screenshot()); }

}  // namespace sylvane
