/*
 * Checks the archive calls against bytes laid out by hand: a test writes records into a temporary
 * directory, makes a call, then compares the file, the listed names or the loaded pedigree with
 * what the layout requires. The archive is a run of 1101-byte records, at most 49 entries closed
 * by an end record named "finfich"; anything after that is stale and is not listed. Entry numbers
 * start at 1: writing at a number in use replaces the entry, writing at the next one adds. The
 * SeenArchiveWrites tests also pass an index taken earlier, so that a call can notice that the
 * archive has changed since.
 */
#include "storage/archive_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "archive_bytes.h"
#include "support/refused_writes.h"
#include "temp_dir.h"

namespace sylvane {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::HandEnd;
using testing::HandRecord;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Turns a record built by hand into a pedigree to write. The stored bytes must then equal the
// hand-built ones, so decoding and encoding are checked against the layout and not merely against
// each other.
Pedigree FromBytes(const ArchiveRecord& record) { return DecodePedigree(record); }

class ArchiveFileTest : public ::testing::Test {
 protected:
  // A new pedigree is called "Sans nom" and has a founder couple of carrier risk 50 with counters
  // at 0, as the bytes expected by the first test show.
  ArchiveFileTest() { NewPedigree(inMemory_); }

  std::filesystem::path File() const { return ArchivePath(dir_.path()); }
  Bytes FileBytes() const { return ReadBytes(File()); }
  // Adds no end record of its own: callers list one among the records, or leave it out to get a
  // damaged archive. The extra bytes stand for a tail that is not a whole record.
  void WriteArchive(const std::vector<ArchiveRecord>& records, Bytes extra = {}) {
    Bytes bytes = Concat(records);
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    WriteBytes(File(), bytes);
  }
  // Makes the next replacement of the archive fail.
  void BlockWrites() { refused_.emplace(); }

  TempDir dir_;
  Pedigree inMemory_;
  std::optional<testing::RefusedWrites> refused_;
};

TEST_F(ArchiveFileTest, FirstIndexCreatesAnArchiveOfOneEndRecord) {
  const Pedigree before = inMemory_;
  const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
  EXPECT_EQ(index.state, IndexState::Created);
  EXPECT_EQ(index.Count(), 0);
  EXPECT_EQ(inMemory_, before);

  // "finfich" written over "Sans nom" keeps the name's eighth byte, "m".
  ArchiveRecord expected = HandRecord("Sans nom", 50);
  expected = HandEnd(expected);
  // HandRecord fills the founder's counters from its tag, here 50, 100 and 150. Writing the person
  // again without counters sets them to 0, as in a new pedigree.
  testing::PutPerson(expected, 1, 1, 1, 0, 50, 1, 1, 1, 0);
  // One record: a name block of 51 bytes and 50 persons of 21 bytes, 51 + 1050 = 1101.
  ASSERT_EQ(FileBytes().size(), 1101u);
  EXPECT_EQ(FileBytes(), Concat({expected}));
  EXPECT_EQ(FileBytes()[8], 'm');

  // Only the first call creates the file; the second finds a sound archive with no entries.
  const ArchiveIndex again = LoadIndex(dir_.path(), inMemory_);
  EXPECT_EQ(again.state, IndexState::Listed);
  EXPECT_EQ(again.Count(), 0);
}

TEST_F(ArchiveFileTest, AddingToANewArchiveGivesTheEntryThenItsEndRecord) {
  LoadIndex(dir_.path(), inMemory_);
  const ArchiveRecord entry = HandRecord("nouveau---", 7, 2);
  ASSERT_EQ(WriteEntry(dir_.path(), 1, FromBytes(entry)).outcome, WriteOutcome::Written);
  // The new entry takes the place of the end record, and a new end record made from the same
  // pedigree follows it. Nothing of the "Sans nom" record remains.
  EXPECT_EQ(FileBytes(), Concat({entry, HandEnd(entry)}));
  EXPECT_EQ(FileBytes().size(), 2202u);

  const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
  EXPECT_EQ(index.state, IndexState::Listed);
  EXPECT_EQ(index.names, std::vector<std::string>{"nouveau---"});
}

// Without an earlier LoadIndex the result must be the same as for a new archive: the entry and an
// end record made from it.
TEST_F(ArchiveFileTest, WritingIntoAMissingArchiveCreatesItFirst) {
  const ArchiveRecord entry = HandRecord("abcdef----", 3);
  ASSERT_EQ(WriteEntry(dir_.path(), 1, FromBytes(entry)).outcome, WriteOutcome::Written);
  EXPECT_EQ(FileBytes(), Concat({entry, HandEnd(entry)}));
}

// An archive kept elsewhere and reached through a symbolic link: every write
// goes to the file the link leads to, and the link stays a link.
TEST_F(ArchiveFileTest, AnArchiveReachedThroughALinkIsWrittenWhereItLeads) {
  const ArchiveRecord first = HandRecord("abcdef----", 3);
  WriteArchive({first, HandEnd(first)});
  TempDir other;
  const std::filesystem::path link = ArchivePath(other.path());
  // The second directory holds nothing but the link, so a write that replaced the path itself
  // would turn the link into a file and leave the real archive unchanged.
  std::filesystem::create_symlink(File(), link);
  const ArchiveRecord second = HandRecord("ghijkl----", 4);
  ASSERT_EQ(WriteEntry(other.path(), 2, FromBytes(second)).outcome, WriteOutcome::Written);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FileBytes(), Concat({first, second, HandEnd(second)}));

