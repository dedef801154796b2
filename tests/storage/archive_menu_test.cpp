// Sessions of the archive menu through the tools menu, each checking the
// screen at its message and the file and the pedigree in memory once the
// session has ended.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/archive_texts.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "tools_session.h"

namespace sylvane::testing {
namespace {

namespace fs = std::filesystem;

// The numbers under which Choose picks a command in the archive menu; plain enumerators, so they
// can be handed over without a cast.
enum Command { kRetrieve = 1, kSave = 2, kRename = 3, kDelete = 4 };

// The pedigree in memory when a session starts: the founder couple with two
// children and counters of its own.
Pedigree InMemory() { return TaggedPedigree("Sans nom", 9, 2); }

// Each entry has its own number and its own count of children, so a record that lands in the wrong
// place shows up when bytes are compared.
std::vector<ArchiveRecord> ThreeEntries() {
  return {HandRecord("Alpha-----", 1, 1), HandRecord("Bravo-----", 2, 2), HandRecord("Charlie---", 3, 3)};
}

// The end record is made from the last entry, as a save of a new entry leaves it. With no entries
// there is no back() to copy, so it takes the contents of InMemory() instead.
Bytes ArchiveOf(const std::vector<ArchiveRecord>& entries) {
  std::vector<ArchiveRecord> records = entries;
  records.push_back(HandEnd(entries.empty() ? HandRecord("Sans nom", 9, 2) : entries.back()));
  return Concat(records);
}

// The record has its full length and an ordinary name, so the archive lists it like any other; the
// refusal comes only when the entry is picked and loaded.
ArchiveRecord DamagedGrid(const std::string& name) {
  ArchiveRecord record = HandRecord(name, 4, 1);
  // The 1 before the last argument makes the person present, and that is what gets the entry
  // refused: the stale person in the Récupère cases has 0 there and loads in spite of a sex of 9.
  PutPerson(record, 2, 1, 5, 1, 0, 0, 0, 1, 0);  // a present child of sex 5
  return record;
}

// The steps are functions because a row with a message is played twice, each time in a fresh
// session.
struct Row {
  const char* name;
  // Runs after the pedigree in memory is set and before the keys, so it may change the pedigree as
  // well as the file.
  std::function<void(ToolsSession&)> setUp;
  // The keys from the tools menu up to the message (or the whole command
  // when it shows none).
  std::function<void(ToolsSession&)> keys;
  std::string message;  // empty: the command shows none
};

// Every row of the table of failures: the message, then the file as it was
// and the pedigree in memory as it was.
TEST(ArchiveFailures, EachShowsItsMessageAndChangesNothing) {
  const auto threeEntries = [](ToolsSession& s) { s.WriteArchive(ArchiveOf(ThreeEntries())); };
  // Lines in the picker count from 1, so with three entries Pick(4) takes the line after them: a
  // new entry in Enregistre, "Aucune----" in Renomme and Détruit. A directory created under the
  // archive's name stands for an archive that cannot be read.
  const Row rows[] = {
      {"no name in memory, Enregistre",
       [&](ToolsSession& s) {
         threeEntries(s);
         // An empty name stops the save before the picker, so this row's keys end with the command
         // itself.
         s.pedigree.SetName("");
       },
       [](ToolsSession& s) { s.Choose(kSave); }, "Pas de courbe en mémoire"_cp},
      {"Enter without marking, Récupère", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kRetrieve);
         s.Enter();
       },
       "Barre d espace pour sélectionner !!"_cp},
      {"Enter without marking, Enregistre", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kSave);
         // Moving the bar marks nothing, so the Enter that follows still finds no choice.
         s.Down();
         s.Enter();
       },
       "pas de sauvegarde car: pas de choix valide"_cp},
      {"49 entries, Enregistre: no picker",
       [](ToolsSession& s) {
         std::vector<ArchiveRecord> entries;
         // Counting from 10 keeps the number at two digits, so every name from "Entree10--" to
         // "Entree58--" has exactly ten characters.
         for (int i = 0; i < 49; ++i) entries.push_back(HandRecord("Entree" + std::to_string(10 + i) + "--", i));
         // 49 entries and the end record make 50 records, the most an archive holds.
         s.WriteArchive(ArchiveOf(entries));
       },
       [](ToolsSession& s) { s.Choose(kSave); }, "pas de sauvegarde car: Fichier plein"_cp},
      {"Annulation at En êtes vous sûr, replacing", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kSave);
         s.Pick(2);
         s.AnswerCancel();
       },
       "pas de sauvegarde car: Annulation"_cp},
      {"Annulation at En êtes vous sûr, a name taken", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kSave);
         s.Pick(4);
         // Filled with dashes this becomes "Alpha-----", the name of entry 1, which is why a
         // question follows that a fresh name would not bring up.
         s.Name("Alpha");
         s.AnswerCancel();
       },
       "pas de sauvegarde car: Annulation"_cp},
      {"Aucune---- picked in Renomme", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kRename);
         s.Pick(4);
       },
       ""},
      {"Enter in Renomme", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kRename);
         s.Enter();
       },
       ""},
      {"Aucune---- picked in Détruit", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kDelete);
         s.Pick(4);
       },
       ""},
      {"Enter in Détruit", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kDelete);
         s.Enter();
       },
       ""},
      {"an answer other than O to On supprime", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kDelete);
         s.Pick(2);
         // Only the first letter counts: "oui" deletes in the test of deletions below, "non" does
         // not.
         s.Type("non");
       },
       ""},
      {"an empty answer to On supprime", threeEntries,
       [](ToolsSession& s) {
         s.Choose(kDelete);
         s.Pick(1);
         s.Enter();
       },
       ""},
      {"damaged entry, Récupère",
       [](ToolsSession& s) { s.WriteArchive(ArchiveOf({HandRecord("Alpha-----", 1), DamagedGrid("Casse-----")})); },
       [](ToolsSession& s) {
         s.Choose(kRetrieve);
         s.Pick(2);
       },
       "Courbe endommagée, non chargée"_cp},
      {"damaged entry, Renomme",
       [](ToolsSession& s) { s.WriteArchive(ArchiveOf({DamagedGrid("Casse-----")})); },
       [](ToolsSession& s) {
         s.Choose(kRename);
         s.Pick(1);
       },
       "Courbe endommagée, non chargée"_cp},
      {"unreadable archive, Récupère", [](ToolsSession& s) { fs::create_directory(s.Archive()); },
       [](ToolsSession& s) { s.Choose(kRetrieve); }, "Fichier d archives illisible"_cp},
      {"unreadable archive, Détruit", [](ToolsSession& s) { fs::create_directory(s.Archive()); },
       [](ToolsSession& s) { s.Choose(kDelete); }, "Fichier d archives illisible"_cp},
      {"write-protected archive, Enregistre",
       [&](ToolsSession& s) {
         threeEntries(s);
         // The file stays readable, so the picker still lists the entries and the failure comes at
         // the write.
         fs::permissions(s.Archive(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       [](ToolsSession& s) {
         s.Choose(kSave);
         s.Pick(4);
         s.Name("Nouvelle");
       },
       "Erreur d écriture, archives inchangées"_cp},
      {"write-protected archive, Détruit",
       [&](ToolsSession& s) {
         threeEntries(s);
         fs::permissions(s.Archive(), fs::perms::owner_read);
       },
       [](ToolsSession& s) {
         s.Choose(kDelete);
         s.Pick(1);
         s.Type("O");
       },
       "Erreur d écriture, archives inchangées"_cp},
  };

  // A row with a message runs first with a script that stops at the message, to look at the
  // screen, then with one that goes on and leaves the menus, to look at the file and the memory.
  // Rows without a message need only the second run.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.message.empty()) {
      ToolsSession atMessage;
      ASSERT_TRUE(atMessage.started);
      atMessage.pedigree = InMemory();
      row.setUp(atMessage);
      atMessage.OpenArchives();
      row.keys(atMessage);
      // False means that the keys ran out before the tools menu was left, so the message is still
      // on the screen.
      ASSERT_FALSE(atMessage.RunTools());
      EXPECT_TRUE(ScreenShowsMessage(atMessage.host, row.message));
      // The same text with one more character must not be found, which shows that the check above
      // does not accept just any text.
      EXPECT_FALSE(ScreenShowsMessage(atMessage.host, row.message + "!"));
    }

    ToolsSession whole;
    whole.pedigree = InMemory();
    row.setUp(whole);
    // Both copies are taken after setUp, so what the row itself prepared, such as the empty name,
    // belongs to the state that must last.
    const Bytes before = whole.ArchiveBytes();
    const Pedigree memory = whole.pedigree;
    whole.OpenArchives();
    row.keys(whole);
    // The message takes its own step in the script; the keys that leave the menus come only after
    // it.
    if (!row.message.empty()) whole.SeeMessage();
    whole.LeaveArchivesAndTools();
    ASSERT_TRUE(whole.RunTools());
    // Keys left over would mean that a question the script answers was never asked.
    EXPECT_TRUE(whole.host.ScriptEmpty());
    EXPECT_EQ(whole.ArchiveBytes(), before);
    // A backup belongs to a write over a damaged archive; a failed or cancelled command must not
    // leave one.
    EXPECT_FALSE(fs::exists(BackupPath(whole.dir.path(), 0)));
    // A cancelled save keeps the name chosen for it, as the pedigree was
    // named before the question; the grid and its counters stay.
    EXPECT_EQ(whole.pedigree.grid, memory.grid);
  }
}

