/*
 * Runs the family screen as a loop that turns clicks and keys into selections, menus and steps of
 * the history, until a handler returns false. The caller's document is shared state: `editing_`
 * refers to it and rewrites it from the editor, while `question_` and `view_` are derived from it.
 * After a change of family, model or mode, Recompute must therefore run before anything is drawn.
 * PickFamily and ChooseFamily obtain the document beforehand, from the grid in memory, a file or a
 * new name, and return nothing when the user gives up or the family cannot be read.
 */
#include "family_screen/family_screen.h"

#include <algorithm>
#include <memory>
#include <set>

#include "counselling/evidence.h"
#include "family_screen/family_answers.h"
#include "family_screen/family_drawing.h"
#include "family_screen/family_edit_dialogs.h"
#include "family_screen/family_editing.h"
#include "family_screen/family_files.h"
#include "family_screen/family_view.h"
#include "family_screen/model_dialog.h"
#include "family_screen/person_edit_menu.h"
#include "simulation/modes.h"
#include "storage/list_picker.h"
#include "text/cp437.h"
#include "toolkit/console_panel.h"
#include "toolkit/dialogs.h"
#include "toolkit/input.h"
#include "toolkit/menu.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

using family::Sex;

// Extended keys the toolkit names no constant for.
constexpr KeyCode kKeyHome = 71;
constexpr KeyCode kKeyEnd = 79;

constexpr int kPanelWidth = 16;
constexpr int kPanels = 4;
constexpr int kPanelRows = 5;
constexpr int kCardWidth = 50;
constexpr int kCardValueColumn = 16;
constexpr int kCardTopRow = 2;
constexpr int kPickerNameLength = 14;

// The values are the positions of the items in FamilyMenu's list, counted from 1. Moving an item
// there means renumbering here, and kFamilyMenuExit must stay the last.
enum FamilyMenuItem {
  kBackToFamily = 1,
  kModel = 2,
  kSave = 3,
  kPrint = 4,
  kUndo = 5,
  kRedo = 6,
  kNewFamily = 7,
  kFamilyMenuExit = 8
};

// "Annule" and "Rétablit" by keys: Ctrl+Z and Ctrl+Y, which the keyboard
// gives as their control bytes.
constexpr KeyCode kKeyUndo = 26;
constexpr KeyCode kKeyRedo = 25;
// Arrives as the second byte of an extended key, so it is handled in Extended, whereas the two
// control bytes above are handled in Key.
constexpr KeyCode kKeyDelete = 83;

// Waits (asleep) for a button or a key; true for a button.
bool WaitForButtonOrKey(Toolkit& tk, bool& left, bool& right) {
  for (;;) {
    // Buttons are asked first, so a click wins over a key that is waiting at the same moment.
    if (PollMouseButtons(tk, left, right)) return true;
    if (KeyWaiting(tk)) return false;
    WaitForInput(tk);
  }
}

// Used before a menu opens and after one closes, so that a button still held down is not taken for
// a new click.
void WaitForButtonsReleased(Toolkit& tk) {
  bool left = false;
  bool right = false;
  while (PollMouseButtons(tk, left, right)) WaitForInput(tk);
}

// Besides running the loop, the object serves as the interface through which the person's menu and
// the quit question call back. `editing_` is built from the document, and both refer to the same
// object, so a Sync there is visible here at once.
class FamilyScreen final : public EditingScreen, public UnsavedWork {
 public:
  FamilyScreen(Toolkit& tk, FamilyDocument& document, const FamilyScreenSettings& settings)
      : tk_(tk), document_(document), settings_(settings), editing_(document) {}

  // --- What the person's menu asks of the screen ------------------------
  void FamilyChanged(int select) override {
    // The new view must exist before the selection is set, because `select` is an index into the
    // changed family. A negative value keeps the selection that Recompute carried over.
    Recompute();
    if (select >= 0) view_->Select(select);
    DrawAll();
  }

  int ChoosePerson(std::string_view prompt) override {
    return ChoosePersonInView(tk_, *view_, prompt, [this] { Redraw(); });
  }

  void ShowCard(int p) override { Card(p); }

  void Repaint() override { DrawAll(); }

