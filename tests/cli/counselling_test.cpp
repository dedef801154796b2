// The counselling questions through the companion: test results, known
// genotypes and future children on a family file, the answers of `risk`
// and `exact` in JSON against textbook values computed here exactly, and
// the usage errors of the evidence options.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "exact/exact.h"
#include "figure/file_checks.h"
#include "storage/temp_dir.h"
#include "text/probability_text.h"
#include "text/risk_text.h"

namespace sylvane {
namespace {

using Json = nlohmann::json;
using testing::CliTest;

// A small autosomal family summed over every assignment of genotypes:
// Hardy-Weinberg founders, Mendelian children, penetrance and tests as
// evidence. The textbook answers are computed with it rather than typed in
// as rounded fractions.
struct Enumerated {
  struct Person {
    int father = -1;  // indices of earlier persons, or -1 for a founder
    int mother = -1;
    // P(evidence | 0, 1, 2 copies): phenotype and tests together.
    std::array<double, 3> evidence{1, 1, 1};
  };
  double q = 0.01;
  std::vector<Person> persons;

  // P(person `who` satisfies `event` | all evidence), `event` on its copies;
  // `weight` instead gives the expectation of a number per genotype.
  double Expect(int who, const std::function<double(int)>& weight) const {
    const std::array<double, 3> hw{(1 - q) * (1 - q), 2 * q * (1 - q), q * q};
    const int n = static_cast<int>(persons.size());
    std::vector<int> g(static_cast<std::size_t>(n), 0);
    double total = 0;
    double wanted = 0;
    for (int code = 0; code < static_cast<int>(std::pow(3, n)); ++code) {
      int rest = code;
      double p = 1;
      for (int i = 0; i < n; ++i) {
        g[static_cast<std::size_t>(i)] = rest % 3;
        rest /= 3;
        const Person& person = persons[static_cast<std::size_t>(i)];
        const int gi = g[static_cast<std::size_t>(i)];
        if (person.father < 0) {
          p *= hw[static_cast<std::size_t>(gi)];
        } else {
          const double a = g[static_cast<std::size_t>(person.father)] / 2.0;
          const double b = g[static_cast<std::size_t>(person.mother)] / 2.0;
          const std::array<double, 3> child{(1 - a) * (1 - b), a * (1 - b) + b * (1 - a), a * b};
          p *= child[static_cast<std::size_t>(gi)];
        }
        p *= person.evidence[static_cast<std::size_t>(gi)];
      }
      total += p;
      wanted += p * weight(g[static_cast<std::size_t>(who)]);
    }
    return wanted / total;
  }
  double Carrier(int who) const {
    return Expect(who, [](int g) { return g > 0 ? 1.0 : 0.0; });
  }
};

constexpr std::array<double, 3> kNormalRecessive{1, 1, 0};
constexpr std::array<double, 3> kAffectedRecessive{0, 0, 1};

// q with 2q(1 - q) = 1/25.
const double kCarrierOneIn25 = (1 - std::sqrt(1 - 2.0 / 25.0)) / 2;

class CounsellingTest : public ::testing::Test {
 protected:
  std::string WriteFamily(const std::string& text, const std::string& name = "famille.ped") const {
    const std::string path = (dir_.path() / name).string();
    std::ofstream(path) << text;
    return path;
  }

  static Json Answers(const testing::CliResult& run) {
    EXPECT_EQ(run.code, 0) << run.err;
    return run.code == 0 ? Json::parse(run.out) : Json::object();
  }

  static const Json* Answer(const Json& json, const std::string& id) {
    for (const Json& answer : json["answers"]) {
      if (answer["id"] == id) return &answer;
    }
    return nullptr;
  }

