// Thousands of random and mutated archive files through the index, the
// entry loader and the writes: every file ends in a listed archive, a
// refused entry or the damaged-file state, and nothing reads or writes
// outside the records (the sanitizer build checks the latter).

#include <gtest/gtest.h>

#include <random>

#include "archive_bytes.h"
#include "pedigree/invariants.h"
#include "storage/archive_file.h"
#include "storage/entry_check.h"
#include "temp_dir.h"

namespace sylvane {
namespace {

using testing::Bytes;
using testing::PutPerson;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Random = std::mt19937;

int Below(Random& random, int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

ArchiveRecord RandomEntry(Random& random) {
  std::string name;
  const int length = Below(random, 13);
  for (int i = 0; i < length; ++i) name += static_cast<char>('a' + Below(random, 26));
  const int children = Below(random, 5);
  ArchiveRecord record =
      testing::HandRecord(name, Below(random, 101), children, static_cast<std::uint8_t>(random()));
  // Stale records in some empty slots, as the slot operations leave them.
  for (int i = 0; i < 3; ++i) {
    const int generation = 3 + Below(random, 3);
    PutPerson(record, generation, 1 + Below(random, 10), static_cast<std::uint8_t>(random()),
              static_cast<std::uint8_t>(random()), static_cast<std::int16_t>(random()), 1, 1, 0,
              static_cast<std::int16_t>(random()));
  }
  return record;
}

void Mutate(Random& random, Bytes& bytes) {
  const auto records = bytes.size() / kArchiveRecordSize;
  auto somewhere = [&](std::size_t within) {
    return Below(random, static_cast<int>(records)) * kArchiveRecordSize + within;
  };
  switch (Below(random, 8)) {
    case 0:  // cut anywhere
      bytes.resize(static_cast<std::size_t>(Below(random, static_cast<int>(bytes.size()) + 1)));
      break;
    case 1:  // no end record: every marker renamed
      for (std::size_t r = 0; r < records; ++r) {
        if (bytes[r * kArchiveRecordSize] == 7) bytes[r * kArchiveRecordSize + 1] = 'F';
      }
      break;
    case 2:  // a wild name length
      if (records > 0) bytes[somewhere(0)] = static_cast<std::uint8_t>(random());
      break;
    case 3:  // a wild child count
      if (records > 0) {
        const std::size_t at =
            somewhere(testing::PersonOffset(1 + Below(random, 5), 1 + Below(random, 10)) + 7);
        bytes[at] = static_cast<std::uint8_t>(random());
        bytes[at + 1] = static_cast<std::uint8_t>(random());
      }
      break;
    case 4:  // a wild flag, sex or phenotype
      if (records > 0) {
        bytes[somewhere(testing::PersonOffset(1 + Below(random, 3), 1 + Below(random, 6)) +
                        static_cast<std::size_t>(Below(random, 7)))] =
            static_cast<std::uint8_t>(random());
      }
      break;
    case 5:  // random bytes here and there
      for (int i = 0; i < 1 + Below(random, 20) && !bytes.empty(); ++i) {
        bytes[static_cast<std::size_t>(Below(random, static_cast<int>(bytes.size())))] =
            static_cast<std::uint8_t>(random());
      }
      break;
    case 6:  // garbage appended
      bytes.resize(bytes.size() + static_cast<std::size_t>(Below(random, 3000)),
                   static_cast<std::uint8_t>(random()));
      break;
    default:  // nothing but noise
      bytes.assign(static_cast<std::size_t>(Below(random, 60000)), 0);
      for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
      break;
  }
}

Bytes RandomArchive(Random& random) {
  std::vector<ArchiveRecord> records;
  const int count = Below(random, 4) == 0 ? 45 + Below(random, 10) : Below(random, 12);
  for (int i = 0; i < count; ++i) records.push_back(RandomEntry(random));
  records.push_back(testing::HandEnd(RandomEntry(random)));
  Bytes bytes = testing::Concat(records);
  for (int i = Below(random, 3); i > 0; --i) Mutate(random, bytes);
  return bytes;
}

// How the archive reads, worked out from the bytes alone: the number of
// complete records before a record whose name block starts with the eight
// bytes 7 "finfich", and whether one was found within the first 50.
struct Expected {
  std::size_t entries = 0;
  bool sound = false;
};

Expected Expect(const Bytes& bytes) {
  static const std::uint8_t marker[8] = {7, 'f', 'i', 'n', 'f', 'i', 'c', 'h'};
  Expected expected;
  for (std::size_t r = 0; r < 50; ++r) {
    const std::size_t at = r * kArchiveRecordSize;
    if (at + kArchiveRecordSize > bytes.size()) return expected;
    if (std::equal(marker, marker + 8, bytes.begin() + static_cast<std::ptrdiff_t>(at))) {
      expected.sound = true;
      return expected;
    }
    expected.entries = std::min<std::size_t>(r + 1, 49);
  }
  return expected;
}

TEST(ArchiveFuzzTest, AnyFileGivesAClearOutcome) {
  Random random(1101);
  TempDir dir;
  const auto file = ArchivePath(dir.path());
  Pedigree inMemory;
  NewPedigree(inMemory);
  int loaded = 0, refused = 0, damaged = 0, writes = 0;

  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    const Bytes bytes = RandomArchive(random);
    WriteBytes(file, bytes);
    const Expected expected = Expect(bytes);

    const ArchiveIndex index = LoadIndex(dir.path(), inMemory);
    ASSERT_EQ(index.state, expected.sound ? IndexState::Listed : IndexState::Damaged);
    ASSERT_EQ(static_cast<std::size_t>(index.Count()), expected.entries);
    damaged += !expected.sound;
    for (const std::string& name : index.names) ASSERT_LE(name.size(), 10u);

    // A few entries each round, the last one always.
    for (int tries = 0; tries < 4 && index.Count() > 0; ++tries) {
      const int k = tries == 0 ? index.Count() : 1 + Below(random, index.Count());
      ArchiveRecord stored{};
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>((k - 1) * kArchiveRecordSize),
                  kArchiveRecordSize, stored.begin());
      Pedigree pedigree = inMemory;
      const ReadOutcome outcome = ReadEntry(dir.path(), k, pedigree);
      if (outcome == ReadOutcome::Loaded) {
        ++loaded;
        ASSERT_EQ(pedigree, DecodePedigree(stored));
        ASSERT_TRUE(IsWellFormed(pedigree.grid));
      } else {
        ++refused;
        ASSERT_EQ(outcome, ReadOutcome::DamagedEntry);
        ASSERT_FALSE(IsLoadableEntry(DecodePedigree(stored)));
        ASSERT_EQ(pedigree, inMemory);
      }
    }

    if (round % 8 == 0) {
      ++writes;
      const bool add = index.Count() == 0 || Below(random, 2) == 0;
      const WriteResult result =
          add ? WriteEntry(dir.path(), index.Count() + 1, inMemory)
              : DeleteEntry(dir.path(), 1 + Below(random, index.Count()), inMemory);
      if (add && index.Count() == 49) {
        ASSERT_EQ(result.outcome, WriteOutcome::Full);
        continue;
      }
      ASSERT_EQ(result.outcome, WriteOutcome::Written);
      if (!expected.sound) {
        ASSERT_EQ(ReadBytes(result.backup), bytes);
        std::filesystem::remove(result.backup);
      }
      const ArchiveIndex after = LoadIndex(dir.path(), inMemory);
      ASSERT_EQ(after.state, IndexState::Listed);
      ASSERT_EQ(after.Count(), index.Count() + (add ? 1 : -1));
    }
  }
  // The generator must reach every outcome, or the test proves little.
  EXPECT_GT(loaded, 1000);
  EXPECT_GT(refused, 100);
  EXPECT_GT(damaged, 300);
  EXPECT_GT(writes, 300);
}

}  // namespace
}  // namespace sylvane