  void MarkPersons(const std::vector<family_edit::Index>& persons) override {
    constexpr int kMarkColour = 12;  // light red
    HideMouse(tk_);
    Canvas& canvas = tk_.host.canvas();
    const TreeArea area = view_->area();
    // Just outside the selection's frame.
    const int edge = view_->Radius() + std::max(2, view_->Radius() / 2) + 3;
    // At radius 10 the edge lies 10 + 5 + 3 = 18 pixels from the centre, at radius 2 it lies 2 + 2
    // + 3 = 7.
    canvas.SetColour(kMarkColour);
    for (const family_edit::Index p : persons) {
      const int x = static_cast<int>(view_->ScreenX(p));
      const int y = static_cast<int>(view_->ScreenY(p));
      // Only the frames that lie wholly inside the tree area.
      if (x - edge < area.left || x + edge > area.right || y - edge < area.top || y + edge > area.bottom) continue;
      canvas.Rectangle(x - edge, y - edge, x + edge, y + edge);
    }
    // Puts the screen's own colours back after the mark colour.
    ApplyColours(tk_);
    ShowMouse(tk_);
  }

  // --- What the quit question asks of the screen ----------------------
  bool Unsaved() const override { return document_.unsaved; }
  bool SaveWork() override { return Save(); }

  void Run() {
    // The quit question offers "Enregistre" while the screen is open.
    struct Offered {
      Toolkit& tk;
      UnsavedWork* before;
      ~Offered() { tk.unsavedWork = before; }
    } offered{tk_, tk_.unsavedWork};
    // The pointer must not outlast this object, which is why the guard above has kept the earlier
    // value and restores it at whichever return is taken.
    tk_.unsavedWork = this;
    Recompute();
    DrawAll();
    for (;;) {
      ShowMouse(tk_);
      bool left = false;
      bool right = false;
      if (WaitForButtonOrKey(tk_, left, right)) {
        if (!Click(left, right)) return;
        continue;
      }
      KeyCode key = ReadKey(tk_);
      // An extended key takes two reads: the marker first, then the code that Extended
      // understands.
      if (key == keyExtended) {
        Extended(ReadKey(tk_));
        continue;
      }
      if (!Key(key)) return;
    }
  }

 private:
  // The bottom follows the results panel. With cells 16 pixels high and the panel at row 21, the
  // tree runs from y = 24 to 20 * 16 - 4 = 316.
  TreeArea Area() const {
    const Canvas& canvas = tk_.host.canvas();
    const int panelRow = PanelCell().y;
    return TreeArea{14, tk_.cellHeight + 8, canvas.Width() - 15, (panelRow - 1) * tk_.cellHeight - 4};
  }
  ScreenPoint PanelCell() const { return PerMilleToCell(tk_, ScreenPoint{100, 700}); }

  void Recompute() {
    question_ = AskFamily(document_);
    // There is no view on the first call or after NewFamily has dropped it; -1 then leaves the new
    // view's own selection alone.
    const int selected = view_ ? view_->Selected() : -1;
    const double zoom = view_ ? view_->Zoom() : 1.0;
    // The view is rebuilt from the family rather than updated. The loop below can only zoom out,
    // so a new view that starts smaller than the old zoom stays at its own size.
    view_ = std::make_unique<FamilyView>(document_.family, Area());
    // An edited family keeps the zoom it was drawn at, as far as it goes.
    while (view_->Zoom() > zoom && view_->ZoomOut()) {
    }
    if (selected >= 0) view_->Select(selected);
  }

  // Needed whenever the title, the answers or something outside the tree may have changed; Redraw
  // is enough for a move, a scroll or a zoom.
  void DrawAll() {
    HideMouse(tk_);
    ClearScreen(tk_);
    ApplyColours(tk_);
    Title();
    DrawFamilyTree(tk_, document_, *view_, AnswerResult(question_));
    ResultsPanel();
    Help();
    ShowMouse(tk_);
  }

  void Redraw() {
    HideMouse(tk_);
    DrawFamilyTree(tk_, document_, *view_, AnswerResult(question_));
    ShowMouse(tk_);
  }

