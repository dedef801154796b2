// The JSON form of a family: written and read back exactly, and refused
// with the line when it is not the form.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "family/family_json.h"

namespace sylvane::family {
namespace {

// Checks the JSON form of a family from both sides: what the writer puts out and what the reader
// takes or refuses. RandomFamily builds a family and a model within the form's limits, which then
// go through FamilyJsonText, ReadFamilyJson and FamilyJsonText again; SamePerson compares the
// persons field by field, leaving out the line, which the reader fills in. The other tests use
// small fixed families or hand-written text for version numbers, defaults and error messages.
// Reading can fail at two levels, the file and each family in it, so both results are looked at
// before the contents are.
bool SamePerson(const FamilyPerson& a, const FamilyPerson& b) {
  return a.id == b.id && a.sex == b.sex && a.father == b.father && a.mother == b.mother && a.partner == b.partner &&
         a.phenotype == b.phenotype && a.liabilityClass == b.liabilityClass && a.prior == b.prior &&
         a.tests == b.tests && a.knownGenotype == b.knownGenotype && a.proband == b.proband &&
         a.deceased == b.deceased && a.hypothetical == b.hypothetical && a.adopted == b.adopted &&
         a.birth == b.birth && a.age == b.age && a.year == b.year && a.count == b.count;
}

// Draws from the half-open range, 0 included and 1 not. The distribution is built anew for each
// call, so the generator is the one state that carries over from draw to draw.
double Random01(std::mt19937& random) { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }

// A random family of every field: generations of couples, some founders
// with their own prior, tests, known genotypes, marks, classes, a
// childless partner; a model with random q and penetrances.
std::pair<Family, Model> RandomFamily(std::mt19937& random) {
  // Persons are appended parents first, and father, mother and partner are indexes into f.persons,
  // so nothing may be removed or reordered once it is linked. The result has 16 to 20 persons: two
  // founders, three or four per generation over four generations, then a last daughter and her
  // husband.
  Family f;
  // The guillemets, the accent and the tab make the writer deal with both multi-byte characters
  // and a control character that JSON needs escaped.
  f.name = "famille « n° " + std::to_string(random() % 1000) + " » é\t";
  // Appends one person and returns its index, which the caller passes on as a parent, twin or
  // partner of later persons.
  const auto add = [&](Sex sex, std::int32_t father, std::int32_t mother) {
    FamilyPerson p;
    // The index makes each id unique, which matters because the form refers to parents by id. One
    // id in three also ends in a quote, an accented letter and a backslash, to exercise escaping
    // wherever an id is written.
    p.id = "p " + std::to_string(f.size()) + (random() % 3 == 0 ? "\"é\\" : "");
    p.sex = sex;
    p.father = father;
    p.mother = mother;
    p.phenotype = static_cast<Phenotype>(random() % 3);
    p.liabilityClass = 1 + static_cast<int>(random() % 3);
    // Own priors go to persons without parents, since the reader refuses one on a person who has
    // parents and is not adopted in.
    if (father == kNoParent && random() % 2 == 0) {
      std::array<GenotypeWeights, kFamilyModes> prior{};
      for (std::size_t m = 0; m < prior.size(); ++m) {
        // Halving both draws keeps a + b below 1, so the third weight stays positive: 0.3 and 0.4
        // leave 0.3 for two copies.
        const double a = Random01(random) / 2;
        // From mode 2 on the modes are X-linked and a man cannot have two copies. Taking b as 1 -
        // a makes the last weight cancel to zero: a = 0.3 gives 0.3, 0.7 and 0. A remainder there
        // would be refused on reading.
        const double b = sex == Sex::Male && m >= 2 ? 1.0 - a : Random01(random) / 2;
        prior[m] = {a, b, 1.0 - a - b};
      }
      p.prior = prior;
    }
    // The number of tests, 0 to 2, is drawn once in the loop's initialiser; drawing it in the
    // condition would change the bound at each turn.
    for (int t = static_cast<int>(random() % 3); t > 0; --t) {
      // Members of a braced list are evaluated from left to right, so the draws fall in a fixed
      // order and a given seed gives the same test results.
      p.tests.push_back(TestResult{random() % 2 == 0, Random01(random), Random01(random)});
    }
    // The values 0 to 2 are those the form accepts. They are drawn without regard to sex, so a man
    // may be given genotype 2 and must still read back.
    if (random() % 4 == 0) p.knownGenotype = static_cast<int>(random() % 3);
    // Drawn for each person separately, so a family may have no proband or several.
    p.proband = random() % 5 == 0;
    p.deceased = random() % 5 == 0;
    if (random() % 6 == 0) p.birth = static_cast<Birth>(random() % 4);
    // The remainder by 151 gives 0 to 150, the whole range the form accepts for an age, both ends
    // included.
    if (random() % 4 == 0) p.age = static_cast<int>(random() % 151);
    // Shifted by one because year 0 is outside the form's range of 1 to 9999.
    if (random() % 4 == 0) p.year = 1 + static_cast<int>(random() % 9999);
    f.persons.push_back(p);
    return static_cast<std::int32_t>(f.size() - 1);
  };
  std::int32_t father = add(Sex::Male, kNoParent, kNoParent);
  std::int32_t mother = add(Sex::Female, kNoParent, kNoParent);
  for (int g = 0; g < 4; ++g) {
    const std::int32_t son = add(Sex::Male, father, mother);
    // The sib may be of any sex, unknown included, because the line goes on through the son and
    // the sib is never made a parent.
    const std::int32_t sib = add(static_cast<Sex>(random() % 3), father, mother);
    if (random() % 2 == 0) {
      // Twins, monozygotic only when of the same sex; sometimes triplets.
      TwinGroup group{{son, sib}, static_cast<Zygosity>(random() % 3)};
      // The third member is added after the group is built, so its index is not next to a position
      // fixed beforehand; it is male like the son, and the sib alone can break the agreement of
      // sexes.
      if (random() % 3 == 0) group.members.push_back(add(Sex::Male, father, mother));
      for (const std::int32_t m : group.members) {
        // The reader refuses monozygotic twins of different sexes. The son is male, so comparing
        // each member with male is enough: a daughter or a sib of unknown sex turns the group
        // dizygotic.
        if (f.persons[static_cast<std::size_t>(m)].sex != Sex::Male && group.zygosity == Zygosity::Monozygotic) {
          group.zygosity = Zygosity::Dizygotic;
        }
      }
      f.twins.push_back(group);
    } else if (random() % 2 == 0) {
      // Reached only when the generation has no twins, so no person here is both a twin and
      // adopted.
      f.persons[static_cast<std::size_t>(sib)].adopted = random() % 2 == 0 ? Adoption::In : Adoption::Out;
    }
    const std::int32_t wife = add(Sex::Female, kNoParent, kNoParent);
    // The son and his new wife become the parents of the next generation; the wife has no parents,
    // so each turn brings in a fresh founder.
    father = son;
    mother = wife;
  }
  const std::int32_t last = add(Sex::Female, father, mother);
  const std::int32_t husband = add(Sex::Male, kNoParent, kNoParent);
  // The husband has no parents and no children, so this link is all that ties him to the family.
  // The other half is set further down, as SamePerson compares the partner on both persons.
  f.persons[static_cast<std::size_t>(last)].partner = husband;
  // Children still to come: persons without children, of no phenotype.
  std::vector<bool> parent(f.size(), false);
  // Marks whoever is named as a father or mother. It runs after the last person has been added, so
  // the table covers the whole family.
  for (const FamilyPerson& p : f.persons) {
    for (const std::int32_t q : {p.father, p.mother}) {
      if (q != kNoParent) parent[static_cast<std::size_t>(q)] = true;
    }
  }
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Parents are passed over because the form refuses a child still to come who has children; of
    // the others about one in four is marked.
    if (parent[i] || random() % 4 != 0) continue;
    f.persons[i].hypothetical = true;
    // add() has already drawn a phenotype, and the form refuses an observed one on a child still
    // to come, so it is cleared.
    f.persons[i].phenotype = Phenotype::Unknown;
  }
  f.persons[static_cast<std::size_t>(husband)].partner = last;
  Model model;
  // The form wants a frequency strictly between 0 and 1. The draw can be 0, and the small term
  // keeps the result above it; the top stays close to 0.5.
  model.alleleFrequency = Random01(random) * 0.5 + 1e-9;
  for (int m = 0; m < kFamilyModes; ++m) {
    for (int k = 1; k <= 3; ++k) {
      // Autosomal modes leave the male pair at zero: in the text they give a single list, which is
      // read into the female weights, so a drawn male value would be lost and the comparison would
      // fail. The X-linked modes carry both lists.
      model.penetrance[static_cast<std::size_t>(m)][k] =
          Penetrance{{Random01(random), Random01(random), Random01(random)},
                     m >= 2 ? std::array<double, 2>{Random01(random), Random01(random)} : std::array<double, 2>{}};
    }
  }
  return {f, model};
}

TEST(FamilyJson, RoundTripIsExact) {
  // The seed is fixed, so a failure can be repeated. The trials share one generator, so a given
  // trial is reached by running those before it.
  std::mt19937 random(1717);
  for (int trial = 0; trial < 200; ++trial) {
    const auto [family, model] = RandomFamily(random);
    const std::string text = FamilyJsonText(family, model);
    const FamilyFileRead read = ReadFamilyJson(text);
    // An error here concerns the whole file; a fault within the family is reported on the family
    // itself, checked below. ASSERT stops the test before families[0] is used.
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.families.size(), 1u);
    const FamilyRead& back = read.families[0];
    ASSERT_TRUE(back.ok()) << back.error << "\n" << text;
    EXPECT_EQ(back.family.name, family.name);
    EXPECT_EQ(back.family.twins, family.twins);
    // Checked with ASSERT because the loop indexes both lists by the same i.
    ASSERT_EQ(back.family.size(), family.size());
    for (std::size_t i = 0; i < family.size(); ++i) {
      EXPECT_TRUE(SamePerson(back.family.persons[i], family.persons[i])) << trial << " person " << i;
      // The line is not part of the written form: the reader sets it from the position in the
      // text, counting from 1.
      EXPECT_GT(back.family.persons[i].line, 0);
    }
    ASSERT_TRUE(back.model.has_value());
    // Compared without tolerance: the text must hold enough digits for each double to come back to
    // the same value.
    EXPECT_EQ(back.model->alleleFrequency, model.alleleFrequency);
    EXPECT_EQ(back.model->penetrance, model.penetrance);
    // Writing what was read must give the same text, which also catches a difference the
    // comparisons above do not look at.
    EXPECT_EQ(FamilyJsonText(back.family, *back.model), text);
  }
}

