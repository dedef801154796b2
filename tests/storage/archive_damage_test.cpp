// Archives and entries that the program cannot have written: cut files,
// files without an end record, broken grids, and writes that fail.

#include <gtest/gtest.h>

#include <optional>

#include "archive_bytes.h"
#include "storage/archive_file.h"
#include "support/refused_writes.h"
#include "temp_dir.h"

namespace sylvane {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::HandEnd;
using testing::HandRecord;
using testing::PutPerson;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Gives each test its own temporary directory and a pedigree in memory named "courante--". Reads
// and writes are handed that pedigree or a copy of it, so comparing afterwards shows whether a
// refused call touched it. The name differs from the entries' names, which makes a mix-up visible.
class ArchiveDamageTest : public ::testing::Test {
 protected:
  ArchiveDamageTest() {
    NewPedigree(inMemory_);
    inMemory_.SetName("courante--");
  }
  std::filesystem::path File() const { return ArchivePath(dir_.path()); }
  Bytes FileBytes() const { return ReadBytes(File()); }
  void BlockWrites() { refused_.emplace(); }

  TempDir dir_;
  Pedigree inMemory_;
  // Declared last, so it is destroyed first: refused writes end before the pedigree and the
  // directory go away.
  std::optional<testing::RefusedWrites> refused_;
};

// Entry number k carries the name "entry" plus k - 1 and the carrier risk k - 1, since i starts at
// 0 and archive numbers at 1. The name and the tag together show which record a read really
// returned.
std::vector<ArchiveRecord> Entries(int n) {
  std::vector<ArchiveRecord> records;
  for (int i = 0; i < n; ++i) records.push_back(HandRecord("entry" + std::to_string(i), i));
  return records;
}

// Works on its own copy, so the caller's bytes stay whole. Pass a size below the current one:
// resize would pad a larger one with zeros.
Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

struct DamagedFile {
  const char* what;
  Bytes bytes;
  int listed;  // complete entries before the damage
};

// A record is 1101 bytes, so 2 * 1101 + 600 leaves two whole records and part of a third: two are
// listed. The cut end record leaves 5 bytes after one entry, too few to be read as an end. Fifty
// and sixty records both list 49, because the listing holds no more entries than that even when
// further whole records follow.
std::vector<DamagedFile> DamagedFiles() {
  const Bytes three = Concat(Entries(3));
  return {
      {"empty file", {}, 0},
      {"cut inside the first record", Cut(three, 10), 0},
      {"cut inside the third record", Cut(three, 2 * 1101 + 600), 2},
      {"cut inside the end record", Cut(Concat({Entries(1)[0], HandEnd(Entries(1)[0])}), 1101 + 5),
       1},
      {"three entries, no end record", three, 3},
      {"fifty records, no end record", Concat(Entries(50)), 49},
      {"sixty records, no end record", Concat(Entries(60)), 49},
  };
}

TEST_F(ArchiveDamageTest, CompleteEntriesBeforeTheDamageAreListedAndLoad) {
  for (const DamagedFile& damaged : DamagedFiles()) {
    SCOPED_TRACE(damaged.what);
    WriteBytes(File(), damaged.bytes);
    const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
    EXPECT_EQ(index.state, IndexState::Damaged);
    ASSERT_EQ(index.Count(), damaged.listed);
    for (int k = 1; k <= index.Count(); ++k) {
      // Listed names stop at ten characters; these have six or seven, so the substr changes
      // nothing here and only mirrors that rule.
      EXPECT_EQ(index.names[static_cast<std::size_t>(k - 1)],
                ("entry" + std::to_string(k - 1)).substr(0, 10));
      Pedigree loaded = inMemory_;
      ASSERT_EQ(ReadEntry(dir_.path(), k, loaded), ReadOutcome::Loaded);
      EXPECT_EQ(loaded.grid.At(1, 1).carrierRisk, k - 1);
    }
    // One past the last listed entry must be refused without touching the pedigree. In the
    // fifty-record case this asks for number 50, a record that is complete in the file but lies
    // beyond the 49 listed.
    Pedigree untouched = inMemory_;
    EXPECT_EQ(ReadEntry(dir_.path(), index.Count() + 1, untouched), ReadOutcome::NoSuchEntry);
    EXPECT_EQ(untouched, inMemory_);
    EXPECT_EQ(FileBytes(), damaged.bytes) << "reading must not change the file";
  }
}

// A write to a damaged archive first copies the old bytes to a backup, then writes a file holding
// the listed entries, the change and an end record. Whatever followed the listed entries survives
// only in the backup.
TEST_F(ArchiveDamageTest, FirstWriteKeepsTheDamagedFileAndWritesARepair) {
  for (const DamagedFile& damaged : DamagedFiles()) {
    SCOPED_TRACE(damaged.what);
    // A new directory for each case: with a shared one, the second case would find "Fcourbes.bak"
    // taken and its backup would get another name.
    TempDir dir;
    const auto file = ArchivePath(dir.path());
    WriteBytes(file, damaged.bytes);
    const std::vector<ArchiveRecord> kept(Entries(damaged.listed));
    const ArchiveRecord added = HandRecord("ajout-----", 88, 1);

    // Entry 1: a replacement when the file lists one, an addition otherwise.
    const WriteResult result = WriteEntry(dir.path(), 1, DecodePedigree(added));
    ASSERT_EQ(result.outcome, WriteOutcome::Written);
    EXPECT_EQ(result.backup, dir.path() / "Fcourbes.bak");
    EXPECT_EQ(ReadBytes(dir.path() / "Fcourbes.bak"), damaged.bytes);

    // The repair closes the kept entries with an end record made of the
    // pedigree written, the one in memory.
    std::vector<ArchiveRecord> expected = kept;
    // Cut inside the third record, for example: two entries were listed, so the first is replaced
    // and the file becomes added, entry1, end, which is 3303 bytes instead of the 2802 damaged
    // ones. With nothing listed, number 1 is the next free number and the write is an addition.
    if (damaged.listed > 0) {
      expected[0] = added;
      expected.push_back(HandEnd(added));
    } else {
      expected = {added, HandEnd(added)};
    }
    EXPECT_EQ(ReadBytes(file), Concat(expected));
    EXPECT_EQ(LoadIndex(dir.path(), inMemory_).state, IndexState::Listed);

    // The repaired archive is sound: the next write makes no backup.
    const WriteResult next = WriteEntry(dir.path(), 1, DecodePedigree(added));
    // The outcome's backup path is empty when no backup was made, so callers can tell by it
    // whether a repair took place.
    EXPECT_TRUE(next.backup.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Fcourbes.bak1"));
  }
}

TEST_F(ArchiveDamageTest, AddingToADamagedArchiveAppendsAfterTheRepairedEntries) {
  const std::vector<ArchiveRecord> entries = Entries(2);
  Bytes bytes = Concat(entries);
  // The 700 bytes of 0xEE are less than one record, so two entries are listed and number 3 is the
  // next free one. None of these bytes may remain after the repair.
  bytes.resize(bytes.size() + 700, 0xEE);
  WriteBytes(File(), bytes);
  const ArchiveRecord added = HandRecord("ajout-----", 88);
  ASSERT_EQ(WriteEntry(dir_.path(), 3, DecodePedigree(added)).outcome, WriteOutcome::Written);
  EXPECT_EQ(FileBytes(), Concat({entries[0], entries[1], added, HandEnd(added)}));
  EXPECT_EQ(ReadBytes(dir_.path() / "Fcourbes.bak"), bytes);
}

TEST_F(ArchiveDamageTest, DeletingFromADamagedArchiveRepairsItFirst) {
  const std::vector<ArchiveRecord> entries = Entries(3);
  const Bytes bytes = Concat(entries);  // no end record
  WriteBytes(File(), bytes);
  const Pedigree before = inMemory_;
  ASSERT_EQ(DeleteEntry(dir_.path(), 1, inMemory_).outcome, WriteOutcome::Written);
  // The repair comes first and closes the three entries with an end record made from the pedigree
  // in memory: entry0, entry1, entry2, end. The deletion then moves everything after entry 1 up
  // one place and leaves the last record where it was, which is why the end record appears twice.
  const ArchiveRecord end = HandEnd(ToBytes(before));
  EXPECT_EQ(FileBytes(), Concat({entries[1], entries[2], end, end}));
  EXPECT_EQ(ReadBytes(dir_.path() / "Fcourbes.bak"), bytes);
  EXPECT_EQ(inMemory_, before);
}

// With "Fcourbes.bak" and "Fcourbes.bak1" taken, the backup goes to the next free number, 2. The
// archive lists one entry, so writing number 2 is an addition, and the missing end record is what
// calls for the backup.
TEST_F(ArchiveDamageTest, BackupsNeverOverwriteEarlierOnes) {
  WriteBytes(dir_.path() / "Fcourbes.bak", {1, 2, 3});
  WriteBytes(dir_.path() / "Fcourbes.bak1", {4, 5});
  const Bytes damaged = Concat(Entries(1));
  WriteBytes(File(), damaged);
  const WriteResult result = WriteEntry(dir_.path(), 2, inMemory_);
  ASSERT_EQ(result.outcome, WriteOutcome::Written);
  EXPECT_EQ(result.backup, dir_.path() / "Fcourbes.bak2");
  EXPECT_EQ(ReadBytes(dir_.path() / "Fcourbes.bak"), (Bytes{1, 2, 3}));
  EXPECT_EQ(ReadBytes(dir_.path() / "Fcourbes.bak1"), (Bytes{4, 5}));
  EXPECT_EQ(ReadBytes(dir_.path() / "Fcourbes.bak2"), damaged);
}

// Runs both starting files against both blockers. The damaged start matters because its write has
// an extra step, the backup, that must leave no trace either.
TEST_F(ArchiveDamageTest, AFailedWriteLeavesEveryFileAsItWas) {
  const std::vector<ArchiveRecord> entries = Entries(3);
  struct Start {
    const char* what;
    Bytes bytes;
  };
  const Start starts[] = {
      {"sound", Concat({entries[0], entries[1], entries[2], HandEnd(entries[2])})},
      {"damaged", Concat(entries)},
  };
  namespace fs = std::filesystem;
  struct Blocker {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // file's path as an argument.
    void (*apply)(const fs::path& file);
    bool refuseWrites;  // every write fails, as on a full disk
  };
  const Blocker blockers[] = {
      {"a disk that takes no more bytes", [](const fs::path&) {}, true},
      {"a write-protected archive",
       [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }, false},
  };
  for (const Start& start : starts) {
    for (const Blocker& blocker : blockers) {
      SCOPED_TRACE(start.what);
      SCOPED_TRACE(blocker.what);
      TempDir dir;
      const auto file = ArchivePath(dir.path());
      WriteBytes(file, start.bytes);
      blocker.apply(file);
      const Pedigree before = inMemory_;
      std::optional<testing::RefusedWrites> refused;
      if (blocker.refuseWrites) refused.emplace();

      // The three kinds of write on three entries: number 4 adds, number 2 replaces, and the last
      // call deletes.
      EXPECT_EQ(WriteEntry(dir.path(), 4, inMemory_).outcome, WriteOutcome::WriteFailed);
      EXPECT_EQ(WriteEntry(dir.path(), 2, inMemory_).outcome, WriteOutcome::WriteFailed);
      EXPECT_EQ(DeleteEntry(dir.path(), 1, inMemory_).outcome, WriteOutcome::WriteFailed);
      refused.reset();
      EXPECT_EQ(ReadBytes(file), start.bytes);
      EXPECT_EQ(inMemory_, before);
      // No backup is left behind for a write that did not happen.
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "Fcourbes.bak"));
      std::size_t files = 0;
      for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
        (void)item;
        ++files;
      }
      EXPECT_EQ(files, 1u);  // the archive alone: no temporary file either
      // Gives the owner's rights back before the directory goes out of scope, since some systems
      // do not delete a read-only file.
      fs::permissions(file, fs::perms::owner_all);
    }
  }
}

