/*
 * Compares the simulate command with the engine, called directly with the same entry, mode, seed
 * and settings. RunEngine repeats the calculation, KeepEachRun copies the counters as each mode
 * ends, and ExpectSameAsEngine checks the command's JSON against those copies. The comparison can
 * be exact because the seed fixes the random draws, provided both sides begin from the same state.
 * The other tests cover repeatable output, saving the counters, a save that fails, and the source
 * of the tree count and maximal error.
 */
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "simulation/engine.h"
#include "simulation/random.h"
#include "storage/settings_file.h"

namespace sylvane {
namespace {

using Json = nlohmann::json;
using testing::CliTest;

// What the engine itself gives for an entry, run as the window runs it
// right after start-up: the counters of each mode as its run ends.
struct EngineResult {
  SimulationState state;
  // Indexed by mode number. A mode that was not run keeps an empty grid.
  std::array<PedigreeGrid, kInheritanceModes> byMode{};
  // The grid the engine works on. After the run it holds the counters that remain in the entry
  // when the result is saved.
  PedigreeGrid kept;
};

// Copies the grid at the end of each mode's run, because the next mode counts in the same grid. It
// never asks for a stop, so a run ends only by the engine's own rules.
class KeepEachRun final : public SimulationObserver {
 public:
  KeepEachRun(const PedigreeGrid& grid, EngineResult& result) : grid_(grid), result_(result) {}
  void RunStarting(int) override {}
  void TreeAccepted(std::int32_t, double) override {}
  bool StopRequested() override { return false; }
  void RunFinished(int mode) override { result_.byMode[static_cast<std::size_t>(mode)] = grid_; }