  // A damaged archive is kept beside the file itself, then repaired there.
  WriteBytes(File(), Concat({first, second}));
  // Two records without an end count as damaged. The repair closes them, the deletion removes the
  // second, and one entry is left.
  const WriteResult repaired = DeleteEntry(other.path(), 2, inMemory_);
  ASSERT_EQ(repaired.outcome, WriteOutcome::Written);
  // Compares the files and not the spelling of their paths, because the backup's path was reached
  // through the link and may be written differently.
  EXPECT_TRUE(std::filesystem::equivalent(repaired.backup, BackupPath(dir_.path(), 0))) << repaired.backup;
  EXPECT_EQ(ReadBytes(BackupPath(dir_.path(), 0)), Concat({first, second}));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(LoadIndex(dir_.path(), inMemory_).names, std::vector<std::string>{"abcdef----"});
}

TEST_F(ArchiveFileTest, DeletingEntryTwoOfThreeMovesTheRestUpAndKeepsTheLength) {
  const ArchiveRecord a = HandRecord("aaaaaaaaaa", 1, 1);
  const ArchiveRecord b = HandRecord("bbbbbbbbbb", 2, 2);
  const ArchiveRecord c = HandRecord("cccccccccc", 3, 3);
  // The filler 0x77 marks this end record: after the deletion both copies must carry it, which
  // shows that the record was moved as it stood and not built again from the pedigree in memory.
  const ArchiveRecord end = HandEnd(HandRecord("Sans nom", 50, 0, 0x77));
  const Bytes leftover(300, 0xC3);  // an old stale part, never read
  WriteArchive({a, b, c, end}, leftover);

  // The pedigree being worked on, unsaved, with a name and counters.
  ArchiveRecord working = HandRecord("travail", 42, 4);
  // The counters 9, 99 and 999 occur in no stored record, so a deletion that used the pedigree in
  // memory as its buffer would show in the comparison below.
  testing::PutPerson(working, 1, 1, 1, 0, 42, 1, 1, 1, 4, 9, 99, 999);
  inMemory_ = FromBytes(working);
  const Pedigree before = inMemory_;

  ASSERT_EQ(DeleteEntry(dir_.path(), 2, inMemory_).outcome, WriteOutcome::Written);
  // The records after b move up one place: a, b, c, end becomes a, c, end, end. The file is not
  // shortened, so it keeps its 4 * 1101 + 300 = 4704 bytes, tail included.
  Bytes expected = Concat({a, c, end, end});
  expected.insert(expected.end(), leftover.begin(), leftover.end());
  EXPECT_EQ(FileBytes(), expected);
  EXPECT_EQ(inMemory_, before);

  const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
  EXPECT_EQ(index.names, (std::vector<std::string>{"aaaaaaaaaa", "cccccccccc"}));
}

