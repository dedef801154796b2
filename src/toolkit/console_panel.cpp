/*
 * Keeps a panel's text in a LineStore and draws it inside a box whose frame takes two rows and two
 * columns, hence the "- 2" in the sizes. Init comes before any drawing, because it takes the
 * panel's size from the store; until then both sizes are 0. Changes go into the store first, and
 * ShowLines then writes every visible row again.
 */
#include "toolkit/console_panel.h"

#include <cassert>
#include <cstddef>

#include "text/cp437.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

bool InStore(int i) { return i >= 1 && i <= 6; }

}  // namespace

void LineStore::Clear() {
  for (int i = 1; i <= lineCount - 2; ++i) lines_[static_cast<std::size_t>(i - 1)].clear();
}

void LineStore::SetLine(int i, std::string_view s) {
  assert(InStore(i));
  if (!InStore(i)) return;
  lines_[static_cast<std::size_t>(i - 1)] = CutText(s);
}

const std::string& LineStore::GetLine(int i) const {
  // Static, because the caller receives a reference that must outlive this call.
  static const std::string kNone;
  assert(InStore(i));
  if (!InStore(i)) return kNone;
  return lines_[static_cast<std::size_t>(i - 1)];
}

void ConsolePanel::Init(std::int16_t px, std::int16_t py) {
  lines = emptyStore_;
  ScreenItem::Init(px, py);
  Toolkit& tk = toolkit();
  TextConsole& console = tk.host.console();
  console.SetTextColour(tk.foregroundColour);
  console.SetTextBackground(tk.backgroundColour);
  lineCount = lines.lineCount;
  lineWidth = lines.lineWidth;
  fillChar = '*';
  fillLine = std::string(static_cast<std::size_t>(lineWidth), fillChar);
}

std::string ConsolePanel::ShownLine(std::string_view text) const {
  const int visible = lineWidth - 2;
  if (visible <= 0) return std::string();
  std::string shown(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(visible))));
  // The filling also covers what a longer text left in the row.
  shown.resize(static_cast<std::size_t>(visible), fillChar);
  return shown;
}

void ConsolePanel::DrawFrame() { DrawBox(toolkit(), col, row, 1, lineCount - 2, lineWidth); }

void ConsolePanel::Clear() {
  lines.Clear();
  ShowLines();
}

void ConsolePanel::ShowLines() {
  Toolkit& tk = toolkit();
  for (int i = 1; i <= lineCount - 2; ++i) {
    GotoCell(tk, col + 1, row + i);
    WriteText(tk, ShownLine(lines.GetLine(i)));
  }
}

void ConsolePanel::Redraw() {
  DrawFrame();
  ShowLines();
}

void ConsolePanel::AddLine(std::string_view s) {
  for (int i = 1; i <= lineCount - 3; ++i) lines.SetLine(i, lines.GetLine(i + 1));
  lines.SetLine(lineCount - 2, s);
  ShowLines();
}

}  // namespace sylvane