TEST(FamilyJson, NewMutationsAreWrittenInVersionTwoAndReadBack) {
  Family family;
  family.name = "X";
  family.persons.resize(1);
  family.persons[0].id = "a";
  family.persons[0].sex = Sex::Male;
  Model model;
  // Written before any mutation setting is given, to show that a model without them stays in
  // version 1 and does not mention the key.
  const std::string plain = FamilyJsonText(family, model);
  EXPECT_NE(plain.find("\"version\": 1"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("mutationRate"), std::string::npos) << plain;
  model.mutationRate = 2.5e-6;
  // Zero is a fitness in its own right and must come back as 0.0, not be dropped as if none had
  // been given.
  model.fitness = 0.0;
  model.penetrance[2][2] = {{0.0, 0.1, 0.5}, {0.0, 0.5}};
  // Mode 2 is X-linked, so both the female and the male lists are filled, for the same class 2 as
  // the penetrance above.
  model.lifetime[2][2] = {{0.0, 0.2, 1.0}, {0.0, 0.9}};
  const std::string text = FamilyJsonText(family, model);
  EXPECT_NE(text.find("\"version\": 2"), std::string::npos) << text;
  const FamilyFileRead back = ReadFamilyJson(text);
  ASSERT_TRUE(back.ok()) << back.error;
  ASSERT_TRUE(back.families[0].model);
  EXPECT_EQ(back.families[0].model->mutationRate, 2.5e-6);
  EXPECT_EQ(back.families[0].model->fitness, 0.0);
  EXPECT_EQ(back.families[0].model->lifetime, model.lifetime);
  EXPECT_EQ(FamilyJsonText(back.families[0].family, *back.families[0].model), text);
}

TEST(FamilyJson, HandWrittenFormTakesDefaults) {
  const FamilyFileRead read = ReadFamilyJson(R"({"format": "sylvane-family", "version": 1,
    "persons": [{"id": "pa", "sex": "male"}, {"id": "ma", "sex": "female"},
                {"id": "e", "sex": "unknown", "father": "pa", "mother": "ma", "phenotype": "affected"}]})");
  ASSERT_TRUE(read.ok()) << read.error;
  const FamilyRead& f = read.families[0];
  ASSERT_TRUE(f.ok()) << f.error;
  EXPECT_EQ(f.family.persons[0].phenotype, Phenotype::Unknown);
  // The text names the father by id, "pa"; the reader turns it into his index, 0.
  EXPECT_EQ(f.family.persons[2].father, 0);
  // The third person stands on the third line of the raw string, whose first line is the one with
  // the format key.
  EXPECT_EQ(f.family.persons[2].line, 3);
  // The text has no model at all, yet one is present after reading, equal to a default Model.
  EXPECT_EQ(f.model->alleleFrequency, Model().alleleFrequency);
  EXPECT_EQ(f.model->penetrance, Model().penetrance);
  // This text breaks off inside the persons list: the format must be found without the document
  // being complete.
  EXPECT_EQ(JsonFormatOf(R"({"version": 1, "format": "sylvane-family", "persons": [)"), "sylvane-family");
  // A format key inside a nested object does not count; the one at the top level does, even when
  // it comes later.
  EXPECT_EQ(JsonFormatOf(R"({"a": {"format": "x"}, "format": "sylvane-pedigree"})"), "sylvane-pedigree");
  EXPECT_EQ(JsonFormatOf("[1, 2]"), "");
}