 private:
  // A reference and not a copy: it has to show the counters as they stand when RunFinished is
  // called. The grid must therefore outlive the observer.
  const PedigreeGrid& grid_;
  EngineResult& result_;
};

EngineResult RunEngine(const Pedigree& entry, TransmissionMode mode, std::uint64_t seed, RunSettings settings) {
  EngineResult result;
  Pedigree fresh;
  NewPedigree(fresh);
  // The state is started from a new, empty pedigree and the entry comes in afterwards, in the
  // order the window follows. The mode is set after the start, so that the start can't replace it.
  StartSimulation(result.state, fresh.grid);
  result.state.currentMode = mode;
  result.kept = entry.grid;
  // The observer must watch result.kept, the very grid passed to RunCalculation. Given entry.grid,
  // it would copy counters that never change.
  KeepEachRun observer(result.kept, result);
  Random random(seed);
  RunCalculation(result.kept, result.state, settings, random, observer);
  return result;
}

// Goes through the modes that the JSON lists, so it serves for a run of one mode as well as for
// all four.
void ExpectSameAsEngine(const Json& json, const EngineResult& engine, const Pedigree& entry) {
  for (const Json& mode : json["modes"]) {
    const int m = mode["mode"];
    const ModeResult& result = engine.state.modeResults[static_cast<std::size_t>(m)];
    EXPECT_EQ(mode["possible"], result.possible) << m;
    // Compared without a tolerance: the JSON must carry enough digits to give back the same
    // double.
    EXPECT_EQ(mode["index"].get<double>(), result.probabilityIndex) << m;
    // The JSON lists only the persons present, while the grid also has empty places. i therefore
    // moves on only for a person found, in order of generation and then slot.
    std::size_t i = 0;
    for (int g = 1; g <= kGenerations; ++g) {
      for (int s = 1; s <= kSlots; ++s) {
        if (!entry.grid.At(g, s).present) continue;
        const Json& person = mode["persons"][i++];
        const Person& counted = engine.byMode[static_cast<std::size_t>(m)].At(g, s);
        EXPECT_EQ(person["generation"], g);
        EXPECT_EQ(person["slot"], s);
        EXPECT_EQ(person["counters"], Json(counted.genotypeCount)) << m << " " << g << " " << s;
        if (result.possible) {
          for (int k = 0; k < 3; ++k) {
            // GenotypeProbability gives a percentage and the JSON a fraction, so 50 becomes 0.5.
            // The same division on both sides keeps the comparison exact.
            EXPECT_EQ(person["probabilities"][k].get<double>(), GenotypeProbability(counted, k) / 100.0);
          }
        } else {
          // An impossible mode still lists its counters but has no probabilities.
          EXPECT_FALSE(person.contains("probabilities"));
        }
      }
    }
    // All the listed persons must have been used up, so an extra one at the end is noticed too.
    EXPECT_EQ(i, mode["persons"].size());
  }
}

TEST_F(CliTest, SimulateGivesTheEnginesOwnResults) {
  // The tree count and the maximal error, the same values that the options below give to the
  // command.
  const RunSettings settings{3000, 0.001};
  const testing::CliResult four =
      Run({"simulate", "1", "--seed", "12345", "--trees", "3000", "--max-error", "0.001", "--format", "json"});
  ASSERT_EQ(four.code, 0) << four.err;
  const Json json = Json::parse(four.out);
  const EngineResult engine = RunEngine(Entry(1), Suggest, 12345, settings);
  EXPECT_EQ(json["seed"], 12345u);
  EXPECT_EQ(json["trees"], 3000);
  ASSERT_EQ(json["modes"].size(), 4u);
  // With "suggest", the engine leaves the mode it settled on in currentMode.
  EXPECT_EQ(json["suggested"], static_cast<int>(engine.state.currentMode));
  ExpectSameAsEngine(json, engine, Entry(1));

  const testing::CliResult one = Run({"simulate", "1", "--seed", "99", "--mode", "xlr", "--trees", "3000",
                                      "--max-error", "0.001", "--format", "json"});
  ASSERT_EQ(one.code, 0) << one.err;
  const Json single = Json::parse(one.out);
  ASSERT_EQ(single["modes"].size(), 1u);
  EXPECT_EQ(single["modes"][0]["mode"], 2);
  // A mode asked for by name leaves nothing to suggest, so the field is absent rather than null.
  EXPECT_FALSE(single.contains("suggested"));
  ExpectSameAsEngine(single, RunEngine(Entry(1), XLinkedRecessive, 99, settings), Entry(1));
}

TEST_F(CliTest, TheSameSeedGivesTheSameOutputByteForByte) {
  for (const std::string format : {"text", "json", "csv"}) {
    // Without --seed the clock's seed is used and printed; giving it back
    // repeats the run.
    const testing::CliResult first = Run({"simulate", "1", "--trees", "2000", "--format", format}, 4242);
    const testing::CliResult again = Run({"simulate", "1", "--trees", "2000", "--format", format, "--seed", "4242"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, again.out) << format;
    // The seed has to appear in all three formats, or a run started without --seed could not be
    // repeated from its output.
    EXPECT_NE(first.out.find("4242"), std::string::npos) << format;
    const testing::CliResult other = Run({"simulate", "1", "--trees", "2000", "--format", format, "--seed", "1"});
    EXPECT_NE(first.out, other.out) << format;
  }
}

TEST_F(CliTest, SaveWritesTheKeptCountersIntoTheEntryAndShowReadsThemBack) {
  const auto before = testing::ReadBytes(ArchivePath(dir_.path()));
  const Pedigree second = Entry(2);
  const testing::CliResult run =
      Run({"simulate", "Famille Du", "--seed", "5", "--trees", "2000", "--save", "--format", "json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["saved"], true);
  // The command gives no --max-error and there is no settings file, so the engine gets the
  // built-in 0.01.
  const EngineResult engine = RunEngine(testing::FamilyDu(), Suggest, 5, {2000, 0.01});

  // The entry holds the counters "suggère" keeps, and nothing else changed.
  Pedigree expected = testing::FamilyDu();
  expected.grid = engine.kept;
  EXPECT_EQ(Entry(1), expected);
  EXPECT_EQ(Entry(2), second);
  // The entry is rewritten in its place: the archive neither grows nor shrinks.
  EXPECT_EQ(testing::ReadBytes(ArchivePath(dir_.path())).size(), before.size());

  const Json shown = Json::parse(Run({"show", "1", "--format", "json"}).out);
  const int kept = json["suggested"];
  // The suggested mode number can serve as an index because a run without --mode lists all four
  // modes in the order of their numbers.
  const Json& persons = json["modes"][kept]["persons"];
  ASSERT_EQ(shown["persons"].size(), persons.size());
  for (std::size_t i = 0; i < persons.size(); ++i) {
    EXPECT_EQ(shown["persons"][i]["counters"], persons[i]["counters"]);
  }
}

// A save that fails (here a write-protected archive) is reported with exit
// code 1, and the results with their seed are still printed: the run is
// not lost and can be made again.
TEST_F(CliTest, ASaveThatFailsStillGivesTheResultsAndTheSeed) {
  const auto file = ArchivePath(dir_.path());
  const auto before = testing::ReadBytes(file);
  // Only reading is left, so the entry can still be loaded and calculated and the failure comes at
  // the save.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  const testing::CliResult text = Run({"simulate", "1", "--trees", "500", "--save"}, 4242);
  const testing::CliResult json = Run({"simulate", "1", "--trees", "500", "--save", "--format", "json"}, 4242);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(text.code, kExitBadFile);
  EXPECT_NE(text.err.find("compteurs non enregistrés"), std::string::npos) << text.err;
  // 4242 stands in for the clock's seed in the failed run. Giving it as --seed without --save must
  // print the same text, so the failure shows only in the error output and the exit code.
  EXPECT_EQ(text.out, Run({"simulate", "1", "--trees", "500", "--seed", "4242"}).out);
  EXPECT_EQ(json.code, kExitBadFile);
  // Parsing an empty text would throw, so the test stops here with a plain failure instead.
  ASSERT_FALSE(json.out.empty());
  EXPECT_EQ(Json::parse(json.out)["saved"], false);
  EXPECT_EQ(Json::parse(json.out)["seed"], 4242);
  EXPECT_EQ(testing::ReadBytes(file), before);
}

TEST_F(CliTest, DefaultsComeFromTheSettingsBesideTheArchiveWhichStaysUntouched) {
  // No settings file: the built-in defaults, and no file is written.
  const Json builtIn = Json::parse(Run({"simulate", "2", "--seed", "1", "--format", "json"}).out);
  EXPECT_EQ(builtIn["trees"], 100000);
  EXPECT_EQ(builtIn["maxError"], 0.01);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / kSettingsFileName));

  Settings settings;
  settings.treeCount = 40;
  settings.maxError = 0.0;
  ASSERT_TRUE(SaveSettings(dir_.path(), settings));
  const auto stored = testing::ReadBytes(dir_.path() / kSettingsFileName);
  const Json fromFile = Json::parse(Run({"simulate", "1", "--seed", "1", "--format", "json"}).out);
  EXPECT_EQ(fromFile["trees"], 40);
  EXPECT_EQ(fromFile["maxError"], 0.0);
  // Shows that the file's values reach the calculation and are not merely printed.
  ExpectSameAsEngine(fromFile, RunEngine(Entry(1), Suggest, 1, {40, 0.0}), Entry(1));
  // The options win over the file.
  EXPECT_EQ(Json::parse(Run({"simulate", "1", "--seed", "1", "--trees", "60", "--format", "json"}).out)["trees"], 60);
  EXPECT_EQ(testing::ReadBytes(dir_.path() / kSettingsFileName), stored);

  // A damaged (short) file gives the built-in defaults and stays as it is.
  const std::vector<std::uint8_t> shortFile(stored.begin(), stored.begin() + 60);
  testing::WriteBytes(dir_.path() / kSettingsFileName, shortFile);
  EXPECT_EQ(Json::parse(Run({"simulate", "1", "--seed", "1", "--format", "json"}).out)["trees"], 100000);
  EXPECT_EQ(testing::ReadBytes(dir_.path() / kSettingsFileName), shortFile);
}

// The settings file may hold numbers the options refuse; those give way to
// the built-in ones, with a warning, unless the option is given.
TEST_F(CliTest, SettingsOutOfRangeGiveWayToTheBuiltInOnes) {
  struct Case {
    std::int32_t trees;
    double maxError;
    std::int64_t expectedTrees;
    double expectedError;
    // Null when the file's values are acceptable and nothing may be written to the error output.
    const char* warning;
  };
  // Each number is judged by itself. In the first row -5 trees give way to 100000 while the error
  // 0.0 stays; in the third, 40 trees stay while -1 gives way to 0.01. The last row shows that an
  // error of exactly 100 is still accepted.
  const std::vector<Case> cases = {
      {-5, 0.0, 100000, 0.0, "nombre d'arbres -5 hors limites ; 100000 est pris"},
      {0, 0.0, 100000, 0.0, "nombre d'arbres 0 hors limites"},
      {40, -1.0, 40, 0.01, "erreur maximale -1 hors limites ; 0.01 est prise"},
      {40, 1000.0, 40, 0.01, "erreur maximale 1000 hors limites"},
      {40, 100.0, 40, 100.0, nullptr},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.treeCount = c.trees;
    settings.maxError = c.maxError;
    ASSERT_TRUE(SaveSettings(dir_.path(), settings));
    const testing::CliResult run = Run({"simulate", "1", "--seed", "1", "--format", "json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const Json json = Json::parse(run.out);
    EXPECT_EQ(json["trees"], c.expectedTrees) << c.trees;
    EXPECT_EQ(json["maxError"], c.expectedError) << c.maxError;
    if (c.warning == nullptr) {
      EXPECT_EQ(run.err, "") << c.maxError;
    } else {
      EXPECT_NE(run.err.find(std::string("sylvane.cfg : ") + c.warning), std::string::npos) << run.err;
    }
  }
  // A given option leaves the file's value unused and unmentioned.
  Settings settings;
  // Out of range like the first case above, but here --trees takes its place before it matters.
  settings.treeCount = -5;
  ASSERT_TRUE(SaveSettings(dir_.path(), settings));
  const testing::CliResult given = Run({"simulate", "1", "--seed", "1", "--trees", "30", "--format", "json"});
  EXPECT_EQ(given.err, "");
  EXPECT_EQ(Json::parse(given.out)["trees"], 30);
}

TEST_F(CliTest, SimulateTextShowsTheSeedTheModesAndThePersons) {
  const testing::CliResult run = Run({"simulate", "1", "--seed", "8", "--trees", "500", "--mode", "ar"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Graine : 8 ; au plus 500 arbres"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("autosomal récessif  Oui"), std::string::npos) << run.out;
  // The columns are padded with spaces, so this piece also checks their widths. The embryo's
  // phenotype is unknown, and its genotypes are listed all the same.
  EXPECT_NE(run.out.find("3     1      Embryon   Inconnu    N/N "), std::string::npos) << run.out;
  const testing::CliResult csv = Run({"simulate", "1", "--seed", "8", "--trees", "500", "--mode", "ar", "--format", "csv"});
  std::istringstream lines(csv.out);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) ++rows;
  EXPECT_EQ(rows, 1 + 6);  // the header, then one row per person of the one mode
  // The header has to be at the very start of the output, with no line before it.
  EXPECT_EQ(csv.out.rfind("seed,mode,mode_name,generation,slot", 0), 0u);
}

}  // namespace
}  // namespace sylvane