// No archive is written beforehand, so the command itself has to create the file.
TEST(ArchiveRetrieve, FirstUseCreatesTheArchiveAndFindsItEmpty) {
  ToolsSession atMessage;
  atMessage.pedigree = InMemory();
  atMessage.OpenArchives();
  atMessage.Choose(kRetrieve);
  ASSERT_FALSE(atMessage.RunTools());
  EXPECT_TRUE(ScreenShowsMessage(atMessage.host, "Barre d espace pour sélectionner !!"_cp));

  ToolsSession s;
  s.pedigree = InMemory();
  s.OpenArchives();
  s.Choose(kRetrieve);
  s.SeeMessage();
  s.LeaveArchivesAndTools();
  ASSERT_TRUE(s.RunTools());
  // One end record, made of the pedigree in memory.
  EXPECT_EQ(s.ArchiveBytes(), Concat({HandEnd(HandRecord("Sans nom", 9, 2))}));
  EXPECT_EQ(s.pedigree, InMemory());
}

// The record picked must come back byte for byte, and reading must leave the file alone.
TEST(ArchiveRetrieve, PickedEntryReplacesThePedigreeInMemory) {
  const struct {
    const char* name;
    std::vector<ArchiveRecord> entries;
    int pick;
    ArchiveRecord expected;
  } cases[] = {
      {"entry 2 of 3, name and counters", ThreeEntries(), 2, HandRecord("Bravo-----", 2, 2)},
      {"a name shorter than 10 characters", {HandRecord("abc", 5, 1, 'z')}, 1, HandRecord("abc", 5, 1, 'z')},
      {"stale persons in empty slots still load",
       [] {
         // With one child in the record, person 7 of generation 4 is an empty slot that still
         // holds old values.
         ArchiveRecord stale = HandRecord("Stale-----", 6, 1);
         PutPerson(stale, 4, 7, 9, 9, 77, 1, 1, 0, 12, 5, 5, 5);  // not present
         return std::vector<ArchiveRecord>{stale};
       }(),
       1,
       [] {
         // The same stale person is expected back: loading keeps what lies in empty slots and does
         // not clear it.
         ArchiveRecord stale = HandRecord("Stale-----", 6, 1);
         PutPerson(stale, 4, 7, 9, 9, 77, 1, 1, 0, 12, 5, 5, 5);
         return stale;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToolsSession s;
    s.pedigree = InMemory();
    s.WriteArchive(ArchiveOf(c.entries));
    const Bytes before = s.ArchiveBytes();
    s.OpenArchives();
    s.Choose(kRetrieve);
    s.Pick(c.pick);
    s.LeaveArchivesAndTools();
    ASSERT_TRUE(s.RunTools());
    EXPECT_TRUE(s.host.ScriptEmpty());
    // Compared as bytes, so the stale person counts too.
    EXPECT_EQ(ToBytes(s.pedigree), c.expected);
    EXPECT_EQ(s.ArchiveBytes(), before);
  }
}

TEST(ArchiveRetrieve, DamagedArchiveIsReportedAndItsCompleteEntriesLoad) {
  Bytes damaged = Concat(ThreeEntries());
  // 2702 bytes are left: two whole records of 1101 and 500 bytes of the third, which is therefore
  // not listed.
  damaged.resize(2 * 1101 + 500);  // cut inside the third entry, no end record

  ToolsSession atMessage;
  atMessage.WriteArchive(damaged);
  atMessage.OpenArchives();
  atMessage.Choose(kRetrieve);
  ASSERT_FALSE(atMessage.RunTools());
  EXPECT_TRUE(ScreenShowsMessage(atMessage.host, "Fichier d archives endommagé"_cp));

  ToolsSession s;
  s.WriteArchive(damaged);
  s.OpenArchives();
  s.Choose(kRetrieve);
  // The report comes before the picker, so it has to be passed before an entry can be picked.
  s.SeeMessage();
  s.Pick(2);
  s.LeaveArchivesAndTools();
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());
  EXPECT_EQ(ToBytes(s.pedigree), HandRecord("Bravo-----", 2, 2));
  EXPECT_EQ(s.ArchiveBytes(), damaged);  // reading changes nothing
}

// Runs a save of a new entry typed as `typed` into `archive`, confirming the
// question when the name is taken.
void SaveNew(ToolsSession& s, const std::string& typed, int newLine, bool asksSure) {
  s.OpenArchives();
  s.Choose(kSave);
  s.Pick(newLine);
  s.Name(typed);
  // The script must match the questions exactly: an answer too many or too few would shift every
  // key after it.
  if (asksSure) s.AnswerConfirmation();
  s.LeaveArchivesAndTools();
}

// Names are filled with dashes or cut to ten characters before they are compared and stored.
// "nouveau" becomes "nouveau---", the text of the picker's own line for a new entry, and so asks
// as a taken name does.
TEST(ArchiveSave, NewEntriesAreStoredUnderTenCharacterNames) {
  const struct {
    const char* name;
    std::vector<ArchiveRecord> entries;
    std::string typed;
    std::string stored;
    bool asksSure;
  } cases[] = {
      {"six letters and four dashes into a new archive", {}, "Durand", "Durand----", false},
      {"a long name cut to 10", ThreeEntries(), "Dupont-Martinez", "Dupont-Mar", false},
      {"a name taken after filling asks and adds a second", ThreeEntries(), "Bravo", "Bravo-----", true},
      {"the word nouveau asks", ThreeEntries(), "nouveau", "nouveau---", true},
      {"an empty name is all dashes", {}, "", "----------", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToolsSession s;
    s.pedigree = InMemory();
    // A case without entries starts with no file at all, not with an empty archive.
    if (!c.entries.empty()) s.WriteArchive(ArchiveOf(c.entries));
    SaveNew(s, c.typed, static_cast<int>(c.entries.size()) + 1, c.asksSure);
    ASSERT_TRUE(s.RunTools());
    EXPECT_TRUE(s.host.ScriptEmpty());

    const ArchiveRecord saved = HandRecord(c.stored, 9, 2);
    std::vector<ArchiveRecord> expected = c.entries;
    expected.push_back(saved);
    // Adding an entry also writes a new end record, made from the entry just saved.
    expected.push_back(HandEnd(saved));
    EXPECT_EQ(s.ArchiveBytes(), Concat(expected));
    EXPECT_EQ(s.pedigree.Name(), c.stored);
  }
}

// Replacing asks for no name: the pedigree in memory takes the name of the entry it overwrites.
TEST(ArchiveSave, ReplacingEntryThreeKeepsItsNameAndTheEndRecord) {
  ToolsSession s;
  s.pedigree = InMemory();
  std::vector<ArchiveRecord> records = ThreeEntries();
  records.push_back(HandEnd(HandRecord("Charlie---", 3, 3)));
  records.push_back(HandRecord("Leftover--", 8));  // a stale record stays too
  s.WriteArchive(Concat(records));
  s.OpenArchives();
  s.Choose(kSave);
  s.Pick(3);
  s.AnswerConfirmation();
  s.LeaveArchivesAndTools();
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());

  // Only the third record changes. The end record keeps the contents of the old entry 3, unlike
  // after an addition, and the record behind it is left alone.
  records[2] = HandRecord("Charlie---", 9, 2);
  EXPECT_EQ(s.ArchiveBytes(), Concat(records));
  EXPECT_EQ(s.pedigree.Name(), "Charlie---");
}

// Name also answers the question whether the name is correct, so this test types each name and
// each answer itself. "N" brings the name question back, and "oui" passes by its first letter.
TEST(ArchiveSave, AskNameAsksAgainUntilTheAnswerIsO) {
  ToolsSession s;
  s.pedigree = InMemory();
  s.OpenArchives();
  s.Choose(kSave);
  s.Pick(1);
  s.Type("Durand");
  s.Type("N");
  s.Type("Dupont");
  s.Type("oui");
  s.LeaveArchivesAndTools();
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());
  EXPECT_EQ(s.pedigree.Name(), "Dupont----");
  // One entry and the end record, 2202 bytes: the rejected "Durand" left nothing in the file.
  EXPECT_EQ(s.ArchiveBytes().size(), 2u * 1101u);
}