  void Title() {
    SetColours(tk_, 15, 0);
    GotoCell(tk_, 1, 1);
    // The clamp keeps a mode outside the table from indexing past `modeNames`.
    const std::string mode = modeNames[static_cast<std::size_t>(std::clamp(document_.mode, 0, kModeCount - 1))];
    std::string name = Cp437(document_.family.name);
    // "Famille "", "" : ", the mode and " *" keep their room; the name is cut.
    const std::size_t room = kMaxTextLength - std::min(kMaxTextLength - 5, mode.size() + 15);
    if (name.size() > room) name.resize(room);
    WriteCentred(tk_, CutText("Famille \""_cp + name + "\" : " + mode + (document_.unsaved ? " *" : "")));
    ApplyColours(tk_);
  }

  void ResultsPanel() {
    const ScreenPoint cell = PanelCell();
    const int col = cell.x;
    const int row = cell.y;
    if (!question_.ok()) {
      // The refusal across the whole panel.
      DrawBox(tk_, col, row, 1, kPanelRows, kPanels * kPanelWidth);
      int r = row + 1;
      for (const std::string& line : WrapText(ScreenMessage(question_.error), kMaxTextLength)) {
        // Rows row + 1 to row + 5 can be filled; further lines of the refusal are dropped so that
        // they do not run below the box.
        if (r > row + kPanelRows) break;
        GotoCell(tk_, col + 1, r++);
        WriteText(tk_, line);
      }
      return;
    }
    DrawBox(tk_, col, row, kPanels, kPanelRows, kPanelWidth);
    const int columns[4] = {1, 16, 32, 48};
    const char* headings[4] = {"  mode", "  possible ?", "  exact", "  a posteriori"};
    for (int k = 0; k < 4; ++k) {
      GotoCell(tk_, col + columns[k], row + 1);
      WriteText(tk_, headings[k]);
    }
    // The headings use the first of the five rows, which leaves four for the lines.
    int r = row + 2;
    for (const FamilyResultsLine& line : FamilyResultsLines(document_, question_)) {
      const std::string* texts[4] = {&line.mode, &line.possible, &line.exact, &line.posterior};
      for (int k = 0; k < 4; ++k) {
        GotoCell(tk_, col + columns[k], r);
        WriteText(tk_, *texts[k]);
      }
      ++r;
    }
  }

  void Help() {
    const ScreenPoint cell = PanelCell();
    SetColours(tk_, 7, 0);
    const int row = cell.y + kPanelRows + 3;
    GotoCell(tk_, cell.x, row);
    WriteText(tk_, "<Flèches> personne  <Pages Début Fin> défile"_cp);
    GotoCell(tk_, cell.x, row + 1);
    WriteText(tk_, "<+ -> taille  <clic> fiche  <Entrée> menu"_cp);
    GotoCell(tk_, cell.x, row + 2);
    WriteText(tk_, "<Echap> menu de la famille"_cp);
    ApplyColours(tk_);
  }

  // The card of person p, over the half of the tree the person is not in,
  // so that the person stays in sight.
  void Card(int p) {
    const std::vector<FamilyCardLine> lines = FamilyCardLines(document_, question_, p);
    // With nothing to show, the tree stays as it is and no empty box is drawn.
    if (lines.empty()) return;
    HideMouse(tk_);
    const int col = std::max(1, tk_.screenCols - kCardWidth - 1);
    const TreeArea area = view_->area();
    // With a tree from y = 24 to 316 the middle is 170. A person at y = 100 is in the upper half,
    // so an 8-line card above a panel at row 21 starts at row 21 - 8 - 2 = 11; a person lower down
    // gets the card at row 2.
    const bool upper = view_->ScreenY(p) < (area.top + area.bottom) / 2.0;
    const int row = upper ? PanelCell().y - static_cast<int>(lines.size()) - 2 : kCardTopRow;
    DrawBox(tk_, col, row, 1, static_cast<int>(lines.size()), kCardWidth);
    int r = row;
    for (const FamilyCardLine& line : lines) {
      ++r;
      GotoCell(tk_, col, r);
      WriteText(tk_, line.label);
      GotoCell(tk_, col + kCardValueColumn, r);
      // The value is cut to 50 - 16 - 1 = 33 characters to stay inside the card.
      WriteText(tk_, line.value.substr(0, kCardWidth - kCardValueColumn - 1));
    }
    ShowMouse(tk_);
  }

