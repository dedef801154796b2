// exact --sampler gibbs: a family past the exact bound refused with the
// option named, then sampled, every answer with its standard error in
// text, CSV and JSON, nothing claimed of likelihoods, the same answers for
// the same seed; the options' usage errors.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "family/calculation.h"
#include "support/founder_population.h"

namespace sylvane {
namespace {

using Json = nlohmann::ordered_json;

// Adds two family files to the command fixture, each written into its temporary directory and
// returned as a path for the command line. A line holds family, person, father, mother, sex and
// phenotype, with 0 for an absent parent.
class SamplerCommandTest : public testing::CliTest {
 protected:
  // A founder-population genealogy whose loops are past the exact bound.
  std::string Genealogy() const {
    const std::filesystem::path path = dir_.path() / "isolat.ped";
    test::FounderPopulation shape;
    // The size matters: the first test needs the exact calculation to refuse this family, so a
    // shape small enough to compute would break it.
    shape.persons = 300;
    shape.generations = 9;
    const family::Family f = test::FounderPopulationFamily(shape);
    std::ofstream out(path);
    for (const family::FamilyPerson& p : f.persons) {
      // Parents are indices into f.persons, and a negative one means no parent. The file wants
      // identifiers, so the index is looked up or written as "0".
      const auto id = [&](std::int32_t i) { return i < 0 ? std::string("0") : f.persons[static_cast<std::size_t>(i)].id; };
      out << "isolat " << p.id << ' ' << id(p.father) << ' ' << id(p.mother) << ' ' << static_cast<int>(p.sex) << ' '
          << static_cast<int>(p.phenotype) << '\n';
    }
    // The stream closes as the function returns, so the file is complete before a command reads
    // it.
    return path.string();
  }
  std::string Small() const {
    const std::filesystem::path path = dir_.path() / "trio.ped";
    // Two unaffected parents, p and m, with an affected daughter c and a son s of unknown
    // phenotype. The temporary stream closes at the end of this statement.
    std::ofstream(path) << "t p 0 0 1 1\nt m 0 0 2 1\nt c p m 2 2\nt s p m 1 0\n";
    return path.string();
  }
};

TEST_F(SamplerCommandTest, PastTheBoundExactNamesTheSamplerWhichAnswersWithStandardErrors) {
  const std::string file = Genealogy();
  const testing::CliResult exact = Run({"exact", file, "--mode", "ar", "--allele-frequency", "0.05"});
  EXPECT_EQ(exact.code, 1);
  EXPECT_EQ(exact.out, "");
  EXPECT_NE(exact.err.find("Pour une estimation : --sampler gibbs [--samples N] [--seed S]."), std::string::npos)
      << exact.err;

  // The fixed seed makes the limits checked below on convergence and standard errors repeatable
  // instead of a matter of chance.
  const std::vector<std::string> args{"exact", file, "--mode", "ar", "--allele-frequency", "0.05", "--sampler",
                                      "gibbs", "--samples", "2000", "--seed", "42", "--format", "json"};
  const testing::CliResult run = Run(args);
  ASSERT_EQ(run.code, 0) << run.err;
  const Json family = Json::parse(run.out)["families"][0];
  EXPECT_EQ(family["method"], "gibbs");
  EXPECT_EQ(family["seed"], 42);
  EXPECT_GE(family["chains"].get<int>(), 4);
  const Json& mode = family["modes"][0];
  EXPECT_TRUE(mode["possible"].get<bool>());
  // The requested 2000 is a lower limit here; a run with more sweeps also passes.
  EXPECT_GE(mode["sweeps"].get<int>(), 2000);
  EXPECT_TRUE(mode["converged"].get<bool>());
  // No likelihood and no posterior of the modes: the sampler estimates none.
  EXPECT_FALSE(mode.contains("likelihood"));
  EXPECT_FALSE(mode.contains("log10Likelihood"));
  EXPECT_FALSE(mode.contains("posterior"));
  EXPECT_FALSE(family.contains("suggested"));
  int unknown = 0;
  for (const Json& person : mode["persons"]) {
    ASSERT_EQ(person["standardError"].size(), 3u);
    double sum = 0.0;
    for (int g = 0; g < 3; ++g) {
      // Strictly positive even where the estimate is certain: an affected person has probability
      // exactly 1.0 for genotype 2 below, yet all three errors must exceed zero.
      EXPECT_GT(person["standardError"][g].get<double>(), 0.0);
      EXPECT_LT(person["standardError"][g].get<double>(), 0.05);
      sum += person["probabilities"][g].get<double>();
    }
    EXPECT_NEAR(sum, 1.0, 1e-9);
    // Only a person of unknown phenotype has a risk of being affected to estimate; for the others
    // the field must be absent, not null or zero.
    if (person["phenotype"] == "unknown") {
      ++unknown;
      EXPECT_TRUE(person["affectedRiskStandardError"].is_number());
    } else {
      EXPECT_FALSE(person.contains("affectedRisk"));
    }
    if (person["phenotype"] == "affected") {
      EXPECT_EQ(person["probabilities"][2], 1.0);
    }
  }
  // Without at least one unknown person, the check on the risk's standard error would pass without
  // having run.
  EXPECT_GT(unknown, 0);
  // The same seed, the same answers.
  EXPECT_EQ(Run(args).out, run.out);
}

TEST_F(SamplerCommandTest, TextAndCsvCarryTheStandardErrors) {
  const std::string file = Small();
  // No --mode is given, so the one output can be checked for the recessive result as well as the
  // impossible dominant one.
  const testing::CliResult text = Run({"exact", file, "--sampler", "gibbs", "--samples", "400", "--seed", "3"});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("Famille t de " + file + ", échantillonneur de Gibbs par blocs"), std::string::npos);
  EXPECT_NE(text.out.find("Graine : 3 ;"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Ni vraisemblance ni probabilité a posteriori des modes"), std::string::npos);
  // Child c is affected, which under the recessive mode leaves a/a as the only genotype.
  EXPECT_NE(text.out.find("a/a 1.0000 ± "), std::string::npos) << text.out;
  // Dominant with normal parents and an affected child: not possible, as
  // the exact calculation says it.
  EXPECT_NE(text.out.find("autosomal dominant :\nnon possible : aucune combinaison de génotypes ne concorde"),
            std::string::npos)
      << text.out;
  // The search is case-sensitive: the capital finds a likelihood line, while the notice checked
  // above has "vraisemblance" in lower case and does not match.
  EXPECT_EQ(text.out.find("Vraisemblance"), std::string::npos);

  const testing::CliResult csv =
      Run({"exact", file, "--sampler", "gibbs", "--samples", "400", "--seed", "3", "--format", "csv", "--mode", "ar"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  // The whole header is compared, so adding, renaming or moving a column fails here.
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "family,allele_frequency,mode,mode_name,id,sex,phenotype,possible,p0,p1,p2,p0_standard_error,"
            "p1_standard_error,p2_standard_error,notation0,notation1,notation2,affected_risk,"
            "affected_risk_standard_error,hypothetical,seed,chains,sweeps,r_hat");
  // One header and four persons under the single mode ar make five lines, the last one ended by a
  // newline too.
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 5);

  // An archive's entry is sampled as its family, named as exact names it.
  const testing::CliResult entry = Run({"exact", "1", "--sampler", "gibbs", "--samples", "200", "--seed", "1"});
  ASSERT_EQ(entry.code, 0) << entry.err;
  // "Famille Du" is 10 bytes long, so offset 10 means that the line opens with the entry's name
  // and nothing before it.
  EXPECT_EQ(entry.out.substr(0, entry.out.find('\n')).find(" : entrée 1 de "), 10u) << entry.out;
}

TEST_F(SamplerCommandTest, UsageErrors) {
  const std::string file = Small();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The messages are fragments, matched anywhere in the error output. --samples and --seed are
  // each tried without --sampler, since either alone must be refused. Ten sweeps fall below the
  // minimum of 100.
  const std::vector<Case> cases = {
      {{"exact", file, "--sampler", "metropolis"}, "--sampler : « metropolis » inconnu (gibbs)"},
      {{"exact", file, "--samples", "1000"}, "--samples et --seed ne valent qu'avec --sampler gibbs"},
      {{"exact", file, "--seed", "4"}, "--samples et --seed ne valent qu'avec --sampler gibbs"},
      {{"exact", file, "--sampler", "gibbs", "--samples", "10"}, "n'est pas un nombre de balayages de 100 à"},
      {{"exact", file, "--sampler", "gibbs", "--seed", "-1"}, "n'est pas une graine valide"},
  };
  for (const Case& c : cases) {
    const testing::CliResult run = Run(c.args);
    // Code 2 marks a misused command line, unlike the code 1 that a family past the exact bound
    // gives.
    EXPECT_EQ(run.code, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace sylvane
