#pragma once
// Console panels: framed windows of a few text lines that scroll up like a
// terminal, with a line editor in their last line. The free room of every
// shown line is filled with "*".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/screen_item.h"

namespace sylvane {

// The text of a panel: up to six lines of at most 50 characters, numbered
// from 1; a panel shows lines 1..lineCount - 2.
class LineStore {
 public:
  // Three lines of 20 visible characters in a box of 5 x 22.
  static LineStore Short() { return LineStore(5, 22); }
  // Four lines of 48 visible characters in a box of 6 x 50.
  static LineStore Wide() { return LineStore(6, 50); }

  // Lines 1..lineCount - 2 become empty.
  void Clear();
  // Line i := s, cut to 50 characters. Lines outside 1..6 are not stored.
  void SetLine(int i, std::string_view s);
  // Line i; empty outside 1..6.
  const std::string& GetLine(int i) const;

  std::int16_t lineCount;
  std::int16_t lineWidth;

 private:
  LineStore(std::int16_t count, std::int16_t width) : lineCount(count), lineWidth(width) {}

  std::array<std::string, 6> lines_;
};

class ConsolePanel : public ScreenItem {
 public:
  // Places the panel's top-left corner at the per-mille point (px, py),
  // with all its lines empty; sets the text-mode colours to the normal
  // colours. Draws nothing.
  void Init(std::int16_t px, std::int16_t py);

  // The frame alone.
  void DrawFrame();
  // All lines emptied and shown.
  void Clear();
  // Every line shown, padded with "*" or cut to the visible width.
  void ShowLines();
  // Frame and lines.
  void Redraw();
  // Scrolls the lines up by one and puts s in the last one, then shows
  // them.
  void AddLine(std::string_view s);
  // Adds the prompt with ":" as the last line and lets the user type after
  // it, on the panel's visible width: printable characters, Left, Right,
  // Backspace and Delete; Enter ends. Returns the text typed; the prompt and
  // the text stay as the panel's last line.
  std::string ReadLine(std::string_view prompt);

  // The visible text of line i: padded with "*" or cut to lineWidth - 2.
  std::string ShownLine(std::string_view text) const;

  std::string fillLine;
  std::int16_t lineCount = 0;
  std::int16_t lineWidth = 0;
  LineStore lines;

 protected:
  ConsolePanel(Toolkit& tk, const LineStore& store) : ScreenItem(tk), lines(store), emptyStore_(store) {}

 private:
  LineStore emptyStore_;
};

// The short panel: three visible lines of 20 characters.
class SmallConsolePanel : public ConsolePanel {
 public:
  explicit SmallConsolePanel(Toolkit& tk) : ConsolePanel(tk, LineStore::Short()) {}
};

// The wide panel: four visible lines of 48 characters.
class WideConsolePanel : public ConsolePanel {
 public:
  explicit WideConsolePanel(Toolkit& tk) : ConsolePanel(tk, LineStore::Wide()) {}
};

}  // namespace sylvane