  // False when the screen is left.
  bool Click(bool left, bool right) {
    // The person and the area are worked out before waiting for the release, because the mouse may
    // move while the button is held.
    const int p = view_->PersonAt(tk_.mouseX, tk_.mouseY);
    const TreeArea area = view_->area();
    const bool inTree = tk_.mouseX >= area.left && tk_.mouseX <= area.right && tk_.mouseY >= area.top &&
                        tk_.mouseY <= area.bottom;
    WaitForButtonsReleased(tk_);
    if (p >= 0) {
      view_->Select(p);
      Redraw();
      // The right button is tested first, so pressing both opens the menu and not the card.
      if (right) return PersonMenu();
      if (left) Card(p);
      return true;
    }
    // A click on an empty spot of the tree does nothing; outside the tree it opens the family's
    // menu, whose answer decides whether the screen stays open.
    if (!inTree) return FamilyMenu();
    return true;
  }

  void Extended(KeyCode key) {
    bool moved = false;
    switch (key) {
      case keyUp: moved = view_->Move(SelectionMove::Up); break;
      case keyDown: moved = view_->Move(SelectionMove::Down); break;
      case keyLeft: moved = view_->Move(SelectionMove::Left); break;
      case keyRight: moved = view_->Move(SelectionMove::Right); break;
      case keyPageUp: moved = view_->Scroll(ScrollMove::PageUp); break;
      case keyPageDown: moved = view_->Scroll(ScrollMove::PageDown); break;
      case kKeyHome: moved = view_->Scroll(ScrollMove::Home); break;
      case kKeyEnd: moved = view_->Scroll(ScrollMove::End); break;
      case kKeyDelete:
        // The selected person is handed over with the screen itself, so this case returns without
        // the redraw below.
        DeletePersonAsked(tk_, editing_, *this, view_->Selected());
        return;
      default: break;
    }
    // A move or scroll that changed nothing, as at the end of the tree, costs no redraw.
    if (moved) Redraw();
  }

  bool Key(KeyCode key) {
    switch (key) {
      case '+':
        if (view_->ZoomIn()) Redraw();
        return true;
      case '-':
        if (view_->ZoomOut()) Redraw();
        return true;
      case ' ':
        Card(view_->Selected());
        return true;
      case keyEnter:
        return PersonMenu();
      case keyEsc:
        return FamilyMenu();
      case kKeyUndo:
        // An undone step can alter the answers and the title's " *" as well as the tree, hence the
        // full recomputation and repaint. The -1 keeps the current selection.
        if (editing_.Undo()) FamilyChanged(-1);
        return true;
      case kKeyRedo:
        if (editing_.Redo()) FamilyChanged(-1);
        return true;
      default:
        return true;
    }
  }

  // The person's menu; false when the screen is left (never, today).
  bool PersonMenu() {
    WaitForButtonsReleased(tk_);
    RunPersonEditMenu(tk_, editing_, *this, view_->Selected());
    return true;
  }

  // True when the family may be left: nothing unsaved, saved, or its
  // changes let go by the user's answer to "Vous êtes sûr de vouloir
  // sortir ?" (which offers "Enregistre", and stays by default).
  bool MayLeave() {
    if (!document_.unsaved) return true;
    switch (AskBeforeLeaving(tk_)) {
      // A failed save returns false, so the family is not left and its changes stay in memory.
      case LeaveAnswer::Save: return Save();
      case LeaveAnswer::Leave: return true;
      case LeaveAnswer::Stay: return false;
    }
    return false;
  }

  void NewFamily() {
    if (!MayLeave()) return;
    // Clears away what the question, or a save and its message, may have left on the screen before
    // the next panel opens.
    DrawAll();
    const std::optional<NewFamilyAnswers> answers = AskNewFamily(tk_);
    if (!answers) return;
    std::filesystem::path directory = document_.savePath.parent_path();
    // A save path without a folder has an empty parent, which stands for the current directory.
    if (directory.empty()) directory = ".";
    editing_.StartNewFamily(answers->name, answers->sex, directory);
    // Without this, Recompute would carry the old family's selection and zoom over to the new one.
    view_.reset();
    Recompute();
  }