// A model that gives penetrances defines only the modes it names, class 1
// keeping its default in a named mode that gives another class; a model
// naming none keeps the four defaults (HandWrittenFormTakesDefaults).
TEST(FamilyJson, PenetrancesGivenDefineOnlyTheirModes) {
  // Wraps a penetrance object in a minimal file and returns the model read. EXPECT is used because
  // gtest's ASSERT cannot return from a function that gives a value; on failure a default Model is
  // returned instead of reaching into a missing one. Only the file's own result is checked, as the
  // person list is empty.
  const auto modelOf = [](const std::string& penetrance) {
    const FamilyFileRead read = ReadFamilyJson(R"({"format": "sylvane-family", "version": 1, "model": )"
                                               R"({"penetrance": )" + penetrance + R"(}, "persons": []})");
    EXPECT_TRUE(read.ok()) << read.error;
    return read.ok() && read.families[0].model ? *read.families[0].model : Model();
  };
  const Model ar = modelOf(R"({"ar": {"1": [0, 0, 0.9]}})");
  EXPECT_EQ(ar.penetrance[0].size(), 1u);
  ASSERT_NE(ar.Find(0, 1), nullptr);
  EXPECT_EQ(ar.Find(0, 1)->female[2], 0.9);
  // Modes not named must have no penetrance, rather than fall back to their defaults.
  for (int mode : {1, 2, 3}) EXPECT_EQ(ar.Find(mode, 1), nullptr) << mode;

  const Model classTwo = modelOf(R"({"xld": {"2": {"female": [0, 0.5, 1], "male": [0, 0.5]}}})");
  ASSERT_NE(classTwo.Find(3, 1), nullptr);
  // The text gives class 2 alone, so class 1 of the same mode must still hold its default.
  EXPECT_EQ(*classTwo.Find(3, 1), DefaultPenetrance(3));
  ASSERT_NE(classTwo.Find(3, 2), nullptr);
  for (int mode : {0, 1, 2}) EXPECT_TRUE(classTwo.penetrance[static_cast<std::size_t>(mode)].empty()) << mode;

  // A mode written with no class (as the form writes a model lacking it)
  // names nothing: the file round-trips.
  const Model written = modelOf(R"({"ar": {}, "ad": {"1": [0, 0.8, 1]}, "xlr": {}, "xld": {}})");
  EXPECT_EQ(written.Find(0, 1), nullptr);
  ASSERT_NE(written.Find(1, 1), nullptr);
  // Naming modes without any class counts as giving no penetrance, so all the defaults stay,
  // unlike the text above, where one mode has a class.
  EXPECT_EQ(modelOf(R"({"ar": {}, "ad": {}})").penetrance, Model().penetrance);
}

