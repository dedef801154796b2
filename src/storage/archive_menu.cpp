/*
 * Runs the archive menu as a loop: each choice is passed to CarryOut, which starts the matching
 * command on one ArchiveSession shared by all of them. The session refers to the caller's
 * pedigree, so what a command loads or renames is changed there directly.
 */
#include "storage/archive_menu.h"

#include "storage/archive_commands.h"
#include "storage/archive_session.h"
#include "text/cp437.h"
#include "toolkit/dialogs.h"

namespace sylvane {

namespace {

// Counted from 1 in the order of the labels in ArchiveMenuItems; the two must change together.
enum ArchiveMenuItem { kRetrieve = 1, kSave = 2, kRename = 3, kDelete = 4 };

void CarryOut(ArchiveSession& session, int item) {
  switch (item) {
    case kRetrieve:
      RetrieveCommand(session);
      break;
    case kSave:
      // An empty name stands for no pedigree in memory, so the save stops before any list is read.
      if (session.pedigree.Name().empty()) {
        ShowMessage(session.tk, ArchiveMessageText(ArchiveMessage::NoPedigreeInMemory));
      } else {
        SaveCommand(session);
      }
      break;
    case kRename:
      RenameCommand(session);
      break;
    case kDelete:
      DeleteCommand(session);
      break;
    // The exit item lands here, since the loop calls CarryOut before it tests for the end.
    default:
      break;
  }
}

}  // namespace

MenuItems ArchiveMenuItems() {
  return MenuItems{"Récupère"_cp, "Enregistre"_cp, "Renomme "_cp, "Détruit"_cp, "Retour"_cp};
}

void ArchiveMenu(Toolkit& tk, Pedigree& pedigree, const std::filesystem::path& directory) {
  ArchiveSession session(tk, pedigree, directory);
  Menu& menu = session.archiveMenu;
  menu.Init(50, 500, kArchiveMenuExitItem + 3, 35, ArchiveMenuItems(), "-- Archives --"_cp);
  menu.DimUnselected();
  tk.savedScreenMode = tk.screenMode;
  session.messagePanel.Init(100, 150);
  session.promptPanel.Init(600, 150);

  int item = 0;
  do {
    item = menu.Run();
    CarryOut(session, item);
  } while (item != kArchiveMenuExitItem);
  menu.Done();
}

}  // namespace sylvane