// Listing a missing archive tries to create one. When that fails, the index is empty and has a
// state of its own, so callers can tell it from an archive with no entries.
TEST_F(ArchiveDamageTest, AnArchiveThatCannotBeCreatedIsReported) {
  BlockWrites();
  const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
  EXPECT_EQ(index.state, IndexState::CreateFailed);
  EXPECT_EQ(index.Count(), 0);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(WriteEntry(dir_.path(), 1, inMemory_).outcome, WriteOutcome::WriteFailed);
  EXPECT_FALSE(std::filesystem::exists(File()));

  const auto nowhere = dir_.path() / "missing-directory";
  EXPECT_EQ(LoadIndex(nowhere, inMemory_).state, IndexState::CreateFailed);
}

// A directory under the archive's name exists but cannot be read as a file. It must count neither
// as missing, which would lead to creating an archive, nor as damaged, which would lead to a
// repair.
TEST_F(ArchiveDamageTest, AnArchiveThatCannotBeReadIsLeftAlone) {
  std::filesystem::create_directory(File());  // a directory named Fcourbes.doc
  EXPECT_EQ(LoadIndex(dir_.path(), inMemory_).state, IndexState::Unreadable);
  Pedigree pedigree = inMemory_;
  EXPECT_EQ(ReadEntry(dir_.path(), 1, pedigree), ReadOutcome::Unreadable);
  EXPECT_EQ(pedigree, inMemory_);
  EXPECT_EQ(WriteEntry(dir_.path(), 1, inMemory_).outcome, WriteOutcome::Unreadable);
  EXPECT_EQ(DeleteEntry(dir_.path(), 1, inMemory_).outcome, WriteOutcome::Unreadable);
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

// One way to break a well-formed record, by hand.
struct Breakage {
  const char* what;
  void (*apply)(ArchiveRecord&);
  bool loads;
};

// Each case changes the same record, "famille---" with three children, so the founder's childCount
// is 3 and slots 1 to 3 of generation 2 are present. Slot 5 then leaves a gap at slot 4, and a
// childCount of 7 exceeds the three present. The flag 0x80 must load as present: read as absent,
// it would leave a gap before slots 2 and 3.
const Breakage kBreakages[] = {
    {"sex 3 on a present person", [](ArchiveRecord& r) { r[testing::PersonOffset(2, 1)] = 3; },
     false},
    {"phenotype 200 on the founder",
     [](ArchiveRecord& r) { r[testing::PersonOffset(1, 1) + 1] = 200; }, false},
    {"a gap before a present person",
     [](ArchiveRecord& r) { PutPerson(r, 2, 5, 0, 0, 0, 0, 0, 1, 0); }, false},
    {"childCount sum too large", [](ArchiveRecord& r) { PutPerson(r, 1, 1, 1, 0, 50, 1, 1, 1, 7); },
     false},
    {"negative childCount", [](ArchiveRecord& r) { PutPerson(r, 1, 1, 1, 0, 50, 1, 1, 1, -32768); },
     false},
    {"no founder couple", [](ArchiveRecord& r) { r[testing::PersonOffset(1, 2) + 6] = 0; }, false},
    {"children in generation 5",
     [](ArchiveRecord& r) {
       // A line of single children down to generation 5, whose child
       // count points below the grid.
       PutPerson(r, 1, 1, 1, 0, 50, 1, 1, 1, 2);
       // A count of 2 covers the child in slot 1 and the spouse who marries in beside it in slot
       // 2, as PedigreeBuilder also counts them.
       PutPerson(r, 2, 1, 0, 0, 0, 1, 0, 1, 2);
       PutPerson(r, 2, 2, 1, 0, 50, 1, 1, 1, 0);
       PutPerson(r, 3, 1, 0, 0, 0, 1, 0, 1, 2);
       PutPerson(r, 3, 2, 1, 0, 50, 1, 1, 1, 0);
       PutPerson(r, 4, 1, 0, 0, 0, 1, 0, 1, 2);
       PutPerson(r, 4, 2, 1, 0, 50, 1, 1, 1, 0);
       PutPerson(r, 5, 1, 0, 0, 0, 1, 0, 1, 1);
       PutPerson(r, 5, 2, 1, 0, 50, 1, 1, 1, 0);
     },
     false},
    {"stale records in empty slots",
     [](ArchiveRecord& r) {
       // Both slots lie beyond the three children and have present 0, so their impossible sex,
       // phenotype and counts are not checked.
       PutPerson(r, 2, 6, 9, 9, -5, 7, 7, 0, 99, -1, -1, -1);
       PutPerson(r, 5, 10, 255, 255, 32767, 1, 1, 0, -3);
     },
     true},
    {"flag bytes other than 0 and 1",
     [](ArchiveRecord& r) { r[testing::PersonOffset(2, 1) + 6] = 0x80; }, true},
    {"a carrier risk out of range",
     [](ArchiveRecord& r) { PutPerson(r, 1, 2, 0, 0, 3000, 1, 1, 1, 0); }, false},
};

// A broken grid concerns its own entry alone: the archive still counts as Listed, both names are
// shown, and the fault is reported only when entry 1 is read. Entry 2 must load after either
// result.
TEST_F(ArchiveDamageTest, BrokenGridsAreRefusedAndStaleSlotsLoad) {
  for (const Breakage& breakage : kBreakages) {
    SCOPED_TRACE(breakage.what);
    ArchiveRecord record = HandRecord("famille---", 10, 3);
    breakage.apply(record);
    const ArchiveRecord sound = HandRecord("saine-----", 20, 1);
    WriteBytes(File(), Concat({record, sound, HandEnd(sound)}));

    const ArchiveIndex index = LoadIndex(dir_.path(), inMemory_);
    EXPECT_EQ(index.state, IndexState::Listed);
    EXPECT_EQ(index.names, (std::vector<std::string>{"famille---", "saine-----"}));
    Pedigree pedigree = inMemory_;
    if (breakage.loads) {
      ASSERT_EQ(ReadEntry(dir_.path(), 1, pedigree), ReadOutcome::Loaded);
      EXPECT_EQ(pedigree.Name(), "famille---");
    } else {
      EXPECT_EQ(ReadEntry(dir_.path(), 1, pedigree), ReadOutcome::DamagedEntry);
      EXPECT_EQ(pedigree, inMemory_);
    }
    ASSERT_EQ(ReadEntry(dir_.path(), 2, pedigree), ReadOutcome::Loaded);
    EXPECT_EQ(pedigree.Name(), "saine-----");
  }
}

}  // namespace
}  // namespace sylvane
