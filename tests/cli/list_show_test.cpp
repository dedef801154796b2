#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "exchange/pedigree_json.h"
#include "simulation/modes.h"
#include "text/probability_text.h"

namespace sylvane {
namespace {

using Json = nlohmann::json;
using testing::CliTest;

TEST_F(CliTest, ListGivesTheArchivesEntriesAsItsIndexListsThem) {
  Pedigree inMemory;
  NewPedigree(inMemory);
  const ArchiveIndex index = LoadIndex(dir_.path(), inMemory);
  ASSERT_EQ(index.Count(), 2);

  const testing::CliResult text = Run({"list"});
  EXPECT_EQ(text.code, 0);
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out, "N°  Nom\n1   " + Utf8FromCp437(index.names[0]) + "\n2   " + index.names[1] + "\n");

  const testing::CliResult json = Run({"list", "--format", "json"});
  ASSERT_EQ(json.code, 0);
  const Json parsed = Json::parse(json.out);
  EXPECT_EQ(parsed["archive"], Archive());
  ASSERT_EQ(parsed["entries"].size(), 2u);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(parsed["entries"][k - 1]["entry"], k);
    EXPECT_EQ(parsed["entries"][k - 1]["name"], Utf8FromCp437(index.names[static_cast<std::size_t>(k - 1)]));
  }
}

// A hand-made archive may hold any byte in a name. Text for people shows
// control characters as '?', so a name can neither break the listing's one
// line per entry nor send a control sequence to the terminal; JSON keeps the
// name as stored.
TEST_F(CliTest, ControlCharactersOfANameAreNotWrittenToTheTerminal) {
  const std::string name = "A\x1b[2J\nB\x7f\x01";
  ASSERT_EQ(WriteEntry(dir_.path(), 3, testing::Couple(name)).outcome, WriteOutcome::Written);
  const auto hasControl = [](const std::string& text) {
    for (const char c : text) {
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return true;
    }
    return false;
  };
  const testing::CliResult listed = Run({"list"});
  ASSERT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, "N°  Nom\n1   Famille Du\n2   Dupont----\n3   A?[2J?B??\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"show", "3"}, {"exact", "3"}, {"simulate", "3", "--trees", "50"}, {"show", "nobody"},
           {"export", "3", (dir_.path() / "a.ped").string()}}) {
    const testing::CliResult result = Run(args);
    EXPECT_FALSE(hasControl(result.out)) << args[0] << ": " << result.out;
    EXPECT_FALSE(hasControl(result.err)) << args[0] << ": " << result.err;
    EXPECT_NE((result.out + result.err).find("A?[2J?B??"), std::string::npos) << args[0];
  }
  const Json json = Json::parse(Run({"list", "--format", "json"}).out);
  EXPECT_EQ(json["entries"][2]["name"], Utf8FromCp437(name));
}

// A file name is bytes, not necessarily UTF-8; JSON must still be written.
TEST_F(CliTest, JsonOfAnArchiveWhoseNameIsNotUtf8) {
  const std::filesystem::path latin1 = dir_.path() / "\xe9t\xe9.doc";
  std::filesystem::copy_file(Archive(), latin1);
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"list"}, {"exact", "1"}, {"simulate", "1", "--trees", "50", "--seed", "1"}}) {
    std::vector<std::string> args = command;
    for (const char* more : {"--format", "json", "--archive"}) args.push_back(more);
    args.push_back(latin1.string());
    const testing::CliResult result = testing::RunCliWith(args);
    ASSERT_EQ(result.code, 0) << command[0] << result.err;
    const Json parsed = Json::parse(result.out);
    EXPECT_EQ(parsed["archive"], (dir_.path() / "\xef\xbf\xbdt\xef\xbf\xbd.doc").string()) << command[0];
  }
}

TEST_F(CliTest, ShowJsonIsTheVersionedFormOfTheStoredEntry) {
  for (const std::string entry : {"1", "Famille Du", "Dupont", "Dupont----", "2"}) {
    const testing::CliResult shown = Run({"show", entry, "--format", "json"});
    ASSERT_EQ(shown.code, 0) << entry << shown.err;
    const int k = entry == "1" || entry == "Famille Du" ? 1 : 2;
    EXPECT_EQ(shown.out, PedigreeJsonText(Entry(k))) << entry;
    // And it reads back as the same pedigree.
    const PedigreeJsonRead read = ReadPedigreeJson(shown.out);
    ASSERT_TRUE(read.pedigree) << read.error;
    EXPECT_EQ(read.pedigree->grid, Entry(k).grid);
  }
}

TEST_F(CliTest, ShowTextHasOneLinePerPersonAndTheSavedCounters) {
  const testing::CliResult shown = Run({"show", "1"});
  ASSERT_EQ(shown.code, 0) << shown.err;
  const Pedigree pedigree = Entry(1);
  std::istringstream lines(shown.out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  ASSERT_GE(all.size(), 9u);
  EXPECT_EQ(all[0], "Famille Du : entrée 1 de " + Archive());
  // The header, then the six persons in grid order with their labels.
  EXPECT_EQ(all[2].rfind("Gén.", 0), 0u);
  const std::vector<std::pair<int, int>> places = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}};
  for (std::size_t i = 0; i < places.size(); ++i) {
    const auto [g, s] = places[i];
    const Person& p = pedigree.grid.At(g, s);
    const std::string& row = all[3 + i];
    EXPECT_EQ(row.rfind(std::to_string(g) + " ", 0), 0u) << row;
    EXPECT_NE(row.find(Utf8FromCp437(SexLabels[p.sex])), std::string::npos) << row;
    EXPECT_NE(row.find(Utf8FromCp437(PhenotypeLabels[p.phenotype])), std::string::npos) << row;
  }
  // The daughter: married, her parents the founder couple, her husband next.
  EXPECT_NE(all[6].find("(1, 1) et (1, 2)  (2, 3)"), std::string::npos) << all[6];
  // "Proba hétéro" for the husband who married in, not for the blood relative.
  EXPECT_NE(all[7].find("10 %"), std::string::npos) << all[7];
  EXPECT_EQ(all[6].find("%"), std::string::npos) << all[6];
  // The founder's counters, as the person card computes its probabilities.
  const Person& founder = pedigree.grid.At(1, 1);
  const std::string expected = "1     1      30      " + FormatProbability(GenotypeProbability(founder, 0) / 100) +
                               "      " + FormatProbability(GenotypeProbability(founder, 1) / 100) + "      " +
                               FormatProbability(GenotypeProbability(founder, 2) / 100);
  EXPECT_EQ(all.back(), expected);

  // A pedigree without counters has no counters section.
  EXPECT_EQ(Run({"show", "2"}).out.find("compteurs"), std::string::npos);
}

}  // namespace
}  // namespace sylvane
