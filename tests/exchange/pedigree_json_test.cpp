/*
 * Checks that writing a pedigree as JSON and reading it back are inverse, and that the reader
 * refuses anything outside the form. Most tests start from one small family, turn it into text,
 * and either read that text directly or parse it with the JSON library, alter it and hand it back
 * to the reader. Success is judged on the pedigree returned, refusal on its absence together with
 * a piece of the French error message. Positions in the "persons" array are fixed by the family's
 * layout, so a change to that layout shifts the indices used throughout.
 */
#include "exchange/pedigree_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pedigree/invariants.h"
#include "simulation/test_pedigrees.h"

namespace sylvane {
namespace {

using Json = nlohmann::json;
using testing::External;
using testing::Member;
using testing::PedigreeBuilder;

// Founder couple; an affected son; a daughter married to a man from outside
// with a carrier risk of 10; their child, an embryo of unknown phenotype.
// Counters on some persons, as a calculation leaves them.
Pedigree FamilyDu(std::string_view name = "Famille Du") {
  // The persons come to stand at 1.1 (mother) and 1.2 (father), 2.1 (son), 2.2 (daughter), 2.3
  // (her husband) and 3.1 (the embryo). The JSON lists them in that order, so "persons" index 3 is
  // the daughter and index 5 the embryo.
  PedigreeBuilder builder(External(1, 0, 50), External(0, 0, 50));
  builder.AddChild(0, Member(0, 1));
  const int daughter = builder.AddChild(0, Member(1, 0));
  const int husband = builder.Marry(daughter, External(0, 0, 10));
  (void)husband;
  builder.AddChild(daughter, Member(2, 2));
  Pedigree pedigree = builder.pedigree();
  // The whole block is blanked before the name goes in, so the byte-for-byte comparison does not
  // depend on what the builder left there.
  pedigree.nameBlock = {};
  pedigree.SetName(Cp437(name));
  pedigree.grid.At(1, 1).genotypeCount = {10, 20, 0};
  pedigree.grid.At(2, 2).genotypeCount = {7, 23, 0};
  // 2147483647 is the largest signed 32-bit value and must survive the round trip; one more is
  // among the refused cases below.
  pedigree.grid.At(3, 1).genotypeCount = {1, 2, 2147483647};
  return pedigree;
}

TEST(PedigreeJson, ReadingItsOwnTextGivesThePedigreeBackByteForByte) {
  // The accented name has to pass from code page 437 to UTF-8 and back without loss.
  for (const Pedigree& pedigree : {FamilyDu(), FamilyDu("Hélène & Ça"), FamilyDu("")}) {
    const PedigreeJsonRead read = ReadPedigreeJson(PedigreeJsonText(pedigree));
    ASSERT_TRUE(read.pedigree) << read.error;
    EXPECT_EQ(ToBytes(*read.pedigree), ToBytes(pedigree));
  }
}

// Empty slots hold stale records after deletions; the JSON has no place for
// them, so reading gives EmptyPerson there and the same present persons.
TEST(PedigreeJson, StaleEmptySlotsComeBackAsEmptyPerson) {
  Pedigree pedigree = FamilyDu();
  // The stale record is a copy of the affected son with only the present flag cleared and the
  // counters changed, put in a generation that holds nobody, so the grid's structure stays as it
  // was.
  Person stale = pedigree.grid.At(2, 1);
  stale.present = false;
  stale.genotypeCount = {5, 5, 5};
  pedigree.grid.At(4, 10) = stale;
  const PedigreeJsonRead read = ReadPedigreeJson(PedigreeJsonText(pedigree));
  ASSERT_TRUE(read.pedigree) << read.error;
  EXPECT_EQ(read.pedigree->grid.At(4, 10), EmptyPerson);
  // Once the stale slot is blanked in the original too, comparing the whole pedigrees shows that
  // nothing else changed on the way.
  pedigree.grid.At(4, 10) = EmptyPerson;
  EXPECT_EQ(*read.pedigree, pedigree);
}

TEST(PedigreeJson, HoldsEveryPresentPersonWithItsRecordAndItsRelatives) {
  const Pedigree pedigree = FamilyDu("Hélène");
  // The text is parsed by the library, not by ReadPedigreeJson, so a mistake that writer and
  // reader shared would still show here.
  const Json json = Json::parse(PedigreeJsonText(pedigree));
  EXPECT_EQ(json["format"], "sylvane-pedigree");
  EXPECT_EQ(json["version"], 1);
  EXPECT_EQ(json["name"], "Hélène");  // UTF-8 in the text
  // In memory the name is code page 437, where 0x82 is é and 0x8a is è, one byte each; the JSON
  // holds two UTF-8 bytes for each.
  EXPECT_EQ(pedigree.Name(), "H\x82l\x8ane");
  ASSERT_EQ(json["persons"].size(), 6u);

  // Both tables are indexed by the grid's own codes, so their order matters: sex 2 must read
  // "embryo" and phenotype 2 "unknown".
  const char* sexes[] = {"male", "female", "embryo"};
  const char* phenotypes[] = {"normal", "affected", "unknown"};
  for (const Json& person : json["persons"]) {
    const int g = person["generation"];
    const int s = person["slot"];
    const Person& p = pedigree.grid.At(g, s);
    ASSERT_TRUE(p.present);
    EXPECT_EQ(person["sex"], sexes[p.sex]);
    EXPECT_EQ(person["phenotype"], phenotypes[p.phenotype]);
    EXPECT_EQ(person["carrierRisk"], p.carrierRisk);
    EXPECT_EQ(person["married"], p.married);
    EXPECT_EQ(person["marriedIn"], p.external);
    EXPECT_EQ(person["childCount"], p.childCount);
    EXPECT_EQ(person["counters"], Json(p.genotypeCount));
  }
  // Relatives are given as places in the grid, not as array indices. The order of the two keys
  // plays no part in the comparison, but the order of the two parents in their array does.
  auto place = [](int g, int s) { return Json{{"generation", g}, {"slot", s}}; };
  const Json& founder = json["persons"][0];
  EXPECT_EQ(founder["children"], 2);
  EXPECT_EQ(founder["childCount"], 3);  // two children and the daughter's husband
  EXPECT_EQ(founder["spouse"], place(1, 2));
  EXPECT_TRUE(founder["parents"].is_null());
  const Json& daughter = json["persons"][3];
  EXPECT_EQ(daughter["spouse"], place(2, 3));
  EXPECT_EQ(daughter["parents"], Json::array({place(1, 1), place(1, 2)}));
  const Json& husband = json["persons"][4];
  EXPECT_EQ(husband["spouse"], place(2, 2));
  EXPECT_TRUE(husband["parents"].is_null());
  const Json& grandchild = json["persons"][5];
  EXPECT_EQ(grandchild["parents"], Json::array({place(2, 2), place(2, 3)}));
  EXPECT_TRUE(grandchild["spouse"].is_null());
}

// Each case changes the valid text of FamilyDu and names a piece of the
// message the reader must give.
struct BadCase {
  // Printed only when a case fails, to tell which one it was.
  const char* what;
  std::function<void(Json&)> change;
  const char* message;
};

TEST(PedigreeJson, RefusesWhatIsNotExactlyItsForm) {
  // Limits are probed one step outside: 51 letters against 50, risks of -1 and 101, a child count
  // of 11. Structural cases rest on the layout: slot 1 for index 3 puts the daughter on her
  // brother's place, slot 3 for index 5 leaves 3.1 empty before the embryo, and a founder's child
  // count of 2 contradicts the three persons of generation 2. The huge slot is 2^64 - 1, which no
  // signed 64-bit integer can hold.
  const std::vector<BadCase> cases = {
      {"another format", [](Json& j) { j["format"] = "pedigree"; }, "pas un pédigrée de Sylvane"},
      {"version 2", [](Json& j) { j["version"] = 2; }, "version 2 non prise en charge"},
      {"version as text", [](Json& j) { j["version"] = "1"; }, "version non prise en charge"},
      {"no name", [](Json& j) { j.erase("name"); }, "la clé « name » manque"},
      {"unknown key", [](Json& j) { j["extra"] = 1; }, "clé inconnue « extra »"},
      {"name too long", [](Json& j) { j["name"] = std::string(51, 'x'); }, "dépasse 50"},
      {"name not in code page 437", [](Json& j) { j["name"] = "日本"; }, "caractère"},
      {"persons not a list", [](Json& j) { j["persons"] = 3; }, "doit être une liste"},
      {"person not an object", [](Json& j) { j["persons"][1] = 3; }, "n° 2 n'est pas un objet"},
      {"generation 6", [](Json& j) { j["persons"][5]["generation"] = 6; }, "« generation » hors limites"},
      {"slot 0", [](Json& j) { j["persons"][0]["slot"] = 0; }, "« slot » hors limites"},
      {"slot 1.5", [](Json& j) { j["persons"][0]["slot"] = 1.5; }, "nombre entier"},
      {"huge slot", [](Json& j) { j["persons"][0]["slot"] = 18446744073709551615ull; }, "hors limites"},
      {"two persons at one place", [](Json& j) { j["persons"][3]["slot"] = 1; }, "figure deux fois"},
      {"sex unknown", [](Json& j) { j["persons"][0]["sex"] = "woman"; }, "« sex » doit valoir"},
      {"phenotype as number", [](Json& j) { j["persons"][0]["phenotype"] = 0; }, "« phenotype » doit valoir"},
      {"carrier risk 101", [](Json& j) { j["persons"][1]["carrierRisk"] = 101; }, "« carrierRisk » hors limites"},
      {"carrier risk -1", [](Json& j) { j["persons"][1]["carrierRisk"] = -1; }, "hors limites (0 à 100)"},
      {"married as 1", [](Json& j) { j["persons"][1]["married"] = 1; }, "true ou false"},
      {"negative counter", [](Json& j) { j["persons"][1]["counters"][2] = -1; }, "« counters » hors limites"},
      {"two counters", [](Json& j) { j["persons"][1]["counters"] = {1, 2}; }, "trois nombres"},
      {"counter past 32 bits", [](Json& j) { j["persons"][1]["counters"][0] = 2147483648ll; }, "hors limites"},
      {"child count 11", [](Json& j) { j["persons"][0]["childCount"] = 11; }, "hors limites (0 à 10)"},
      {"child counts that do not add up", [](Json& j) { j["persons"][0]["childCount"] = 2; }, "grille invalide (la génération"},
      {"a gap", [](Json& j) { j["persons"][5]["slot"] = 3; }, "une personne après une place vide"},
      {"no founder couple", [](Json& j) { j["persons"].erase(1); }, "grille invalide"},
      {"wrong derived spouse", [](Json& j) { j["persons"][3]["spouse"] = nullptr; }, "« spouse » ne correspond pas"},
      {"wrong derived parents", [](Json& j) { j["persons"][5]["parents"] = nullptr; }, "« parents » ne correspond pas"},
      {"wrong derived children", [](Json& j) { j["persons"][0]["children"] = 3; }, "« children » ne correspond pas"},
      {"persons missing their key", [](Json& j) { j["persons"][0].erase("counters"); }, "« counters » manque"},
      {"top level a list", [](Json& j) { j = Json::array({1}); }, "n'est pas un objet JSON"},
  };
  const Json valid = Json::parse(PedigreeJsonText(FamilyDu()));
  for (const BadCase& c : cases) {
    // A fresh copy for each case, so that one alteration cannot cause or hide the refusal of the
    // next.
    Json changed = valid;
    c.change(changed);
    // The altered object goes back through text, so the reader meets the values as it would in a
    // file.
    const PedigreeJsonRead read = ReadPedigreeJson(changed.dump());
    EXPECT_FALSE(read.pedigree) << c.what;
    EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << ": " << read.error;
  }
}

// "children" and "parents" follow from the grid, so the reader can do without them; when they are
// there they must agree with it, as the refused cases show.
TEST(PedigreeJson, DerivedFieldsMayBeLeftOutAndKeysComeInAnyOrder) {
  Json json = Json::parse(PedigreeJsonText(FamilyDu()));
  // Taken by reference, since erasing from a copy would leave the text unchanged.
  for (Json& person : json["persons"]) {
    person.erase("children");
    person.erase("parents");
  }
  // A plain json object sorts its keys: "generation" after "counters".
  const PedigreeJsonRead read = ReadPedigreeJson(json.dump());
  ASSERT_TRUE(read.pedigree) << read.error;
  EXPECT_EQ(*read.pedigree, FamilyDu());
}

TEST(PedigreeJson, TextThatIsNoJsonIsRefusedWithoutThrowing) {
  const std::string valid = PedigreeJsonText(FamilyDu());
  // Every cut of a valid text short of its final newline, and texts that
  // push the parser.
  for (std::size_t n = 0; n + 1 < valid.size(); ++n) {
    // The loop stops before the cut that removes only the last character: without its final
    // newline the text is still complete JSON and would be accepted.
    const PedigreeJsonRead read = ReadPedigreeJson(std::string_view(valid).substr(0, n));
    // A fatal assertion, so the first cut wrongly accepted ends the test instead of repeating the
    // failure for hundreds of others.
    ASSERT_FALSE(read.pedigree) << n;
    ASSERT_FALSE(read.error.empty());
  }
  // Depth and length have messages of their own, distinct from bad syntax: 100000 open brackets
  // must be stopped for their nesting, and 2 << 20 = 2097152 blanks for their length. The bytes
  // 0xff 0xfe are not valid UTF-8, so that string is no JSON either.
  const std::vector<std::pair<std::string, const char*>> texts = {
      {std::string(100000, '['), "imbriqué trop profondément"},
      {std::string(2 << 20, ' '), "trop long"},
      {"\"\xff\xfe\"", "pas du JSON valide"},
      {"{\"format\": \"sylvane-pedigree\", \"version\": 1, \"name\": \"x\", \"persons\": [[[[[[[[[]]]]]]]]]}",
       "imbriqué"},
      {"", "pas du JSON valide"},
  };
  for (const auto& [text, message] : texts) {
    const PedigreeJsonRead read = ReadPedigreeJson(text);
    EXPECT_FALSE(read.pedigree);
    EXPECT_NE(read.error.find(message), std::string::npos) << read.error;
  }
}

}  // namespace
}  // namespace sylvane