  // The family's menu; false for "Sortie".
  bool FamilyMenu() {
    Menu menu(tk_);
    menu.Init(450, 150, kFamilyMenuExit + 3, 42,
              MenuItems{"Retour à la famille"_cp, "Modèle"_cp, "Enregistre"_cp, "Imprime"_cp,
                        UndoItemText(editing_.editor()), RedoItemText(editing_.editor()), "Nouvelle famille"_cp,
                        "Sortie"_cp},
              "Famille"_cp);
    const int item = menu.Run();
    menu.Done();
    WaitForButtonsReleased(tk_);
    // "Retour à la famille", like any number without a case, only leads to the repaint at the end.
    switch (item) {
      case kModel:
        if (EditFamilyModel(tk_, document_)) {
          // The dialog has changed the document in place, behind the editor's back. Until this
          // call the history knows nothing of it, and the next Sync would overwrite the change.
          const std::string refusal = editing_.AdoptModelAndMode();
          Recompute();
          if (!refusal.empty()) {
            // Painted first, so that the refusal appears over the family as it was put back and
            // not over the menu.
            DrawAll();
            ShowLongMessage(tk_, refusal);
          }
        }
        break;
      case kUndo:
        // Recompute alone is enough here, since the DrawAll after the switch does the painting.
        if (editing_.Undo()) Recompute();
        break;
      case kRedo:
        if (editing_.Redo()) Recompute();
        break;
      case kNewFamily:
        NewFamily();
        break;
      case kSave:
        Save();
        break;
      case kPrint:
        Print();
        break;
      case kFamilyMenuExit:
        if (MayLeave()) return false;
        break;
      default:
        break;
    }
    DrawAll();
    return true;
  }

  bool Save() {
    if (auto error = SaveFamilyDocument(document_)) {
      ShowLongMessage(tk_, *error);
      return false;
    }
    // SaveFamilyDocument clears only the document's flag. The editor must also take this state as
    // the saved one, or the next Sync would mark the document unsaved again.
    editing_.Saved();
    ShowLongMessage(tk_, "Famille enregistrée : " + document_.savePath.string());
    return true;
  }

  void Print() {
    if (settings_.companion.empty()) {
      ShowLongMessage(tk_, "sylvane-cli introuvable : ni à côté du programme ni dans le PATH");
      return;
    }
    // The report is written from a family file: the file as read when
    // nothing changed, otherwise the family once saved (the grid in memory
    // and an archive entry have no family file until then).
    std::filesystem::path source = document_.file;
    std::string familyName = document_.familyInFile;
    // Three cases need a save first: changes the file does not have, no file at all, and a file
    // that is not a family file by its ending.
    if (document_.unsaved || source.empty() || !HasFamilyFileEnding(source)) {
      if (!Confirm(tk_, "Enregistrer avant d imprimer ?"_cp)) return;
      if (!Save()) return;
      source = document_.savePath;
      // The file just written holds this one family, so no name is needed to pick it out.
      familyName.clear();
    }
    // The report takes its place from the save path even when the source is another file:
    // "famille.json" there gives "famille.pdf" beside it.
    std::filesystem::path pdf = document_.savePath;
    pdf.replace_extension(".pdf");
    // Shown beforehand because the next call blocks until the companion has ended.
    ShowStatus(tk_, 500, 955, "Rapport en cours"_cp);
    const CompanionRun run =
        RunProgramFile(settings_.companion, ReportArguments(source, pdf, document_.mode, familyName));
    if (run.exitCode == 0) {
      ShowLongMessage(tk_, "Rapport écrit : " + pdf.string());
    } else if (!run.errorText.empty()) {
      // The companion's own words are preferred; the general message covers a program that could
      // not be started or that failed silently.
      ShowLongMessage(tk_, run.errorText);
    } else {
      ShowLongMessage(tk_, "sylvane-cli n'a pas pu écrire le rapport");
    }
  }

  Toolkit& tk_;
  FamilyDocument& document_;
  const FamilyScreenSettings& settings_;
  FamilyEditing editing_;
  counselling::QuestionResult question_;
  std::unique_ptr<FamilyView> view_;
};

}  // namespace

void RunFamilyScreen(Toolkit& tk, FamilyDocument& document, const FamilyScreenSettings& settings) {
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  // The screen object is a temporary that lives until Run has returned, so the document already
  // holds every accepted change when the caller gets it back.
  FamilyScreen(tk, document, settings).Run();
  HideMouse(tk);
  ClearScreen(tk);
}

