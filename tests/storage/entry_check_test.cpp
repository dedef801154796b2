// Entries of a hand-made or damaged archive whose fields lie outside their
// ranges are damage: the window refuses to load them, as it refuses a grid
// that breaks the layout rules, and the file is left as it is.

#include "storage/entry_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "archive_bytes.h"
#include "storage/archive_file.h"
#include "temp_dir.h"

namespace sylvane {
namespace {

using testing::Concat;
using testing::HandEnd;
using testing::HandRecord;
using testing::PutPerson;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct DamageCase {
  const char* what;
  // Changes a founder couple with two children (carrier risks 30).
  std::function<void(ArchiveRecord&)> change;
  std::optional<EntryDamage::Kind> damage;  // none: the entry loads
  int generation = 0;
  int slot = 0;
  int value = 0;
};

TEST(EntryCheck, FieldsOutOfTheirRangeAreDamage) {
  const DamageCase cases[] = {
      {"carrier risk -50", [](ArchiveRecord& r) { PutPerson(r, 1, 2, 0, 0, -50, 1, 1, 1, 0); },
       EntryDamage::Kind::CarrierRisk, 1, 2, -50},
      {"carrier risk 30000", [](ArchiveRecord& r) { PutPerson(r, 1, 2, 0, 0, 30000, 1, 1, 1, 0); },
       EntryDamage::Kind::CarrierRisk, 1, 2, 30000},
      {"carrier risk 101", [](ArchiveRecord& r) { PutPerson(r, 2, 1, 1, 1, 101, 0, 0, 1, 0); },
       EntryDamage::Kind::CarrierRisk, 2, 1, 101},
      {"carrier risk -1", [](ArchiveRecord& r) { PutPerson(r, 2, 2, 0, 1, -1, 0, 0, 1, 0); },
       EntryDamage::Kind::CarrierRisk, 2, 2, -1},
      {"a counter below 0", [](ArchiveRecord& r) { PutPerson(r, 1, 1, 1, 0, 30, 1, 1, 1, 2, 5, -4, 0); },
       EntryDamage::Kind::Counter, 1, 1, -4},
      {"the lowest counter", [](ArchiveRecord& r) { PutPerson(r, 2, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, INT32_MIN); },
       EntryDamage::Kind::Counter, 2, 1, INT32_MIN},
      {"sex 5", [](ArchiveRecord& r) { PutPerson(r, 2, 1, 5, 1, 0, 0, 0, 1, 0); }, EntryDamage::Kind::Layout, 2, 1},
      {"families that do not add up", [](ArchiveRecord& r) { PutPerson(r, 1, 1, 1, 0, 30, 1, 1, 1, 3); },
       EntryDamage::Kind::Layout},
      {"carrier risks 0 and 100 are in range",
       [](ArchiveRecord& r) {
         PutPerson(r, 1, 1, 1, 0, 0, 1, 1, 1, 2);
         PutPerson(r, 1, 2, 0, 0, 100, 1, 1, 1, 0);
       },
       std::nullopt},
      {"a slot not present keeps what it holds",
       [](ArchiveRecord& r) { PutPerson(r, 3, 4, 9, 9, -50, 0, 0, 0, 0, -1, -1, -1); }, std::nullopt},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    ArchiveRecord record = HandRecord("Casse-----", 30, 2);
    c.change(record);
    const std::optional<EntryDamage> damage = FindEntryDamage(DecodePedigree(record));
    ASSERT_EQ(damage.has_value(), c.damage.has_value());
    if (damage) {
      EXPECT_EQ(damage->kind, *c.damage);
      EXPECT_EQ(damage->generation, c.generation);
      EXPECT_EQ(damage->slot, c.slot);
      if (damage->kind != EntryDamage::Kind::Layout) {
        EXPECT_EQ(damage->value, c.value);
      }
    }

    // The window's loading: a damaged entry leaves the pedigree in memory
    // and the file as they were.
    TempDir dir;
    const auto bytes = Concat({HandRecord("Alpha-----", 1), record, HandEnd(record)});
    WriteBytes(ArchivePath(dir.path()), bytes);
    Pedigree inMemory;
    NewPedigree(inMemory);
    const Pedigree before = inMemory;
    const ReadOutcome outcome = ReadEntry(dir.path(), 2, inMemory);
    EXPECT_EQ(outcome, c.damage ? ReadOutcome::DamagedEntry : ReadOutcome::Loaded);
    if (c.damage) {
      EXPECT_EQ(inMemory, before);
    }
    EXPECT_EQ(ReadBytes(ArchivePath(dir.path())), bytes);
  }
}

}  // namespace
}  // namespace sylvane