TEST_F(ArchiveFileTest, DeletingTheOnlyOrTheLastEntry) {
  const ArchiveRecord a = HandRecord("aaaaaaaaaa", 1);
  const ArchiveRecord b = HandRecord("bbbbbbbbbb", 2);
  const ArchiveRecord end = HandEnd(b);
  WriteArchive({a, b, end});
  ASSERT_EQ(DeleteEntry(dir_.path(), 2, inMemory_).outcome, WriteOutcome::Written);
  // Deleting the last entry copies only the end record over it. After the second deletion three
  // end records remain; the first of them closes the list, so the count is 0 although the file
  // still has 3303 bytes.
  EXPECT_EQ(FileBytes(), Concat({a, end, end}));
  ASSERT_EQ(DeleteEntry(dir_.path(), 1, inMemory_).outcome, WriteOutcome::Written);
  EXPECT_EQ(FileBytes(), Concat({end, end, end}));
  EXPECT_EQ(LoadIndex(dir_.path(), inMemory_).Count(), 0);
}

TEST_F(ArchiveFileTest, ReplacingEntryThreeLeavesTheEndRecordWhereItIs) {
  const ArchiveRecord a = HandRecord("aaaaaaaaaa", 1);
  const ArchiveRecord b = HandRecord("bbbbbbbbbb", 2);
  const ArchiveRecord c = HandRecord("cccccccccc", 3);
  const ArchiveRecord end = HandEnd(HandRecord("xx", 60));
  WriteArchive({a, b, c, end}, Bytes(5, 0x01));

  // The filler 0x20 differs from the old entry's zeros, so the comparison also checks that the
  // whole name block is stored, not just the ten characters of the name.
  const ArchiveRecord replacement = HandRecord("cccccccccc", 77, 3, 0x20);
  ASSERT_EQ(WriteEntry(dir_.path(), 3, FromBytes(replacement)).outcome, WriteOutcome::Written);
  // Only the 1101 bytes from offset 2202 on may change. A replacement makes no new end record, so
  // the old one still carries the data of "xx", and the five bytes after it stay.
  Bytes expected = Concat({a, b, replacement, end});
  expected.insert(expected.end(), 5, 0x01);
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(ArchiveFileTest, AddingOverwritesTheEndRecordAndStaleRecordsAfterIt) {
  const ArchiveRecord a = HandRecord("aaaaaaaaaa", 1);
  const ArchiveRecord end = HandEnd(HandRecord("old", 9));
  const ArchiveRecord stale = HandRecord("stale", 8);
  WriteArchive({a, end, stale, stale});

  const ArchiveRecord b = HandRecord("bbbbbbbbbb", 2);
  ASSERT_EQ(WriteEntry(dir_.path(), 2, FromBytes(b)).outcome, WriteOutcome::Written);
  // The entry goes over the old end record at offset 1101 and its end record over the first stale
  // one at 2202. The second stale record stays at 3303, behind the new end, where it is not
  // listed.
  EXPECT_EQ(FileBytes(), Concat({a, b, HandEnd(b), stale}));
}

TEST_F(ArchiveFileTest, RenamingLoadsTheEntryAndWritesItBackUnderTheNewName) {
  const ArchiveRecord a = HandRecord("aaaaaaaaaa", 1);
  // Twenty characters, twice the length of an entry name, so that the new name cannot cover the
  // old one completely.
  const ArchiveRecord b = HandRecord("bbbbbbbbbbbbbbbbbbbb", 2, 2);
  const ArchiveRecord end = HandEnd(b);
  WriteArchive({a, b, end});

  // The entry becomes the pedigree in memory, then gets its new name.
  ASSERT_EQ(ReadEntry(dir_.path(), 2, inMemory_), ReadOutcome::Loaded);
  inMemory_.SetName(EntryNameFromTyped("renomme"));
  ASSERT_EQ(WriteEntry(dir_.path(), 2, inMemory_).outcome, WriteOutcome::Written);

  // The new name is written over the old one: its length and ten
  // characters, the old name's later characters left in the block.
  ArchiveRecord renamed = b;
  // The length byte drops from 20 to 10 and bytes 1 to 10 take the new name. Bytes 11 to 20 still
  // hold the old one, out of reach of the length.
  renamed[0] = 10;
  const std::string name = "renomme---";
  std::copy(name.begin(), name.end(), renamed.begin() + 1);
  EXPECT_EQ(renamed[11], 'b');
  EXPECT_EQ(FileBytes(), Concat({a, renamed, end}));
}

TEST_F(ArchiveFileTest, EntryNamesAreTenCharacters) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // A shorter name is filled up with dashes and a longer one is cut at ten characters. The filling
  // also keeps a typed "finfich" from ending the archive: it is stored as "finfich---", which is
  // not the end record's name. An empty name becomes ten dashes.
  const Case cases[] = {
      {"nouveau", "nouveau---"},    {"abcdef", "abcdef----"}, {"abcdefghijklmno", "abcdefghij"},
      {"0123456789", "0123456789"}, {"", "----------"},       {"finfich", "finfich---"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryNameFromTyped(c.typed), c.stored) << c.typed;
  }

  Pedigree pedigree = inMemory_;
  pedigree.SetName(EntryNameFromTyped("abcdef"));
  ASSERT_EQ(WriteEntry(dir_.path(), 1, pedigree).outcome, WriteOutcome::Written);
  const Bytes bytes = FileBytes();
  // Byte 0 is the length and the characters follow from byte 1, so the name occupies bytes 1 to
  // 10.
  EXPECT_EQ(bytes[0], 10);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 11), "abcdef----");
}

