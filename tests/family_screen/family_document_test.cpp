// Reading families for the family screen: the four forms, the archive
// entry, the grid in memory, the names of the files written, and the
// readers' refusals, which name the file.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "family_screen/family_document.h"
#include "pedigree/pedigree.h"
#include "storage/archive_record.h"

namespace sylvane {
namespace {

// The path starts at SYLVANE_SOURCE_DIR, which the build has to define as a string, so the
// fixtures are read from the source tree and not copied beside the test binary.
std::string Fixture(const std::string& name) {
  return std::string(SYLVANE_SOURCE_DIR) + "/tests/family_screen/families/" + name;
}

// One temporary folder for one test: made by the constructor, removed with everything in it by the
// destructor. The random number in its name keeps tests that write the same file names, such as
// Fcourbes.doc, out of each other's way.
class Scratch {
 public:
  Scratch() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("sylvane-family-doc-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    // The overload taking an error code reports a failed removal there instead of throwing; an
    // exception leaving a destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is returned and a reader sees all of the text. Binary mode keeps
    // the bytes exactly as given.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(FamilyDocument, TheFourFixturesAreRead) {
  struct Case {
    std::string file;
    std::size_t persons;
    std::string name;
    double frequency;
  } cases[] = {
      {"founders.ped", 15, "F1", 0.01},
      {"remarriage.tsv", 9, "remarriage", 0.01},
      {"cousins.json", 11, "Cousins", 0.02},
      {"xlinked.ped", 48, "XL", 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const FamilyFileOpen open = OpenFamilyArgument(Fixture(c.file));
    // Refusals come at two levels: ok() and open.error speak for the file as a whole, choice.error
    // for one family in it. Both have to be clear before the document means anything.
    ASSERT_TRUE(open.ok()) << open.error;
    ASSERT_EQ(open.families.size(), 1u);
    const FamilyChoice& choice = open.families.front();
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(choice.name, c.name);
    EXPECT_EQ(choice.document.family.size(), c.persons);
    // Exact equality of doubles holds here because a frequency read from decimal text should be
    // the very double the literal gives; arithmetic on the value along the way could break it.
    EXPECT_EQ(choice.document.model.alleleFrequency, c.frequency);
    EXPECT_EQ(choice.document.mode, kSuggestedModes);
    EXPECT_FALSE(choice.document.unsaved);
    // A file with a single family is saved beside its source under the same stem: founders.ped
    // gives founders.json, while cousins.json keeps its own path.
    EXPECT_EQ(choice.document.savePath,
              std::filesystem::path(Fixture(c.file)).replace_extension(".json"));
  }
}

TEST(FamilyDocument, RefusalsNameTheFileAndSayWhy) {
  Scratch dir;
  struct Case {
    std::string name;
    std::string text;
    std::string expected;  // the start of the message after the file's name
  } cases[] = {
      {"missing.ped", "", " : fichier introuvable ou illisible"},
      {"bad.json", "{\"format\": \"sylvane-family\", \"version\": 1, \"persons\": [{\"id\": \"A\", \"sex\": \"male\", \"colour\": 1}]}",
       " : "},
      {"notjson.json", "{\"format\": ", " : "},
      {"short.ped", "F A 0 0\n", " : "},
      // A pipe no one writes to: reading it would wait for ever.
      {"pipe.ped", "", " : ce n'est pas un fichier ordinaire"},
  };
  // The pipe has to exist before the loop, which opens it by name like the other cases.
  ASSERT_EQ(mkfifo((dir.path() / "pipe.ped").c_str(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases skip Write: missing.ped must stay absent, and opening the pipe for writing would
    // block until someone read from it.
    const std::filesystem::path file = c.name == "missing.ped" || c.name == "pipe.ped" ? dir.path() / c.name
                                                                                       : dir.Write(c.name, c.text);
    const FamilyFileOpen open = OpenFamilyArgument(file.string());
    // The whole file refused, or its one family.
    const std::string refusal =
        !open.ok() ? open.error : open.families.size() == 1 ? open.families[0].error : std::string();
    // rfind with position 0 can match only at the start, so it returns 0 exactly when the refusal
    // begins with the file's path and the expected text.
    EXPECT_EQ(refusal.rfind(file.string() + c.expected, 0), 0u) << refusal;
    // Where only " : " is expected, those three bytes would pass with no reason after them. Asking
    // for more than five bytes beyond the path means at least three bytes of reason.
    EXPECT_GT(refusal.size(), file.string().size() + 5) << refusal;
  }
}

// A file none of whose families can be read is refused as a whole, with its
// first refusal and the count of the others, not offered as a list; one
// sound family among refused ones keeps the list.
TEST(FamilyDocument, AFileOfRefusedFamiliesIsRefusedWhole) {
  Scratch dir;
  // Each line stops after four columns, so F, G and H are all refused: the first gives the message
  // and the other two make up the count.
  const FamilyFileOpen none = OpenFamilyArgument(dir.Write("bad.ped", "F A 0 0\nG B 0 0\nH C 0 0\n").string());
  ASSERT_FALSE(none.ok());
  EXPECT_TRUE(none.families.empty());
  EXPECT_NE(none.error.find("famille"), std::string::npos) << none.error;
  EXPECT_NE(none.error.find("(et 2 autres familles refusées)"), std::string::npos) << none.error;

  // Only G has the sex and phenotype columns. The refused F still keeps its place in the list, so
  // the indexes follow the order of the file.
  const FamilyFileOpen some = OpenFamilyArgument(dir.Write("some.ped", "F A 0 0\nG B 0 0 1 1\n").string());
  ASSERT_TRUE(some.ok()) << some.error;
  ASSERT_EQ(some.families.size(), 2u);
  EXPECT_FALSE(some.families[0].error.empty());
  EXPECT_TRUE(some.families[1].error.empty()) << some.families[1].error;
}

// A pipe or a folder named like a family file is refused at once, never
// read (reading a pipe would wait for a writer).
TEST(FamilyDocument, APipeOrAFolderIsNoFamilyFile) {
  Scratch dir;
  const std::filesystem::path pipe = dir.path() / "tube.ped";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path folder = dir.path() / "dossier.json";
  std::filesystem::create_directory(folder);
  for (const std::filesystem::path& path : {pipe, folder}) {
    EXPECT_EQ(OpenFamilyArgument(path.string()).error, path.string() + " : ce n'est pas un fichier ordinaire");
  }
}

TEST(FamilyDocument, AFamilyRefusedAmongSeveralComesBackWithItsReason) {
  Scratch dir;
  // G has a father given without a mother.
  const auto file = dir.Write("two.ped", "F A 0 0 1 1\nF B 0 0 2 1\nF C A B 1 2\nG X 0 0 1 1\nG Y X 0 1 1\n");
  const FamilyFileOpen open = OpenFamilyArgument(file.string());
  ASSERT_TRUE(open.ok()) << open.error;
  ASSERT_EQ(open.families.size(), 2u);
  EXPECT_EQ(open.families[0].error, "");
  EXPECT_EQ(open.families[0].document.familyInFile, "F");
  // With several families in the file, the family's name is added to the stem, giving two-F.json
  // rather than two.json.
  EXPECT_EQ(open.families[0].document.savePath, dir.path() / "two-F.json");
  EXPECT_EQ(open.families[1].error.rfind(file.string() + " : famille « G » : ", 0), 0u) << open.families[1].error;
}

TEST(FamilyDocument, AnArchiveEntryByNameOrNumber) {
  Scratch dir;
  Pedigree pedigree;
  NewPedigree(pedigree);
  pedigree.SetName("Dupont----");
  ArchiveRecord entry{};
  // The pedigree's bytes fill the start of the record and the rest stays zero from the
  // initialisation. The end record is derived from the entry, so it can only be made after the
  // copy.
  const PedigreeBytes bytes = ToBytes(pedigree);
  std::copy(bytes.begin(), bytes.end(), entry.begin());
  const ArchiveRecord end = EndRecordFrom(entry);
  {
    std::ofstream out(dir.path() / "Fcourbes.doc", std::ios::binary);
    out.write(reinterpret_cast<const char*>(entry.data()), static_cast<std::streamsize>(entry.size()));
    out.write(reinterpret_cast<const char*>(end.data()), static_cast<std::streamsize>(end.size()));
  }
  const std::string archive = (dir.path() / "Fcourbes.doc").string();
  // The name is found with or without its trailing dashes, and a number counts entries from one.
  // All three arguments lead to the same entry and to a save name without the dashes.
  for (const std::string& name : {std::string("Dupont"), std::string("Dupont----"), std::string("1")}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsArchiveEntryArgument(archive + ":" + name));
    const FamilyFileOpen open = OpenFamilyArgument(archive + ":" + name);
    ASSERT_TRUE(open.ok()) << open.error;
    ASSERT_EQ(open.families.size(), 1u);
    EXPECT_EQ(open.families[0].error, "");
    EXPECT_TRUE(open.families[0].document.fromGrid);
    EXPECT_EQ(open.families[0].document.family.size(), 2u);
    EXPECT_EQ(open.families[0].document.savePath, dir.path() / "Dupont.json");
  }
  const FamilyFileOpen missing = OpenFamilyArgument(archive + ":Martin");
  EXPECT_EQ(missing.error, archive + " : pas d'entrée nommée « Martin »");
  // The folder "rien" was never made, so the archive itself can't be opened; the message then
  // names the archive without the ":1".
  const FamilyFileOpen none = OpenFamilyArgument((dir.path() / "rien" / "Fcourbes.doc").string() + ":1");
  EXPECT_EQ(none.error, (dir.path() / "rien" / "Fcourbes.doc").string() + " : archive introuvable ou illisible");
  EXPECT_FALSE(IsArchiveEntryArgument("famille.ped"));
  // A colon and an entry number are not enough: the file's name counts too, and autre.doc is not
  // taken for an archive.
  EXPECT_FALSE(IsArchiveEntryArgument("autre.doc:1"));

  // A carrier risk out of its range is damage, named as such.
  pedigree.grid.At(1, 2).carrierRisk = -50;
  const PedigreeBytes damaged = ToBytes(pedigree);
  // Only the entry is replaced; the end record written after it is still the one derived from the
  // sound entry.
  std::copy(damaged.begin(), damaged.end(), entry.begin());
  {
    std::ofstream out(dir.path() / "Fcourbes.doc", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(entry.data()), static_cast<std::streamsize>(entry.size()));
    out.write(reinterpret_cast<const char*>(end.data()), static_cast<std::streamsize>(end.size()));
  }
  EXPECT_EQ(OpenFamilyArgument(archive + ":1").error,
            archive + " : entrée 1 : l'entrée est endommagée : la proba hétéro de la personne (1, 2) vaut -50 (de 0 à 100)");
}

TEST(FamilyDocument, TheGridInMemory) {
  Pedigree pedigree;
  NewPedigree(pedigree);
  // The folder serves only to build the save path.
  const FamilyFileOpen open = OpenGridFamily(pedigree, "/tmp/ici");
  ASSERT_TRUE(open.ok());
  ASSERT_EQ(open.families.size(), 1u);
  EXPECT_EQ(open.families[0].error, "");
  EXPECT_EQ(open.families[0].document.family.size(), 2u);
  EXPECT_EQ(open.families[0].document.savePath, std::filesystem::path("/tmp/ici/Sans_nom.json"));
}

TEST(FamilyDocument, SafeFileStemsStayInTheirFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"Dupont", "Dupont"}, {"", "famille"}, {"../../etc/passwd", "_._.._etc_passwd"},
      {".cache", "_cache"}, {"a b/c", "a_b_c"}, {std::string(100, 'x'), std::string(64, 'x')},
  };
  // As traced by the third case, a leading dot becomes an underscore and so does every slash,
  // while later dots stay. An empty name falls back to "famille", and 100 characters are cut to
  // 64.
  for (const auto& [name, stem] : cases) EXPECT_EQ(SafeFileStem(name), stem) << name;
}

TEST(FamilyDocument, TheFamilyFilesOfAFolder) {
  Scratch dir;
  dir.Write("b.PED", "");
  dir.Write("a.json", "");
  dir.Write("c.tsv", "");
  dir.Write("notes.doc", "");
  dir.Write("Fcourbes.doc", "");
  std::filesystem::create_directory(dir.path() / "d.ped");
  // The files are empty, so the listing goes by name and kind alone. The extension matches in
  // either case, both .doc files are left out, and so is d.ped, being a folder. The result is
  // sorted by name, though b.PED was written first.
  const auto files = FamilyFilesIn(dir.path());
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].filename(), "a.json");
  EXPECT_EQ(files[1].filename(), "b.PED");
  EXPECT_EQ(files[2].filename(), "c.tsv");
}

}  // namespace
}  // namespace sylvane
