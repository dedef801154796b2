#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "archive_bytes.h"
#include "storage/archive_file.h"
#include "storage/archive_update.h"
#include "storage/directory_lock.h"
#include "temp_dir.h"

namespace sylvane {
namespace {

using testing::Concat;
using testing::HandEnd;
using testing::HandRecord;
using testing::TempDir;
using testing::WriteBytes;

constexpr int kRounds = 200;

// Runs `work` in two child processes at once and waits for both; true when
// both ended with status 0.
bool RaceTwoProcesses(const std::function<bool(int writer)>& work) {
  pid_t children[2];
  for (int writer = 0; writer < 2; ++writer) {
    children[writer] = fork();
    if (children[writer] == 0) _exit(work(writer) ? 0 : 1);
  }
  bool allDone = true;
  for (pid_t child : children) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      allDone = false;
    }
  }
  return allDone;
}

Pedigree Entry(const std::filesystem::path& dir, int k) {
  Pedigree pedigree;
  EXPECT_EQ(ReadEntry(dir, k, pedigree), ReadOutcome::Loaded);
  return pedigree;
}

// Only the archive is left: no lock file, no temporary file.
void ExpectOnlyTheArchive(const std::filesystem::path& dir) {
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    ++files;
    EXPECT_EQ(item.path().filename(), kArchiveFileName);
  }
  EXPECT_EQ(files, 1);
}

class ArchiveLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(ArchivePath(dir_.path()), Concat({HandRecord("premier---", 0),
                                                 HandRecord("second----", 0),
                                                 HandEnd(HandRecord("x", 0))}));
    NewPedigree(inMemory_);
  }
  TempDir dir_;
  Pedigree inMemory_;
};

// Each change reads the counter as the other writer left it and adds one:
// a write that started from an old file would lose the other's additions.
TEST_F(ArchiveLockTest, TwoProcessesAddingToOneEntryLoseNothing) {
  const auto dir = dir_.path();
  const bool done = RaceTwoProcesses([&](int) {
    for (int round = 0; round < kRounds; ++round) {
      const WriteResult result = UpdateArchiveLocked(ArchivePath(dir), inMemory_, [](ArchiveImage& image) {
        Pedigree entry = DecodePedigree(image.records[0]);
        ++entry.grid.At(1, 1).genotypeCount[0];
        image.records[0] = ToBytes(entry);
        return WriteOutcome::Written;
      });
      if (result.outcome != WriteOutcome::Written) return false;
    }
    return true;
  });
  ASSERT_TRUE(done);
  EXPECT_EQ(Entry(dir, 1).grid.At(1, 1).genotypeCount[0], 2 * kRounds);
  EXPECT_EQ(Entry(dir, 2).grid.At(1, 1).genotypeCount[0], 0);
  ExpectOnlyTheArchive(dir);
}

// The window's own writes: one process keeps saving over entry 1 while the
// other adds entries and deletes them again; both keep their work.
TEST_F(ArchiveLockTest, SavesAndDeletionsRacingKeepEveryEntry) {
  const auto dir = dir_.path();
  const bool done = RaceTwoProcesses([&](int writer) {
    Pedigree pedigree = Entry(dir, 1);
    for (int round = 1; round <= kRounds; ++round) {
      if (writer == 0) {
        pedigree.grid.At(1, 1).genotypeCount[1] = round;
        if (WriteEntry(dir, 1, pedigree).outcome != WriteOutcome::Written) return false;
      } else {
        pedigree.SetName("passage---");
        // Entry 3 is this writer's own: added, then deleted.
        if (WriteEntry(dir, 3, pedigree).outcome != WriteOutcome::Written) return false;
        if (DeleteEntry(dir, 3, pedigree).outcome != WriteOutcome::Written) return false;
      }
    }
    return true;
  });
  ASSERT_TRUE(done);
  const ArchiveIndex index = LoadIndex(dir, inMemory_);
  EXPECT_EQ(index.state, IndexState::Listed);
  EXPECT_EQ(index.names, (std::vector<std::string>{"premier---", "second----"}));
  EXPECT_EQ(Entry(dir, 1).grid.At(1, 1).genotypeCount[1], kRounds);
}

TEST(DirectoryLock, IsExclusiveAndGoesWithItsHolder) {
  TempDir dir;
  {
    DirectoryLock first;
    ASSERT_TRUE(first.Acquire(dir.path()));
    DirectoryLock second;
    EXPECT_FALSE(second.Acquire(dir.path(), std::chrono::milliseconds(20)));
  }
  DirectoryLock again;
  EXPECT_TRUE(again.Acquire(dir.path(), std::chrono::milliseconds(20)));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(DirectoryLock, AMissingDirectoryIsRefused) {
  TempDir dir;
  DirectoryLock lock;
  EXPECT_FALSE(lock.Acquire(dir.path() / "nowhere", std::chrono::milliseconds(20)));
}

// A change that leaves no end record after its entries would write an
// archive no one could read back: nothing is written.
TEST_F(ArchiveLockTest, AChangeThatBreaksTheArchiveIsNotWritten) {
  const auto before = testing::ReadBytes(ArchivePath(dir_.path()));
  const WriteResult result = UpdateArchiveLocked(ArchivePath(dir_.path()), inMemory_, [](ArchiveImage& image) {
    image.records.pop_back();
    return WriteOutcome::Written;
  });
  EXPECT_EQ(result.outcome, WriteOutcome::WriteFailed);
  EXPECT_EQ(testing::ReadBytes(ArchivePath(dir_.path())), before);
}

}  // namespace
}  // namespace sylvane
