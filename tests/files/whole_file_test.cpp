/*
 * Runs the whole-file functions on real files, folders, links and a pipe in a temporary folder of
 * each test's own. A test sets up what already holds the name, makes the call, then compares the
 * returned code, 0 or an errno value for the writers and a ReadFault for the readers, with what is
 * left on disk. Bytes are read back independently of the functions under test, and folder listings
 * reveal stray files that a return code would not show.
 */
#include "files/whole_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "storage/temp_dir.h"
#include "support/refused_writes.h"

namespace sylvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Directory iteration has no specified order, so the names are sorted to compare equal from run to
// run.
std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(dir)) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceWholeFile, WritesNewAndOldFilesWholeAndLeavesNoTemporary) {
  TempDir dir;
  const fs::path file = dir.path() / "out.txt";
  ASSERT_EQ(ReplaceWholeFile(file, std::string_view("premier")), 0);
  // 17 bytes over the 7 of the first call: appending or keeping old bytes would show in the
  // comparison.
  ASSERT_EQ(ReplaceWholeFile(file, std::string_view("second, plus long")), 0);
  const Bytes expected = {'s', 'e', 'c', 'o', 'n', 'd', ',', ' ', 'p', 'l', 'u', 's', ' ', 'l', 'o', 'n', 'g'};
  EXPECT_EQ(ReadBytes(file), expected);
  ASSERT_EQ(ReplaceWholeFile(file, std::string_view("")), 0);
  EXPECT_TRUE(ReadBytes(file).empty());
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(ReplaceWholeFile, EachRefusalKeepsTheOldFileAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    void (*prepare)(const fs::path& file);
    bool refuseWrites;
    int error;
  };
  const Case cases[] = {
      {"a disk that takes no byte more", [](const fs::path&) {}, true, EFBIG},
      {"a write-protected file", [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }, false,
       EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir.path() / "data";
    WriteBytes(file, {1, 2, 3});
    c.prepare(file);
    int error = 0;
    {
      // Lives only in this block, so it is destroyed before the checks read the file and list the
      // folder.
      std::optional<testing::RefusedWrites> refused;
      if (c.refuseWrites) refused.emplace();
      error = ReplaceWholeFile(file, Bytes{7, 7, 7, 7});
    }
    EXPECT_EQ(error, c.error);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(ReadBytes(file), (Bytes{1, 2, 3}));
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"data"});
  }
  TempDir dir;
  fs::create_directory(dir.path() / "folder");
  EXPECT_EQ(ReplaceWholeFile(dir.path() / "folder", Bytes{7}), EISDIR);
  EXPECT_EQ(ReplaceWholeFile(dir.path() / "nowhere" / "data", Bytes{7}), ENOENT);
  // The listing also proves that the missing parent "nowhere" was not created on the way to
  // ENOENT.
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"folder"});
}

TEST(ReplaceWholeFile, PermissionsCarryOverAndNewFilesFollowTheMask) {
  TempDir dir;
  const fs::path file = dir.path() / "data";
  WriteBytes(file, {1});
  // Mode 0604, unlike the 0644 that a mask of 022 gives a new file, so a match means the old mode
  // was carried over.
  const fs::perms chosen = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
  fs::permissions(file, chosen);
  ASSERT_EQ(ReplaceWholeFile(file, Bytes{2}), 0);
  EXPECT_EQ(fs::status(file).permissions(), chosen);

  // A new file asked for with 0666 gets 0666 & ~027 = 0640, the mode expected below.
  const mode_t mask = umask(027);
  ASSERT_EQ(ReplaceWholeFile(dir.path() / "new", Bytes{3}), 0);
  umask(mask);
  EXPECT_EQ(fs::status(dir.path() / "new").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(CreateNewFile, NeverReplacesNorFollowsWhatHoldsTheName) {
  TempDir dir;
  const fs::path victim = dir.path() / "victim";
  WriteBytes(victim, {5, 5});
  const fs::path taken = dir.path() / "taken";
  WriteBytes(taken, {6});
  fs::create_symlink(victim, dir.path() / "link");
  // Its target does not exist, so an open that followed the link would create "not-yet" instead of
  // failing.
  fs::create_symlink(dir.path() / "not-yet", dir.path() / "dangling");
  for (const char* name : {"taken", "link", "dangling"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CreateNewFile(dir.path() / name, Bytes{9, 9, 9}), EEXIST);
  }
  EXPECT_EQ(ReadBytes(victim), (Bytes{5, 5}));
  EXPECT_EQ(ReadBytes(taken), (Bytes{6}));
  EXPECT_FALSE(fs::exists(dir.path() / "not-yet"));

  ASSERT_EQ(CreateNewFile(dir.path() / "fresh", Bytes{1, 2}), 0);
  EXPECT_EQ(ReadBytes(dir.path() / "fresh"), (Bytes{1, 2}));
}

TEST(ReadRegularFile, OnlyARegularFileIsRead) {
  TempDir dir;
  const fs::path file = dir.path() / "file";
  WriteBytes(file, {'a', 'b', 'c', 'd'});
  ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink(file, dir.path() / "link");
  fs::create_symlink("/dev/zero", dir.path() / "device");
  struct Case {
    const char* what;
    fs::path path;
    // Inclusive: the 4-byte file is read at 4 and is TooLarge at 3.
    std::uintmax_t largest;
    ReadFault fault;
    std::string bytes;
  };
  const Case cases[] = {
      {"a file", file, 4, ReadFault::None, "abcd"},
      {"a file through a link", dir.path() / "link", 100, ReadFault::None, "abcd"},
      {"one byte over the limit", file, 3, ReadFault::TooLarge, ""},
      {"no such file", dir.path() / "none", 100, ReadFault::Missing, ""},
      // A pipe no one writes to: a reader that opened it plainly would wait
      // forever.
      {"a pipe", dir.path() / "pipe", 100, ReadFault::NotRegular, ""},
      {"a folder", dir.path() / "folder", 100, ReadFault::NotRegular, ""},
      {"a device through a link", dir.path() / "device", 100, ReadFault::NotRegular, ""},
      {"a device", "/dev/null", 100, ReadFault::NotRegular, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled beforehand so that a reader that appends would give "beforeabcd".
    std::string bytes = "before";
    EXPECT_EQ(ReadRegularFile(c.path, c.largest, bytes).fault, c.fault);
    if (c.fault == ReadFault::None) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
  std::string start;
  // Here the limit cuts instead of refusing: 2 of 4 bytes give "ab", and 10 gives the whole file.
  EXPECT_EQ(ReadRegularFileStart(file, 2, start).fault, ReadFault::None);
  EXPECT_EQ(start, "ab");
  EXPECT_EQ(ReadRegularFileStart(file, 10, start).fault, ReadFault::None);
  EXPECT_EQ(start, "abcd");
  EXPECT_EQ(ReadRegularFileStart(dir.path() / "pipe", 10, start).fault, ReadFault::NotRegular);
}

}  // namespace
}  // namespace sylvane
