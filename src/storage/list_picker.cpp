/*
 * Shows names on a text screen, lets the user mark some and returns the numbers of the marked
 * ones. PickEntries runs the loop: it reads a key, lets ApplyPickerKey change a PickerState, then
 * redraws the cells the cursor left and reached. The state functions draw nothing and need no
 * toolkit. Entries are numbered from 1, so arrays and vectors are indexed with entry - 1.
 */
#include "storage/list_picker.h"

#include <algorithm>
#include <cstddef>

#include "storage/archive_texts.h"
#include "text/cp437.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

constexpr int kNamesPerColumn = 15;
constexpr int kColumnSpacing = 15;
constexpr int kHelpRow = 24;
constexpr KeyCode kSpace = ' ';

constexpr int kYellow = 14;
constexpr int kBlue = 1;
constexpr int kWhite = 15;
constexpr int kRed = 4;
constexpr int kBrown = 6;
constexpr int kLightGrey = 7;

// Longer than a text of the toolkit, so it goes to the console whole.
std::string HelpLine() {
  return "<Flèches> pour déplacer <espace> pour choisir,<entrée> pour terminer"_cp;
}

// `entry` must lie in 1..names.size(), since the index is not checked here.
void DrawEntry(Toolkit& tk, const std::vector<std::string>& names, const PickerState& state,
               int entry, bool underCursor) {
  const PickerColours colours = PickerColoursFor(underCursor, state.IsMarked(entry));
  SetColours(tk, colours.text, colours.background);
  GotoCell(tk, PickerColumn(entry), PickerRow(entry));
  WriteText(tk, names[static_cast<std::size_t>(entry - 1)]);
}

void DrawList(Toolkit& tk, const std::vector<std::string>& names, const PickerState& state) {
  ClearScreen(tk);
  SetColours(tk, tk.foregroundColour, tk.backgroundColour);
  GotoCell(tk, 1, kHelpRow);
  tk.host.console().Write(HelpLine());
  for (int entry = 1; entry <= state.count; ++entry) DrawEntry(tk, names, state, entry, false);
  DrawEntry(tk, names, state, state.cursor, true);
}

// Reads one key as the picker takes it: an extended key by its second
// byte, letters as they are, keypad digits as digits.
KeyCode ReadPickerKey(Toolkit& tk) {
  KeyCode key = ReadKey(tk);
  // The second byte must be consumed here, or the next call would take it for a key of its own.
  if (key == keyExtended) key = ReadKey(tk);
  return key;
}

void LeavePicker(Toolkit& tk) {
  ApplyColours(tk);
  RestoreScreenMode(tk);
}

}  // namespace

// The clamp keeps every entry number up to `count` inside `marked`, which has a fixed size.
PickerState::PickerState(int count) : count(std::clamp(count, 0, kPickerCapacity)) {}

bool PickerState::IsMarked(int entry) const {
  return entry >= 1 && entry <= count && marked[static_cast<std::size_t>(entry - 1)];
}

Selection PickerState::Marked() const {
  Selection selection;
  for (int entry = 1; entry <= count; ++entry) {
    if (IsMarked(entry)) selection.picked.push_back(entry);
  }
  return selection;
}

// The cursor stays in 1..count whatever the key, which the drawing and the marks rely on.
void ApplyPickerKey(PickerState& state, KeyCode key) {
  // An empty list has no entry to mark, and the remainders below would divide by zero.
  if (state.count < 1) return;
  int& cursor = state.cursor;
  switch (key) {
    case keyRight:
      // The zero-based position cursor - 1 plus 15, wrapped round the list: with 20 names, entry 3
      // goes to 18 and entry 10 goes to 17 % 20... to 5, as 24 % 20 + 1.
      cursor = ((cursor + 14) % state.count) + 1;
      break;
    case keyLeft: {
      // The remainder keeps the sign of the dividend, so from the first
      // column the jump falls below 1 and the cursor stays.
      const int target = ((cursor - 16) % state.count) + 1;
      if (target >= 1) cursor = target;
      break;
    }
    case keyDown:
      cursor = (cursor % state.count) + 1;
      break;
    case keyUp:
      cursor = cursor - 1;
      if (cursor < 1) cursor = state.count;
      break;
    case kSpace: {
      bool& mark = state.marked[static_cast<std::size_t>(cursor - 1)];
      mark = !mark;
      break;
    }
    default:
      break;
  }
}

// Entry 16 opens the second column at cell 16, row 1; entry 50, the last possible, lands at column
// 46, row 5.
int PickerColumn(int entry) { return kColumnSpacing * ((entry - 1) / kNamesPerColumn) + 1; }

int PickerRow(int entry) { return ((entry - 1) % kNamesPerColumn) + 1; }

PickerColours PickerColoursFor(bool underCursor, bool marked) {
  if (underCursor) return marked ? PickerColours{kRed, kLightGrey} : PickerColours{kBlue, kBrown};
  return marked ? PickerColours{kWhite, kRed} : PickerColours{kYellow, kBlue};
}

Selection PickEntries(Toolkit& tk, const std::vector<std::string>& names, int minimum,
                      ConsolePanel& messagePanel) {
  // Names beyond the capacity are dropped before the state is built, so the list and `state.count`
  // have the same length.
  const std::vector<std::string> list(
      names.begin(), names.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(names.size()),
                                                              kPickerCapacity));
  EnterTextMode(tk);
  ApplyColours(tk);
  ClearScreen(tk);

  PickerState state(static_cast<int>(list.size()));
  if (state.count == 0) {
    messagePanel.DrawFrame();
    messagePanel.AddLine(ArchiveMessageText(ArchiveMessage::EmptyArchive));
    LeavePicker(tk);
    return Selection{};
  }

  DrawList(tk, list, state);
  Selection selection;
  while (true) {
    // Marks are counted before a key is read, so the mark that reaches `minimum` ends the loop
    // without Enter, and a minimum of 0 returns at once with nothing marked.
    selection = state.Marked();
    if (selection.Count() >= minimum) break;
    const int before = state.cursor;
    const KeyCode key = ReadPickerKey(tk);
    ApplyPickerKey(state, key);
    // The old cell is drawn first: when the cursor has not moved, the second call puts its
    // highlight back.
    DrawEntry(tk, list, state, before, false);
    DrawEntry(tk, list, state, state.cursor, true);
    // `selection` dates from before this key, but Enter changes no mark, so it is still current.
    if (key == keyEnter) break;
  }
  LeavePicker(tk);
  return selection;
}

}  // namespace sylvane