TEST(ArchiveSave, DamagedArchiveIsKeptWholeThenRepaired) {
  Bytes damaged = Concat(ThreeEntries());
  // 2219 bytes: two whole records and 17 bytes of the third.
  damaged.resize(2 * 1101 + 17);

  ToolsSession s;
  s.pedigree = InMemory();
  s.WriteArchive(damaged);
  s.OpenArchives();
  s.Choose(kSave);
  s.SeeMessage();  // "Fichier d archives endommagé"
  s.Pick(3);       // the two complete entries, then "nouveau---"
  s.Name("Delta");
  s.LeaveArchivesAndTools();
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());

  // The backup holds the damaged file as it was, the 17 stray bytes included.
  EXPECT_EQ(ReadBytes(BackupPath(s.dir.path(), 0)), damaged);
  const ArchiveRecord saved = HandRecord("Delta-----", 9, 2);
  // The new entry takes the place of the cut one, and the end record that was missing is there
  // again.
  EXPECT_EQ(s.ArchiveBytes(),
            Concat({HandRecord("Alpha-----", 1, 1), HandRecord("Bravo-----", 2, 2), saved, HandEnd(saved)}));
}

// Renaming loads the entry into memory and saves it over itself, which is why the question about
// replacing has to be answered here too.
TEST(ArchiveRename, WritesTheEntryBackInItsPlaceUnderTheNewName) {
  ToolsSession s;
  s.pedigree = InMemory();
  const Bytes before = ArchiveOf(ThreeEntries());
  s.WriteArchive(before);
  s.OpenArchives();
  s.Choose(kRename);
  s.Pick(2);
  s.Name("Martin");
  s.AnswerConfirmation();
  s.LeaveArchivesAndTools();
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());

  std::vector<ArchiveRecord> expected = ThreeEntries();
  expected[1] = HandRecord("Martin----", 2, 2);
  EXPECT_EQ(s.ArchiveBytes(), ArchiveOf(expected));
  // The entry's own number 2 is now in memory in place of the 9 the session started with.
  EXPECT_EQ(ToBytes(s.pedigree), HandRecord("Martin----", 2, 2));
}

