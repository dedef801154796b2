/*
 * Checks ReplaceFile on real files in a temporary folder: the bytes it leaves, its behaviour when
 * writing fails, and the permissions of the new file. The tests plant an old file, replace its
 * head with a choice for the old tail, then read the result back. Some also list the folder, where
 * a leftover temporary file would show up as an extra name.
 */
#include "storage/atomic_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/refused_writes.h"
#include "temp_dir.h"

namespace sylvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

class AtomicWriteTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_.path() / "data"; }
  // The names in the folder, to see that no temporary file is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir_.path())) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir_;
};

TEST_F(AtomicWriteTest, HeadReplacesTheStartAndTheTailIsKeptOrDropped) {
  const Bytes head = {9, 9, 9};
  struct Case {
    const char* what;
    Bytes old;
    OldTail tail;
    Bytes expected;
  };
  // The head covers offsets 0 to 2, so Keep saves the old 4 and 5 at offsets 3 and 4; a two-byte
  // old file has nothing beyond the head to keep.
  const Case cases[] = {
      {"longer old file, kept", {1, 2, 3, 4, 5}, OldTail::Keep, {9, 9, 9, 4, 5}},
      {"shorter old file, kept", {1, 2}, OldTail::Keep, {9, 9, 9}},
      {"longer old file, dropped", {1, 2, 3, 4, 5}, OldTail::Drop, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(File(), c.old);
    ASSERT_TRUE(ReplaceFile(File(), head, c.tail));
    EXPECT_EQ(ReadBytes(File()), c.expected);
    EXPECT_EQ(Names(), std::vector<std::string>{"data"});
  }
  // With no old file there is no tail to copy, and Keep must still succeed with the head alone.
  fs::remove(File());
  ASSERT_TRUE(ReplaceFile(File(), head, OldTail::Keep));
  EXPECT_EQ(ReadBytes(File()), head);
}

TEST_F(AtomicWriteTest, TailsLongerThanOneCopyChunkArriveWhole) {
  Bytes old(200000);
  // 7 is odd, so the bytes run through all 256 values before repeating; a tail cut short or
  // zero-filled would not match.
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7);
  WriteBytes(File(), old);
  Bytes expected = old;
  expected[0] = 0xAA;
  ASSERT_TRUE(ReplaceFile(File(), Bytes{0xAA}, OldTail::Keep));
  EXPECT_EQ(ReadBytes(File()), expected);
}

TEST_F(AtomicWriteTest, FailuresLeaveTheOldFileAndNoTemporary) {
  WriteBytes(File(), {1, 2, 3});
  for (const OldTail tail : {OldTail::Drop, OldTail::Keep}) {
    testing::RefusedWrites refused;
    EXPECT_FALSE(ReplaceFile(File(), Bytes{7, 8, 9, 10}, tail));
  }
  EXPECT_EQ(ReadBytes(File()), (Bytes{1, 2, 3}));
  EXPECT_EQ(Names(), std::vector<std::string>{"data"});

  // The target is a directory: the new file cannot be renamed over it.
  const fs::path directory = dir_.path() / "folder";
  fs::create_directory(directory);
  EXPECT_FALSE(ReplaceFile(directory, Bytes{7}, OldTail::Drop));
  EXPECT_TRUE(fs::is_directory(directory));
  EXPECT_EQ(Names(), (std::vector<std::string>{"data", "folder"}));

  EXPECT_FALSE(ReplaceFile(dir_.path() / "nowhere" / "data", Bytes{7}, OldTail::Drop));
}

TEST_F(AtomicWriteTest, WriteProtectedFilesStayAndPermissionsCarryOver) {
  WriteBytes(File(), {1, 2, 3});
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read);
  // A rename needs write permission on the folder, not on the file, so the rename alone would not
  // refuse this.
  EXPECT_FALSE(ReplaceFile(File(), Bytes{7}, OldTail::Drop));
  EXPECT_EQ(ReadBytes(File()), (Bytes{1, 2, 3}));

  const fs::perms chosen = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(File(), chosen);
  ASSERT_TRUE(ReplaceFile(File(), Bytes{7}, OldTail::Drop));
  EXPECT_EQ(fs::status(File()).permissions(), chosen);
}

}  // namespace
}  // namespace sylvane
