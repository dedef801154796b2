#pragma once
// The working state of the archive menu and the steps its four commands
// share: reading the list of names, asking for a name, asking whether the
// user is sure, saving, and saying why nothing was saved.
//
// The pedigree in memory is the only source and target of the commands;
// the file itself is read and written by archive_file.h, each operation
// opening and closing it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "pedigree/pedigree.h"
#include "storage/archive_file.h"
#include "storage/archive_texts.h"
#include "storage/list_picker.h"
#include "toolkit/console_panel.h"
#include "toolkit/menu.h"

namespace sylvane {

enum class SaveStatus : std::uint8_t { Write = 0, DoNotWrite = 1 };

struct ArchiveSession {
  ArchiveSession(Toolkit& tk, Pedigree& pedigree, std::filesystem::path directory)
      : tk(tk),
        pedigree(pedigree),
        directory(std::move(directory)),
        archiveMenu(tk),
        messagePanel(tk),
        promptPanel(tk) {}
  ArchiveSession(const ArchiveSession&) = delete;
  ArchiveSession& operator=(const ArchiveSession&) = delete;

  Toolkit& tk;
  Pedigree& pedigree;
  // Where "Fcourbes.doc" is kept.
  std::filesystem::path directory;

  Menu archiveMenu;
  // Progress messages, at the per-mille point (100, 150).
  SmallConsolePanel messagePanel;
  // Questions, at (600, 150).
  WideConsolePanel promptPanel;

  // The names of the entries, read again at the start of every command,
  // with the extra line the command adds ("nouveau---" or "Aucune----").
  ArchiveIndex entryList;
  Selection selection;
  SaveStatus saveStatus = SaveStatus::DoNotWrite;
  ArchiveMessage noSaveReason = ArchiveMessage::NoValidChoice;
};

// Reads the list of names into session.entryList. A damaged archive is
// reported ("Fichier d archives endommagé") and its complete entries are
// listed; false, after its message, when the archive can be neither read
// nor created, and the command must stop.
bool ReadArchiveIndex(ArchiveSession& session);

// The name of entry k (from 1) of the list, extra line included.
const std::string& ListedName(const ArchiveSession& session, int k);

// True when an answer typed to an O/N question starts with "O" or "o".
bool IsYesAnswer(std::string_view answer);

// Asks for a name on the prompt panel until the user says it is correct;
// returns its first 10 characters, filled up with "-" to 10.
std::string AskName(ArchiveSession& session);

// "En êtes vous sûr ?": Write when confirmed, otherwise DoNotWrite with the
// reason "Annulation".
void AskSure(ArchiveSession& session);

// Where DoSave writes: over the entry picked, or as a new entry.
enum class SaveTarget { PickedEntry, NewEntry };

// Shows what is saved on the message panel, then writes the pedigree in
// memory, under the name it holds: as entry k, or as a new entry after the
// last one the archive then holds; says so when it fails. The archive is
// taken as it is at that moment: a new entry is written even when another
// program changed the archive since the list was shown, and the new list is
// then shown; entry k is replaced only while the archive is still as listed.
// True when it was not, nothing was written, and the command should start
// again from the new list.
bool DoSave(ArchiveSession& session, int k, SaveTarget target);

// Shows the archive's list as it now is in the picker, to be seen only:
// after another program changed it while the user was choosing.
void ShowChangedList(ArchiveSession& session);

// "pas de sauvegarde car: " followed by the reason.
void ShowNoSave(ArchiveSession& session);

// Shows the message an outcome calls for, if any.
void ShowOutcome(ArchiveSession& session, ReadOutcome outcome);
void ShowOutcome(ArchiveSession& session, const WriteResult& result);

}  // namespace sylvane
