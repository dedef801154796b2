// export, import and report run in-process on the fixture's archive.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/cli_fixture.h"
#include "exact/exact.h"
#include "exchange/ped_file.h"
#include "exchange/pedigree_json.h"
#include "figure/file_checks.h"
#include "figure/font_state.h"
#include "figure/french_text.h"
#include "storage/archive_record.h"
#include "storage/archive_scan.h"
#include "text/cp437.h"
#include "text/probability_text.h"

namespace sylvane::testing {
namespace {

// Reads in binary so that exact bytes are compared. A file that cannot be opened gives an empty
// string, so a comparison fails instead of throwing.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the text is written out before a
// command reads it. An existing file is overwritten.
void Spill(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Adds to the command-line fixture a path inside its folder and a count of the archive's entries.
// Entries scans the archive anew at each call, so it sees what the last command wrote.
class ExchangeCommandsTest : public CliTest {
 protected:
  std::string In(const std::string& name) const { return (dir_.path() / name).string(); }
  std::size_t Entries() const { return ScanArchive(Archive()).entries.size(); }
};

TEST_F(ExchangeCommandsTest, ExportsPedAndJsonAsTheExchangeFormsWriteThem) {
  CliResult ped = Run({"export", "1", In("du.ped")});
  ASSERT_EQ(ped.code, kExitDone) << ped.err;
  // The expected text comes from the writer itself, called on the entry read from the archive: the
  // command must add or change nothing. The JSON export below picks its entry by name instead of
  // number.
  EXPECT_EQ(Slurp(In("du.ped")), WritePedText(Entry(1)).text);
  EXPECT_NE(ped.out.find("du.ped"), std::string::npos);
  CliResult json = Run({"export", "Dupont", In("dupont.json")});
  ASSERT_EQ(json.code, kExitDone) << json.err;
  EXPECT_EQ(Slurp(In("dupont.json")), PedigreeJsonText(Entry(2)));
}

TEST_F(ExchangeCommandsTest, ExportsFigures) {
  ASSERT_EQ(Run({"export", "1", In("du.svg")}).code, kExitDone);
  EXPECT_TRUE(test::WellFormedXml(Slurp(In("du.svg"))));
  // With saved probabilities the figure shows the entry's counters: 20 out of 10 + 20 + 0 is the
  // 0.6667 looked for below.
  ASSERT_EQ(Run({"export", "1", In("du.pdf"), "--mode", "ar", "--probabilities", "saved"}).code, kExitDone);
  const std::string text = test::PdfText(Slurp(In("du.pdf")));
  EXPECT_NE(text.find("Famille Du"), std::string::npos) << text;
  EXPECT_NE(text.find("autosomal récessif"), std::string::npos) << text;
  // The founder's saved counters 10, 20, 0 as shares.
  EXPECT_NE(text.find("a/N 0.6667"), std::string::npos) << text;
  // Both runs write the same file, so the first size is read before the second run overwrites it.
  // With no --dpi the resolution is 300.
  ASSERT_EQ(Run({"export", "1", In("du.png"), "--dpi", "72"}).code, kExitDone);
  const test::PngSize small = test::SizeOfPng(Slurp(In("du.png")));
  ASSERT_EQ(Run({"export", "1", In("du.png")}).code, kExitDone);
  const test::PngSize large = test::SizeOfPng(Slurp(In("du.png")));
  EXPECT_GT(small.width, 0);
  // Rounding to whole pixels at 72 dpi is magnified by 300 / 72, about 4.17: half a pixel becomes
  // about 2, which the margin of 5 covers.
  EXPECT_NEAR(large.width, small.width * 300.0 / 72.0, 5);
}

TEST_F(ExchangeCommandsTest, ExportFigureWithExactProbabilitiesOfTheSuggestedMode) {
  // With neither --mode nor --probabilities, the figure must take the suggested mode and exact
  // numbers. The test recomputes them from the same grid.
  ASSERT_EQ(Run({"export", "1", In("du.pdf")}).code, kExitDone);
  const ExactComparison exact = CompareModesExactly(Entry(1).grid);
  const std::string text = test::PdfText(Slurp(In("du.pdf")));
  const int mode = exact.suggested;
  // Mode names are stored in code page 437, while the PDF text is compared as UTF-8.
  EXPECT_NE(text.find(Utf8FromCp437(modeNames[static_cast<std::size_t>(mode)])), std::string::npos) << text;
  const double p = exact.modes[static_cast<std::size_t>(mode)].At(2, 1).probability[0];
  EXPECT_NE(text.find(FormatProbability(p)), std::string::npos) << text;
}

TEST_F(ExchangeCommandsTest, ExportRefusesUsageErrorsWritingNothing) {
  // One wrong argument per line: an unknown extension, a figure option on a PED file, a resolution
  // on a vector format, a zero resolution, an unknown source of probabilities, and all modes where
  // a figure takes a single one.
  const std::vector<std::vector<std::string>> cases = {
      {"export", "1", In("du.txt")},
      {"export", "1", In("du.ped"), "--mode", "ar"},
      {"export", "1", In("du.svg"), "--dpi", "100"},
      {"export", "1", In("du.png"), "--dpi", "0"},
      {"export", "1", In("du.png"), "--probabilities", "some"},
      {"export", "1", In("du.png"), "--mode", "all"},
  };
  for (const auto& args : cases) {
    CliResult result = Run(args);
    EXPECT_EQ(result.code, kExitUsage) << args[2] << " " << result.err;
    // A usage error is one whatever the archive: it is found before the archive is read.
    std::vector<std::string> elsewhere = args;
    for (const std::string& more : {std::string("--archive"), In("missing.doc")}) elsewhere.push_back(more);
    EXPECT_EQ(RunCliWith(elsewhere).code, kExitUsage) << args[2] << " without an archive";
  }
  EXPECT_EQ(RunCliWith({"report", "1", In("du.pdf"), "--mode", "9", "--archive", In("missing.doc")}).code, kExitUsage);
  // The command line is well formed here, but the archive has no entry 9: that is a bad-file exit,
  // not a usage one.
  EXPECT_EQ(Run({"export", "9", In("du.ped")}).code, kExitBadFile);
  CliResult unwritable = Run({"export", "1", In("no/such/folder/du.ped")});
  EXPECT_EQ(unwritable.code, kExitBadFile);
  EXPECT_NE(unwritable.err.find("impossible d'écrire"), std::string::npos) << unwritable.err;
  // The refused runs may not leave a file behind, not even an empty one.
  for (const char* name : {"du.txt", "du.ped", "du.svg", "du.png"}) EXPECT_FALSE(std::filesystem::exists(In(name)));
}

TEST_F(ExchangeCommandsTest, ImportsAPedFamilyAsANewEntry) {
  // The columns are family, person, father, mother, sex, phenotype. The woman comes first, so 1.1
  // is the mother of 2.1 and 1.2 the father.
  Spill(In("f.ped"), "Martin 1.1 0 0 2 1\nMartin 1.2 0 0 1 2\nMartin 2.1 1.2 1.1 2 0\n");
  const Pedigree before = Entry(1);
  CliResult result = Run({"import", In("f.ped"), "--carrier-risk", "5"});
  ASSERT_EQ(result.code, kExitDone) << result.err;
  EXPECT_NE(result.out.find("entrée 3"), std::string::npos) << result.out;
  const Pedigree imported = Entry(3);
  // Names are padded with dashes to ten characters, so the six of Martin take four.
  EXPECT_EQ(imported.Name(), "Martin----");
  EXPECT_EQ(imported.grid.At(1, 1).carrierRisk, 5);
  // The codes differ between the two forms: PED 2, affected, becomes 1 in the grid, and PED 0,
  // unknown, becomes 2.
  EXPECT_EQ(imported.grid.At(1, 2).phenotype, 1);
  EXPECT_EQ(imported.grid.At(2, 1).phenotype, 2);
  EXPECT_EQ(Entry(1), before);
  EXPECT_EQ(Entries(), 3u);
}

// The JSON family form is no pedigree of the archive: import says which
// commands read it, and writes nothing.
TEST_F(ExchangeCommandsTest, ImportTellsAFamilyFileFromAPedigree) {
  Spill(In("famille.json"), R"({"format": "sylvane-family", "version": 1, "family": "D", "persons": []})");
  const CliResult result = Run({"import", In("famille.json")});
  EXPECT_EQ(result.code, kExitBadFile);
  EXPECT_NE(result.err.find("famille.json : c'est un fichier de familles"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("exact, risk"), std::string::npos) << result.err;
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(ExchangeCommandsTest, JsonRoundTripKeepsGridNameAndCounters) {
  const Pedigree original = Entry(1);
  ASSERT_EQ(Run({"export", "1", In("du.json")}).code, kExitDone);
  // Replacing entry 1 with a file that bears its own name is no conflict. The later import as a
  // new entry needs --name, because a name already in the archive is refused.
  CliResult replaced = Run({"import", In("du.json"), "--replace", "1"});
  ASSERT_EQ(replaced.code, kExitDone) << replaced.err;
  EXPECT_EQ(Entry(1).Name(), original.Name());
  EXPECT_EQ(Entry(1).grid, original.grid);
  ASSERT_EQ(Run({"import", In("du.json"), "--name", "Copie"}).code, kExitDone);
  EXPECT_EQ(Entry(3).Name(), "Copie-----");
  EXPECT_EQ(Entry(3).grid, original.grid);
  EXPECT_EQ(Entries(), 3u);
}

TEST_F(ExchangeCommandsTest, PedRoundTripThroughTheArchive) {
  ASSERT_EQ(Run({"export", "1", In("a.ped")}).code, kExitDone);
  ASSERT_EQ(Run({"import", In("a.ped"), "--name", "Copie"}).code, kExitDone);
  ASSERT_EQ(Run({"export", "Copie", In("b.ped")}).code, kExitDone);
  // The family column follows the entry's name; the rest of every line is the same.
  auto withoutFamily = [](const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
      // Drops the text before the first space of the line. The loop counts on a newline after the
      // last line, since end + 1 is where the next one starts.
      std::size_t end = text.find('\n', start);
      out += text.substr(text.find(' ', start), end - text.find(' ', start)) + "\n";
      start = end + 1;
    }
    return out;
  };
  EXPECT_EQ(withoutFamily(Slurp(In("b.ped"))), withoutFamily(Slurp(In("a.ped"))));
  ASSERT_EQ(Run({"import", In("b.ped"), "--replace", "Copie"}).code, kExitDone);
  ASSERT_EQ(Run({"export", "Copie", In("c.ped")}).code, kExitDone);
  // The entry kept its name this time, so the family column matches too and the files are compared
  // whole.
  EXPECT_EQ(Slurp(In("c.ped")), Slurp(In("b.ped")));
}

TEST_F(ExchangeCommandsTest, ImportRefusalsWriteNothing) {
  Spill(In("bad.ped"), "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 2 9 1 1\n");
  Spill(In("dupont.ped"), "Dupont 1.1 0 0 2 1\nDupont 1.2 0 0 1 1\n");
  Spill(In("bad.json"), "{\"format\": \"autre\"}");
  Spill(In("empty.ped"), "");
  Spill(In("dupont.json"), PedigreeJsonText(Couple("Dupont")));
  // A family, then comments up to one byte more than the largest file read.
  const std::string family = "big 1.1 0 0 2 1\nbig 1.2 0 0 1 1\n";
  Spill(In("huge.ped"), family + std::string((1 << 20) + 1 - family.size(), '#'));
  // The refusals are judged by the archive's bytes, not by its entry count, so a change inside an
  // existing entry would also be caught.
  const std::string before = Slurp(Archive());
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // File and archive problems exit with kExitBadFile, wrong options with kExitUsage. Options are
  // judged before contents: bad.json with --carrier-risk reports the option, and dupont.txt, which
  // this test does not create, reports its extension instead of a missing file.
  const std::vector<Case> cases = {
      {{"import", In("bad.ped")}, kExitBadFile, "bad.ped, ligne 3 : mère inconnue"},
      {{"import", In("empty.ped")}, kExitBadFile, "empty.ped : le fichier ne décrit aucune personne"},
      {{"import", In("huge.ped")}, kExitBadFile, "huge.ped : fichier trop grand pour un pédigrée"},
      {{"import", In("dupont.ped")}, kExitBadFile, "déjà celui de l'entrée 2"},
      {{"import", In("dupont.ped"), "--name", "Famille Du"}, kExitBadFile, "déjà celui de l'entrée 1"},
      // "Dupont" as the JSON file has it, "Dupont----" in the archive: one name.
      {{"import", In("dupont.json")}, kExitBadFile, "le nom « Dupont » est déjà celui de l'entrée 2"},
      {{"import", In("dupont.ped"), "--replace", "7"}, kExitBadFile, "pas d'entrée"},
      {{"import", In("bad.json")}, kExitBadFile, "bad.json"},
      {{"import", In("missing.ped")}, kExitBadFile, "introuvable"},
      {{"import", In("dupont.ped"), "--carrier-risk", "101"}, kExitUsage, "--carrier-risk"},
      {{"import", In("bad.json"), "--carrier-risk", "5"}, kExitUsage, "--carrier-risk"},
      {{"import", In("dupont.txt")}, kExitUsage, "extension"},
      {{"import", In("dupont.ped"), "--name", ""}, kExitUsage, "vide"},
  };
  for (const Case& c : cases) {
    CliResult result = Run(c.args);
    EXPECT_EQ(result.code, c.code) << c.args[1] << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(Slurp(Archive()), before) << c.args[1];
  }
  // Replacing the entry that holds the name is no conflict.
  EXPECT_EQ(Run({"import", In("dupont.ped"), "--replace", "2"}).code, kExitDone);
  // One byte less, 1 MiB, is read.
  Spill(In("huge.ped"), family + std::string((1 << 20) - family.size(), '#'));
  // Exactly 1 << 20 bytes passes and one more was refused above, which pins both sides of the
  // limit.
  EXPECT_EQ(Run({"import", In("huge.ped")}).code, kExitDone);
}

// The one command that makes a missing archive: importing into it.
TEST_F(ExchangeCommandsTest, ImportMakesAMissingArchive) {
  Spill(In("x.ped"), "x 1.1 0 0 2 1\nx 1.2 0 0 1 1\n");
  const std::string fresh = In("neuf.doc");
  CliResult result = RunCliWith({"import", In("x.ped"), "--archive", fresh});
  ASSERT_EQ(result.code, kExitDone) << result.err;
  const ArchiveScan scan = ScanArchive(fresh);
  EXPECT_EQ(scan.state, ArchiveFileState::Sound);
  ASSERT_EQ(scan.entries.size(), 1u);
  EXPECT_EQ(RecordName(scan.entries[0]), "x---------");
}

TEST_F(ExchangeCommandsTest, FullArchive) {
  Spill(In("x.ped"), "x 1.1 0 0 2 1\nx 1.2 0 0 1 1\n");
  // The fixture starts with two entries, so 47 imports, 3 to 49, fill the archive. Each needs its
  // own name, or the second would be refused as a duplicate.
  for (int k = 3; k <= 49; ++k) {
    ASSERT_EQ(Run({"import", In("x.ped"), "--name", "E" + std::to_string(k)}).code, kExitDone) << k;
  }
  const std::string before = Slurp(Archive());
  CliResult full = Run({"import", In("x.ped"), "--name", "Une de plus"});
  EXPECT_EQ(full.code, kExitBadFile);
  EXPECT_NE(full.err.find("Fichier plein"), std::string::npos) << full.err;
  EXPECT_EQ(Slurp(Archive()), before);
  // Replacing is still possible.
  EXPECT_EQ(Run({"import", In("x.ped"), "--replace", "49"}).code, kExitDone);
}

TEST_F(ExchangeCommandsTest, ReportReadsBackWithTheExactCalculation) {
  CliResult result = Run({"report", "1", In("du.pdf")});
  ASSERT_EQ(result.code, kExitDone) << result.err;
  std::string info;
  const std::string text = test::PdfText(Slurp(In("du.pdf")), &info);
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  const ExactComparison exact = CompareModesExactly(Entry(1).grid);
  EXPECT_NE(text.find("Famille Du"), std::string::npos) << text;
  // The report covers the four modes with their likelihoods even when no mode is named; the
  // genotype numbers checked after this loop are those of the suggested one.
  for (int m = 0; m < 4; ++m) {
    EXPECT_NE(text.find(Utf8FromCp437(modeNames[static_cast<std::size_t>(m)])), std::string::npos) << m;
    EXPECT_NE(text.find(FrenchProbability(exact.modes[static_cast<std::size_t>(m)].likelihood)), std::string::npos) << m;
  }
  const ExactModeResult& chosen = exact.modes[static_cast<std::size_t>(exact.suggested)];
  EXPECT_NE(text.find(FrenchProbability(chosen.At(2, 2).probability[1])), std::string::npos) << text;
  // The founder's saved shares are not shown under a mode not named...
  EXPECT_EQ(text.find("(0,6667)"), std::string::npos) << text;
  // ...but beside the exact numbers under one named.
  EXPECT_EQ(Run({"report", "1", In("du.pdf"), "--mode", "ar"}).code, kExitDone);
  // Reports write a decimal comma, so the saved share that the figure shows as 0.6667 is 0,6667
  // here.
  EXPECT_NE(test::PdfText(Slurp(In("du.pdf"))).find("(0,6667)"), std::string::npos);

  EXPECT_EQ(Run({"report", "1", In("du.pdf"), "--mode", "xlr"}).code, kExitDone);
  EXPECT_NE(test::PdfText(Slurp(In("du.pdf"))).find("Probabilités des génotypes : lié au sexe récessif"),
            std::string::npos);
  // A report is refused as SVG, and its genotype table takes one mode, not all.
  EXPECT_EQ(Run({"report", "1", In("du.svg")}).code, kExitUsage);
  EXPECT_EQ(Run({"report", "1", In("du.pdf"), "--mode", "all"}).code, kExitUsage);
}

}  // namespace
}  // namespace sylvane::testing