TEST(FamilyJson, TwinsAndAdoptionAreWrittenInVersionThreeOnlyWhenPresent) {
  Family family;
  family.name = "X";
  for (const char* id : {"a", "b", "c", "d"}) {
    FamilyPerson p;
    p.id = id;
    p.sex = p.id == "b" ? Sex::Female : Sex::Male;
    // Ids are compared as strings, so "c" and "d" become children of persons 0 and 1, who are
    // already in the list.
    if (p.id > "b") {
      p.father = 0;
      p.mother = 1;
    }
    family.persons.push_back(p);
  }
  const Model model;
  EXPECT_NE(FamilyJsonText(family, model).find("\"version\": 1"), std::string::npos);
  family.persons[3].adopted = Adoption::In;
  // The same weights serve in the four modes because they give a man no second copy, which the
  // X-linked modes would refuse.
  family.persons[3].prior = std::array<GenotypeWeights, kFamilyModes>{
      GenotypeWeights{0.5, 0.5, 0}, GenotypeWeights{0.5, 0.5, 0}, GenotypeWeights{0.5, 0.5, 0},
      GenotypeWeights{0.5, 0.5, 0}};
  const std::string adopted = FamilyJsonText(family, model);
  EXPECT_NE(adopted.find("\"version\": 3"), std::string::npos) << adopted;
  EXPECT_NE(adopted.find("\"adopted\": \"in\""), std::string::npos) << adopted;
  EXPECT_EQ(adopted.find("twins"), std::string::npos) << adopted;
  // An adopted-in person is a founder for the calculation: his own prior is read back.
  const FamilyFileRead back = ReadFamilyJson(adopted);
  ASSERT_TRUE(back.ok() && back.families[0].ok()) << back.error << back.families[0].error;
  EXPECT_EQ(back.families[0].family.persons[3].prior, family.persons[3].prior);
  // Both the adoption and the prior are taken back, so the version 3 checked next comes from the
  // twins alone and no prior is left on a person with parents.
  family.persons[3].adopted = Adoption::None;
  family.persons[3].prior.reset();
  family.twins.push_back({{2, 3}, Zygosity::Monozygotic});
  const std::string twins = FamilyJsonText(family, model);
  EXPECT_NE(twins.find("\"version\": 3"), std::string::npos) << twins;
  // Twins are written by id, not by index. The pattern includes the line breaks and indentation,
  // so a change in the writer's layout breaks this check too.
  EXPECT_NE(twins.find("\"members\": [\n        \"c\",\n        \"d\"\n      ],\n      \"zygosity\": \"monozygotic\""),
            std::string::npos)
      << twins;
}

