/*
 * Checks that SaveCounters puts the counters of a run into an archive entry only while that entry
 * still holds the pedigree that was calculated. The first three tests read entry 1, let the
 * archive change in between, then save and compare what is stored. A refusal is
 * SaveOutcome::EntryChanged and must leave the archive as it was. The last test has two processes
 * write to one archive at the same time.
 */
#include "cli/save_counters.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace sylvane {
namespace {

using testing::CliTest;

// Works on its own copy of the grid and fills only the places where a person is present. The third
// count is the person's index, so counters stored with the wrong person are noticed: base 7 at
// index 3 gives {7, 8, 3}.
PedigreeGrid WithCounters(PedigreeGrid grid, std::int32_t base) {
  for (std::size_t i = 0; i < grid.persons.size(); ++i) {
    if (grid.persons[i].present) grid.persons[i].genotypeCount = {base, base + 1, static_cast<std::int32_t>(i)};
  }
  return grid;
}

TEST_F(CliTest, CountersAreSavedIntoTheEntryThatWasCalculated) {
  const Pedigree calculated = Entry(1);
  const PedigreeGrid counted = WithCounters(calculated.grid, 7);
  // Another program added an entry and changed entry 2 meanwhile: both stay.
  ASSERT_EQ(WriteEntry(dir_.path(), 3, testing::Couple("Nouveau---")).outcome, WriteOutcome::Written);
  ASSERT_EQ(WriteEntry(dir_.path(), 2, testing::Couple("Renomme---")).outcome, WriteOutcome::Written);
  const SaveResult result = SaveCounters(ArchivePath(dir_.path()), 1, calculated, counted);
  EXPECT_EQ(result.outcome, SaveOutcome::Saved);
  // Apart from the counters, the entry must be exactly what it was.
  Pedigree expected = calculated;
  expected.grid = counted;
  EXPECT_EQ(Entry(1), expected);
  EXPECT_EQ(Entry(2).Name(), "Renomme---");
  EXPECT_EQ(Entry(3).Name(), "Nouveau---");
}

TEST_F(CliTest, CountersAreNotSavedOntoAnotherPedigree) {
  const Pedigree calculated = Entry(1);
  const PedigreeGrid counted = WithCounters(calculated.grid, 7);
  // Entry 1 deleted meanwhile: entry 1 is now the couple "Dupont----".
  ASSERT_EQ(DeleteEntry(dir_.path(), 1, calculated).outcome, WriteOutcome::Written);
  const auto before = testing::ReadBytes(ArchivePath(dir_.path()));
  EXPECT_EQ(SaveCounters(ArchivePath(dir_.path()), 1, calculated, counted).outcome, SaveOutcome::EntryChanged);
  // Nor past the last entry, nor onto an entry whose person was edited.
  EXPECT_EQ(SaveCounters(ArchivePath(dir_.path()), 2, calculated, counted).outcome, SaveOutcome::EntryChanged);
  EXPECT_EQ(testing::ReadBytes(ArchivePath(dir_.path())), before);

  Pedigree edited = calculated;
  // One changed phenotype is enough to make it another pedigree.
  edited.grid.At(2, 1).phenotype = 0;
  ASSERT_EQ(WriteEntry(dir_.path(), 1, edited).outcome, WriteOutcome::Written);
  EXPECT_EQ(SaveCounters(ArchivePath(dir_.path()), 1, calculated, counted).outcome, SaveOutcome::EntryChanged);
  EXPECT_EQ(Entry(1), edited);
}

// The archive vanished: it is not made again for the counters.
TEST_F(CliTest, AnArchiveRemovedMeanwhileIsNotCreated) {
  const Pedigree calculated = Entry(1);
  std::filesystem::remove(ArchivePath(dir_.path()));
  // A missing archive has the same outcome as a changed entry.
  EXPECT_EQ(SaveCounters(ArchivePath(dir_.path()), 1, calculated, calculated.grid).outcome,
            SaveOutcome::EntryChanged);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// The companion saving counters into entry 1 while the window saves entry
// 2 again and again, two processes at once: every save of each survives.
TEST_F(CliTest, SavesRacingTheWindowsSavesLoseNothing) {
  constexpr int kRounds = 200;
  const auto dir = dir_.path();
  const Pedigree calculated = Entry(1);
  pid_t children[2];
  for (int writer = 0; writer < 2; ++writer) {
    children[writer] = fork();
    // The parent goes straight on to start the next writer. Only a child runs the rest of the loop
    // body, and it must leave through _exit, or it would carry on as a second copy of the test.
    if (children[writer] != 0) continue;
    bool ok = true;
    Pedigree window = Entry(2);
    for (int round = 1; round <= kRounds && ok; ++round) {
      if (writer == 0) {
        // From the second round on, the stored entry has the counters of the round before while
        // `calculated` still has the first ones. The save must succeed all the same, so differing
        // counters don't make it another pedigree.
        ok = SaveCounters(ArchivePath(dir), 1, calculated, WithCounters(calculated.grid, round)).outcome ==
             SaveOutcome::Saved;
      } else {
        window.grid.At(1, 2).genotypeCount[2] = round;
        ok = WriteEntry(dir, 2, window).outcome == WriteOutcome::Written;
      }
    }
    _exit(ok ? 0 : 1);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Both writers end at round 200. If one had written back an old copy of the other's entry at the
  // end, a lower number would be found here.
  Pedigree expected = calculated;
  expected.grid = WithCounters(calculated.grid, kRounds);
  EXPECT_EQ(Entry(1), expected);
  EXPECT_EQ(Entry(2).grid.At(1, 2).genotypeCount[2], kRounds);
}

}  // namespace
}  // namespace sylvane