TEST(ArchiveRename, CancelledRenamingStillLoadsTheEntry) {
  ToolsSession s;
  s.pedigree = InMemory();
  const Bytes before = ArchiveOf(ThreeEntries());
  s.WriteArchive(before);
  s.OpenArchives();
  s.Choose(kRename);
  s.Pick(3);
  s.Name("Martin");
  s.AnswerCancel();
  s.SeeMessage();  // "pas de sauvegarde car: Annulation"
  s.LeaveArchivesAndTools();
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());
  EXPECT_EQ(s.ArchiveBytes(), before);
  // The entry was loaded before the question, so cancelling stops the write but does not bring the
  // old pedigree back. Only the grid is compared, since the name may already be the new one.
  EXPECT_EQ(s.pedigree.grid, DecodePedigree(HandRecord("Charlie---", 3, 3)).grid);
}

TEST(ArchiveDelete, SecondOfThreeMovesTheLaterRecordsUpAndKeepsThePedigree) {
  const struct {
    const char* answer;
  } cases[] = {{"O"}, {"o"}, {"oui"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ToolsSession s;
    s.pedigree = InMemory();
    s.WriteArchive(ArchiveOf(ThreeEntries()));
    s.OpenArchives();
    s.Choose(kDelete);
    s.Pick(2);
    s.Type(c.answer);
    s.LeaveArchivesAndTools();
    ASSERT_TRUE(s.RunTools());
    EXPECT_TRUE(s.host.ScriptEmpty());

    const ArchiveRecord end = HandEnd(HandRecord("Charlie---", 3, 3));
    // The file keeps its four records: Alpha, Bravo, Charlie, end becomes Alpha, Charlie, end,
    // end. Reading stops at the first end record, so the second does no harm.
    EXPECT_EQ(s.ArchiveBytes(), Concat({HandRecord("Alpha-----", 1, 1), HandRecord("Charlie---", 3, 3), end, end}));
    EXPECT_EQ(s.pedigree, InMemory());
  }
}

TEST(ArchiveRoundTrip, SaveThenAFreshStartGivesBackTheSamePedigree) {
  Pedigree worked = TaggedPedigree("Sans nom", 31, 3);
  // 123456 does not fit in 16 bits, so a counter cut to two bytes on its way through the file
  // would show.
  worked.grid.At(2, 2).genotypeCount = {123456, 7, 89};
  worked.grid.At(1, 2).carrierRisk = 17;

  ToolsSession first;
  first.pedigree = worked;
  first.OpenArchives();
  first.Choose(kSave);
  first.Pick(1);
  first.Name("Famille A");
  first.LeaveArchivesAndTools();
  ASSERT_TRUE(first.RunTools());

  // A new run: a new toolkit and the new pedigree "Sans nom", over the
  // archive the first run left.
  ToolsSession second;
  // Each session has a directory of its own, so the file is carried over by its bytes.
  second.WriteArchive(first.ArchiveBytes());
  second.OpenArchives();
  second.Choose(kRetrieve);
  second.Pick(1);
  second.LeaveArchivesAndTools();
  ASSERT_TRUE(second.RunTools());

  Pedigree expected = worked;
  // "Famille A" has nine characters, so one dash fills it; the name is all that may differ from
  // what was saved.
  expected.SetName("Famille A-");
  EXPECT_EQ(second.pedigree, expected);
}

TEST(ArchiveScreens, MenuOverTheToolsMenu) {
  ToolsSession s;
  s.OpenArchives();
  // The script ends with the menu still open, which leaves it on the canvas for the comparison.
  ASSERT_FALSE(s.RunTools());
  ExpectMatchesGolden(s.host.canvas(), "storage_archive_menu");
}

TEST(ArchiveScreens, SaveAsksWhetherTheNameIsCorrect) {
  ToolsSession s;
  s.pedigree = InMemory();
  s.WriteArchive(ArchiveOf(ThreeEntries()));
  s.OpenArchives();
  s.Choose(kSave);
  s.Pick(4);
  // Type leaves the question about the name unanswered, where Name would answer it and move past
  // the screen wanted here.
  s.Type("Durand");
  ASSERT_FALSE(s.RunTools());
  ExpectMatchesGolden(s.host.canvas(), "storage_archive_save_asks_name");
}

}  // namespace
}  // namespace sylvane::testing
