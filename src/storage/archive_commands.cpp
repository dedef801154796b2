#include "storage/archive_commands.h"

#include <string>

#include "storage/archive_scan.h"
#include "text/cp437.h"
#include "toolkit/dialogs.h"

namespace sylvane {

namespace {

constexpr int kMinimumPicked = 1;

// Adds an extra line to the list and returns its entry number.
int AddListLine(ArchiveSession& session, std::string_view line) {
  session.entryList.names.emplace_back(line);
  return session.entryList.Count();
}

// The entry picked, or 0 when nothing was.
int PickOne(ArchiveSession& session) {
  session.selection = PickEntries(session.tk, session.entryList.names, kMinimumPicked, session.messagePanel);
  return session.selection.Empty() ? 0 : session.selection.picked.front();
}

// Sets the name the pedigree will be saved under and decides whether to
// write: a new entry asks only when its name is taken already; an existing
// entry is replaced only once the user is sure.
void ConfirmTarget(ArchiveSession& session, int k, int newLine) {
  if (k == newLine) {
    const std::string name = AskName(session);
    session.pedigree.SetName(name);
    if (NameExists(session.entryList.names, name)) {
      AskSure(session);
    } else {
      session.saveStatus = SaveStatus::Write;
    }
    return;
  }
  const std::string name = ListedName(session, k);
  session.pedigree.SetName(name);
  session.messagePanel.AddLine("Remplace "_cp + name);
  AskSure(session);
}

}  // namespace

// Every command starts again from the new list when the archive turns out
// to have changed under the user's choice (another program wrote it
// meanwhile): entry k of the old list may be another entry by then.

void RetrieveCommand(ArchiveSession& session) {
  ReadOutcome outcome = ReadOutcome::ArchiveChanged;
  while (outcome == ReadOutcome::ArchiveChanged) {
    if (!ReadArchiveIndex(session)) return;
    const bool empty = session.entryList.names.empty();
    const int k = PickOne(session);
    if (k == 0) {
      // The picker wrote "Fichier vide" in text mode, which the return to
      // graphics mode cleared; the panel shows it again beside the message.
      if (empty) session.messagePanel.Redraw();
      ShowMessage(session.tk, ArchiveMessageText(ArchiveMessage::SelectWithSpace));
      return;
    }
    outcome = ReadSeenEntry(session.directory, k, session.pedigree, session.entryList);
    ShowOutcome(session, outcome);
  }
}

void SaveCommand(ArchiveSession& session) {
  bool again = true;
  while (again) {
    again = false;
    session.messagePanel.Clear();
    session.messagePanel.AddLine("Sauvegarde"_cp);
    if (!ReadArchiveIndex(session)) return;
    session.saveStatus = SaveStatus::DoNotWrite;
    int newLine = 0;
    if (session.entryList.Count() >= static_cast<int>(kMaxArchiveEntries)) {
      session.noSaveReason = ArchiveMessage::ArchiveFull;
    } else {
      newLine = AddListLine(session, kNewEntryLine);
      const int k = PickOne(session);
      if (k == 0) {
        session.noSaveReason = ArchiveMessage::NoValidChoice;
      } else {
        ConfirmTarget(session, k, newLine);
      }
    }
    if (session.saveStatus == SaveStatus::Write) {
      const int k = session.selection.picked.front();
      again = DoSave(session, k, k == newLine ? SaveTarget::NewEntry : SaveTarget::PickedEntry);
    } else {
      ShowNoSave(session);
    }
  }
}

void RenameCommand(ArchiveSession& session) {
  bool again = true;
  while (again) {
    if (!ReadArchiveIndex(session)) return;
    const int noneLine = AddListLine(session, kNoEntryLine);
    const int k = PickOne(session);
    again = k != 0 && k != noneLine && RenameEntry(session, k);
  }
}

bool RenameEntry(ArchiveSession& session, int k) {
  ConsolePanel& panel = session.messagePanel;
  panel.Clear();
  panel.DrawFrame();
  panel.AddLine("Renomme une courbe"_cp);
  panel.AddLine("Ancien nom "_cp + ListedName(session, k));

  const ReadOutcome read = ReadSeenEntry(session.directory, k, session.pedigree, session.entryList);
  if (read != ReadOutcome::Loaded) {
    // Nothing was loaded, so there is nothing to write back.
    ShowOutcome(session, read);
    return read == ReadOutcome::ArchiveChanged;
  }
  session.pedigree.SetName(AskName(session));
  panel.AddLine("Nouveau nom: "_cp + session.pedigree.Name());
  AskSure(session);
  if (session.saveStatus == SaveStatus::Write) return DoSave(session, k, SaveTarget::PickedEntry);
  ShowNoSave(session);
  return false;
}

void DeleteCommand(ArchiveSession& session) {
  bool again = true;
  while (again) {
    if (!ReadArchiveIndex(session)) return;
    const int noneLine = AddListLine(session, kNoEntryLine);
    const int k = PickOne(session);
    again = k != 0 && k != noneLine && DeleteEntry(session, k);
  }
}

bool DeleteEntry(ArchiveSession& session, int k) {
  ConsolePanel& panel = session.promptPanel;
  panel.Clear();
  panel.DrawFrame();
  panel.AddLine("Suppression de la courbe"_cp);
  panel.AddLine(ListedName(session, k));
  const std::string answer = panel.ReadLine("On supprime <O><N>"_cp) + " ";
  if (!IsYesAnswer(answer)) return false;
  // The records move through a buffer of the file operation's own, so the
  // pedigree in memory, name and counters included, stays as it is.
  const WriteResult result = DeleteSeenEntry(session.directory, k, session.pedigree, session.entryList);
  ShowOutcome(session, result);
  return result.outcome == WriteOutcome::ArchiveChanged;
}

}  // namespace sylvane