TEST(FamilyJson, SiblingCountsAreWrittenInVersionThreeAndReadBack) {
  Family family;
  family.name = "X";
  for (const char* id : {"a", "b", "c", "d"}) {
    FamilyPerson p;
    p.id = id;
    p.sex = p.id == "b" ? Sex::Female : Sex::Male;
    if (p.id > "b") {
      p.father = 0;
      p.mother = 1;
    }
    family.persons.push_back(p);
  }
  const Model model;
  EXPECT_EQ(FamilyJsonText(family, model).find("count"), std::string::npos);
  // RandomFamily never sets a count, so this test is where its round trip is covered: one exact
  // number, and one unknown number, which is written as the letter n.
  family.persons[2].count = 3;
  family.persons[3].count = kUnknownCount;
  const std::string text = FamilyJsonText(family, model);
  EXPECT_NE(text.find("\"version\": 3"), std::string::npos) << text;
  EXPECT_NE(text.find("\"count\": 3"), std::string::npos) << text;
  EXPECT_NE(text.find("\"count\": \"n\""), std::string::npos) << text;
  const FamilyFileRead back = ReadFamilyJson(text);
  ASSERT_TRUE(back.ok() && back.families[0].ok()) << back.error << back.families[0].error;
  const Family& read = back.families[0].family;
  ASSERT_EQ(read.size(), family.size());
  for (std::size_t i = 0; i < family.size(); ++i) EXPECT_TRUE(SamePerson(read.persons[i], family.persons[i])) << i;
  EXPECT_EQ(FamilyJsonText(read, model), text);
}

