// exact FILE: families from files, the model options, the refusals, and the
// JSON other programs read.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <map>
#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "exact/exact.h"
#include "exchange/ped_file.h"
#include "exchange/pedigree_json.h"
#include "family/family_file.h"
#include "family/family_json.h"
#include "family/grid_family.h"
#include "support/random_pedigree.h"

namespace sylvane {
namespace {

using Json = nlohmann::ordered_json;

class FamilyExactTest : public testing::CliTest {
 protected:
  // Writes text under the given name, whose extension matters to the command, and returns the full
  // path for use as an argument. The temporary stream closes before the return, so the file is
  // complete. Using a name twice replaces the first file.
  std::string File(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
};

// First cousins and their child, nothing observed; a second family of one affected man, his
// wife and their son.
const char* const kTwoFamilies =
    "# two families\n"
    "cousins gp 0 0 1 0\ncousins gm 0 0 2 0\ncousins a gp gm 1 0\ncousins b gp gm 2 -9\n"
    "cousins wa 0 0 2 0\ncousins hb 0 0 1 0\ncousins ca a wa 1 0\ncousins cb hb b 2 0\ncousins x ca cb 0 0\n"
    "dom p 0 0 1 2\ndom m 0 0 2 1\ndom s p m 1 1\n";

TEST_F(FamilyExactTest, RefusalsAndUsageErrorsGiveTheirMessageAndExitCode) {
  // One refused command line. FILE in args and message stands for the path of the written file,
  // unknown until the test runs. With an empty file name, the command reads an archive entry or a
  // file that does not exist.
  struct Case {
    const char* what;
    const char* file;  // the file's name and text, or "" for none
    const char* text;
    std::vector<std::string> args;  // FILE stands for the file
    int code;
    const char* message;
  };
  const char* const sound = "ok a 0 0 1 1\nok b 0 0 2 1\nok c a b 1 2\n";
  const std::string withSound = [&](const char* bad) { return std::string(sound) + bad; }("");
  // Code 1 goes with what a file holds or lacks, code 2 with an option that is wrong in itself or
  // for its target. Values sit at or just past the edges: frequencies 0 and 1 are both refused
  // because the bounds are open, and 5e-324 is above 0 but below the 1e-150 floor.
  const std::vector<Case> cases = {
      {"unknown parent", "f.ped", "f c p m 1 1\nf m 0 0 2 1\n", {"exact", "FILE"}, 1,
       "FILE : famille « f » : ligne 1 : le père de « c », « p », n'est pas dans la famille"},
      {"one parent", "f.ped", "f m 0 0 2 1\nf c 0 m 1 1\n", {"exact", "FILE"}, 1, "ligne 2 : il manque le père de « c »"},
      {"father a woman", "f.ped", "f p 0 0 2 1\nf m 0 0 2 1\nf c p m 1 1\n", {"exact", "FILE"}, 1,
       "ligne 1 : « p », père de « c » (ligne 3), est une femme"},
      {"mother of unknown sex", "f.ped", "f p 0 0 1 1\nf m 0 0 0 1\nf c p m 1 1\n", {"exact", "FILE"}, 1,
       "ligne 2 : « m », mère de « c » (ligne 3), est de sexe inconnu"},
      {"own ancestor", "f.ped", "f p c m 1 1\nf m 0 0 2 1\nf c p m 1 1\n", {"exact", "FILE"}, 1, "propre ancêtre"},
      {"duplicate", "f.ped", "f p 0 0 1 1\nf p 0 0 2 1\n", {"exact", "FILE"}, 1,
       "ligne 2 : l'identifiant « p » est déjà celui de la ligne 1"},
      {"malformed line", "f.ped", "f p 0 0 1\n", {"exact", "FILE"}, 1, "ligne 1 : ligne mal formée"},
      {"class without penetrance", "f.ped", "f p 0 0 1 2 2\nf m 0 0 2 1 1\nf c p m 1 1 1\n",
       {"exact", "FILE", "--mode", "ad"}, 1, "ligne 1 : « p » est de la classe de risque 2, qui n'a pas de pénétrance "
                                            "pour le mode autosomal dominant"},
      {"no person", "f.ped", "# none\n", {"exact", "FILE"}, 1, "FILE : le fichier ne décrit aucune personne"},
      {"bad JSON", "f.json", "{\"format\": \"sylvane-family\",\n \"version\": 1,\n", {"exact", "FILE"}, 1,
       "FILE : ligne 3 : JSON mal formé"},
      {"no such family", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--family", "g"}, 1,
       "FILE : pas de famille « g » ; familles : « f »"},
      {"tsv header only", "f.tsv", "id\tfid\tmid\tsex\n", {"exact", "FILE"}, 1,
       "FILE : famille « f » : la famille ne compte aucune personne"},
      {"q 0", "", "", {"exact", "1", "--allele-frequency", "0"}, 2, "--allele-frequency « 0 » : un nombre strictement"},
      {"q 1", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--allele-frequency", "1"}, 2, "--allele-frequency « 1 »"},
      {"q text", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--allele-frequency", "abc"}, 2, "« abc »"},
      {"q subnormal", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--allele-frequency", "5e-324"}, 2,
       "--allele-frequency « 5e-324 » : trop petit, de 1e-150 à 1 (exclu) attendu"},
      {"q and carriers", "f.ped", "f p 0 0 1 1\n",
       {"exact", "FILE", "--allele-frequency", "0.01", "--carrier-frequency", "1/50"}, 2,
       "--allele-frequency et --carrier-frequency donnent le même modèle"},
      {"carriers above 1/2", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--carrier-frequency", "0,6"}, 2,
       "--carrier-frequency « 0,6 » : un nombre au-dessus de 0 et au plus 1/2 attendu"},
      {"mutation rate 1", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--mutation-rate", "1"}, 2,
       "--mutation-rate « 1 » : 0 ou un nombre de 1e-150 à 1 (exclu) attendu"},
      {"mutation rate subnormal", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--mutation-rate", "1e-320"}, 2,
       "--mutation-rate « 1e-320 »"},
      {"fitness 1", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--mutation-rate", "1e-6", "--fitness", "1"}, 2,
       "--fitness « 1 » : un nombre de 0 à 1 (exclu) attendu"},
      {"a fraction by zero", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--allele-frequency", "1/0"}, 2,
       "--allele-frequency « 1/0 »"},
      {"two decimal separators", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--allele-frequency", "0,1.5"}, 2,
       "--allele-frequency « 0,1.5 »"},
      {"subnormal penetrance", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--penetrance", "ad=0,5e-324,1"}, 2,
       "--penetrance « ad=0,5e-324,1 » : une pénétrance est 0 ou de 1e-300 à 1"},
      {"contradicting penetrance", "f.ped", "f p 0 0 1 1\n",
       {"exact", "FILE", "--penetrance", "ad:2=0,1,1", "--penetrance", "ad:2=0,0.5,1"}, 2,
       "--penetrance « ad:2=0,0.5,1 » : contredit --penetrance « ad:2=0,1,1 » (même mode, même classe)"},
      {"x-linked without men", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--penetrance", "xlr=0,0,1"}, 2,
       "--penetrance « xlr=0,0,1 » : trois valeurs pour les femmes puis deux pour les hommes"},
      {"autosomal with men", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--penetrance", "ar=0,0,1/0,1"}, 2,
       "--penetrance « ar=0,0,1/0,1 » : trois valeurs"},
      {"penetrance above 1", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--penetrance", "ad=0,1.5,1"}, 2,
       "« ad=0,1.5,1 »"},
      {"class 0", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--penetrance", "ad:0=0,1,1"}, 2,
       "la classe de risque doit être un entier de 1 à 1000"},
      {"unknown mode", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--penetrance", "mt=0,1,1"}, 2,
       "mode inconnu « mt »"},
      {"no equals", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--penetrance", "ad"}, 2, "« ad » : MODE=F0,F1,F2"},
      {"--family of an entry", "", "", {"exact", "1", "--family", "x"}, 2, "--family ne vaut que pour un fichier"},
      {"bad mode on a file", "f.ped", "f p 0 0 1 1\n", {"exact", "FILE", "--mode", "9"}, 2, "mode inconnu : « 9 »"},
      {"missing family file", "", "", {"exact", "absente.ped"}, 1, "absente.ped : fichier introuvable"},
      {"missing family file, one family", "", "", {"exact", "absente.tsv", "--family", "x"}, 1,
       "absente.tsv : fichier introuvable"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    std::string file = std::string(c.file).empty() ? "" : File(c.file, c.text);
    for (std::string& arg : args) {
      if (arg == "FILE") arg = file;
    }
    const testing::CliResult run = Run(args);
    // A message carries the path at most once, so one replacement is enough; a message without
    // FILE is searched for as it stands.
    std::string message = c.message;
    if (const std::size_t at = message.find("FILE"); at != std::string::npos) message.replace(at, 4, file);
    EXPECT_EQ(run.code, c.code) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find(message), std::string::npos) << c.what << "\n" << run.err;
    // rfind with position 0 looks at the start alone: the program's name must open the error
    // output, not just occur in it.
    EXPECT_EQ(run.err.rfind("sylvane-cli : ", 0), 0u) << c.what;
    // A wrong option must be found before any result is written. File refusals are left out of
    // this check, since sound families of the same file may still be output.
    if (c.code == kExitUsage) {
      EXPECT_EQ(run.out, "") << c.what;
    }
  }
}

// A refused family does not stop the others: they are computed and
// written, and the exit code is 1.
TEST_F(FamilyExactTest, ARefusedFamilyLeavesTheOthersComputed) {
  // The father of the added family has sex 0, unknown, which a parent may not have. It comes last,
  // after the two sound families.
  const std::string file = File("mixed.ped", std::string(kTwoFamilies) + "bad p 0 0 0 1\nbad m 0 0 2 1\nbad c p m 1 1\n");
  const testing::CliResult run = Run({"exact", file, "--format", "json"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("famille « bad » : ligne"), std::string::npos) << run.err;
  const Json json = Json::parse(run.out);
  ASSERT_EQ(json["families"].size(), 2u);
  EXPECT_EQ(json["families"][0]["family"], "cousins");
  EXPECT_EQ(json["families"][1]["family"], "dom");

  // With --family dom the bad family is not among those asked for, so its refusal no longer counts
  // and the exit code is 0.
  const testing::CliResult one = Run({"exact", file, "--family", "dom", "--mode", "ad"});
  EXPECT_EQ(one.code, 0) << one.err;
  EXPECT_NE(one.out.find("Famille dom de " + file), std::string::npos) << one.out;
  EXPECT_EQ(one.out.find("cousins"), std::string::npos);
}

// A family of a file in two unconnected parts is computed part by part and
// says so; its likelihood is the product of its parts' (here, the two
// families of kTwoFamilies under one name).
TEST_F(FamilyExactTest, AFamilyInPartsSaysSoAndMultipliesItsParts) {
  std::string joined = kTwoFamilies;
  // Renames the second family line by line. The leading newline restricts matches to the family
  // column; at + 1 keeps it, and the search can resume at the same place because the new text no
  // longer matches. The two families share no identifier, so joining them makes no duplicate.
  for (std::size_t at = joined.find("\ndom "); at != std::string::npos; at = joined.find("\ndom ", at)) {
    joined.replace(at + 1, 3, "cousins");
  }
  const std::string file = File("parts.ped", joined);
  const testing::CliResult whole = Run({"exact", file, "--format", "json"});
  ASSERT_EQ(whole.code, 0) << whole.err;
  const testing::CliResult apart = Run({"exact", File("two.ped", kTwoFamilies), "--format", "json"});
  ASSERT_EQ(apart.code, 0) << apart.err;
  const Json w = Json::parse(whole.out)["families"][0];
  const Json a = Json::parse(apart.out)["families"];
  // The count appears when there is more than one part; a connected family has no such key.
  EXPECT_EQ(w["parts"], 2);
  EXPECT_FALSE(a[0].contains("parts"));
  for (int m = 0; m < 4; ++m) {
    const Json& mode = w["modes"][m];
    // An impossible part makes the whole impossible, like a product with a zero factor. Such modes
    // are skipped before the logarithms are read, because log10Likelihood is null there.
    ASSERT_EQ(mode["possible"], a[0]["modes"][m]["possible"].get<bool>() && a[1]["modes"][m]["possible"].get<bool>());
    if (!mode["possible"].get<bool>()) continue;
    EXPECT_NEAR(mode["log10Likelihood"].get<double>(),
                a[0]["modes"][m]["log10Likelihood"].get<double>() + a[1]["modes"][m]["log10Likelihood"].get<double>(),
                1e-12);
    // Persons 0 to 8 are the cousins, so person 9 is the first of dom, person 0 in its own family.
    // The equality is exact: the other part must not touch these numbers.
    EXPECT_EQ(mode["persons"][9]["probabilities"], a[1]["modes"][m]["persons"][0]["probabilities"]);
  }
  const testing::CliResult text = Run({"exact", file});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("La famille est en 2 parties sans lien entre elles, calculées chacune à part"),
            std::string::npos)
      << text.out;
}

TEST_F(FamilyExactTest, JsonHasTheShapeOtherProgramsReadWithTheModelUsed) {
  const std::string file = File("two.ped", kTwoFamilies);
  // The options cover an overall value, a mode without a class, which goes to class 1, and class 2
  // of an X-linked mode, with women's values before the slash and men's after.
  const testing::CliResult run =
      Run({"exact", file, "--format", "json", "--allele-frequency", "0.02", "--penetrance", "ad=0,0.8,1",
           "--penetrance", "xld:2=0,0.5,1/0,0.9"});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json json = Json::parse(run.out);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json["file"], file);
  ASSERT_EQ(json["families"].size(), 2u);
  for (const Json& family : json["families"]) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : family.items()) keys.push_back(key);
    // ordered_json keeps the keys as written, so this checks their order as well as their
    // presence. There is no parts or twins key, since neither applies here.
    EXPECT_EQ(keys, (std::vector<std::string>{"family", "model", "modes", "suggested"}));
    EXPECT_EQ(family["model"]["alleleFrequency"], 0.02);
    EXPECT_EQ(family["model"]["penetrance"]["ad"]["1"], Json::parse("[0, 0.8, 1]"));
    EXPECT_EQ(family["model"]["penetrance"]["xld"]["2"], Json::parse(R"({"female": [0, 0.5, 1], "male": [0, 0.9]})"));
    // Not set by an option: xlr class 1 keeps complete penetrance, where a woman needs two copies
    // and a man one.
    EXPECT_EQ(family["model"]["penetrance"]["xlr"]["1"], Json::parse(R"({"female": [0, 0, 1], "male": [0, 1]})"));
    ASSERT_EQ(family["modes"].size(), 4u);
    for (int m = 0; m < 4; ++m) {
      const Json& mode = family["modes"][m];
      std::vector<std::string> modeKeys;
      for (const auto& [key, value] : mode.items()) modeKeys.push_back(key);
      EXPECT_EQ(modeKeys, (std::vector<std::string>{"mode", "name", "possible", "likelihood", "log10Likelihood",
                                                    "posterior", "persons"}));
      EXPECT_EQ(mode["mode"], m);
      EXPECT_TRUE(mode["possible"].is_boolean());
      // A likelihood of 0 has no logarithm, so the field is null exactly when the mode is
      // impossible.
      EXPECT_EQ(mode["log10Likelihood"].is_null(), !mode["possible"].get<bool>());
      for (const Json& person : mode["persons"]) {
        std::vector<std::string> personKeys;
        for (const auto& [key, value] : person.items()) personKeys.push_back(key);
        // The risk of being affected for those whose phenotype is unknown.
        std::vector<std::string> expectedKeys{"id", "sex", "phenotype", "probabilities"};
        if (person["phenotype"] == "unknown") expectedKeys.push_back("affectedRisk");
        EXPECT_EQ(personKeys, expectedKeys);
        ASSERT_EQ(person["probabilities"].size(), 3u);
        const std::string sex = person["sex"];
        EXPECT_TRUE(sex == "male" || sex == "female" || sex == "unknown") << sex;
        // Modes 2 and 3 are X-linked: a man has one X, so two copies must be exactly 0 for him,
        // not merely small.
        if (m >= 2 && sex == "male") {
          EXPECT_EQ(person["probabilities"][2], 0.0);
        }
      }
    }
  }
  const Json& cousins = json["families"][0];
  // The child of first cousins under AR: q² + q(1 − q)/16.
  const Json& x = cousins["modes"][0]["persons"][8];
  EXPECT_EQ(x["id"], "x");
  // With nothing observed in the family, the allele frequency and the inbreeding coefficient 1/16
  // of a first-cousin child decide it: 0.0004 + 0.0196 / 16 = 0.0004 + 0.001225 = 0.001625.
  EXPECT_NEAR(x["probabilities"][2].get<double>(), 0.02 * 0.02 + 0.02 * 0.98 / 16, 1e-12);
  // The unaffected son of an affected man, dominant with penetrance 0.8:
  // the father is a carrier, and the son carries with 1/6 (q aside).
  const Json& dom = json["families"][1];
  EXPECT_EQ(dom["modes"][1]["persons"][2]["id"], "s");
  // The son receives the allele with 1/2 and then stays unaffected with 0.2, giving 0.1, against
  // 0.5 for not receiving it: 0.1 / 0.6 = 1/6. The margin of 0.01 leaves room for a carrier mother
  // and for a father with two copies.
  EXPECT_NEAR(dom["modes"][1]["persons"][2]["probabilities"][1].get<double>(), 1.0 / 6, 0.01);
  EXPECT_EQ(dom["suggested"].is_number(), true);
}

// No mode possible: "suggère" names none, in JSON (null) and in text, for
// a file and for an entry.
TEST_F(FamilyExactTest, NoPossibleModeNamesNone) {
  // A normal couple with an affected daughter and an unaffected father of
  // hers: no mode of complete penetrance gives it, when neither founder
  // can carry the allele.
  const std::string json = File("none.json", R"({"format": "sylvane-family", "version": 1, "persons": [
    {"id": "p", "sex": "male", "phenotype": "normal", "prior": {"ar": [1, 0, 0], "ad": [1, 0, 0], "xlr": [1, 0, 0], "xld": [1, 0, 0]}},
    {"id": "m", "sex": "female", "phenotype": "normal", "prior": {"ar": [1, 0, 0], "ad": [1, 0, 0], "xlr": [1, 0, 0], "xld": [1, 0, 0]}},
    {"id": "d", "sex": "female", "father": "p", "mother": "m", "phenotype": "affected"}]})");
  // The priors [1, 0, 0] give both founders no copy with certainty, so the daughter has none and
  // cannot be affected at complete penetrance. That is a result, not an error: the exit code is 0.
  const testing::CliResult run = Run({"exact", json, "--format", "json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json out = Json::parse(run.out);
  EXPECT_TRUE(out["families"][0]["suggested"].is_null());
  for (const Json& mode : out["families"][0]["modes"]) {
    EXPECT_EQ(mode["possible"], false);
    EXPECT_EQ(mode["posterior"], 0.0);
    // The zeros are no distribution: with a likelihood of 0 there is nothing to normalize by, so a
    // reader of the JSON must look at possible first.
    EXPECT_EQ(mode["persons"][0]["probabilities"], Json::parse("[0, 0, 0]"));
  }
  const testing::CliResult text = Run({"exact", json});
  EXPECT_NE(text.out.find("« suggère » choisirait : aucun mode compatible\n"), std::string::npos) << text.out;

  // The same situation in grid form: a carrier risk of 0 for both founders takes the place of the
  // priors. childCount declares the child stored at (2, 1), and the entry goes into place 3, after
  // the fixture's two.
  Pedigree none;
  NewPedigree(none);
  none.SetName("Aucun");
  none.grid.At(1, 1).carrierRisk = 0;
  none.grid.At(1, 2).carrierRisk = 0;
  none.grid.At(1, 1).childCount = 1;
  none.grid.At(2, 1) = testing::Member(1, 1);
  ASSERT_EQ(WriteEntry(dir_.path(), 3, none).outcome, WriteOutcome::Written);
  const testing::CliResult entry = Run({"exact", "3"});
  ASSERT_EQ(entry.code, 0) << entry.err;
  EXPECT_NE(entry.out.find("« suggère » choisirait : aucun mode compatible\n"), std::string::npos) << entry.out;
}

// An entry with model options is computed as its family: at complete
// penetrance the grid's numbers, persons named by place.
TEST_F(FamilyExactTest, AnEntryWithModelOptionsIsItsFamily) {
  // 0.2 differs from the default, yet the numbers must equal those of CompareModesExactly, which
  // is given the grid and no frequency.
  const testing::CliResult run = Run({"exact", "1", "--format", "json", "--allele-frequency", "0.2"});
  ASSERT_EQ(run.code, 0) << run.err;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["file"], Archive());
  const Json& family = json["families"][0];
  EXPECT_EQ(family["family"], "Famille Du");
  const ExactComparison exact = CompareModesExactly(Entry(1).grid);
  for (int m = 0; m < 4; ++m) {
    const Json& mode = family["modes"][m];
    const ExactModeResult& expected = exact.modes[static_cast<std::size_t>(m)];
    EXPECT_EQ(mode["possible"], expected.possible);
    EXPECT_NEAR(mode["likelihood"].get<double>(), expected.likelihood, 1e-12);
    for (const Json& person : mode["persons"]) {
      const std::string id = person["id"];
      // Identifiers are places, generation then rank: 2.1 gives g = 2 and s = 1. One digit is read
      // for the generation and the rest after the point as a number, so ranks of 10 and more work.
      const int g = id[0] - '0';
      const int s = std::stoi(id.substr(2));
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(person["probabilities"][k].get<double>(), expected.At(g, s).probability[static_cast<std::size_t>(k)],
                    1e-12)
            << m << " " << id;
      }
    }
  }
  EXPECT_EQ(family["suggested"], exact.suggested);
  // Its text names persons by place and prints the model.
  const testing::CliResult text = Run({"exact", "Famille Du", "--penetrance", "ar=0,0.1,0.9", "--mode", "ar"});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("Famille Du : entrée 1 de " + Archive() + ", calcul exact\nModèle : fréquence de l'allèle "
                          "0.01 ; pénétrance autosomal récessif 0, 0.1, 0.9\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\n3.1       Inconnu"), std::string::npos) << text.out;
}

