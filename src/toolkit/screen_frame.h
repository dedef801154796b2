#pragma once
// The toolkit's state and the screen frame: the two screen modes and their
// switches, the cell grid that every text and box is placed on, the colours
// in force and the size of graphics text.
//
// All toolkit routines take the one Toolkit object that the program's main
// creates over its Host; upper layers keep a Toolkit& and pass it on.

#include <cstdint>
#include <string>

#include "platform/host.h"

namespace sylvane {

// 0 before any mode is set up, then 1 or 2. Stored as a byte so that a
// caller's saved value can be restored as it was taken.
enum class ScreenMode : std::uint8_t { None = 0, Text = 1, Graphics = 2 };

// Thrown by any wait for input of the toolkit after the user closed the
// window and then answered "Confirmation" to "Vous êtes sûr de vouloir
// quitter ?". Only the program's main catches it, to end the normal way (text
// mode, the exit lines, exit code 0). It carries nothing: unwinding through
// the layers above is its whole purpose, so they must not catch it.
class QuitRequested {
 public:
  const char* what() const noexcept { return "quit requested"; }
};

// The line written on the text screen when graphics cannot start, in code
// page 437 ("Erreur : graphiques non initialisés"); the program then ends
// with exit code 1.
inline constexpr char kGraphicsNotInitialised[] = "Erreur : graphiques non initialis\x82s";

// Work that a screen holds unsaved, as the quit question sees it.
class UnsavedWork {
 public:
  // True when there is something to save.
  virtual bool Unsaved() const = 0;
  // Saves it, saying so or saying why not on the screen; true when saved.
  virtual bool SaveWork() = 0;

 protected:
  ~UnsavedWork() = default;
};

struct Toolkit {
  explicit Toolkit(Host& host) : host(host) {}
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  Host& host;

  ScreenMode screenMode = ScreenMode::None;
  // A mode to come back to with RestoreScreenMode; callers store screenMode
  // here before they switch.
  ScreenMode savedScreenMode = ScreenMode::None;
  // The graphics start-up result: 0 on success, negative on failure.
  std::int16_t graphResult = 0;

  // The cell grid of the mode in force. Text mode: the 0-based right and
  // bottom edges of the 80 x 25 screen (79, 24). Graphics mode: the number
  // of whole cells across and down.
  std::int16_t screenCols = 0;
  std::int16_t screenRows = 0;
  // Pixels per cell in graphics mode, measured from the letter "X".
  std::int16_t cellWidth = 0;
  std::int16_t cellHeight = 0;

  // The normal colours; the toolkit never changes them after start-up.
  std::int16_t foregroundColour = 14;
  std::int16_t backgroundColour = 0;
  // The last size given to SetTextSize.
  std::int16_t textSize = 0;

  // The toolkit cursor, set by GotoCell and ClearScreen.
  std::int16_t cursorCol = 1;
  std::int16_t cursorRow = 1;

  // The beep is silent exactly when this is "Off".
  std::string soundSwitch = "Off";

  // 0 no mouse, 1 pointer shown, 2 pointer hidden.
  std::uint8_t mouseState = 0;
  // The pointer position at the last PollMouseButtons, in the mouse's
  // pixels (screen pixels in graphics mode, the 640 x 200 grid in text
  // mode).
  std::int16_t mouseX = 0;
  std::int16_t mouseY = 0;

  // True while the quit question asked after a window close is on the
  // screen, so that waiting for its answer does not ask it again.
  bool quitQuestionOpen = false;

  // The work of the screen in use that is not saved yet, when it has such
  // work (the family screen sets it while it runs): the quit question then
  // offers "Enregistre" before quitting.
  UnsavedWork* unsavedWork = nullptr;
};

// Start-up of the toolkit, run once: text mode and its clearing, graphics
// start with its result code written on the text screen, mouse reset,
// graphics mode in yellow on black, sound switch "Off". Returns false when
// graphics cannot start: the toolkit has then written kGraphicsNotInitialised
// on the text screen, stays in text mode, and the program must end with exit
// code 1.
bool InitScreenToolkit(Toolkit& tk);

// Switches to graphics mode (clearing the screen and measuring the cells);
// nothing if already in it. False, changing nothing, when graphics never
// started.
bool EnterGraphicsMode(Toolkit& tk);
// Switches to the 80 x 25 text mode (clearing the text screen); nothing if
// already in it.
void EnterTextMode(Toolkit& tk);
// Enters savedScreenMode (graphics or text; any other value switches
// nothing), then ApplyColours.
void RestoreScreenMode(Toolkit& tk);

// Puts the normal colours in force; in graphics mode also text size 22,
// solid fill in the background colour and the copy drawing mode.
void ApplyColours(Toolkit& tk);
// Puts fg on bg in force (text colours or drawing and background colours)
// without changing the normal colours.
void SetColours(Toolkit& tk, int fg, int bg);
// Graphics: drawing colour white; text: the intensity bit set.
void SetHighlightColour(Toolkit& tk);
// Graphics: drawing colour foregroundColour; text: the intensity bit cleared.
void SetNormalColour(Toolkit& tk);
// Graphics text scale n/40 across and n/40 (aspect-corrected) down; sizes of
// 0 or less draw as size 1, textSize keeps the value given.
void SetTextSize(Toolkit& tk, int n);
// Cursor to cell (1, 1) and the screen of the mode in force cleared.
void ClearScreen(Toolkit& tk);

}  // namespace sylvane