TEST(FamilyJson, RefusesWhatIsNotTheFormNamingTheLine) {
  const std::string head = "{\"format\": \"sylvane-family\", \"version\": 1,\n \"persons\": [\n";
  // Parents a and b, a son c and a daughter d, before the key that follows.
  const std::string kTrio =
      "{\"format\": \"sylvane-family\", \"version\": 3,\n \"persons\": [\n{\"id\": \"a\", \"sex\": \"male\"},\n"
      "{\"id\": \"b\", \"sex\": \"female\"},\n{\"id\": \"c\", \"sex\": \"male\", \"father\": \"a\", \"mother\": \"b\"},\n"
      "{\"id\": \"d\", \"sex\": \"female\", \"father\": \"a\", \"mother\": \"b\"}],\n";
  struct Case {
    std::string text;
    std::string expected;
  };
  // The version decides which fault is expected: "count" is an unknown key in version 2, while
  // version 3 knows it and refuses just the value, such as 1, 2.5 or a capital N. Each expected
  // text is a part of the message, so the wording around it may change.
  const std::vector<Case> cases = {
      {"{\"format\": \"sylvane-family\",\n \"version\": 1,\n \"persons\": [}", "ligne 3 : JSON mal formé"},
      {"[1]", "un objet JSON est attendu"},
      {"{\"format\": \"other\", \"version\": 1, \"persons\": []}", "ce n'est pas une famille de Sylvane"},
      {"{\"format\": \"sylvane-family\", \"version\": 4, \"persons\": []}", "version du format inconnue"},
      // Twins and adoption are of version 3: a version 2 file is read as before.
      {"{\"format\": \"sylvane-family\", \"version\": 2, \"persons\": [], \"twins\": []}", "clé inconnue « twins »"},
      {"{\"format\": \"sylvane-family\", \"version\": 2, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"adopted\": \"in\"}]}",
       "clé inconnue « adopted »"},
      {"{\"format\": \"sylvane-family\", \"version\": 3, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"adopted\": \"yes\"}]}",
       "« adopted » doit être \"in\" ou \"out\""},
      {"{\"format\": \"sylvane-family\", \"version\": 2, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"age\": 3}]}",
       "clé inconnue « age »"},
      {"{\"format\": \"sylvane-family\", \"version\": 2, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"count\": 3}]}",
       "clé inconnue « count »"},
      {"{\"format\": \"sylvane-family\", \"version\": 3, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"count\": 1}]}",
       "« count » doit être un entier de 2 à 999 ou \"n\""},
      {"{\"format\": \"sylvane-family\", \"version\": 3, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"count\": \"N\"}]}",
       "« count » doit être un entier de 2 à 999 ou \"n\""},
      {"{\"format\": \"sylvane-family\", \"version\": 3, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"count\": 2.5}]}",
       "« count » doit être un entier de 2 à 999 ou \"n\""},
      {"{\"format\": \"sylvane-family\", \"version\": 3, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"age\": 151}]}",
       "« age » doit être un entier de 0 à 150"},
      {"{\"format\": \"sylvane-family\", \"version\": 3, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"year\": 1950.5}]}",
       "« year » doit être un entier de 1 à 9999"},
      {"{\"format\": \"sylvane-family\", \"version\": 3, \"persons\": [{\"id\": \"a\", \"sex\": \"male\", "
       "\"birth\": \"abortion\"}]}",
       "« birth » doit être \"born\", \"pregnancy\", \"stillbirth\" ou \"miscarriage\""},
      {kTrio + "\"twins\": [{\"members\": [\"c\", \"z\"], \"zygosity\": \"unknown\"}]}",
       "« twins » : « z » n'est pas dans la famille"},
      {kTrio + "\"twins\": [{\"members\": [\"c\", \"d\"], \"zygosity\": \"identical\"}]}",
       "« twins » : une liste de {\"members\""},
      {kTrio + "\"twins\": [{\"members\": [\"c\", \"d\"], \"zygosity\": \"unknown\", \"x\": 1}]}",
       "« twins » : clé inconnue « x »"},
      {kTrio + "\"twins\": [{\"members\": [\"c\", \"d\"], \"zygosity\": \"monozygotic\"}]}",
       "les vrais jumeaux « c » (ligne 5) et « d » (ligne 6) doivent être du même sexe"},
      {kTrio + "\"twins\": [{\"members\": [\"a\", \"d\"], \"zygosity\": \"dizygotic\"}]}",
       "les jumeaux « a » (ligne 3) et « d » (ligne 6) doivent avoir le même père et la même mère"},
      // A child still to come has no phenotype and no children.
      {head + "{\"id\": \"a\", \"sex\": \"male\"},\n{\"id\": \"b\", \"sex\": \"female\"},\n"
              "{\"id\": \"h\", \"sex\": \"male\", \"father\": \"a\", \"mother\": \"b\", \"hypothetical\": true, "
              "\"phenotype\": \"affected\"}]}",
       "ligne 5 : « h » est un enfant à venir : son phénotype ne peut pas être observé"},
      {head + "{\"id\": \"a\", \"sex\": \"male\"},\n{\"id\": \"b\", \"sex\": \"female\"},\n"
              "{\"id\": \"h\", \"sex\": \"male\", \"father\": \"a\", \"mother\": \"b\", \"hypothetical\": true},\n"
              "{\"id\": \"w\", \"sex\": \"female\"},\n{\"id\": \"k\", \"sex\": \"male\", \"father\": \"h\", "
              "\"mother\": \"w\"}]}",
       "ligne 5 : « h » est un enfant à venir : il ne peut pas avoir d'enfant (« k »)"},
      // New mutations are of version 2: a version 1 file is read as before.
      {"{\"format\": \"sylvane-family\", \"version\": 1, \"persons\": [], \"model\": {\"mutationRate\": 0.001}}",
       "clé inconnue dans « model » : « mutationRate »"},
      {"{\"format\": \"sylvane-family\", \"version\": 2, \"persons\": [], \"model\": {\"mutationRate\": 1}}",
       "« mutationRate » doit être un nombre de 0 à 1 (exclu)"},
      {"{\"format\": \"sylvane-family\", \"version\": 2, \"persons\": [], \"model\": {\"fitness\": -0.5}}",
       "« fitness » doit être"},
      {"{\"format\": \"sylvane-family\", \"version\": 1}", "« persons » manque"},
      {"{\"format\": \"sylvane-family\", \"version\": 1, \"persons\": [], \"x\": 1}", "clé inconnue « x »"},
      {"{\"format\": \"sylvane-family\", \"version\": 1, \"persons\": [], \"model\": {\"alleleFrequency\": 1}}",
       "strictement entre 0 et 1"},
      {"{\"format\": \"sylvane-family\", \"version\": 1, \"persons\": [], \"model\": {\"penetrance\": {\"xlr\": "
       "{\"1\": [0, 0, 1]}}}}",
       "pénétrance xlr, classe « 1 »"},
      {head + "{\"id\": \"a\", \"sex\": \"male\"},\n{\"id\": \"b\", \"sex\": \"woman\"}]}",
       "ligne 4 : personne n° 2 (« b ») : « sex » doit être"},
      {head + "{\"id\": \"a\", \"sex\": \"male\", \"liabilityClass\": 0}]}", "ligne 3 : personne n° 1"},
      {head + "{\"id\": \"a\", \"sex\": \"male\", \"tests\": [{\"result\": \"maybe\"}]}]}", "chaque test"},
      {head + "{\"id\": \"a\", \"sex\": \"male\", \"genotype\": 3}]}", "« genotype » doit être 0, 1 ou 2"},
      {head + "{\"id\": \"a\", \"sex\": \"male\", \"colour\": 3}]}", "clé inconnue « colour »"},
      {head + "{\"id\": \"a\", \"sex\": \"male\", \"prior\": {\"ar\": [1, 0, 0]}}]}", "« prior »"},
      {head + "{\"id\": \"a\", \"sex\": \"male\", \"prior\": {\"ar\": [1, 0, 0], \"ad\": [1, 0, 0], "
              "\"xlr\": [0.5, 0, 0.5], \"xld\": [1, 0, 0]}}]}",
       "un homme n'a pas deux copies en xlr"},
      {head + "{\"id\": \"a\", \"sex\": \"male\"},\n{\"id\": \"b\", \"sex\": \"male\", \"father\": \"a\", \"mother\": \"z\"}]}",
       "ligne 4 : la mère de « b », « z », n'est pas dans la famille"},
      {head + "{\"id\": \"a\", \"sex\": \"male\"},\n{\"id\": \"b\", \"sex\": \"female\"},\n"
              "{\"id\": \"c\", \"sex\": \"male\", \"father\": \"a\", \"mother\": \"b\", \"prior\": "
              "{\"ar\": [1, 0, 0], \"ad\": [1, 0, 0], \"xlr\": [1, 0, 0], \"xld\": [1, 0, 0]}}]}",
       "ligne 5 : « c » a des parents : seul un fondateur"},
      {std::string(20, '[') + std::string(20, ']'), "imbrique plus de 8 niveaux"},
  };
  for (const Case& c : cases) {
    const FamilyFileRead read = ReadFamilyJson(c.text);
    // Takes the file's error, or else the first family's, since faults are reported at either
    // level. An empty family list gives an empty message, which fails the search below instead of
    // indexing past the end.
    const std::string error = read.ok() ? (read.families.empty() ? "" : read.families[0].error) : read.error;
    // EXPECT lets the remaining cases run after a failure, and the message shows the text with the
    // error it gave.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n→ " << error;
  }
}

}  // namespace
}  // namespace sylvane::family