TEST_F(ArchiveFileTest, FortyNineEntriesRefuseAFiftieth) {
  std::vector<ArchiveRecord> records;
  for (int i = 0; i < 49; ++i) records.push_back(HandRecord("e" + std::to_string(i), i));
  records.push_back(HandEnd(records.back()));
  WriteArchive(records);
  const Bytes before = FileBytes();

  const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
  EXPECT_EQ(index.state, IndexState::Listed);
  EXPECT_EQ(index.Count(), 49);
  // Number 50 is the next free one and would be an addition, but 49 entries and the end record
  // already make fifty records. The refusal leaves the file alone, while replacing entry 49 still
  // works because it adds no record.
  EXPECT_EQ(WriteEntry(dir_.path(), 50, inMemory_).outcome, WriteOutcome::Full);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(WriteEntry(dir_.path(), 49, inMemory_).outcome, WriteOutcome::Written);
}

TEST_F(ArchiveFileTest, StoredNamesOfAnyLengthAreListedAndLoaded) {
  ArchiveRecord shortName = HandRecord("abc", 1);
  ArchiveRecord longName = HandRecord("abcdefghijklmnopqrst", 2);
  ArchiveRecord wildLength = HandRecord("wild", 3, 0, 'z');
  // The length is held to the 50 characters the block has room for, so the name reads as "wild"
  // and 46 times "z".
  wildLength[0] = 200;  // more than the 50 characters of the block
  ArchiveRecord empty = HandRecord("", 4);
  WriteArchive({shortName, longName, wildLength, empty, HandEnd(empty)});

  const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
  EXPECT_EQ(index.state, IndexState::Listed);
  // The list shows at most ten characters of a name, whereas loading below returns it up to its
  // stored length. An empty name is an entry like the others and does not end the list.
  EXPECT_EQ(index.names, (std::vector<std::string>{"abc", "abcdefghij", "wildzzzzzz", ""}));
  Pedigree loaded;
  ASSERT_EQ(ReadEntry(dir_.path(), 1, loaded), ReadOutcome::Loaded);
  EXPECT_EQ(loaded.Name(), "abc");
  ASSERT_EQ(ReadEntry(dir_.path(), 2, loaded), ReadOutcome::Loaded);
  EXPECT_EQ(loaded.Name(), "abcdefghijklmnopqrst");
  ASSERT_EQ(ReadEntry(dir_.path(), 3, loaded), ReadOutcome::Loaded);
  EXPECT_EQ(loaded.Name(), "wild" + std::string(46, 'z'));
  EXPECT_EQ(loaded.grid.At(1, 1).carrierRisk, 3);
}

