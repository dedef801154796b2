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

void RetrieveCommand(ArchiveSession& session) {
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
  ShowOutcome(session, ReadEntry(session.directory, k, session.pedigree));
}

void SaveCommand(ArchiveSession& session) {
  session.messagePanel.Clear();
  session.messagePanel.AddLine("Sauvegarde"_cp);
  if (!ReadArchiveIndex(session)) return;
  session.saveStatus = SaveStatus::DoNotWrite;
  if (session.entryList.Count() >= static_cast<int>(kMaxArchiveEntries)) {
    session.noSaveReason = ArchiveMessage::ArchiveFull;
  } else {
    const int newLine = AddListLine(session, kNewEntryLine);
    const int k = PickOne(session);
    if (k == 0) {
      session.noSaveReason = ArchiveMessage::NoValidChoice;
    } else {
      ConfirmTarget(session, k, newLine);
    }
  }
  if (session.saveStatus == SaveStatus::Write) {
    DoSave(session, session.selection.picked.front());
  } else {
    ShowNoSave(session);
  }
}

void RenameCommand(ArchiveSession& session) {
  if (!ReadArchiveIndex(session)) return;
  const int noneLine = AddListLine(session, kNoEntryLine);
  const int k = PickOne(session);
  if (k != 0 && k != noneLine) RenameEntry(session, k);
}

void RenameEntry(ArchiveSession& session, int k) {
  ConsolePanel& panel = session.messagePanel;
  panel.Clear();
  panel.DrawFrame();
  panel.AddLine("Renomme une courbe"_cp);
  panel.AddLine("Ancien nom "_cp + ListedName(session, k));

  const ReadOutcome read = ReadEntry(session.directory, k, session.pedigree);
  if (read != ReadOutcome::Loaded) {
    // Nothing was loaded, so there is nothing to write back.
    ShowOutcome(session, read);
    return;
  }
  session.pedigree.SetName(AskName(session));
  panel.AddLine("Nouveau nom: "_cp + session.pedigree.Name());
  AskSure(session);
  if (session.saveStatus == SaveStatus::Write) {
    DoSave(session, k);
  } else {
    ShowNoSave(session);
  }
}

void DeleteCommand(ArchiveSession& session) {
  if (!ReadArchiveIndex(session)) return;
  const int noneLine = AddListLine(session, kNoEntryLine);
  const int k = PickOne(session);
  if (k != 0 && k != noneLine) DeleteEntry(session, k);
}

void DeleteEntry(ArchiveSession& session, int k) {
  ConsolePanel& panel = session.promptPanel;
  panel.Clear();
  panel.DrawFrame();
  panel.AddLine("Suppression de la courbe"_cp);
  panel.AddLine(ListedName(session, k));
  const std::string answer = panel.ReadLine("On supprime <O><N>"_cp) + " ";
  if (!IsYesAnswer(answer)) return;
  // The records move through a buffer of the file operation's own, so the
  // pedigree in memory, name and counters included, stays as it is.
  ShowOutcome(session, DeleteEntry(session.directory, k, session.pedigree));
}

}  // namespace sylvane
