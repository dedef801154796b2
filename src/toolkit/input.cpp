#include "toolkit/input.h"

#include "toolkit/cell_math.h"
#include "toolkit/quit_question.h"

namespace sylvane {

void ResetMouse(Toolkit& tk) {
  tk.mouseState = 0;
  if (tk.host.MouseReset()) tk.mouseState = 2;
}

void ShowMouse(Toolkit& tk) {
  if (tk.mouseState == 0) return;
  tk.host.ShowMouse();
  tk.mouseState = 1;
}

void HideMouse(Toolkit& tk) {
  if (tk.mouseState == 0) return;
  tk.host.HideMouse();
  tk.mouseState = 2;
}

bool PollMouseButtons(Toolkit& tk, bool& left, bool& right) {
  left = false;
  right = false;
  if (tk.mouseState == 0) return false;
  const MouseStatus status = tk.host.MouseState();
  tk.mouseX = static_cast<std::int16_t>(status.x);
  tk.mouseY = static_cast<std::int16_t>(status.y);
  left = status.Left();
  right = status.Right();
  return left || right;
}

ScreenPoint MouseCell(const Toolkit& tk, int px, int py) {
  if (tk.screenMode == ScreenMode::Graphics) {
    return ScreenPoint{TruncToInt16(static_cast<double>(px) / tk.cellWidth),
                       TruncToInt16(static_cast<double>(py) / tk.cellHeight)};
  }
  return ScreenPoint{TruncToInt16(px / 8.0), TruncToInt16(py / 8.0)};
}

bool KeyWaiting(Toolkit& tk) { return tk.host.KeyWaiting(); }

KeyCode ReadKey(Toolkit& tk) {
  for (;;) {
    const int key = tk.host.ReadKey();
    if (key != kNoKey) return static_cast<KeyCode>(key);
    AnswerCloseRequest(tk);
  }
}

void WaitForInput(Toolkit& tk) {
  if (tk.host.CloseRequested()) {
    AnswerCloseRequest(tk);
    return;
  }
  tk.host.WaitForInput();
  if (tk.host.CloseRequested()) AnswerCloseRequest(tk);
}

bool EscapePressed(Toolkit& tk) {
  const bool waiting = tk.host.KeyWaiting();
  // KeyWaiting also takes in the window's events. A close request during a
  // long calculation is answered here at once, not after the run: the quit
  // question is asked over the screen, and "Annulation" lets the run go on.
  if (tk.host.CloseRequested()) {
    AnswerCloseRequest(tk);
    return false;
  }
  if (!waiting) return false;
  const int key = tk.host.ReadKey();
  return key == keyEsc;
}

KeyCode UpCase(KeyCode c) {
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c - 32);
  return c;
}

}  // namespace sylvane