// Every form of file reaches the same family: PED, tab-separated (by its
// header, under .tsv, .txt or .ped), the family form, and a grid's pedigree
// form, which is computed like its entry.
TEST_F(FamilyExactTest, EveryFormOfFileIsRead) {
  const std::string ped = File("dom.ped", "dom p 0 0 1 2\ndom m 0 0 2 1\ndom s p m 1 1\n");
  // There is no family column, so the family takes the file's name without extension. Missing
  // parents are written 0 or NA, and both must read as none.
  const std::string tsvText = "id\tfid\tmid\tsex\taff\np\t0\t0\t1\t2\nm\tNA\tNA\t2\t1\ns\tp\tm\t1\t1\n";
  const testing::CliResult fromPed = Run({"exact", ped, "--format", "json"});
  ASSERT_EQ(fromPed.code, 0) << fromPed.err;
  const Json expected = Json::parse(fromPed.out)["families"][0]["modes"];
  // dom2.ped holds the tab-separated text under the PED extension: the header, not the extension,
  // must decide how it is read.
  for (const char* name : {"dom.tsv", "dom.txt", "dom2.ped"}) {
    const std::string tsv = File(name, tsvText);
    const testing::CliResult run = Run({"exact", tsv, "--format", "json"});
    ASSERT_EQ(run.code, 0) << name << ": " << run.err;
    const Json json = Json::parse(run.out);
    EXPECT_EQ(json["families"][0]["family"], std::filesystem::path(name).stem().string());
    EXPECT_EQ(json["families"][0]["modes"], expected) << name;
  }

  family::Family family;
  family.name = "dom";
  family::Model model;
  model.alleleFrequency = 0.05;
  // The three persons start out normal, and p is then made affected. Parents are indices into
  // persons, so s gets 0 and 1 for p and m, and reordering this list would change who the parents
  // are.
  for (const char* id : {"p", "m", "s"}) {
    family.persons.emplace_back();
    family.persons.back().id = id;
    family.persons.back().phenotype = family::Phenotype::Normal;
  }
  family.persons[0].sex = family::Sex::Male;
  family.persons[0].phenotype = family::Phenotype::Affected;
  family.persons[1].sex = family::Sex::Female;
  family.persons[2].sex = family::Sex::Male;
  family.persons[2].father = 0;
  family.persons[2].mother = 1;
  const std::string json = File("dom.JSON", family::FamilyJsonText(family, model));
  const testing::CliResult fromJson = Run({"exact", json, "--format", "json"});
  ASSERT_EQ(fromJson.code, 0) << fromJson.err;
  EXPECT_EQ(Json::parse(fromJson.out)["families"][0]["model"]["alleleFrequency"], 0.05);
  // The file's model gives way to the options.
  const testing::CliResult overridden = Run({"exact", json, "--format", "json", "--allele-frequency", "0.01"});
  // expected was computed at the default 0.01, so equality with it shows that the option replaced
  // the file's 0.05.
  EXPECT_EQ(Json::parse(overridden.out)["families"][0]["modes"][0]["persons"][1]["probabilities"],
            expected[0]["persons"][1]["probabilities"]);

  const std::string grid = File("du.json", PedigreeJsonText(Entry(1)));
  const testing::CliResult fromGrid = Run({"exact", grid, "--format", "json"});
  // The option repeats the default 0.01, so it changes no number but has the entry computed as a
  // family, the way the grid's file is.
  const testing::CliResult fromEntry = Run({"exact", "1", "--format", "json", "--allele-frequency", "0.01"});
  ASSERT_EQ(fromGrid.code, 0) << fromGrid.err;
  EXPECT_EQ(Json::parse(fromGrid.out)["families"], Json::parse(fromEntry.out)["families"]);
}

