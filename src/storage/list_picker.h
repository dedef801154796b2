#pragma once
// The list picker of the archives: a full text screen of entry names, fifteen
// to a column, through which the user moves a cursor with the arrow keys
// (or the capitals H, K, M and P, which share their codes) and marks entries
// with the space bar. It runs in text mode and returns to the mode the
// caller kept in savedScreenMode.

#include <array>
#include <string>
#include <vector>

#include "toolkit/console_panel.h"
#include "toolkit/input.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// The picker shows at most this many names: the 49 entries of a full
// archive and the extra line a command adds.
inline constexpr int kPickerCapacity = 50;

// The entries marked, by number (from 1), in increasing order.
struct Selection {
  std::vector<int> picked;

  int Count() const { return static_cast<int>(picked.size()); }
  bool Empty() const { return picked.empty(); }
};

// Where the cursor is and what is marked, for a list of `count` names.
struct PickerState {
  explicit PickerState(int count);

  int count = 0;
  int cursor = 1;
  std::array<bool, kPickerCapacity> marked{};

  bool IsMarked(int entry) const;
  Selection Marked() const;
};

// One key of the picker, given as its code (the second byte of an extended
// key): Right and Left jump a column of fifteen, Down and Up move one entry
// and wrap round the list, the space bar marks or unmarks the entry under
// the cursor; every other key changes nothing. Letters are taken as they
// are, so only the capitals H, K, M and P act as arrows.
void ApplyPickerKey(PickerState& state, KeyCode key);

// The text-screen cell of entry i (from 1): fifteen names to a column,
// columns 15 characters apart.
int PickerColumn(int entry);
int PickerRow(int entry);

struct PickerColours {
  int text = 0;
  int background = 0;
  bool operator==(const PickerColours&) const = default;
};

// Yellow on blue, white on red when marked; under the cursor blue on
// brown, red on light grey when marked.
PickerColours PickerColoursFor(bool underCursor, bool marked);

// Shows the names in text mode and lets the user mark them until at least
// `minimum` are marked, or Enter is pressed. An empty list is not shown:
// the message panel says "Fichier vide" and the selection is empty. Ends
// with the normal colours in the mode kept in tk.savedScreenMode.
Selection PickEntries(Toolkit& tk, const std::vector<std::string>& names, int minimum,
                      ConsolePanel& messagePanel);

}  // namespace sylvane