TEST_F(ArchiveFileTest, OnlyTheExactNameFinfichEndsTheEntries) {
  ArchiveRecord capital = HandRecord("Finfich", 1);
  ArchiveRecord longer = HandRecord("finfich-", 2);
  ArchiveRecord shorter = HandRecord("finfic", 3);
  ArchiveRecord lengthTen = HandRecord("finfich", 4, 0, '-');
  // The block's bytes still start with "finfich", but the length now takes in three dashes. The
  // end is recognised by length and characters together, so this is an ordinary entry.
  lengthTen[0] = 10;  // "finfich---"
  // The "#" bytes lie beyond the length of 7 and must not keep the record from counting as the
  // end. "after" then stays unlisted.
  ArchiveRecord end = HandEnd(HandRecord("finfich", 5, 0, '#'));
  WriteArchive({capital, longer, shorter, lengthTen, end, HandRecord("after", 6)});
  const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
  EXPECT_EQ(index.state, IndexState::Listed);
  EXPECT_EQ(index.names, (std::vector<std::string>{"Finfich", "finfich-", "finfic", "finfich---"}));
}

TEST_F(ArchiveFileTest, EntryNumbersOutsideTheArchiveChangeNothing) {
  const ArchiveRecord a = HandRecord("aaaaaaaaaa", 1);
  WriteArchive({a, HandEnd(a)});
  const Bytes before = FileBytes();
  const Pedigree original = inMemory_;
  // With one entry, number 2 is the next free one: reading and deleting refuse it, but writing
  // there would be a valid addition and change the file, so that call is left out below. The
  // numbers -1, 0, 3 and 51 are refused by all three.
  for (int k : {-1, 0, 2, 3, 51}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(ReadEntry(dir_.path(), k, inMemory_), ReadOutcome::NoSuchEntry);
    EXPECT_EQ(inMemory_, original);
    EXPECT_EQ(DeleteEntry(dir_.path(), k, inMemory_).outcome, WriteOutcome::NoSuchEntry);
    if (k != 2) {
      EXPECT_EQ(WriteEntry(dir_.path(), k, inMemory_).outcome, WriteOutcome::NoSuchEntry);
    }
    EXPECT_EQ(FileBytes(), before);
  }
}

