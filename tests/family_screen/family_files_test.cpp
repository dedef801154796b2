// The family screen's files: saving whole and reading back the same,
// the copy a signal's ending writes, finding the companion, and running it
// without a shell.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>

#include "family/family_json.h"
#include "family_screen/family_document.h"
#include "family_screen/family_files.h"

namespace sylvane {
namespace {

// Each instance makes its own folder under a random name and removes it when it goes out of scope,
// also when a failed ASSERT leaves the test early.
class Scratch {
 public:
  Scratch() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("sylvane-family-files-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ec;
    // One test takes away the write permission, and without it the entries could not be deleted,
    // so it is restored before remove_all. The error_code overloads keep a failed clean-up from
    // throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes a three-person PED file, the couple A and B with their child K at index 2, and opens it
// as the program would. The temporary stream closes at the end of its statement, so the text is on
// disk before the file is read.
FamilyDocument Cousins(const Scratch& dir) {
  const auto copy = dir.path() / "cousins.ped";
  std::ofstream(copy) << "C A 0 0 1 1\nC B 0 0 2 1\nC K A B 2 2\n";
  FamilyFileOpen open = OpenFamilyArgument(copy.string());
  EXPECT_TRUE(open.ok()) << open.error;
  return std::move(open.families.front().document);
}

TEST(FamilyFiles, SavedBesideTheFileAndReadBackTheSame) {
  Scratch dir;
  FamilyDocument d = Cousins(dir);
  d.model.alleleFrequency = 0.003;
  d.family.persons[2].proband = true;
  d.unsaved = true;
  ASSERT_FALSE(SaveFamilyDocument(d).has_value());
  EXPECT_FALSE(d.unsaved);
  // The path comes from the opened file, with the extension changed from ped to json.
  EXPECT_EQ(d.savePath, dir.path() / "cousins.json");
  const FamilyDocument back = std::move(OpenFamilyArgument(d.savePath.string()).families.front().document);
  // Comparing the JSON texts covers family and model at once, including the frequency of 0.003 and
  // the proband set above.
  EXPECT_EQ(family::FamilyJsonText(back.family, back.model), family::FamilyJsonText(d.family, d.model));
  // The PED file itself is left as it was, and no temporary file is left.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  // The two are cousins.ped and cousins.json; a temporary file left behind would make three.
  EXPECT_EQ(files, 2u);
}

TEST(FamilyFiles, AFolderThatCannotBeWrittenIsSaid) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  Scratch dir;
  FamilyDocument d = Cousins(dir);
  d.unsaved = true;
  // This must come after Cousins, which writes into the folder. Reading and entering stay allowed,
  // so what fails is the creation of the new file.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::optional<std::string> error = SaveFamilyDocument(d);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "impossible d'écrire " + d.savePath.string() +
                        " : accès refusé : le dossier ou le fichier est protégé en écriture");
  // A failed save must leave the flag up, since WriteRescueCopy writes nothing for a document
  // without it.
  EXPECT_TRUE(d.unsaved);
}

TEST(FamilyFiles, TheRescueCopyOnlyOfUnsavedChanges) {
  Scratch dir;
  FamilyDocument d = Cousins(dir);
  EXPECT_FALSE(WriteRescueCopy(d).has_value());
  d.unsaved = true;
  const std::optional<std::filesystem::path> written = WriteRescueCopy(d);
  ASSERT_TRUE(written.has_value());
  // The copy has a name of its own, so it cannot take the place of a cousins.json saved earlier.
  EXPECT_EQ(*written, dir.path() / "cousins.sauvegarde.json");
  EXPECT_TRUE(d.unsaved);  // the file itself is still not saved
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cousins.json"));
  EXPECT_EQ(OpenFamilyArgument(written->string()).families.front().document.family.size(), 3u);
}

TEST(FamilyFiles, TheCompanionBesideTheProgramThenOnThePath) {
  Scratch dir;
  std::filesystem::create_directories(dir.path() / "bin");
  std::filesystem::create_directories(dir.path() / "other");
  // A file made by a stream is not executable, so the permissions are set outright: all of the
  // owner's, or reading alone.
  const auto make = [](const std::filesystem::path& file, bool executable) {
    std::ofstream(file) << "#!/bin/sh\n";
    std::filesystem::permissions(file, executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read);
  };
  make(dir.path() / "other" / "sylvane-cli", true);
  // The first two entries lead to no companion, one being relative and the other a folder that
  // does not exist, so the search has to go on to the third.
  const std::string path = "relative:" + (dir.path() / "nothing").string() + ":" + (dir.path() / "other").string();
  EXPECT_EQ(FindCompanion(dir.path() / "bin" / "sylvane", path), dir.path() / "other" / "sylvane-cli");
  make(dir.path() / "bin" / "sylvane-cli", false);  // not executable: passed over
  EXPECT_EQ(FindCompanion(dir.path() / "bin" / "sylvane", path), dir.path() / "other" / "sylvane-cli");
  make(dir.path() / "bin" / "sylvane-cli", true);
  // Both folders now hold an executable companion, and the one beside the program wins over the
  // path.
  EXPECT_EQ(FindCompanion(dir.path() / "bin" / "sylvane", path), dir.path() / "bin" / "sylvane-cli");
  EXPECT_FALSE(FindCompanion("", "").has_value());
}

TEST(FamilyFiles, TheReportsArgumentsAndTheCompanionsError) {
  const std::vector<std::string> arguments = ReportArguments("/d/-x.ped", "/d/-x.pdf", 2, "F1");
  // Mode 2 becomes xlr, and mode 4 below becomes suggest. The -- ends the options, so a file name
  // that starts with a dash would still be read as a file.
  EXPECT_EQ(arguments, (std::vector<std::string>{"report", "--mode", "xlr", "--family", "F1", "--", "/d/-x.ped",
                                                 "/d/-x.pdf"}));
  EXPECT_EQ(ReportArguments("/a.json", "/a.pdf", 4, "")[2], "suggest");
  // A file the companion cannot read: its French message, its exit code;
  // an argument with blanks and quotes reaches it as one argument.
  const CompanionRun run = RunProgramFile(SYLVANE_CLI_PROGRAM, {"risk", "/nulle part/« x ».ped"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errorText.find("/nulle part/« x ».ped : fichier introuvable"), std::string::npos) << run.errorText;
  // -1 marks a program that could not be started; it cannot be confused with a real exit code,
  // which runs from 0 to 255.
  EXPECT_EQ(RunProgramFile("/nonexistent/sylvane-cli", {}).exitCode, -1);
}

}  // namespace
}  // namespace sylvane
