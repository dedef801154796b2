#include "toolkit/quit_question.h"

#include <optional>

#include "text/cp437.h"
#include "toolkit/dialogs.h"
#include "toolkit/input.h"
#include "toolkit/menu.h"
#include "toolkit/sound.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

// What the quit question draws over and changes, to put back on
// "Annulation".
struct ScreenSnapshot {
  ScreenMode mode = ScreenMode::None;
  std::optional<Image> pixels;
  int colour = 0;
  int background = 0;
  FillSetting fill;
  WriteMode writeMode = WriteMode::Copy;
  Point pen;
  TextScale textScale;
  std::optional<TextConsole> console;
  std::int16_t cursorCol = 1;
  std::int16_t cursorRow = 1;
  std::int16_t textSize = 0;
  std::uint8_t mouseState = 0;
};

ScreenSnapshot TakeSnapshot(Toolkit& tk) {
  ScreenSnapshot snap;
  snap.mode = tk.screenMode;
  snap.cursorCol = tk.cursorCol;
  snap.cursorRow = tk.cursorRow;
  snap.textSize = tk.textSize;
  snap.mouseState = tk.mouseState;
  if (tk.screenMode == ScreenMode::Graphics) {
    const Canvas& canvas = tk.host.canvas();
    snap.pixels = canvas.Capture(0, 0, canvas.MaxX(), canvas.MaxY());
    snap.colour = canvas.Colour();
    snap.background = canvas.Background();
    snap.fill = canvas.FillSettings();
    snap.writeMode = canvas.GetWriteMode();
    snap.pen = Point{canvas.PenX(), canvas.PenY()};
    snap.textScale = canvas.GetTextScale();
  } else if (tk.screenMode == ScreenMode::Text) {
    snap.console = tk.host.console();
  }
  return snap;
}

void RestoreConsole(TextConsole& console, const TextConsole& saved) {
  console = saved;
  // Rewrite one cell so that the console counts as changed and the window
  // shows the restored screen rather than the question.
  const ConsoleCell first = saved.Cell(1, 1);
  // An attribute of 0x1E splits into text colour 14 and background 1.
  console.SetTextColour(first.attribute & 0x0F);
  console.SetTextBackground((first.attribute >> 4) & 0x07);
  console.GotoXY(1, 1);
  console.Write(std::string(1, static_cast<char>(first.ch)));
  // Writing the cell changed the colours in force and the cursor, so both are set again from the
  // saved console.
  console.SetTextColour(saved.Attribute() & 0x0F);
  console.SetTextBackground((saved.Attribute() >> 4) & 0x07);
  console.GotoXY(saved.CursorX(), saved.CursorY());
}

void RestoreSnapshot(Toolkit& tk, const ScreenSnapshot& snap) {
  // Pixels or console contents go back only into the mode they were taken from; the toolkit's own
  // fields below are restored in either case.
  if (snap.mode == tk.screenMode) {
    if (snap.pixels) {
      Canvas& canvas = tk.host.canvas();
      canvas.Put(0, 0, *snap.pixels, PutMode::Copy);
      canvas.SetColour(snap.colour);
      canvas.SetBackground(snap.background);
      canvas.SetFill(snap.fill);
      canvas.SetWriteMode(snap.writeMode);
      canvas.SetTextScale(snap.textScale.multX, snap.textScale.divX, snap.textScale.multY,
                          snap.textScale.divY);
      canvas.MoveTo(snap.pen.x, snap.pen.y);
    } else if (snap.console) {
      RestoreConsole(tk.host.console(), *snap.console);
    }
  }
  // Assigned directly, since GotoCell would also move the graphics pen to the cell's corner and
  // lose the pen position just restored.
  tk.cursorCol = snap.cursorCol;
  tk.cursorRow = snap.cursorRow;
  tk.textSize = snap.textSize;
  if (snap.mouseState == 1) ShowMouse(tk);
}

// Clears the flag however the question ends.
class QuestionOpen {
 public:
  explicit QuestionOpen(Toolkit& tk) : tk_(tk) { tk_.quitQuestionOpen = true; }
  ~QuestionOpen() { tk_.quitQuestionOpen = false; }
  QuestionOpen(const QuestionOpen&) = delete;
  QuestionOpen& operator=(const QuestionOpen&) = delete;

 private:
  Toolkit& tk_;
};

// The quit question when there is unsaved work: "Enregistre" saves then
// quits (staying when the save fails), "Confirmation" quits as it is,
// "Annulation" (preselected, and Escape's answer) stays.
bool AskQuitWithUnsavedWork(Toolkit& tk, UnsavedWork& work) {
  Beep(tk);
  Menu menu(tk);
  menu.Init(300, 400, 6, 40, MenuItems{"Enregistre"_cp, "Confirmation"_cp, "Annulation"_cp},
            "Vous êtes sûr de vouloir quitter ?"_cp);
  menu.SelectNext();
  menu.SelectNext();
  const int item = menu.Run();
  menu.Done();
  if (item == 1) return work.SaveWork();
  return item == 2;
}

}  // namespace

void AnswerCloseRequest(Toolkit& tk) {
  tk.host.ClearCloseRequest();
  // A termination signal has nobody to answer the question: it ends the
  // program as "Confirmation" would.
  if (tk.quitQuestionOpen || tk.host.TerminationRequested()) throw QuitRequested();
  const ScreenSnapshot snap = TakeSnapshot(tk);
  bool quit = false;
  {
    QuestionOpen open(tk);
    if (tk.unsavedWork != nullptr && tk.unsavedWork->Unsaved()) {
      quit = AskQuitWithUnsavedWork(tk, *tk.unsavedWork);
    } else {
      quit = Confirm(tk, "Vous êtes sûr de vouloir quitter ?"_cp);
    }
  }
  if (quit) throw QuitRequested();
  RestoreSnapshot(tk, snap);
}

}  // namespace sylvane