TEST_F(ArchiveFileTest, SavedPedigreeComesBackWholeInAFreshRun) {
  ArchiveRecord record = HandRecord("famille---", 25, 3);
  // Gives the second child counters that need more than one byte, since 1234, 5678 and 91011 all
  // exceed 255. A wrong byte order or a lost upper byte would show when they are read back.
  testing::PutPerson(record, 2, 2, 0, 2, 0, 0, 0, 1, 0, 1234, 5678, 91011);
  const Pedigree saved = FromBytes(record);
  ASSERT_EQ(WriteEntry(dir_.path(), 1, saved).outcome, WriteOutcome::Written);

  // Stands for a program started anew: nothing is carried over from the saved pedigree except what
  // the file holds.
  Pedigree fresh;
  NewPedigree(fresh);
  ASSERT_EQ(LoadIndex(dir_.path(), fresh).names, std::vector<std::string>{"famille---"});
  ASSERT_EQ(ReadEntry(dir_.path(), 1, fresh), ReadOutcome::Loaded);
  EXPECT_EQ(fresh, saved);
  EXPECT_EQ(fresh.grid.At(2, 2).genotypeCount, (std::array<std::int32_t, 3>{1234, 5678, 91011}));
  EXPECT_EQ(fresh.grid.At(1, 1).genotypeCount, (std::array<std::int32_t, 3>{25, 50, 75}));
}

