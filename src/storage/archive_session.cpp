/*
 * Carries out the steps the archive commands share, with the ArchiveSession holding what passes
 * between them: the names read go into entryList, the answer of a confirmation into saveStatus and
 * noSaveReason. A save hands entryList to the write functions, which compare the archive with it,
 * so the list has to be read before saving.
 */
#include "storage/archive_session.h"

#include "storage/archive_record.h"
#include "text/cp437.h"
#include "toolkit/dialogs.h"

namespace sylvane {

// Only the first character counts: "oui" passes, " o" does not. The empty test must come first, as
// front() on an empty view is undefined.
bool IsYesAnswer(std::string_view answer) {
  return !answer.empty() && (answer.front() == 'O' || answer.front() == 'o');
}

bool ReadArchiveIndex(ArchiveSession& session) {
  session.entryList = LoadIndex(session.directory, session.pedigree);
  const std::optional<ArchiveMessage> message = MessageFor(session.entryList.state);
  if (message) ShowMessage(session.tk, ArchiveMessageText(*message));
  switch (session.entryList.state) {
    case IndexState::Listed:
    case IndexState::Created:
    case IndexState::Damaged:
      return true;
    case IndexState::CreateFailed:
    case IndexState::Unreadable:
      return false;
  }
  return false;
}

// k = 1 gives names[0]; k = 0 wraps to a huge index, and at() throws instead of reading outside
// the list.
const std::string& ListedName(const ArchiveSession& session, int k) {
  return session.entryList.names.at(static_cast<std::size_t>(k - 1));
}

std::string AskName(ArchiveSession& session) {
  ConsolePanel& panel = session.promptPanel;
  panel.Clear();
  panel.DrawFrame();
  std::string name;
  std::string answer;
  do {
    name = panel.ReadLine("Nom de la courbe = "_cp);
    panel.AddLine("nom choisi= "_cp + name);
    // The added space keeps the answer from being empty: Enter alone gives " ", which is no yes,
    // and both questions come again.
    answer = panel.ReadLine("Est-ce correct ? O/N "_cp) + " ";
  } while (!IsYesAnswer(answer));
  // Cut and filled only after the yes, so the panel showed the name as typed: "Lys" is returned as
  // "Lys-------".
  return EntryNameFromTyped(name);
}

void AskSure(ArchiveSession& session) {
  if (Confirm(session.tk, "En êtes vous sûr ?"_cp)) {
    session.saveStatus = SaveStatus::Write;
  } else {
    // Set on refusal only; after a yes it still holds an older reason, so it counts only while
    // saveStatus is DoNotWrite.
    session.noSaveReason = ArchiveMessage::Cancelled;
    session.saveStatus = SaveStatus::DoNotWrite;
  }
}

bool DoSave(ArchiveSession& session, int k, SaveTarget target) {
  ConsolePanel& panel = session.messagePanel;
  panel.DrawFrame();
  panel.AddLine("Sauvegarde"_cp);
  panel.AddLine("sous le nom"_cp);
  panel.AddLine(session.pedigree.Name());
  const WriteResult result = target == SaveTarget::NewEntry
                                 ? SaveNewEntry(session.directory, session.pedigree, session.entryList)
                                 : WriteSeenEntry(session.directory, k, session.pedigree, session.entryList);
  ShowOutcome(session, result);
  if (result.outcome == WriteOutcome::Written && result.archiveChanged) ShowChangedList(session);
  // False covers failures as well as success; ShowOutcome has already told the user which.
  return result.outcome == WriteOutcome::ArchiveChanged;
}

void ShowChangedList(ArchiveSession& session) {
  // Reading again replaces entryList, so entry numbers taken from the earlier list no longer
  // apply.
  if (!ReadArchiveIndex(session)) return;
  // Only shown: whatever is marked there, the command is over.
  PickEntries(session.tk, session.entryList.names, 1, session.messagePanel);
}

void ShowNoSave(ArchiveSession& session) {
  session.messagePanel.DrawFrame();
  session.messagePanel.Redraw();
  ShowMessage(session.tk, NoSaveText(session.noSaveReason));
}

void ShowOutcome(ArchiveSession& session, ReadOutcome outcome) {
  const std::optional<ArchiveMessage> message = MessageFor(outcome);
  if (message) ShowMessage(session.tk, ArchiveMessageText(*message));
}

void ShowOutcome(ArchiveSession& session, const WriteResult& result) {
  // The damaged archive was kept whole before its repair replaced it; the
  // panel says where, so that nothing of it seems lost.
  if (!result.backup.empty()) {
    session.messagePanel.AddLine("Copie: "_cp + result.backup.filename().string());
  }
  // Caught before MessageFor, which would give the bare "Fichier plein" without the "pas de
  // sauvegarde car: " prefix.
  if (result.outcome == WriteOutcome::Full) {
    ShowMessage(session.tk, NoSaveText(ArchiveMessage::ArchiveFull));
    return;
  }
  if (result.outcome == WriteOutcome::Written && result.archiveChanged) {
    ShowMessage(session.tk, NewEntryAfterChangeText(result.entry));
    return;
  }
  const std::optional<ArchiveMessage> message = MessageFor(result.outcome);
  if (message) ShowMessage(session.tk, ArchiveMessageText(*message));
}

}  // namespace sylvane
