// The line editor of the console panels: the user types after a prompt in
// the panel's last visible line, within its visible width.

#include <string>

#include "text/cp437.h"
#include "toolkit/console_panel.h"
#include "toolkit/input.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

constexpr KeyCode kBackspace = 8;
constexpr KeyCode kDeleteScan = 83;
constexpr KeyCode kFirstPrintable = 32;
constexpr KeyCode kLastPrintable = 126;

}  // namespace

std::string ConsolePanel::ReadLine(std::string_view prompt) {
  Toolkit& tk = toolkit();
  const std::string p = CutText(std::string(prompt) + ":");
  std::string text;
  AddLine(p);
  const int promptLength = static_cast<int>(p.size());
  const int visible = lineWidth - 2;
  const int editRow = row + lineCount - 2;
  // The screen column of the text's first character: after "Nom:", 4 characters long, it is col +
  // 5.
  const int editBase = promptLength + col + 1;
  int editPos = 1;  // 1-based insertion position in text
  KeyCode lastKey = ' ';
  for (;;) {
    GotoCell(tk, col + 1, editRow);
    WriteText(tk, ShownLine(p + text));
    GotoCell(tk, editBase + editPos - 1, editRow);
    // Tested after the drawing, so the finished line is shown once more before the loop ends.
    if (lastKey == keyEnter) break;

    const int length = static_cast<int>(text.size());
    const KeyCode key = ReadKey(tk);
    // The second byte must be read here: Right (77) and Delete (83) would otherwise be typed as
    // "M" and "S".
    if (key == keyExtended) {
      const KeyCode scan = ReadKey(tk);
      if (scan == keyRight) {
        // Right may go one past the last character, where typing appends, but not beyond the last
        // visible cell.
        if (editPos <= length && promptLength + editPos < visible) ++editPos;
      } else if (scan == keyLeft) {
        if (editPos > 1) --editPos;
      } else if (scan == kDeleteScan) {
        if (editPos <= length) text.erase(static_cast<std::size_t>(editPos - 1), 1);
      }
      lastKey = keyExtended;
      continue;
    }
    if (key == kBackspace) {
      if (editPos > 1) {
        // Stepping back first makes the erase hit the character before the cursor: from position
        // 3, index 1 goes.
        --editPos;
        text.erase(static_cast<std::size_t>(editPos - 1), 1);
      }
    } else if (key >= kFirstPrintable && key <= kLastPrintable) {
      // A prompt of 4 characters in 20 visible cells leaves room for 16; further characters are
      // ignored.
      if (promptLength + length < visible) {
        text.insert(static_cast<std::size_t>(editPos - 1), 1, static_cast<char>(key));
        ++editPos;
      }
    }
    lastKey = key;
  }
  // Until now the store held the prompt alone; without this, the next ShowLines would lose the
  // typed text.
  lines.SetLine(lineCount - 2, p + text);
  return text;
}

}  // namespace sylvane