// The writes of a window decided from the archive as it is, against the
// list the window showed: what changed since, and what each write does then.
TEST(SeenArchiveWrites, EachDecidesFromTheArchiveAsItIs) {
  const ArchiveRecord alpha = HandRecord("Alpha-----", 1);
  const ArchiveRecord bravo = HandRecord("Bravo-----", 2);
  const ArchiveRecord other = HandRecord("Autre-----", 7);
  struct Case {
    const char* what;
    std::vector<ArchiveRecord> now;  // the entries when the write comes
    bool changed;
  };
  // A change is any difference between the entries listed and those in the file now: their number,
  // their order or their content.
  const Case cases[] = {
      {"as listed", {alpha, bravo}, false},
      {"an entry added", {alpha, bravo, other}, true},
      {"an entry removed", {alpha}, true},
      // Same names, other content: replacing it would lose what was written.
      {"an entry rewritten under its name", {alpha, HandRecord("Bravo-----", 5)}, true},
      {"the order changed", {bravo, alpha}, true},
  };
  const Pedigree mine = DecodePedigree(HandRecord("Mien------", 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Pedigree inMemory;
    NewPedigree(inMemory);
    WriteBytes(ArchivePath(dir.path()), Concat({alpha, bravo, HandEnd(bravo)}));
    const ArchiveIndex seen = LoadIndex(dir.path(), inMemory);
    ASSERT_EQ(seen.entries.size(), 2u);
    std::vector<ArchiveRecord> now = c.now;
    // The end record is made from the last entry, so every case needs at least one.
    now.push_back(HandEnd(now.back()));
    const Bytes before = Concat(now);

    // Each of the three writes has to start from the same archive. In the "as listed" case the
    // replacement succeeds, and without a reset the deletion after it would find an archive that
    // no longer matches the list.
    const auto reset = [&] { WriteBytes(ArchivePath(dir.path()), before); };
    reset();
    Pedigree loaded = inMemory;
    EXPECT_EQ(ReadSeenEntry(dir.path(), 2, loaded, seen), c.changed ? ReadOutcome::ArchiveChanged : ReadOutcome::Loaded);
    // A refused read must leave the caller's pedigree as it was.
    if (c.changed) {
      EXPECT_EQ(loaded, inMemory);
    }

    const WriteResult replaced = WriteSeenEntry(dir.path(), 2, mine, seen);
    EXPECT_EQ(replaced.outcome, c.changed ? WriteOutcome::ArchiveChanged : WriteOutcome::Written);
    if (c.changed) {
      EXPECT_EQ(ReadBytes(ArchivePath(dir.path())), before);
    } else {
      // The result gives the number at which the pedigree now stands; for a replacement that is
      // the number asked for.
      EXPECT_EQ(replaced.entry, 2);
    }

    reset();
    const WriteResult deleted = DeleteSeenEntry(dir.path(), 1, inMemory, seen);
    EXPECT_EQ(deleted.outcome, c.changed ? WriteOutcome::ArchiveChanged : WriteOutcome::Written);
    if (c.changed) {
      EXPECT_EQ(ReadBytes(ArchivePath(dir.path())), before);
    }

    // A new entry goes after the last one present, whatever changed.
    reset();
    const WriteResult added = SaveNewEntry(dir.path(), mine, seen);
    ASSERT_EQ(added.outcome, WriteOutcome::Written);
    // The number comes from the archive as it is now and not from the two entries listed: with one
    // removed the new entry becomes number 2, with one added number 4. It overwrites nothing, so a
    // change is reported in archiveChanged and does not stop the write.
    EXPECT_EQ(added.entry, static_cast<int>(c.now.size()) + 1);
    EXPECT_EQ(added.archiveChanged, c.changed);
    const ArchiveIndex after = LoadIndex(dir.path(), inMemory);
    ASSERT_EQ(after.entries.size(), c.now.size() + 1);
    for (std::size_t i = 0; i < c.now.size(); ++i) EXPECT_EQ(after.entries[i], c.now[i]);
    EXPECT_EQ(after.names.back(), "Mien------");
  }
}

TEST(SeenArchiveWrites, ADamagedArchiveListedIsRepairedAndAFullOneRefusesANewEntry) {
  TempDir dir;
  Pedigree inMemory;
  NewPedigree(inMemory);
  // Two complete entries, then a cut: damaged, listed up to the cut.
  const Bytes damaged = Concat({HandRecord("Alpha-----", 1), HandRecord("Bravo-----", 2), HandRecord("cut", 3)});
  // Leaves 3203 bytes: two whole records and 1001 bytes of the third.
  WriteBytes(ArchivePath(dir.path()), Bytes(damaged.begin(), damaged.end() - 100));
  const ArchiveIndex seen = LoadIndex(dir.path(), inMemory);
  ASSERT_EQ(seen.state, IndexState::Damaged);
  // Damage alone is no change: the entries still match the list, so the write goes ahead, repairs
  // the archive and keeps the old bytes in a backup.
  const WriteResult result = WriteSeenEntry(dir.path(), 1, DecodePedigree(HandRecord("Mien------", 3)), seen);
  EXPECT_EQ(result.outcome, WriteOutcome::Written);
  EXPECT_EQ(result.backup, BackupPath(dir.path(), 0));
  EXPECT_EQ(LoadIndex(dir.path(), inMemory).names, (std::vector<std::string>{"Mien------", "Bravo-----"}));

  std::vector<ArchiveRecord> full;
  // Counting from 10 to 58 keeps the number at two digits, so each name has exactly ten
  // characters.
  for (int i = 0; i < 49; ++i) full.push_back(HandRecord("Entree" + std::to_string(10 + i) + "--", i));
  full.push_back(HandEnd(full.back()));
  // Taken while the archive holds two entries, just before it is filled to 49. Judged by this list
  // there would be room; the refusal shows that the present archive decides.
  const ArchiveIndex fewer = LoadIndex(dir.path(), inMemory);
  WriteBytes(ArchivePath(dir.path()), Concat(full));
  EXPECT_EQ(SaveNewEntry(dir.path(), inMemory, fewer).outcome, WriteOutcome::Full);
  EXPECT_EQ(ReadBytes(ArchivePath(dir.path())), Concat(full));
}

TEST_F(ArchiveFileTest, NameExistsComparesWholeNames) {
  const std::vector<std::string> names = {"abcdef----", "nouveau---"};
  EXPECT_TRUE(NameExists(names, "abcdef----"));
  EXPECT_TRUE(NameExists(names, "nouveau---"));
  // Names are compared as stored, dashes and capitals included, so a typed name has to go through
  // EntryNameFromTyped first or it will not be found.
  EXPECT_FALSE(NameExists(names, "abcdef"));
  EXPECT_FALSE(NameExists(names, "ABCDEF----"));
}

}  // namespace
}  // namespace sylvane