  testing::TempDir dir_;
};

// Affected child's family: parents P1 and P2, the affected child A, the
// healthy sib S, the sib's partner W from outside.
constexpr const char* kRecessiveSib =
    "# family person father mother sex affection\n"
    "F P1 0 0 1 1\n"
    "F P2 0 0 2 1\n"
    "F A P1 P2 1 2\n"
    "F S P1 P2 1 1\n"
    "F W 0 0 2 1\n";

struct Expected {
  std::string id;
  std::optional<double> affected;  // nothing: the phenotype is observed
  double carrier;
  const char* affectedText = nullptr;  // checked when given
  const char* carrierText = nullptr;
  // The textbook values that hold in a limit (new mutations as mu -> 0)
  // are met to this.
  double tolerance = 1e-12;
  // P(affected later | unaffected now), checked when given.
  std::optional<double> later = std::nullopt;
  const char* laterText = nullptr;
};

struct TextbookCase {
  const char* name;
  const char* family;
  std::vector<std::string> options;
  int mode;
  std::vector<Expected> expected;
};

std::vector<TextbookCase> TextbookCases() {
  std::vector<TextbookCase> cases;
  {
    // Recessive, carrier frequency 1/25: the healthy sib of an affected
    // child and his partner, whose carrier screen (90 % detection) came
    // back negative; their future child.
    Enumerated family{kCarrierOneIn25, {}};
    family.persons = {{-1, -1, kNormalRecessive}, {-1, -1, kNormalRecessive}, {0, 1, kAffectedRecessive},
                      {0, 1, kNormalRecessive},   {-1, -1, {1, 0.1, 0}},      {3, 4, {1, 1, 1}}};
    const double child = family.Expect(5, [](int g) { return g == 2 ? 1.0 : 0.0; });
    cases.push_back({"residual risk after a negative screen",
                     kRecessiveSib,
                     {"--mode", "ar", "--allele-frequency", FullPrecision(kCarrierOneIn25), "--test", "W=negative:0.9",
                      "--child-of", "S,W", "--person", "W", "--person", "S", "--person", "S+W"},
                     0,
                     {{"W", std::nullopt, family.Carrier(4), "non atteint (observé)", "1 sur 241 (0,42 %)"},
                      {"S", std::nullopt, family.Carrier(3), nullptr, "2 sur 3 (67 %)"},
                      {"S+W", child, family.Carrier(5), "1 sur 1 445 (0,069 %)", nullptr}}});
    // About 1/4 x 2/3 x 1/241: the partner's residual risk is close to
    // 1/241 but not equal to it, since her being healthy counts too.
    EXPECT_NEAR(child, 0.25 * 2.0 / 3.0 / 241.0, 2e-6);
  }
  {
    // The same family without the screen: her risk is the population's,
    // given that she is healthy, and a known genotype of the sib settles his.
    Enumerated family{kCarrierOneIn25, {}};
    family.persons = {{-1, -1, kNormalRecessive}, {-1, -1, kNormalRecessive}, {0, 1, kAffectedRecessive},
                      {0, 1, {0, 1, 0}},          {-1, -1, kNormalRecessive}, {3, 4, {1, 1, 1}}};
    cases.push_back({"a known carrier father",
                     kRecessiveSib,
                     {"--mode", "ar", "--allele-frequency", FullPrecision(kCarrierOneIn25), "--genotype", "S=1",
                      "--child-of", "S,W"},
                     0,
                     {{"S+W", family.Expect(5, [](int g) { return g == 2 ? 1.0 : 0.0; }), family.Carrier(5)}}});
  }
  {
    Enumerated family{kCarrierOneIn25, {}};
    family.persons = {{-1, -1, kNormalRecessive}, {-1, -1, kNormalRecessive}, {0, 1, kAffectedRecessive},
                      {0, 1, {1, 0, 0}},          {-1, -1, kNormalRecessive}, {3, 4, {1, 1, 1}}};
    cases.push_back({"a father known to carry no copy",
                     kRecessiveSib,
                     {"--mode", "ar", "--allele-frequency", FullPrecision(kCarrierOneIn25), "--genotype", "S=0", "--child-of", "W,S",
                      "--person", "W+S", "--person", "S"},
                     0,
                     {{"W+S", 0.0, family.Carrier(5), "nul (0 %)", nullptr},
                      {"S", std::nullopt, 0.0, nullptr, "nul (0 %)"}}});
  }
  {
    // Dominant, penetrance 0.8: the healthy son of an affected father
    // carries it with about 1/6, and his future child is affected with
    // about 1/6 x 1/2 x 0.8 = 1/15; exactly, with q = 0.01 and a partner
    // who may carry it too.
    Enumerated family{0.01, {}};
    const std::array<double, 3> affected{0, 0.8, 0.8};
    const std::array<double, 3> normal{1, 0.2, 0.2};
    family.persons = {{-1, -1, affected}, {-1, -1, normal}, {0, 1, normal}, {-1, -1, normal}, {2, 3, {1, 1, 1}}};
    const double child = family.Expect(4, [](int g) { return g > 0 ? 0.8 : 0.0; });
    cases.push_back({"dominant with penetrance 0.8",
                     "F father 0 0 1 2\nF mother 0 0 2 1\nF son father mother 1 1\nF wife 0 0 2 1\n",
                     {"--mode", "ad", "--penetrance", "ad=0,0.8,0.8", "--child-of", "son,wife", "--person", "son",
                      "--person", "son+wife"},
                     1,
                     {{"son", std::nullopt, family.Carrier(2), nullptr, "1 sur 6 (17 %)"},
                      {"son+wife", child, family.Carrier(4)}}});
    EXPECT_NEAR(family.Carrier(2), 1.0 / 6.0, 0.002);
    EXPECT_NEAR(child, 1.0 / 15.0, 0.003);
  }
  {
    // Age as a liability class: the son of an affected father, 40 and no
    // signs, in class 2 whose penetrance (by 40) is 0.3; the father is in
    // class 1 (lifetime penetrance 0.8).
    Enumerated family{0.01, {}};
    family.persons = {{-1, -1, {0, 0.8, 0.8}}, {-1, -1, {1, 0.2, 0.2}}, {0, 1, {1, 0.7, 0.7}}};
    cases.push_back({"no signs at 40",
                     "F father 0 0 1 2\nF mother 0 0 2 1\nF son father mother 1 1 2\n",
                     {"--mode", "ad", "--penetrance", "ad=0,0.8,0.8", "--penetrance", "ad:2=0,0.3,0.3", "--person",
                      "son"},
                     1,
                     {{"son", std::nullopt, family.Carrier(2), nullptr, "5 sur 12 (42 %)"}}});
  }
  {
    // First cousins, nothing observed: their child is homozygous with
    // q^2 + q(1 - q)/16.
    const double q = 0.01;
    cases.push_back({"the child of first cousins",
                     "F g1 0 0 1 0\nF g2 0 0 2 0\nF a g1 g2 1 0\nF b g1 g2 2 0\nF wa 0 0 2 0\nF hb 0 0 1 0\n"
                     "F c1 a wa 1 0\nF c2 hb b 2 0\n",
                     {"--mode", "ar", "--child-of", "c1,c2", "--person", "c1+c2"},
                     0,
                     {{"c1+c2", q * q + q * (1 - q) / 16, 1 - std::pow(1 - q, 2) - q * (1 - q) / 16}}});
  }
  {
    // X-linked recessive: a carrier mother (her son is affected); her
    // healthy daughter's future child, sex unknown, is affected with 1/8,
    // whatever q.
    cases.push_back({"a daughter of a carrier mother",
                     "F father 0 0 1 1\nF mother 0 0 2 1\nF son father mother 1 2\nF daughter father mother 2 1\n"
                     "F husband 0 0 1 1\n",
                     {"--mode", "xlr", "--child-of", "husband,daughter", "--person", "husband+daughter", "--person",
                      "mother", "--person", "daughter"},
                     2,
                     {{"husband+daughter", 0.125, 0.25, "1 sur 8 (13 %)", "1 sur 4 (25 %)"},
                      {"mother", std::nullopt, 1.0, nullptr, "certain (100 %)"},
                      {"daughter", std::nullopt, 0.5, nullptr, "1 sur 2 (50 %)"}}});
  }
  {
    // A dominant disease of reduced lifetime penetrance (0.8), whose signs
    // come by 30 in half the carriers who ever show them (0.4): the
    // unaffected son of an affected father, 30 (class 2), carries it with
    // about 1/2 x 0.6 / (1/2 x 0.6 + 1/2) = 3/8 and becomes affected with
    // 3/8 x (0.8 - 0.4) / 0.6 = 1/4; exactly, with q = 0.01.
    Enumerated family{0.01, {}};
    family.persons = {{-1, -1, {0, 0.8, 0.8}}, {-1, -1, {1, 0.2, 0.2}}, {0, 1, {1, 0.6, 0.6}}};
    const double later = family.Expect(2, [](int g) { return g > 0 ? 0.4 / 0.6 : 0.0; });
    cases.push_back({"reduced lifetime penetrance, no signs at 30",
                     "F father 0 0 1 2\nF mother 0 0 2 1\nF son father mother 1 1 2\n",
                     {"--mode", "ad", "--penetrance", "ad=0,0.8,0.8", "--penetrance", "ad:2=0,0.4,0.4",
                      "--lifetime-penetrance", "ad:2=0,0.8,0.8", "--person", "son", "--person", "father"},
                     1,
                     {{"son", std::nullopt, family.Carrier(2), nullptr, "3 sur 8 (38 %)", 1e-12, later,
                       "1 sur 4 (25 %)"},
                      // Affected: no risk still to come.
                      {"father", std::nullopt, family.Carrier(0)}}});
    EXPECT_NEAR(later, 0.25, 0.003);
  }
  {
    // A Huntington-type disease (complete lifetime penetrance, signs by 50
    // in 60 % of carriers): the consultand, unaffected at 50, of an
    // affected father carries it, and will become affected, with
    // 1/2 x 0.4 / (1/2 x 0.4 + 1/2) = 2/7 (q = 0.01 moves it a little).
    Enumerated family{0.01, {}};
    family.persons = {{-1, -1, {0, 1, 1}}, {-1, -1, {1, 0, 0}}, {0, 1, {1, 0.4, 0.4}}};
    const double carrier = family.Carrier(2);
    cases.push_back({"a Huntington-type consultand at 50",
                     "F father 0 0 1 2\nF mother 0 0 2 1\nF consultand father mother 2 1 2\n",
                     {"--mode", "ad", "--penetrance", "ad:2=0,0.6,0.6", "--lifetime-penetrance", "ad:2=0,1,1",
                      "--person", "consultand"},
                     1,
                     {{"consultand", std::nullopt, carrier, nullptr, "2 sur 7 (29 %)", 1e-12, carrier,
                       "2 sur 7 (29 %)"}}});
    EXPECT_NEAR(carrier, 2.0 / 7.0, 0.003);
  }
  // Haldane's isolated case of a lethal X-linked recessive disease (the
  // Duchenne-type boy with no affected relative): with new mutations and
  // founders at the balance of mutation and selection (f = 0), his mother
  // carries with 2/3 and his sister with 1/3, in the limit of small mu.
  const std::vector<std::string> lethal{"--mode", "xlr", "--mutation-rate", "1e-7", "--fitness", "0"};
  const auto with = [](std::vector<std::string> options, std::initializer_list<std::string> more) {
    options.insert(options.end(), more);
    return options;
  };
  cases.push_back({"an isolated boy with a lethal X-linked disease",
                   "F dad 0 0 1 1\nF mum 0 0 2 1\nF boy dad mum 1 2\nF sis dad mum 2 1\n",
                   with(lethal, {"--person", "mum", "--person", "sis"}),
                   2,
                   {{"mum", std::nullopt, 2.0 / 3.0, nullptr, "2 sur 3 (67 %)", 1e-5},
                    {"sis", std::nullopt, 1.0 / 3.0, nullptr, "1 sur 3 (33 %)", 1e-5}}});
  // The same boy with two unaffected brothers (the Bayesian table of the
  // counselling textbooks): the mother's 2/3 times 1/4 for the brothers
  // against 1/3, so 1/3 for her and 1/6 for the sister.
  cases.push_back({"the isolated boy with two unaffected brothers",
                   "F dad 0 0 1 1\nF mum 0 0 2 1\nF boy dad mum 1 2\nF sis dad mum 2 1\n"
                   "F b1 dad mum 1 1\nF b2 dad mum 1 1\n",
                   with(lethal, {"--person", "mum", "--person", "sis"}),
                   2,
                   {{"mum", std::nullopt, 1.0 / 3.0, nullptr, "1 sur 3 (33 %)", 1e-5},
                    {"sis", std::nullopt, 1.0 / 6.0, nullptr, "1 sur 6 (17 %)", 1e-5}}});
  // Without new mutations the model makes the mother a certain carrier:
  // what the two cases above correct.
  cases.push_back({"the isolated boy without new mutations",
                   "F dad 0 0 1 1\nF mum 0 0 2 1\nF boy dad mum 1 2\n",
                   {"--mode", "xlr", "--person", "mum"},
                   2,
                   {{"mum", std::nullopt, 1.0, nullptr, "certain (100 %)"}}});
  return cases;
}

TEST_F(CounsellingTest, TextbookAnswersThroughTheCompanionsJson) {
  for (const TextbookCase& c : TextbookCases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"risk", WriteFamily(c.family)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--format", "json"});
    const Json json = Answers(testing::RunCliWith(args));
    if (!json.contains("answers")) continue;
    EXPECT_EQ(json["mode"], c.mode);
    EXPECT_EQ(json["answers"].size(), c.expected.size());
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(e.id);
      const Json* answer = Answer(json, e.id);
      ASSERT_NE(answer, nullptr) << json.dump();
      if (e.affected) {
        ASSERT_TRUE((*answer)["affectedRisk"].is_number());
        EXPECT_NEAR((*answer)["affectedRisk"].get<double>(), *e.affected, e.tolerance);
        EXPECT_EQ((*answer)["affectedText"], RiskText((*answer)["affectedRisk"].get<double>()));
      } else {
        EXPECT_TRUE((*answer)["affectedRisk"].is_null());
      }
      EXPECT_NEAR((*answer)["carrierProbability"].get<double>(), e.carrier, e.tolerance);
      if (e.affectedText != nullptr) {
        EXPECT_EQ((*answer)["affectedText"], e.affectedText);
      }
      if (e.carrierText != nullptr) {
        EXPECT_EQ((*answer)["carrierText"], e.carrierText);
      }
      if (e.later) {
        ASSERT_TRUE((*answer)["laterAffectedRisk"].is_number()) << answer->dump();
        EXPECT_NEAR((*answer)["laterAffectedRisk"].get<double>(), *e.later, e.tolerance);
        EXPECT_EQ((*answer)["laterAffectedText"], RiskText(*e.later));
      } else {
        EXPECT_TRUE((*answer)["laterAffectedRisk"].is_null()) << answer->dump();
        EXPECT_TRUE((*answer)["laterAffectedText"].is_null()) << answer->dump();
      }
      if (e.laterText != nullptr) {
        EXPECT_EQ((*answer)["laterAffectedText"], e.laterText);
      }
    }
  }
}

TEST_F(CounsellingTest, EvidenceThatDoesNotFitTheFamilyIsAUsageErrorNamingIt) {
  const std::string file = WriteFamily(kRecessiveSib);
  const struct {
    std::vector<std::string> options;
    const char* message;
  } cases[] = {
      {{"--test", "X=negative"}, "--test « X=negative » : pas de personne « X » dans la famille « F »"},
      {{"--test", "W=maybe"}, "--test « W=maybe » : le résultat est positive ou negative"},
      {{"--test", "W=negative:1.5"}, "--test « W=negative:1.5 » : le résultat est positive ou negative, la sensibilité"},
      {{"--test", "W=positive:0.9:-0.1"}, "--test « W=positive:0.9:-0.1 » :"},
      {{"--test", "W=negative:0.9:"}, "--test « W=negative:0.9: » :"},
      {{"--test", "Wnegative"}, "--test « Wnegative » : « ID=positive"},
      {{"--genotype", "W=3"}, "--genotype « W=3 » : le génotype est le nombre de copies, 0, 1 ou 2"},
      {{"--genotype", "W=one"}, "--genotype « W=one » : le génotype est le nombre de copies"},
      {{"--genotype", "Z=1"}, "--genotype « Z=1 » : pas de personne « Z » dans la famille « F »"},
      {{"--mode", "xlr", "--genotype", "S=2"}, "--genotype « S=2 » : un homme porte 0 ou 1 copie"},
      // The default mode computes the four, the X-linked ones among them.
      {{"--genotype", "S=2"}, "--genotype « S=2 » : un homme porte 0 ou 1 copie"},
      {{"--genotype", "S=1", "--genotype", "S=0"}, "--genotype « S=0 » : la personne « S » a déjà le génotype 1"},
      {{"--child-of", "P1,S"}, "--child-of « P1,S » : les parents doivent être un homme et une femme"},
      {{"--child-of", "P1"}, "--child-of « P1 » : deux identifiants attendus"},
      {{"--child-of", "P1,Z"}, "--child-of « P1,Z » : pas de personne « Z » dans la famille « F »"},
      {{"--child-of", "Z,W,female"}, "--child-of « Z,W,female » : pas de personne « Z » dans la famille « F »"},
      {{"--child-of", "S,W,girl"}, "--child-of « S,W,girl » : « girl » n'est pas un sexe"},
      {{"--child-of", "S,W", "--child-of", "S,W"}, "--child-of « S,W » : l'identifiant « S+W » est déjà pris"},
      // A future child of unknown sex cannot be a parent.
      {{"--child-of", "S,W", "--child-of", "S+W,P2"}, "--child-of « S+W,P2 » : les parents doivent être"},
      {{"--person", "Z"}, "--person « Z » : pas de personne « Z » dans la famille « F »"},
      {{"--mode", "all"}, "mode inconnu : « all »"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"risk", file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const testing::CliResult run = testing::RunCliWith(args);
    EXPECT_EQ(run.code, 2) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find(std::string("sylvane-cli : ") + c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Utilisation: sylvane-cli risk"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CounsellingTest, TheAnswerInWordsThenTheModel) {
  const testing::CliResult run = testing::RunCliWith(
      {"risk", WriteFamily(kRecessiveSib), "--mode", "ar", "--allele-frequency", FullPrecision(kCarrierOneIn25),
       "--test", "W=negative:0.9", "--child-of", "S,W", "--person", "W", "--person", "S+W"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "« W » : non atteint (observé) ; risque de porter l'allèle : 1 sur 241 (0,42 %)\n"
            "« S+W » (enfant à venir) : risque d'être atteint : 1 sur 1 445 (0,069 %) ; risque de porter "
            "l'allèle : 1 sur 3 (33 %)\n"
            "Modèle : autosomal récessif ; fréquence de l'allèle 0,0204168 (des porteurs 0,04) ; pénétrance (0, 1, 2 copies) 0 / 0 / 1 ; "
            "prise en compte : test négatif (sensibilité 0,9, spécificité 1) de W ; enfant à venir S+W\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CounsellingTest, ByDefaultTheModeSuggereNamesAndEveryoneUnknown) {
  // A healthy couple with an affected son and a daughter of unknown
  // phenotype: the X-linked recessive mode is the likelier; the daughter and
  // the future child of the daughter are answered without --person.
  const std::string file = WriteFamily(
      "F father 0 0 1 1\nF mother 0 0 2 1\nF son father mother 1 2\nF daughter father mother 2 0\n"
      "F husband 0 0 1 1\n");
  const Json json = Answers(testing::RunCliWith(
      {"risk", file, "--child-of", "daughter,husband,male", "--format", "json"}));
  ASSERT_TRUE(json.contains("answers"));
  EXPECT_EQ(json["mode"], 2);
  ASSERT_EQ(json["answers"].size(), 2u);
  EXPECT_EQ(json["answers"][0]["id"], "daughter");
  EXPECT_FALSE(json["answers"][0].contains("hypothetical"));
  EXPECT_EQ(json["answers"][1]["id"], "daughter+husband");
  EXPECT_EQ(json["answers"][1]["hypothetical"], true);
  // The daughter carries with 1/2; her son is affected with 1/4.
  EXPECT_NEAR(json["answers"][0]["carrierProbability"].get<double>(), 0.5, 1e-12);
  EXPECT_NEAR(json["answers"][0]["affectedRisk"].get<double>(), 0.0, 1e-12);
  EXPECT_NEAR(json["answers"][1]["affectedRisk"].get<double>(), 0.25, 1e-12);
  // The same answers as when the mode is named.
  const Json named = Answers(testing::RunCliWith(
      {"risk", file, "--child-of", "daughter,husband,male", "--format", "json", "--mode", "xlr"}));
  EXPECT_EQ(named, json);
}

TEST_F(CounsellingTest, RefusedQuestions) {
  const std::string sib = WriteFamily(kRecessiveSib);
  const std::string two = WriteFamily("F P1 0 0 1 1\nG x 0 0 1 1\n", "deux.ped");
  // A man with two copies, written in the file's own evidence.
  const std::string json = WriteFamily(
      R"({"format": "sylvane-family", "version": 1, "family": "J", "persons": [)"
      R"({"id": "m", "sex": "male", "genotype": 2}]})",
      "famille.json");
  // A model the calculation refuses (a frequency that would underflow), as
  // a file may carry it: refused as such, never answered "no mode".
  const std::string tiny = WriteFamily(
      R"({"format": "sylvane-family", "version": 1, "family": "T", "model": {"alleleFrequency": 5e-324}, )"
      R"("persons": [{"id": "m", "sex": "male"}]})",
      "petite.json");
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"risk", tiny}, 1, tiny + " : famille « T » : La fréquence de l'allèle doit être au moins 1e-150"},
      {{"risk", tiny, "--mode", "ar"}, 1, tiny + " : famille « T » : La fréquence de l'allèle doit être au moins"},
      {{"risk", sib, "--fitness", "0"}, 1,
       sib + " : famille « F » : La valeur sélective des atteints ne vaut qu'avec un taux de mutation"},
      {{"risk", sib, "--lifetime-penetrance", "ar=0,0,0.5"}, 1,
       sib + " : famille « F » : la pénétrance à vie de la classe 1 pour le mode autosomal récessif doit être, "
             "pour chaque génotype, au moins la pénétrance (à l'âge)"},
      {{"risk", sib, "--lifetime-penetrance", "ad:3=0,1,1"}, 1,
       sib + " : famille « F » : la pénétrance à vie de la classe 3 pour le mode autosomal dominant n'a pas de "
             "pénétrance"},
      {{"risk", sib, "--lifetime-penetrance", "ad=0,1,1", "--lifetime-penetrance", "ad=0,0.9,1"}, 2,
       "--lifetime-penetrance « ad=0,0.9,1 » : contredit --lifetime-penetrance « ad=0,1,1 »"},
      {{"risk", sib, "--mode", "ad"}, 1, sib + " : famille « F » : le mode autosomal dominant n'est pas possible"},
      {{"risk", sib, "--genotype", "P1=0", "--mode", "ar"}, 1,
       sib + " : famille « F » : le mode autosomal récessif n'est pas possible avec les tests et les génotypes "
             "connus (il l'est avec les phénotypes seuls)"},
      {{"risk", two}, 2, two + " contient 2 familles : --family ID"},
      {{"risk", two, "--family", "H"}, 1, two + " : pas de famille « H »"},
      {{"risk", json, "--mode", "xlr"}, 1,
       json + " : famille « J » : la personne « m », un homme, ne peut porter 2 copies"},
      {{"risk", sib, "--allele-frequency", "1"}, 2, "--allele-frequency « 1 »"},
      {{"risk", sib, "--format", "csv"}, 2, "format inconnu : « csv » (text ou json)"},
  };
  for (const auto& c : cases) {
    const testing::CliResult run = testing::RunCliWith(c.args);
    EXPECT_EQ(run.code, c.code) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find("sylvane-cli : " + c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("aucun mode"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // The file's own evidence is sound under the autosomal modes.
  const Json answers = Answers(testing::RunCliWith({"risk", json, "--mode", "ar", "--format", "json"}));
  ASSERT_TRUE(answers.contains("answers"));
  EXPECT_EQ(answers["answers"][0]["affectedText"], "certain (100 %)");
}

// The same question written as counsellors write its numbers: the
// frequency of carriers for the allele's, a decimal comma or a fraction,
// the test's result in French; a penetrance given twice alike is no
// contradiction.
TEST_F(CounsellingTest, NumbersAndWordsAsCounsellorsWriteThem) {
  const std::string file = WriteFamily(kRecessiveSib);
  const std::vector<std::string> base{"risk", file, "--mode", "ar", "--child-of", "S,W", "--format", "json"};
  const auto run = [&](std::initializer_list<std::string> more) {
    std::vector<std::string> args = base;
    args.insert(args.end(), more);
    return Answers(testing::RunCliWith(args));
  };
  const Json reference =
      run({"--allele-frequency", FullPrecision(kCarrierOneIn25), "--test", "W=negative:0.9"});
  ASSERT_TRUE(reference.contains("answers"));
  const double risk = reference["answers"][0]["affectedRisk"].get<double>();
  for (const std::vector<std::string>& variant : std::vector<std::vector<std::string>>{
           {"--carrier-frequency", "1/25", "--test", "W=négatif:0,9"},
           {"--carrier-frequency", "0,04", "--test", "W=negatif:9/10"},
           {"--carrier-frequency", "0.04", "--test", "W=negative:0.9", "--penetrance", "ar=0,0,1", "--penetrance",
            "ar=0,0,1"}}) {
    std::vector<std::string> args = base;
    args.insert(args.end(), variant.begin(), variant.end());
    const Json json = Answers(testing::RunCliWith(args));
    ASSERT_TRUE(json.contains("answers")) << variant[1];
    EXPECT_NEAR(json["answers"][0]["affectedRisk"].get<double>(), risk, 1e-15) << variant[1];
  }
  const Json positive = run({"--test", "W=positif"});
  ASSERT_TRUE(positive.contains("answers"));
  EXPECT_GT(positive["answers"][0]["affectedRisk"].get<double>(), 0.1);
}

// The mode is never chosen silently: without --mode the first line names
// the mode "suggère" chose and its posterior; and "suggère" chooses among
// the modes the model defines for the family (here ad alone has a
// penetrance for class 2), where the four would be refused.
TEST_F(CounsellingTest, TheModeSuggereChoseIsSaidFirst) {
  const std::string sib = WriteFamily(kRecessiveSib);
  const testing::CliResult risk = testing::RunCliWith({"risk", sib, "--person", "S"});
  ASSERT_EQ(risk.code, 0) << risk.err;
  // An affected son of healthy parents: X-linked recessive, with the
  // posterior exact gives it.
  const testing::CliResult posteriors = testing::RunCliWith({"exact", sib, "--format", "json"});
  ASSERT_EQ(posteriors.code, 0) << posteriors.err;
  const Json family = Json::parse(posteriors.out)["families"][0];
  ASSERT_EQ(family["suggested"], 2);
  EXPECT_EQ(risk.out.substr(0, risk.out.find('\n')),
            "mode choisi par « suggère » : lié au sexe récessif (" +
                RiskPercent(family["modes"][2]["posterior"].get<double>()) + ")");
  const testing::CliResult named = testing::RunCliWith({"risk", sib, "--person", "S", "--mode", "ar"});
  ASSERT_EQ(named.code, 0) << named.err;
  EXPECT_EQ(named.out.find("mode choisi"), std::string::npos) << named.out;

  const std::string adOnly = WriteFamily(
      R"({"format": "sylvane-family", "version": 1, "family": "D", "model": {"penetrance": {"ad": )"
      R"({"2": [0, 0.7, 0.7]}}}, "persons": [{"id": "p", "sex": "male", "phenotype": "affected", )"
      R"("liabilityClass": 2}, {"id": "m", "sex": "female", "phenotype": "normal", "liabilityClass": 2}, )"
      R"({"id": "c", "sex": "female", "father": "p", "mother": "m", "liabilityClass": 2}]})",
      "dominant.json");
  const testing::CliResult dominant = testing::RunCliWith({"risk", adOnly, "--format", "json"});
  ASSERT_EQ(dominant.code, 0) << dominant.err;
  EXPECT_EQ(Json::parse(dominant.out)["mode"], 1);
  const testing::CliResult text = testing::RunCliWith({"risk", adOnly});
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "mode choisi par « suggère » : autosomal dominant (100 %)");
  const testing::CliResult exact = testing::RunCliWith({"exact", adOnly});
  ASSERT_EQ(exact.code, 0) << exact.err;
  EXPECT_EQ(exact.out.rfind("mode choisi par « suggère » : autosomal dominant (100 %)\n", 0), 0u) << exact.out;
  EXPECT_EQ(exact.out.find("autosomal récessif"), std::string::npos) << exact.out;
  // Named, the modes the model does not define are refused as before.
  const testing::CliResult all = testing::RunCliWith({"exact", adOnly, "--mode", "all"});
  EXPECT_EQ(all.code, 1);
  EXPECT_NE(all.err.find("qui n'a pas de pénétrance pour le mode autosomal récessif"), std::string::npos) << all.err;
}

// A future child of unknown sex under an X-linked mode: the son's and the
// daughter's risks apart, as counsellors give them, besides the two sexes
// together; and the child stays among the answers when --person names
// someone else. The daughter (a carrier with 1/2) of a carrier mother:
// her son is affected and carries with 1/4; her daughter carries with 1/4
// and is affected only through an affected father, who makes her a
// carrier for certain.
TEST_F(CounsellingTest, AnXLinkedFutureChildAsASonAndAsADaughter) {
  const struct {
    const char* husband;  // his affection
    double sonAffected, sonCarrier, daughterAffected, daughterCarrier;
  } cases[] = {{"1", 0.25, 0.25, 0.0, 0.25}, {"2", 0.25, 0.25, 0.25, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.husband);
    const std::string file = WriteFamily(
        std::string("F father 0 0 1 1\nF mother 0 0 2 1\nF son father mother 1 2\nF daughter father mother 2 1\n"
                    "F husband 0 0 1 ") + c.husband + "\n");
    const Json json = Answers(testing::RunCliWith(
        {"risk", file, "--mode", "xlr", "--child-of", "husband,daughter", "--person", "mother", "--format", "json"}));
    ASSERT_EQ(json["answers"].size(), 2u) << json.dump();
    EXPECT_EQ(json["answers"][0]["id"], "mother");
    const Json& child = json["answers"][1];
    EXPECT_EQ(child["id"], "husband+daughter");
    ASSERT_TRUE(child.contains("son") && child.contains("daughter")) << child.dump();
    EXPECT_NEAR(child["son"]["affectedRisk"].get<double>(), c.sonAffected, 1e-12);
    EXPECT_NEAR(child["son"]["carrierProbability"].get<double>(), c.sonCarrier, 1e-12);
    EXPECT_NEAR(child["daughter"]["affectedRisk"].get<double>(), c.daughterAffected, 1e-12);
    EXPECT_NEAR(child["daughter"]["carrierProbability"].get<double>(), c.daughterCarrier, 1e-12);
    // The two sexes together are their mean.
    EXPECT_NEAR(child["affectedRisk"].get<double>(), (c.sonAffected + c.daughterAffected) / 2, 1e-12);
    EXPECT_EQ(child["son"]["carrierText"], RiskText(c.sonCarrier));
  }
  // A sex given, or an autosomal mode: one answer.
  const std::string file = WriteFamily(
      "F father 0 0 1 1\nF mother 0 0 2 1\nF son father mother 1 2\nF daughter father mother 2 1\nF husband 0 0 1 1\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--mode", "xlr", "--child-of", "husband,daughter,male"}, {"--mode", "ar", "--child-of", "husband,daughter"}}) {
    std::vector<std::string> run{"risk", file, "--format", "json"};
    run.insert(run.end(), args.begin(), args.end());
    const Json json = Answers(testing::RunCliWith(run));
    for (const Json& answer : json["answers"]) EXPECT_FALSE(answer.contains("son")) << answer.dump();
  }
}

// What decided the answer is said: exact's model line lists the evidence
// and the future children as risk's does, and a mode the tests or the
// known genotypes rule out is said to be ruled out by them.
TEST_F(CounsellingTest, TheOutputSaysWhatDecidedIt) {
  const std::string sib = WriteFamily(kRecessiveSib);
  const testing::CliResult exact =
      testing::RunCliWith({"exact", sib, "--mode", "ar", "--test", "W=negative:0.9", "--child-of", "S,W",
                           "--genotype", "P1=0"});
  ASSERT_EQ(exact.code, 0) << exact.err;
  EXPECT_NE(exact.out.find(" ; prise en compte : génotype connu de P1 : 0 copie ; test négatif (sensibilité 0,9, "
                           "spécificité 1) de W ; enfant à venir S+W\n"),
            std::string::npos)
      << exact.out;
  EXPECT_NE(exact.out.find("non possible : aucune combinaison de génotypes ne concorde avec les phénotypes, les tests "
                           "et les génotypes connus\n"),
            std::string::npos)
      << exact.out;
  // Without evidence the line is as it was.
  const testing::CliResult plain = testing::RunCliWith({"exact", sib, "--mode", "ad"});
  EXPECT_EQ(plain.out.find("prise en compte"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("concorde avec les phénotypes\n"), std::string::npos) << plain.out;
  // The phenotypes alone rule the dominant mode out: said as before.
  const testing::CliResult ad = testing::RunCliWith({"risk", sib, "--mode", "ad", "--genotype", "P1=0"});
  EXPECT_NE(ad.err.find("le mode autosomal dominant n'est pas possible avec ce qui est observé"), std::string::npos)
      << ad.err;
}

// A childless couple, linked only through the child they ask about: the
// file alone is two separate persons, the family with the child is one.
// At carrier frequency 1/25 the child of two healthy partners is affected
// with about 1/4 x 1/25 x 1/25 (a little more, their health counting).
TEST_F(CounsellingTest, AChildlessCoupleLinkedOnlyThroughTheChild) {
  const std::string couple = WriteFamily("F husband 0 0 1 1\nF wife 0 0 2 1\n", "couple.ped");
  const Json json = Answers(testing::RunCliWith(
      {"risk", couple, "--mode", "ar", "--carrier-frequency", "1/25", "--child-of", "husband,wife", "--format", "json"}));
  ASSERT_EQ(json["answers"].size(), 1u);
  Enumerated family{kCarrierOneIn25, {}};
  family.persons = {{-1, -1, kNormalRecessive}, {-1, -1, kNormalRecessive}, {0, 1, {1, 1, 1}}};
  EXPECT_NEAR(json["answers"][0]["affectedRisk"].get<double>(),
              family.Expect(2, [](int g) { return g == 2 ? 1.0 : 0.0; }), 1e-15);
  const testing::CliResult exact = testing::RunCliWith({"exact", couple, "--mode", "ar", "--child-of", "wife,husband"});
  EXPECT_EQ(exact.code, 0) << exact.err;
  // Without the child, or with a third person the child does not join,
  // the family is in parts, each computed on its own: the third person
  // changes nothing of the child's risk, and exact says the family's parts.
  const std::string three = WriteFamily("F husband 0 0 1 1\nF wife 0 0 2 1\nF other 0 0 1 1\n", "trois.ped");
  const Json withThird = Answers(testing::RunCliWith({"risk", three, "--mode", "ar", "--carrier-frequency", "1/25",
                                                      "--child-of", "husband,wife", "--format", "json"}));
  ASSERT_EQ(withThird["answers"].size(), 1u);
  EXPECT_EQ(withThird["answers"][0]["affectedRisk"], json["answers"][0]["affectedRisk"]);
  const testing::CliResult parts = testing::RunCliWith({"exact", three, "--mode", "ar", "--child-of", "husband,wife"});
  EXPECT_EQ(parts.code, 0) << parts.err;
  EXPECT_NE(parts.out.find("La famille est en 2 parties sans lien entre elles"), std::string::npos) << parts.out;
  EXPECT_EQ(testing::RunCliWith({"risk", couple, "--mode", "ar"}).code, 0);
}

TEST_F(CounsellingTest, TheRiskStillToComeInWords) {
  const std::string file = WriteFamily("F father 0 0 1 2\nF mother 0 0 2 1\nF son father mother 1 1 2\n");
  const testing::CliResult run = testing::RunCliWith({"risk", file, "--mode", "ad", "--penetrance", "ad:2=0,0.6,0.6",
                                                      "--lifetime-penetrance", "ad:2=0,1,1", "--person", "son",
                                                      "--person", "mother"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("« son » : non atteint (observé) ; risque de le devenir : 2 sur 7 (29 %) ; risque de "
                         "porter l'allèle : 2 sur 7 (29 %)\n"),
            std::string::npos)
      << run.out;
  // The mother's class has no lifetime penetrance: nothing still to come.
  EXPECT_NE(run.out.find("« mother » : non atteint (observé) ; risque de porter"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("classe 2 : 0 / 0,6 / 0,6 (à vie 0 / 1 / 1)"), std::string::npos) << run.out;
}

TEST_F(CounsellingTest, ExactTakesTheEvidenceAndGivesTheRiskOfTheUnobserved) {
  const std::string file = WriteFamily(kRecessiveSib);
  const std::vector<std::string> evidence{"--mode", "ar", "--test", "W=negative:0.9", "--child-of", "S,W"};
  std::vector<std::string> exactArgs{"exact", file, "--format", "json"};
  exactArgs.insert(exactArgs.end(), evidence.begin(), evidence.end());
  const testing::CliResult exact = testing::RunCliWith(exactArgs);
  ASSERT_EQ(exact.code, 0) << exact.err;
  const Json persons = Json::parse(exact.out)["families"][0]["modes"][0]["persons"];
  ASSERT_EQ(persons.size(), 6u);
  for (const Json& person : persons) {
    const bool child = person["id"] == "S+W";
    EXPECT_EQ(person.contains("affectedRisk"), child) << person.dump();
    EXPECT_EQ(person.contains("hypothetical"), child) << person.dump();
  }
  const Json& child = persons[5];
  EXPECT_EQ(child["hypothetical"], true);
  EXPECT_EQ(child["phenotype"], "unknown");
  EXPECT_EQ(child["sex"], "unknown");
  // Complete penetrance: affected is homozygous.
  EXPECT_EQ(child["affectedRisk"].get<double>(), child["probabilities"][2].get<double>());
  std::vector<std::string> riskArgs{"risk", file, "--format", "json"};
  riskArgs.insert(riskArgs.end(), evidence.begin(), evidence.end());
  const Json risk = Answers(testing::RunCliWith(riskArgs));
  ASSERT_TRUE(risk.contains("answers"));
  EXPECT_EQ(risk["answers"][0]["affectedRisk"], child["affectedRisk"]);
  // The CSV and the text mark the same persons as the JSON, in every mode,
  // the recessive and X-linked ones possible, the dominant one not.
  const std::vector<std::string> allModes{"exact", file, "--test", "W=negative:0.9", "--child-of", "S,W", "--format"};
  const auto runAs = [&](const std::string& format) {
    std::vector<std::string> args = allModes;
    args.push_back(format);
    const testing::CliResult run = testing::RunCliWith(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out;
  };
  const Json modes = Json::parse(runAs("json"))["families"][0]["modes"];
  std::istringstream csvLines(runAs("csv"));
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(csvLines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(std::move(fields));
  }
  ASSERT_EQ(rows.size(), 1 + 4 * persons.size());
  ASSERT_EQ(rows[0].size(), 19u);
  EXPECT_EQ(rows[0][17], "affected_risk");
  EXPECT_EQ(rows[0][18], "hypothetical");
  std::size_t row = 1;
  int possible = 0;
  for (const Json& mode : modes) {
    possible += mode["possible"].get<bool>() ? 1 : 0;
    for (const Json& person : mode["persons"]) {
      ASSERT_EQ(rows[row].size(), 19u) << row;
      EXPECT_EQ(rows[row][4], person["id"]) << row;
      EXPECT_EQ(rows[row][18], person.contains("hypothetical") ? "true" : "false") << row;
      if (person.contains("affectedRisk") && mode["possible"].get<bool>()) {
        EXPECT_EQ(std::stod(rows[row][17]), person["affectedRisk"].get<double>()) << row;
      } else {
        EXPECT_EQ(rows[row][17], "") << row;
      }
      ++row;
    }
  }
  EXPECT_EQ(possible, 2);
  // The text lists the future child in each mode possible, marked.
  const std::string text = runAs("text");
  int marked = 0;
  for (std::size_t at = text.find(" (à venir)"); at != std::string::npos; at = text.find(" (à venir)", at + 1)) {
    EXPECT_EQ(text.compare(at - 4, 4, "\nS+W"), 0) << text;
    ++marked;
  }
  EXPECT_EQ(marked, possible) << text;
  // The evidence names persons of one family.
  const std::string two = WriteFamily("F P1 0 0 1 1\nG x 0 0 1 1\n", "deux.ped");
  const testing::CliResult several = testing::RunCliWith({"exact", two, "--genotype", "x=0"});
  EXPECT_EQ(several.code, 2);
  EXPECT_NE(several.err.find("contient 2 familles : --family ID"), std::string::npos) << several.err;
  EXPECT_EQ(testing::RunCliWith({"exact", two, "--family", "G", "--genotype", "x=0"}).code, 0);
}

// The report answers the same question, before its tables, for a family
// file as for an entry.
TEST_F(CounsellingTest, TheReportAnswersBeforeItsTables) {
  const std::string family = WriteFamily(kRecessiveSib);
  const std::string pdf = (dir_.path() / "rapport.pdf").string();
  const testing::CliResult run = testing::RunCliWith(
      {"report", family, pdf, "--mode", "ar", "--allele-frequency", FullPrecision(kCarrierOneIn25), "--test",
       "W=negative:0.9", "--child-of", "S,W", "--person", "W", "--person", "S+W"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "F : rapport de la famille écrit dans " + pdf + "\n");
  std::ifstream in(pdf, std::ios::binary);
  const std::string text = test::PdfText(std::string(std::istreambuf_iterator<char>(in), {}));
  const std::size_t answer = text.find("Réponse");
  ASSERT_NE(answer, std::string::npos) << text;
  // pdftotext reads the non-breaking spaces that keep a risk on one line
  // as spaces.
  for (const char* piece : {"« W » : non atteint (observé) ; risque de porter l'allèle : 1 sur 241 (0,42 %)",
                            "1 sur 1 445 (0,069 %)", "Famille : 5 personnes, dont 3 fondateurs, et 1 enfant à venir", "S+W (à venir)",
                            "Probabilités des génotypes : autosomal récessif"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece << " in\n" << text;
  }
  EXPECT_LT(answer, text.find("Probabilités des génotypes")) << text;
  // In a mode that is not possible the section says so.
  ASSERT_EQ(testing::RunCliWith({"report", family, pdf, "--mode", "ad", "--child-of", "S,W"}).code, 0);
  std::ifstream again(pdf, std::ios::binary);
  EXPECT_NE(test::PdfText(std::string(std::istreambuf_iterator<char>(again), {}))
                .find("Le mode autosomal dominant n'est pas possible avec ce qui est observé : pas de réponse."),
            std::string::npos);
  // Usage errors of the report's own.
  const std::string two = WriteFamily("F P1 0 0 1 1\nG x 0 0 1 1\n", "deux.ped");
  EXPECT_EQ(testing::RunCliWith({"report", two, pdf}).code, 2);
  EXPECT_EQ(testing::RunCliWith({"report", two, pdf, "--family", "G"}).code, 0);
  EXPECT_EQ(testing::RunCliWith({"report", family, pdf, "--test", "Z=positive"}).code, 2);
}

TEST_F(CliTest, TheReportOfAnEntryAnswersWhenAsked) {
  const std::string pdf = (dir_.path() / "du.pdf").string();
  const auto read = [&] {
    std::ifstream in(pdf, std::ios::binary);
    return test::PdfText(std::string(std::istreambuf_iterator<char>(in), {}));
  };
  // Famille Du's embryo is of unknown phenotype: answered by default.
  ASSERT_EQ(Run({"report", "1", pdf, "--mode", "ar"}).code, 0);
  std::string text = read();
  EXPECT_NE(text.find("Réponse"), std::string::npos) << text;
  EXPECT_NE(text.find("« 3.1 » : risque d'être atteint"), std::string::npos) << text;
  EXPECT_EQ(text.find("l'arbre seul"), std::string::npos) << text;
  // With evidence, the tables that follow are the tree's alone.
  ASSERT_EQ(Run({"report", "1", pdf, "--mode", "ar", "--child-of", "2.2,2.3", "--person", "2.2+2.3"}).code, 0);
  text = read();
  EXPECT_NE(text.find("« 2.2+2.3 » (enfant à venir) : risque d'être atteint"), std::string::npos) << text;
  EXPECT_NE(text.find("Les tableaux et la figure qui suivent sont ceux de l'arbre seul"), std::string::npos) << text;
  // The founder couple alone: nobody to answer about, no section.
  ASSERT_EQ(Run({"report", "2", pdf}).code, 0);
  EXPECT_EQ(read().find("Réponse"), std::string::npos);
  EXPECT_EQ(Run({"report", "1", pdf, "--family", "F"}).code, 2);
}

// An archive entry takes the evidence through the family its grid makes.
TEST_F(CliTest, ExactAndRiskOnAnEntryWithAFutureChild) {
  const testing::CliResult exact =
      Run({"exact", "Famille Du", "--mode", "ar", "--child-of", "2.2,2.3", "--format", "json"});
  ASSERT_EQ(exact.code, 0) << exact.err;
  const Json persons = Json::parse(exact.out)["families"][0]["modes"][0]["persons"];
  const Json& child = persons.back();
  EXPECT_EQ(child["id"], "2.2+2.3");
  EXPECT_EQ(child["hypothetical"], true);
  const testing::CliResult risk =
      Run({"risk", "Famille Du", "--mode", "ar", "--child-of", "2.2,2.3", "--person", "2.2+2.3", "--format", "json"});
  ASSERT_EQ(risk.code, 0) << risk.err;
  const Json answer = Json::parse(risk.out)["answers"][0];
  EXPECT_EQ(answer["affectedRisk"], child["affectedRisk"]);
  EXPECT_NEAR(answer["carrierProbability"].get<double>(),
              child["probabilities"][1].get<double>() + child["probabilities"][2].get<double>(), 1e-15);
  // Another child of the daughter (whose brother is affected and whose
  // parents have a carrier risk of 50 %) and of her husband (10 %).
  EXPECT_GT(answer["affectedRisk"].get<double>(), 0.0);
}

// An archive entry is asked as the family its grid makes: the embryo of
// Famille Du, under each mode, carries as the grid's exact calculation says.
TEST_F(CliTest, RiskOnAnEntryAgreesWithTheGridsExactCalculation) {
  const ExactComparison exact = CompareModesExactly(Entry(1).grid);
  for (int m = 0; m < 4; ++m) {
    const ExactModeResult& result = exact.modes[static_cast<std::size_t>(m)];
    const testing::CliResult run = Run({"risk", "1", "--mode", std::to_string(m), "--format", "json"});
    if (!result.possible) {
      EXPECT_EQ(run.code, 1) << m;
      continue;
    }
    ASSERT_EQ(run.code, 0) << run.err;
    const Json json = Json::parse(run.out);
    ASSERT_EQ(json["answers"].size(), 1u) << json.dump();
    EXPECT_EQ(json["answers"][0]["id"], "3.1");
    const auto& p = result.At(3, 1).probability;
    EXPECT_NEAR(json["answers"][0]["carrierProbability"].get<double>(), p[1] + p[2], 1e-12) << m;
    if (m == 0) {
      EXPECT_NEAR(json["answers"][0]["affectedRisk"].get<double>(), p[2], 1e-12);
    }
  }
}

}  // namespace
}  // namespace sylvane
