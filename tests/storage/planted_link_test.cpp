// A symbolic link planted in the archive's folder, under a name a writer
// might use for its temporary file or its backup, must never be written
// through: the file it leads to stays as it was, and the archive and the
// settings stay regular files of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive_bytes.h"
#include "storage/archive_file.h"
#include "storage/settings_file.h"
#include "temp_dir.h"

namespace sylvane {
namespace {

namespace fs = std::filesystem;
using testing::Concat;
using testing::HandEnd;
using testing::HandRecord;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct Write {
  const char* what;
  void (*prepare)(const fs::path& dir);
  bool (*run)(const fs::path& dir);
  fs::path written;  // the file the write replaces, relative to the folder
};

TEST(PlantedLinks, NoWriteFollowsALinkUnderATemporaryOrBackupName) {
  // The fixed names earlier writers used for their temporary files and
  // backups, and a few likely others.
  const std::vector<std::string> planted = {"Fcourbes.doc.tmp", "sylvane.cfg.tmp", "Fcourbes.bak",
                                            "Fcourbes.bak1",    "Fcourbes.doc~",   "sylvane.cfg~"};
  const auto soundArchive = [](const fs::path& dir) {
    WriteBytes(ArchivePath(dir), Concat({HandRecord("Alpha-----", 1), HandEnd(HandRecord("x", 1))}));
  };
  const auto damagedArchive = [](const fs::path& dir) {
    WriteBytes(ArchivePath(dir), Concat({HandRecord("Alpha-----", 1), HandRecord("Bravo-----", 2)}));
  };
  const Write writes[] = {
      {"a new entry", soundArchive,
       [](const fs::path& dir) { return WriteEntry(dir, 2, DecodePedigree(HandRecord("Neuf------", 3))).outcome ==
                                        WriteOutcome::Written; },
       "Fcourbes.doc"},
      {"a deletion", soundArchive,
       [](const fs::path& dir) {
         Pedigree inMemory;
         NewPedigree(inMemory);
         return DeleteEntry(dir, 1, inMemory).outcome == WriteOutcome::Written;
       },
       "Fcourbes.doc"},
      {"a new archive", [](const fs::path&) {},
       [](const fs::path& dir) {
         Pedigree inMemory;
         NewPedigree(inMemory);
         return LoadIndex(dir, inMemory).state == IndexState::Created;
       },
       "Fcourbes.doc"},
      {"the repair of a damaged archive and its backup", damagedArchive,
       [](const fs::path& dir) {
         const WriteResult result = WriteEntry(dir, 1, DecodePedigree(HandRecord("Neuf------", 3)));
         // Both fixed backup names are taken by links: the next one is used.
         return result.outcome == WriteOutcome::Written && result.backup == dir / "Fcourbes.bak2";
       },
       "Fcourbes.doc"},
      {"the settings", [](const fs::path&) {},
       [](const fs::path& dir) { return SaveSettings(dir, Settings{500, 0.02, "Off"}); }, "sylvane.cfg"},
      {"the settings' defaults", [](const fs::path&) {},
       [](const fs::path& dir) {
         Settings settings;
         return LoadSettings(dir, settings) == SettingsLoad::DefaultsSaved;
       },
       "sylvane.cfg"},
  };
  for (const Write& write : writes) {
    for (const bool victimExists : {true, false}) {
      SCOPED_TRACE(write.what);
      SCOPED_TRACE(victimExists ? "links to a file" : "links to nothing yet");
      TempDir dir;
      TempDir elsewhere;
      write.prepare(dir.path());
      const fs::path victim = elsewhere.path() / "victim";
      const std::vector<std::uint8_t> victimBytes = {'n', 'e', ' ', 'p', 'a', 's', ' ', 't', 'o', 'u', 'c', 'h', 'e', 'r'};
      if (victimExists) WriteBytes(victim, victimBytes);
      for (const std::string& name : planted) fs::create_symlink(victim, dir.path() / name);

      ASSERT_TRUE(write.run(dir.path()));

      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / write.written)));
      if (victimExists) {
        EXPECT_EQ(ReadBytes(victim), victimBytes);
      } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
      }
      for (const std::string& name : planted) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / name))) << name;
        EXPECT_EQ(fs::read_symlink(dir.path() / name), victim) << name;
      }
      // Nothing else is left beside them: no temporary file.
      for (const auto& item : fs::directory_iterator(dir.path())) {
        const std::string name = item.path().filename();
        const bool expected = name == "Fcourbes.doc" || name == "sylvane.cfg" || name == "Fcourbes.bak2" ||
                              std::find(planted.begin(), planted.end(), name) != planted.end();
        EXPECT_TRUE(expected) << name;
      }
    }
  }
}

}  // namespace
}  // namespace sylvane
