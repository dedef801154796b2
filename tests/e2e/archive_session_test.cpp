// Whole-program sessions of the archives: "outils", then "Archives", and
// each command in turn, with the archive file "Fcourbes.doc" checked byte by
// byte after it and the pedigree in memory checked against what the command
// should leave.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/session.h"
#include "storage/archive_bytes.h"
#include "support/console_dump.h"
#include "text/cp437.h"

namespace sylvane::testing {
namespace {

constexpr std::size_t kRecord = 1101;

// From the main menu, opened on its first item, into the archive menu,
// which opens on "Récupère".
void OpenArchives(Session& s) {
  s.Down(3);
  s.Enter();  // "outils"
  s.Enter();  // "Archives"
}

// In the list picker, opened on entry 1: marks entry k, which ends it.
void Pick(Session& s, int k) {
  s.Down(k - 1);
  s.Space();
}

// A name typed at "Nom de la courbe = " and confirmed with O.
void Name(Session& s, std::string_view utf8) {
  s.Type(utf8);
  s.Type("O");
}

// Leaves the archive menu, the tools menu and the main menu, and confirms
// the quit question.
void LeaveAndQuit(Session& s) {
  s.Escape();
  s.Escape();
  s.Escape();
  s.AnswerConfirmation();
}

Bytes RecordAt(const Bytes& file, std::size_t k) {
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(kRecord * k),
               file.begin() + static_cast<std::ptrdiff_t>(kRecord * (k + 1)));
}

// The stored name of a record: its length byte, then that many characters.
std::string StoredName(const Bytes& record) {
  return std::string(record.begin() + 1, record.begin() + 1 + record[0]);
}

Bytes GridPart(const Bytes& record) { return Bytes(record.begin() + kNameBlock, record.end()); }

std::int32_t Int32At(const Bytes& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(v);
}

Bytes Grid(const PedigreeGrid& grid) {
  const GridBytes bytes = ToBytes(grid);
  return Bytes(bytes.begin(), bytes.end());
}

std::vector<ArchiveRecord> ThreeEntries() {
  return {HandRecord("Alpha-----", 1, 1), HandRecord("Bravo-----", 2, 2), HandRecord("Charlie---", 3, 3)};
}

// Three entries closed by an end record made of the last one.
Bytes ThreeEntryArchive() {
  std::vector<ArchiveRecord> records = ThreeEntries();
  records.push_back(HandEnd(records.back()));
  return Concat(records);
}

Pedigree NewSansNom() {
  Pedigree fresh;
  NewPedigree(fresh);
  return fresh;
}

// A pedigree with counters (a calculation of 500 trees) saved twice, under
// a long and a short name; then, after a fresh start in the same directory,
// the first entry retrieved; then, after another, saved over the second.
TEST(ArchiveSession, SavedEntriesComeBackAfterAFreshStart) {
  Session first;
  first.WriteSettings(Settings{500, 0.0, "Off"});
  first.ChooseCalculation();
  first.LetTheRunEnd();
  first.Down(2);
  first.Enter();  // "outils"
  first.Enter();  // "Archives"
  first.Down();
  first.Enter();  // "Enregistre": only "nouveau---" to pick
  Pick(first, 1);
  Name(first, "Dupont-Durand");
  first.Enter();  // "Enregistre" again
  Pick(first, 2);  // "nouveau---" after the entry saved
  Name(first, "Famille");
  LeaveAndQuit(first);
  first.Run();
  ASSERT_FALSE(first.waitingForInput);
  ASSERT_EQ(first.exitCode, 0);

  const PedigreeGrid counted = first.program.currentPedigree.grid;
  ASSERT_EQ(counted.At(1, 1).genotypeCount[0] + counted.At(1, 1).genotypeCount[1] +
                counted.At(1, 1).genotypeCount[2],
            500);
  const Bytes saved = FileBytes(first.ArchiveFile());
  ASSERT_EQ(saved.size(), 3 * kRecord);
  // Names of exactly 10 characters: cut, or filled up with "-".
  EXPECT_EQ(StoredName(RecordAt(saved, 0)), "Dupont-Dur");
  EXPECT_EQ(StoredName(RecordAt(saved, 1)), "Famille---");
  EXPECT_EQ(StoredName(RecordAt(saved, 2)), "finfich");
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(GridPart(RecordAt(saved, k)), Grid(counted)) << k;
  // The founder's counters where the record keeps them.
  const std::size_t founder = PersonOffset(1, 1);
  EXPECT_EQ(Int32At(RecordAt(saved, 0), founder + 9) + Int32At(RecordAt(saved, 0), founder + 13) +
                Int32At(RecordAt(saved, 0), founder + 17),
            500);
  EXPECT_EQ(first.program.currentPedigree.Name(), "Famille---");

  Session second;
  second.StartIn(first);
  OpenArchives(second);
  second.Enter();  // "Récupère"
  Pick(second, 1);
  LeaveAndQuit(second);
  second.Run();
  ASSERT_FALSE(second.waitingForInput);
  EXPECT_EQ(second.program.currentPedigree.Name(), "Dupont-Dur");
  EXPECT_EQ(second.program.currentPedigree.grid, counted);
  EXPECT_EQ(FileBytes(second.ArchiveFile()), saved);
  // The settings came from the file the first run found.
  EXPECT_EQ(second.program.settings.treeCount, 500);

  // Replacing entry 2 writes the pedigree in memory there under the entry's
  // own name; the end record stays where it is.
  Session third;
  third.StartIn(first);
  OpenArchives(third);
  third.Down();
  third.Enter();  // "Enregistre" with "Sans nom" in memory
  Pick(third, 2);
  third.AnswerConfirmation();  // "En êtes vous sûr ?"
  LeaveAndQuit(third);
  third.Run();
  ASSERT_FALSE(third.waitingForInput);
  const Bytes replaced = FileBytes(third.ArchiveFile());
  ASSERT_EQ(replaced.size(), 3 * kRecord);
  EXPECT_EQ(RecordAt(replaced, 0), RecordAt(saved, 0));
  EXPECT_EQ(StoredName(RecordAt(replaced, 1)), "Famille---");
  EXPECT_EQ(GridPart(RecordAt(replaced, 1)), Grid(NewSansNom().grid));
  EXPECT_EQ(RecordAt(replaced, 2), RecordAt(saved, 2));
  EXPECT_EQ(third.program.currentPedigree.Name(), "Famille---");
}

TEST(ArchiveSession, FirstRetrieveCreatesTheArchiveAndFindsItEmpty) {
  Session s;
  OpenArchives(s);
  s.Enter();  // "Récupère"
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  EXPECT_TRUE(ScreenShowsMessage(s.host, "Barre d espace pour sélectionner !!"_cp));
  EXPECT_FALSE(ScreenShowsMessage(s.host, "Fichier vide"_cp));
  // One end record, made of the pedigree in memory.
  const Bytes bytes = FileBytes(s.ArchiveFile());
  ASSERT_EQ(bytes.size(), kRecord);
  EXPECT_EQ(StoredName(bytes), "finfich");
  EXPECT_EQ(GridPart(bytes), Grid(NewSansNom().grid));
  EXPECT_EQ(s.program.currentPedigree, NewSansNom());
}

TEST(ArchiveSession, RenameLoadsTheEntryAndWritesItBackInItsPlace) {
  Session s;
  s.WriteArchive(ThreeEntryArchive());
  OpenArchives(s);
  s.Down(2);
  s.Enter();  // "Renomme "
  Pick(s, 2);
  Name(s, "Beta");
  s.AnswerConfirmation();  // "En êtes vous sûr ?"
  LeaveAndQuit(s);
  s.Run();
  ASSERT_FALSE(s.waitingForInput);

  const Bytes before = ThreeEntryArchive();
  const Bytes after = FileBytes(s.ArchiveFile());
  ASSERT_EQ(after.size(), 4 * kRecord);
  const ArchiveRecord renamed = HandRecord("Beta------", 2, 2);
  EXPECT_EQ(RecordAt(after, 1), Bytes(renamed.begin(), renamed.end()));
  for (std::size_t k : {0u, 2u, 3u}) EXPECT_EQ(RecordAt(after, k), RecordAt(before, k)) << k;
  EXPECT_EQ(s.program.currentPedigree.Name(), "Beta------");
  EXPECT_EQ(s.program.currentPedigree.grid, DecodePedigree(HandRecord("Bravo-----", 2, 2)).grid);
}

// The later records move up one place and the file keeps its length; the
// pedigree in memory (here entry 1, loaded first) is left as it was, so it
// can be saved at once, over the stale record at the end.
TEST(ArchiveSession, DeleteClosesTheGapAndKeepsThePedigreeInMemory) {
  const std::vector<ArchiveRecord> entries = ThreeEntries();
  const ArchiveRecord end = HandEnd(entries[2]);
  const auto retrieveThenDelete = [](Session& s) {
    s.WriteArchive(ThreeEntryArchive());
    OpenArchives(s);
    s.Enter();  // "Récupère"
    Pick(s, 1);
    s.Down(3);
    s.Enter();  // "Détruit"
    Pick(s, 2);
    s.Type("O");  // "On supprime <O><N>"
  };

  Session deleted;
  retrieveThenDelete(deleted);
  LeaveAndQuit(deleted);
  deleted.Run();
  ASSERT_FALSE(deleted.waitingForInput);
  EXPECT_EQ(FileBytes(deleted.ArchiveFile()), Concat({entries[0], entries[2], end, end}));
  EXPECT_EQ(deleted.program.currentPedigree, DecodePedigree(entries[0]));

  Session savedAfter;
  retrieveThenDelete(savedAfter);
  savedAfter.Up(2);
  savedAfter.Enter();  // "Enregistre": Alpha, Charlie, nouveau---
  Pick(savedAfter, 3);
  Name(savedAfter, "Apres");
  LeaveAndQuit(savedAfter);
  savedAfter.Run();
  ASSERT_FALSE(savedAfter.waitingForInput);
  ArchiveRecord apres = entries[0];
  const std::string name = "Apres-----";
  std::copy(name.begin(), name.end(), apres.begin() + 1);
  EXPECT_EQ(FileBytes(savedAfter.ArchiveFile()), Concat({entries[0], entries[2], apres, HandEnd(apres)}));
}

TEST(ArchiveSession, FullArchiveRefusesTheSaveWithoutShowingThePicker) {
  std::vector<ArchiveRecord> records;
  for (int i = 0; i < 49; ++i) records.push_back(HandRecord("Entree" + std::to_string(10 + i) + "--", i));
  records.push_back(HandEnd(records.back()));
  const Bytes full = Concat(records);

  Session atMessage;
  atMessage.WriteArchive(full);
  OpenArchives(atMessage);
  atMessage.Down();
  atMessage.Enter();  // "Enregistre"
  atMessage.Run();
  ASSERT_TRUE(atMessage.waitingForInput);
  EXPECT_TRUE(ScreenShowsMessage(atMessage.host, "pas de sauvegarde car: Fichier plein"_cp));
  // The text screen still holds the greeting alone: no list was shown.
  EXPECT_EQ(DumpConsole(atMessage.host.console()), "bonjour\n");

  Session whole;
  whole.WriteArchive(full);
  OpenArchives(whole);
  whole.Down();
  whole.Enter();
  whole.SeeMessage();
  LeaveAndQuit(whole);
  whole.Run();
  ASSERT_FALSE(whole.waitingForInput);
  EXPECT_EQ(FileBytes(whole.ArchiveFile()), full);
  EXPECT_EQ(whole.program.currentPedigree, NewSansNom());
}

// An archive cut short inside its third record, with no end record: its
// two complete entries are listed after a warning, can be loaded, and the
// first save keeps the damaged file whole beside the repaired archive.
TEST(ArchiveSession, DamagedArchiveIsListedUpToTheDamageAndRepairedByASave) {
  const std::vector<ArchiveRecord> entries{HandRecord("Alpha-----", 1, 1), HandRecord("Bravo-----", 2, 2)};
  Bytes damaged = Concat(entries);
  const ArchiveRecord cut = HandRecord("Charlie---", 3, 3);
  damaged.insert(damaged.end(), cut.begin(), cut.begin() + 500);

  Session atWarning;
  atWarning.WriteArchive(damaged);
  OpenArchives(atWarning);
  atWarning.Enter();  // "Récupère"
  atWarning.Run();
  ASSERT_TRUE(atWarning.waitingForInput);
  EXPECT_TRUE(ScreenShowsMessage(atWarning.host, "Fichier d archives endommagé"_cp));
  EXPECT_EQ(FileBytes(atWarning.ArchiveFile()), damaged);

  Session s;
  s.WriteArchive(damaged);
  OpenArchives(s);
  s.Enter();  // "Récupère"
  s.SeeMessage();
  Pick(s, 2);
  s.Down();
  s.Enter();  // "Enregistre"
  s.SeeMessage();
  Pick(s, 3);  // "nouveau---"
  Name(s, "Reprise");
  LeaveAndQuit(s);
  s.Run();
  ASSERT_FALSE(s.waitingForInput);

  EXPECT_EQ(FileBytes(s.dir.path() / "Fcourbes.bak"), damaged);
  ArchiveRecord saved = entries[1];
  const std::string name = "Reprise---";
  std::copy(name.begin(), name.end(), saved.begin() + 1);
  EXPECT_EQ(FileBytes(s.ArchiveFile()), Concat({entries[0], entries[1], saved, HandEnd(saved)}));
  EXPECT_EQ(s.program.currentPedigree.Name(), "Reprise---");
  EXPECT_EQ(s.program.currentPedigree.grid, DecodePedigree(entries[1]).grid);
}

}  // namespace
}  // namespace sylvane::testing
