/*
 * Runs the exact command through the CliTest fixture and compares its output with what
 * CompareModesExactly returns for the same entry. The library result serves as the reference, so
 * these tests check selection, formatting and encoding rather than the mathematics. JSON and CSV
 * must carry full precision, while the text table shows values as FormatProbability renders them.
 * The exit code is asserted before the output is read, so a failed run stops there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "exact/exact.h"
#include "simulation/modes.h"
#include "text/probability_text.h"

namespace sylvane {
namespace {

using Json = nlohmann::json;
using testing::CliTest;

TEST_F(CliTest, ExactJsonHoldsTheLibrarysValuesAtFullPrecision) {
  const testing::CliResult run = Run({"exact", "1", "--format", "json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json json = Json::parse(run.out);
  const Pedigree entry = Entry(1);
  const ExactComparison exact = CompareModesExactly(entry.grid);
  EXPECT_EQ(json["entry"], 1);
  EXPECT_EQ(json["name"], "Famille Du");
  EXPECT_EQ(json["suggested"], exact.suggested);
  // Asserted rather than expected, because the loop indexes a const Json, where reading a missing
  // element is undefined.
  ASSERT_EQ(json["modes"].size(), 4u);
  for (int m = 0; m < 4; ++m) {
    const Json& mode = json["modes"][m];
    const ExactModeResult& result = exact.modes[static_cast<std::size_t>(m)];
    EXPECT_EQ(mode["mode"], m);
    // The library keeps its labels in code page 437, so they are converted before being compared
    // with the UTF-8 output.
    EXPECT_EQ(mode["name"], Utf8FromCp437(modeNames[static_cast<std::size_t>(m)]));
    EXPECT_EQ(mode["possible"], result.possible);
    // An impossible mode must print 0 here, whatever the library's field holds. The comparison is
    // exact, so the number has to survive the trip through text unchanged.
    EXPECT_EQ(mode["likelihood"].get<double>(), result.possible ? result.likelihood : 0.0);
    EXPECT_EQ(mode["posterior"].get<double>(), exact.posterior[static_cast<std::size_t>(m)]);
    ASSERT_EQ(mode["persons"].size(), 6u);
    for (const Json& person : mode["persons"]) {
      const int g = person["generation"];
      const int s = person["slot"];
      const Person& p = entry.grid.At(g, s);
      ASSERT_TRUE(p.present);
      for (int k = 0; k < 3; ++k) {
        // Labels depend on the mode and the person's sex as well as the index k, and are expected
        // even for an impossible mode.
        EXPECT_EQ(person["notation"][k], Utf8FromCp437(GenotypeLabel(m, p.sex, k)));
        if (result.possible) {
          EXPECT_EQ(person["probabilities"][k].get<double>(), result.At(g, s).probability[static_cast<std::size_t>(k)]);
        }
      }
      // The key must be absent, not null or zero, when the mode is impossible; this is why the
      // values above are read only behind the same condition.
      EXPECT_EQ(person.contains("probabilities"), result.possible);
    }
  }
}

TEST_F(CliTest, ExactTextAndCsvShowTheSameValues) {
  const ExactComparison exact = CompareModesExactly(Entry(1).grid);
  const testing::CliResult text = Run({"exact", "Famille Du", "--mode", "xlr"});
  ASSERT_EQ(text.code, 0) << text.err;
  const ExactModeResult& xlr = exact.modes[XLinkedRecessive];
  ASSERT_TRUE(xlr.possible);
  // The posterior comes from the comparison of all the modes, so --mode xlr must narrow what is
  // displayed without rescaling it to 1. The runs of spaces are part of the expected column
  // layout.
  EXPECT_NE(text.out.find("lié au sexe récessif  Oui       " + FormatProbability(xlr.likelihood) + "         " +
                          FormatProbability(exact.posterior[XLinkedRecessive])),
            std::string::npos)
      << text.out;
  // The embryo's line: its notation in that mode ("a/?") and probabilities.
  const auto& embryo = xlr.At(3, 1).probability;
  EXPECT_NE(text.out.find("3     1      Embryon   Inconnu    N/N " + FormatProbability(embryo[0]) + "  a/? " +
                          FormatProbability(embryo[1]) + "  a/a " + FormatProbability(embryo[2])),
            std::string::npos)
      << text.out;
  // Shows that the filter really drops the other modes' names from the output.
  EXPECT_EQ(text.out.find("autosomal dominant"), std::string::npos);

  const testing::CliResult csv = Run({"exact", "1", "--format", "csv"});
  ASSERT_EQ(csv.code, 0);
  std::istringstream lines(csv.out);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  // One header plus 4 modes of 6 persons gives 25 rows; without --mode, all the modes are listed.
  ASSERT_EQ(rows.size(), 1u + 4 * 6);
  EXPECT_EQ(rows[0], "mode,mode_name,generation,slot,sex,phenotype,possible,likelihood,posterior,p0,p1,p2,"
                     "notation0,notation1,notation2");
  // Mode 2's row for the embryo, numbers at full precision.
  const std::string embryoRow = "2,lié au sexe récessif,3,1,embryo,unknown,true," + FullPrecision(xlr.likelihood) +
                                "," + FullPrecision(exact.posterior[2]) + "," + FullPrecision(embryo[0]) + "," +
                                FullPrecision(embryo[1]) + "," + FullPrecision(embryo[2]) + ",N/N,a/?,a/a";
  // The whole row must match, so field order, separators and digits are all fixed. Sex and
  // phenotype are English words here ("embryo", "unknown"), whereas the text table prints
  // "Embryon" and "Inconnu".
  EXPECT_NE(std::find(rows.begin(), rows.end(), embryoRow), rows.end()) << embryoRow;
}

}  // namespace
}  // namespace sylvane