void ShowLongMessage(Toolkit& tk, const std::string& utf8) {
  std::vector<std::string> lines = WrapText(ScreenMessage(utf8), kMaxTextLength);
  constexpr std::size_t kMostLines = 8;
  // Lines after the eighth are dropped, so a long error text cannot fill the screen.
  if (lines.size() > kMostLines) lines.resize(kMostLines);
  // An empty message still gets a box of one row.
  if (lines.empty()) lines.push_back("");
  // The box is as wide as its longest line plus 3 cells, measured after the cut to eight lines.
  std::size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, line.size());
  const ScreenPoint cell = PerMilleToCell(tk, ScreenPoint{50, 300});
  HideMouse(tk);
  DrawBox(tk, cell.x, cell.y, 1, static_cast<int>(lines.size()), static_cast<int>(width) + 3);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    GotoCell(tk, cell.x, cell.y + 1 + static_cast<int>(k));
    WriteText(tk, lines[k]);
  }
  // Anything but a yes asks again, so the message cannot be dismissed by a refusal.
  while (!Confirm(tk, "Message vu ?")) {
  }
}

// `open` is taken by value so that the chosen document can be moved out of it at the end.
std::optional<FamilyDocument> ChooseFamily(Toolkit& tk, FamilyFileOpen open) {
  if (!open.ok()) {
    ShowLongMessage(tk, open.error);
    return std::nullopt;
  }
  if (open.families.empty()) {
    ShowLongMessage(tk, "Aucune famille dans le fichier");
    return std::nullopt;
  }
  std::size_t chosen = 0;
  // With a single family there is nothing to choose, and `chosen` stays 0.
  if (open.families.size() > 1) {
    std::vector<std::string> names;
    // The name is converted before it is cut, so the cut cannot split a UTF-8 character.
    for (const FamilyChoice& f : open.families) names.push_back(Cp437(f.name).substr(0, kPickerNameLength));
    WideConsolePanel panel(tk);
    panel.Init(100, 800);
    tk.savedScreenMode = tk.screenMode;
    const Selection selection = PickEntries(tk, names, 1, panel);
    if (selection.Empty()) return std::nullopt;
    // The picker counts from 1, the vector from 0.
    chosen = static_cast<std::size_t>(selection.picked.front() - 1);
  }
  FamilyChoice& choice = open.families[chosen];
  // A family that could not be read is still listed under its name; its error is shown only when
  // it is chosen.
  if (!choice.error.empty()) {
    ShowLongMessage(tk, choice.error);
    return std::nullopt;
  }
  return std::move(choice.document);
}

std::optional<FamilyDocument> PickFamily(Toolkit& tk, const Pedigree& pedigree,
                                         const std::filesystem::path& directory) {
  const std::vector<std::filesystem::path> files = FamilyFilesIn(directory);
  std::vector<std::string> names{"Arbre en mémoire"_cp};
  for (const std::filesystem::path& file : files) {
    // One place is kept for the entry added after the loop: with a capacity of 10 the loop stops
    // at nine names, and "Nouvelle famille" is the tenth. Surplus files are not listed.
    if (names.size() + 1 >= static_cast<std::size_t>(kPickerCapacity)) break;
    names.push_back(Cp437(file.filename().string()).substr(0, kPickerNameLength));
  }
  // Last, a family drawn from nothing.
  names.push_back("Nouvelle famille"_cp);
  WideConsolePanel panel(tk);
  panel.Init(100, 800);
  tk.savedScreenMode = tk.screenMode;
  const Selection selection = PickEntries(tk, names, 1, panel);
  if (selection.Empty()) return std::nullopt;
  const int picked = selection.picked.front();
  if (picked == 1) return ChooseFamily(tk, OpenGridFamily(pedigree, directory));
  // The last position is compared with the length of the list, as it depends on how many files
  // were found.
  if (picked == static_cast<int>(names.size())) {
    const std::optional<NewFamilyAnswers> answers = AskNewFamily(tk);
    if (!answers) return std::nullopt;
    return NewFamilyDocument(answers->name, answers->sex, directory);
  }
  // Entry 1 is the grid, so the files begin at entry 2: picking 3 opens files[1]. This holds
  // because the loop above stops early but never skips a file.
  return ChooseFamily(tk, OpenFamilyArgument(files[static_cast<std::size_t>(picked - 2)].string()));
}

}  // namespace sylvane