TEST_F(FamilyExactTest, CsvHasOneRowPerModeAndPerson) {
  const std::string file = File("two.ped", kTwoFamilies);
  const testing::CliResult run = Run({"exact", file, "--format", "csv", "--mode", "xlr"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // One header, then nine cousins and three persons of dom, as a single mode was asked for. Rows 1
  // to 9 are the cousins, and row 10 starts dom.
  ASSERT_EQ(rows.size(), 1u + 9 + 3);
  EXPECT_EQ(rows[0], "family,allele_frequency,mode,mode_name,id,sex,phenotype,possible,likelihood,log10_likelihood,"
                     "posterior,p0,p1,p2,notation0,notation1,notation2,affected_risk,hypothetical");
  EXPECT_EQ(rows[9].rfind("cousins,0.01,2,lié au sexe récessif,x,unknown,unknown,true,", 0), 0u) << rows[9];
  // The unobserved child of the cousins has its risk of being affected; the
  // affected man of the second family has none.
  const std::size_t notation = rows[9].find(",N/N,a/?,a/a,");
  // The searched text is 13 characters long, so notation + 13 is the start of affected_risk, and
  // stod stops at the next comma. The question mark comes from the unknown sex: under an X-linked
  // mode the second place may be a Y or another allele.
  ASSERT_NE(notation, std::string::npos) << rows[9];
  EXPECT_GT(std::stod(rows[9].substr(notation + 13)), 0.0) << rows[9];
  EXPECT_EQ(rows[9].substr(rows[9].size() - 6), ",false") << rows[9];
  EXPECT_EQ(rows[10].rfind("dom,0.01,2,lié au sexe récessif,p,male,affected,", 0), 0u) << rows[10];
  // The last 19 characters hold the three notations, an empty affected_risk and the final column.
  // A man has a Y in place of a second allele, so one copy and two are written alike.
  EXPECT_EQ(rows[10].substr(rows[10].size() - 19), ",N/Y,a/Y,a/Y,,false") << rows[10];
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// The PED export of a grid reads back as the grid's own family: the same
// persons by identifier, parents, partners of childless couples, sexes and
// phenotypes.
TEST(GridFamilyFromPed, TheExportReadsAsTheGridsFamily) {
  // The pedigrees are drawn from a seed, which the failure messages give so that a case can be
  // found again. The size argument goes from 5 to 64: seed 60 gives 5 + 0, seed 59 gives 5 + 59.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    const Pedigree pedigree = test::RandomPedigree(seed, 5 + static_cast<int>(seed % 60));
    const PedWriteResult written = WritePedText(pedigree);
    ASSERT_TRUE(written.ok) << seed << ": " << written.message;
    const family::FamilyFileRead read = family::ReadPedFamilies(written.text);
    ASSERT_TRUE(read.ok()) << seed << ": " << read.error;
    ASSERT_EQ(read.families.size(), 1u);
    ASSERT_TRUE(read.families[0].ok()) << seed << ": " << read.families[0].error << "\n" << written.text;
    const family::Family& fromPed = read.families[0].family;
    const family::GridFamily fromGrid = family::FamilyFromGrid(pedigree.grid, "grille");
    ASSERT_TRUE(fromGrid.ok()) << fromGrid.error;
    // Equal sizes, together with the lookup of each expected identifier below, show that neither
    // side has a person the other lacks.
    ASSERT_EQ(fromPed.size(), fromGrid.family.size()) << seed;
    // Persons are matched by identifier, so the two sides may list them in different orders. The
    // pointers reach into read, which lives to the end of the round.
    std::map<std::string, const family::FamilyPerson*> byId;
    for (const family::FamilyPerson& p : fromPed.persons) byId[p.id] = &p;
    // Parents and partners are indices into their own family and cannot be compared across the
    // two; their identifiers can. kNoParent serves for a missing partner too.
    const auto idIn = [](const family::Family& f, std::int32_t i) {
      return i == family::kNoParent ? std::string("-") : f.persons[static_cast<std::size_t>(i)].id;
    };
    for (const family::FamilyPerson& expected : fromGrid.family.persons) {
      // Must stop the test before the lookup below, as operator[] on an absent identifier would
      // insert a null pointer.
      ASSERT_EQ(byId.count(expected.id), 1u) << seed << " " << expected.id;
      const family::FamilyPerson& actual = *byId[expected.id];
      EXPECT_EQ(actual.sex, expected.sex) << seed << " " << expected.id;
      EXPECT_EQ(actual.phenotype, expected.phenotype) << seed << " " << expected.id;
      EXPECT_EQ(idIn(fromPed, actual.father), idIn(fromGrid.family, expected.father)) << seed << " " << expected.id;
      EXPECT_EQ(idIn(fromPed, actual.mother), idIn(fromGrid.family, expected.mother)) << seed << " " << expected.id;
      EXPECT_EQ(idIn(fromPed, actual.partner), idIn(fromGrid.family, expected.partner)) << seed << " " << expected.id;
    }
  }
}

// A file of many bad families tells the first twenty and counts the rest;
// the sound families are still computed and written.
TEST_F(FamilyExactTest, TellsAtMostTwentyRefusalsThenCountsTheRest) {
  struct Case {
    int bad;
    std::string last;  // the last line on standard error
  };
  // The limit is taken on both sides: 20 refusals are told in full, 21 give twenty and a singular
  // count, and 35 give 35 - 20 = 15 in the plural.
  const std::vector<Case> cases = {
      {20, "ligne 21 : sexe « 9 »"},
      {21, "… et 1 autre erreur"},
      {35, "… et 15 autres erreurs"},
  };
  for (const Case& c : cases) {
    std::string text = "ok p 0 0 1 2\n";
    for (int k = 0; k < c.bad; ++k) text += "bad" + std::to_string(k) + " x 0 0 9 1\n";
    const std::string file = File("many.ped", text);
    const testing::CliResult run = Run({"exact", file, "--format", "json"});
    EXPECT_EQ(run.code, 1) << c.bad;
    std::vector<std::string> lines;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.bad > 20 ? 21u : static_cast<std::size_t>(c.bad)) << run.err;
    EXPECT_NE(lines[0].find("famille « bad0 » : ligne 2 : sexe « 9 »"), std::string::npos) << lines[0];
    EXPECT_NE(lines[19].find("famille « bad19 » : ligne 21 : sexe"), std::string::npos) << lines[19];
    EXPECT_EQ(lines.back().substr(0, 14), "sylvane-cli : ") << lines.back();
    EXPECT_NE(lines.back().find(c.last), std::string::npos) << lines.back();
    const Json json = Json::parse(run.out);
    ASSERT_EQ(json["families"].size(), 1u);
    EXPECT_EQ(json["families"][0]["family"], "ok");
  }
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// Twins of unknown zygosity: the probability of monozygosity taken is said,
// in words and in JSON, and --mz-probability changes it; monozygotic twins
// of different sexes are refused naming them; an archive entry holds no
// twins.
TEST_F(FamilyExactTest, TwinsOfUnknownZygositySayTheProbabilityTaken) {
  const std::string head = R"({"format": "sylvane-family", "version": 3, "family": "J", "persons": [
    {"id": "p", "sex": "male"}, {"id": "m", "sex": "female"},
    {"id": "a", "sex": "male", "father": "p", "mother": "m", "phenotype": "affected"},
    {"id": "b", "sex": "SEX", "father": "p", "mother": "m", "phenotype": "normal"}],
    "twins": [{"members": ["a", "b"], "zygosity": "ZYGOSITY"}]})";
  // Works on a copy, so head can be filled again. Both values go into the file name, so the
  // different variants do not overwrite each other.
  const auto family = [&](const std::string& sex, const std::string& zygosity) {
    std::string text = head;
    text.replace(text.find("SEX"), 3, sex);
    text.replace(text.find("ZYGOSITY"), 8, zygosity);
    return File("jumeaux-" + sex + "-" + zygosity + ".json", text);
  };
  const std::string same = family("male", "unknown");
  // Penetrance 0.8 lets a carrier be unaffected, so twins who share a genotype may still differ as
  // a and b do.
  const testing::CliResult text = Run({"exact", same, "--mode", "ad", "--penetrance", "ad=0,0.8,0.8"});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("Jumeaux « a » et « b » de zygotie inconnue : vrais jumeaux avec la probabilité 1/2 "
                          "(règle différentielle de Weinberg, pour des jumeaux de même sexe)\n"),
            std::string::npos)
      << text.out;
  // The risk command says it too, in its model line.
  const testing::CliResult risk = Run({"risk", same, "--mode", "ad", "--penetrance", "ad=0,0.8,0.8", "--person", "b"});
  ASSERT_EQ(risk.code, 0) << risk.err;
  EXPECT_NE(risk.out.find("jumeaux « a » et « b » de zygotie inconnue : vrais jumeaux avec la probabilité 1/2 "
                          "(règle de Weinberg, même sexe)"),
            std::string::npos)
      << risk.out;
  // A decimal comma is accepted on input, while the JSON holds 0.3. The rule field tells a value
  // given by the option from one derived from the sexes.
  const testing::CliResult given =
      Run({"exact", same, "--mode", "ad", "--penetrance", "ad=0,0.8,0.8", "--mz-probability", "0,3", "--format", "json"});
  ASSERT_EQ(given.code, 0) << given.err;
  const Json out = Json::parse(given.out);
  EXPECT_EQ(out["families"][0]["twins"],
            Json::parse(R"([{"members": ["a", "b"], "mzProbability": 0.3, "rule": "given"}])"));
  const testing::CliResult apart = Run({"exact", family("female", "unknown"), "--mode", "ad", "--format", "json"});
  ASSERT_EQ(apart.code, 0) << apart.err;
  // Twins of different sexes cannot be monozygotic, so the sexes settle the unknown zygosity:
  // probability 0, under a rule name of its own.
  EXPECT_EQ(Json::parse(apart.out)["families"][0]["twins"][0]["rule"], "differentSexes");
  EXPECT_EQ(Json::parse(apart.out)["families"][0]["twins"][0]["mzProbability"], 0.0);
  // Known zygosity needs no probability: nothing is said.
  const testing::CliResult known = Run({"exact", family("male", "monozygotic"), "--mode", "ad", "--format", "json"});
  ASSERT_EQ(known.code, 0) << known.err;
  EXPECT_FALSE(Json::parse(known.out)["families"][0].contains("twins"));

  // The same pair declared monozygotic is a contradiction within the file, so it exits with 1,
  // unlike the wrong option values below, which exit with 2.
  const testing::CliResult refused = Run({"exact", family("female", "monozygotic")});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("les vrais jumeaux « a » (ligne 3) et « b » (ligne 4) doivent être du même sexe"),
            std::string::npos)
      << refused.err;
  // One value above the range, one below and one that is no number. The same file was accepted
  // above, so the refusal comes from the option.
  for (const std::string bad : {"1.5", "-0.1", "x"}) {
    const testing::CliResult run = Run({"exact", same, "--mz-probability", bad});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("--mz-probability « " + bad + " » : une probabilité de 0 à 1 attendue"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_NE(Run({"exact", "1", "--mz-probability", "0.5"}).err.find("--mz-probability ne vaut que pour un fichier"),
            std::string::npos);
}

}  // namespace
}  // namespace sylvane
