// The editing operations on small families: what each does, what each
// refuses and why, deletion and what it cuts off, couples without
// children, undo and redo, the saved state.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "family/check.h"
#include "family/family_generators.h"
#include "family/family_json.h"
#include "family_edit/family_editor.h"
#include "same_document.h"
#include "text/cp437.h"

namespace sylvane::family_edit {
namespace {

using family::Family;
using family::FamilyPerson;
using family::Phenotype;
using family::Sex;
using family::TestResult;
using family::Adoption;
using family::Zygosity;
using family::test::Person;
using test::DocumentDifference;
using test::Lines;

EditedFamily Document(Family family) {
  EditedFamily document;
  document.family = std::move(family);
  return document;
}

// I1 (man) and I2 (woman) with their son II1, a child U of unknown sex and
// a future child A; II1's wife II2, married in, no children (she names him
// as her partner).
Family Nuclear() {
  Family f;
  f.name = "Dupont";
  f.persons = {Person("I1", Sex::Male), Person("I2", Sex::Female), Person("II1", Sex::Male, 0, 1),
               Person("II2", Sex::Female), Person("U", Sex::Unknown, 0, 1), Person("A", Sex::Unknown, 0, 1)};
  f.persons[3].partner = 2;
  f.persons[5].hypothetical = true;
  return f;
}

// Each person's links by identifier, which deletion must keep for the
// persons who stay whatever their new indices.
std::map<std::string, std::string> LinksById(const Family& f) {
  const auto id = [&](std::int32_t i) { return i == kNoPerson ? std::string("-") : f.persons[i].id; };
  std::map<std::string, std::string> links;
  for (const FamilyPerson& p : f.persons) links[p.id] = id(p.father) + " " + id(p.mother) + " " + id(p.partner);
  return links;
}

Index IndexOf(const Family& f, const std::string& id) {
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.persons[i].id == id) return static_cast<Index>(i);
  }
  return kNoPerson;
}

struct Refusal {
  const char* what;
  std::function<EditResult(FamilyEditor&)> operation;
  const char* reason;  // a part of the refusal
};

TEST(FamilyEditorTest, RefusesWhatWouldBreakARuleAndChangesNothing) {
  family::Model noClassOne;
  // A mode defined by another class alone: class 1 missing there.
  noClassOne.penetrance[2][2] = family::DefaultPenetrance(2);
  noClassOne.penetrance[2].erase(1);
  family::Model noMode;
  for (auto& classes : noMode.penetrance) classes.clear();
  family::Model badPenetrance;
  badPenetrance.penetrance[1][1].female[2] = 1.5;
  family::Model badFrequency;
  badFrequency.alleleFrequency = 1.0;
  const std::vector<Refusal> refusals = {
      {"father's sex", [](FamilyEditor& e) { return e.SetSex(0, Sex::Female); }, "« I1 » est le père de « II1 » : il reste un homme"},
      {"mother's sex", [](FamilyEditor& e) { return e.SetSex(1, Sex::Unknown); }, "« I2 » est la mère de « II1 » : elle reste une femme"},
      {"partner of one sex", [](FamilyEditor& e) { return e.SetSex(3, Sex::Male); }, "seraient du même sexe"},
      {"no such person", [](FamilyEditor& e) { return e.SetPhenotype(6, Phenotype::Affected); }, "pas de personne n° 6"},
      {"negative index", [](FamilyEditor& e) { return e.SetDeceased(-1, true); }, "pas de personne n° -1"},
      {"identifier taken", [](FamilyEditor& e) { return e.SetIdentifier(2, "I1"); }, "« I1 » est déjà celui d'une autre personne"},
      {"empty identifier", [](FamilyEditor& e) { return e.SetIdentifier(2, ""); }, "vide"},
      {"control character", [](FamilyEditor& e) { return e.SetIdentifier(2, "a\nb"); }, "caractère de contrôle"},
      {"broken UTF-8", [](FamilyEditor& e) { return e.SetIdentifier(2, "a\xff"); }, "mal codé"},
      {"long identifier", [](FamilyEditor& e) { return e.SetIdentifier(2, std::string(257, 'x')); }, "256 octets au plus"},
      {"class 0", [](FamilyEditor& e) { return e.SetLiabilityClass(2, 0); }, "la classe de risque va de 1 à 1000"},
      {"class 1001", [](FamilyEditor& e) { return e.SetLiabilityClass(2, 1001); }, "de 1 à 1000"},
      {"sensitivity", [](FamilyEditor& e) { return e.AddTest(2, TestResult{true, 1.5, 1.0}); }, "sensibilité"},
      {"specificity NaN", [](FamilyEditor& e) { return e.AddTest(2, TestResult{false, 1.0, std::nan("")}); }, "spécificité"},
      {"too many tests", [](FamilyEditor& e) { return e.SetTests(2, std::vector<TestResult>(101)); }, "100 tests au plus"},
      {"three copies", [](FamilyEditor& e) { return e.SetKnownGenotype(2, 3); }, "0, 1 ou 2"},
      {"name with a tab", [](FamilyEditor& e) { return e.SetName("a\tb"); }, "caractère de contrôle"},
      {"allele frequency 1", [&](FamilyEditor& e) { return e.SetModel(badFrequency); }, "fréquence de l'allèle"},
      {"model without class 1", [&](FamilyEditor& e) { return e.SetModel(noClassOne); }, "classe de risque 1"},
      {"model without a mode", [&](FamilyEditor& e) { return e.SetModel(noMode); }, "au moins un mode"},
      {"penetrance above 1", [&](FamilyEditor& e) { return e.SetModel(badPenetrance); }, "probabilité"},
      {"mode 5", [](FamilyEditor& e) { return e.SetMode(5); }, "mode inconnu"},
      {"mode -1", [](FamilyEditor& e) { return e.SetMode(-1); }, "mode inconnu"},
      {"parents twice", [](FamilyEditor& e) { return e.AddParents(2); }, "« II1 » a déjà ses parents"},
      {"own partner", [](FamilyEditor& e) { return e.AddPartner(2, 2); }, "son propre conjoint"},
      {"couple by a link", [](FamilyEditor& e) { return e.AddPartner(2, 3); }, "forment déjà un couple"},
      {"couple by a child", [](FamilyEditor& e) { return e.AddPartner(1, 0); }, "forment déjà un couple"},
      {"partners of one sex", [](FamilyEditor& e) { return e.AddPartner(0, 2); }, "sont du même sexe"},
      {"future child's partner", [](FamilyEditor& e) { return e.AddPartner(5); }, "enfant à venir"},
      {"future child as partner", [](FamilyEditor& e) { return e.AddPartner(3, 5); }, "enfant à venir"},
      {"child of unknown sex", [](FamilyEditor& e) { return e.AddChild(4, kNoPerson, Sex::Male); }, "« U » est de sexe inconnu"},
      {"child with unknown sex", [](FamilyEditor& e) { return e.AddChild(3, 4, Sex::Male); }, "« U » est de sexe inconnu"},
      {"child of two men", [](FamilyEditor& e) { return e.AddChild(2, 0, Sex::Male); }, "sont du même sexe"},
      {"child of oneself", [](FamilyEditor& e) { return e.AddChild(2, 2, Sex::Male); }, "deux parents"},
      {"child of a future child", [](FamilyEditor& e) { return e.AddChild(3, 5, Sex::Male); }, "enfant à venir"},
      {"phenotype of a future child", [](FamilyEditor& e) { return e.SetPhenotype(5, Phenotype::Affected); },
       "pas de phénotype observé"},
      {"no child asked", [](FamilyEditor& e) { return e.AddChildren(2, 3, {}); }, "aucun enfant"},
      {"sibling of a founder", [](FamilyEditor& e) { return e.AddSibling(0, Sex::Female); }, "« I1 » n'a pas de parents"},
      {"future child of two men", [](FamilyEditor& e) { return e.AddFutureChild(0, 2, Sex::Unknown); }, "un homme et une femme"},
      {"sex out of range", [](FamilyEditor& e) { return e.SetSex(4, static_cast<Sex>(7)); }, "sexe inconnu du programme"},
      {"own twin", [](FamilyEditor& e) { return e.MakeTwins(2, 2, Zygosity::Dizygotic); }, "« II1 » ne peut pas être son propre jumeau"},
      {"twins without parents", [](FamilyEditor& e) { return e.MakeTwins(0, 1, Zygosity::Dizygotic); }, "« I1 » n'a pas de parents"},
      {"twins of other parents", [](FamilyEditor& e) { return e.MakeTwins(2, 3, Zygosity::Unknown); },
       "n'ont pas le même père et la même mère"},
      {"future child's twin", [](FamilyEditor& e) { return e.MakeTwins(2, 5, Zygosity::Dizygotic); }, "enfant à venir"},
      {"identical twins of two sexes", [](FamilyEditor& e) { return e.MakeTwins(2, 4, Zygosity::Monozygotic); },
       "les vrais jumeaux « II1 » et « U » doivent être du même sexe"},
      {"zygosity out of range", [](FamilyEditor& e) { return e.MakeTwins(2, 4, static_cast<Zygosity>(9)); }, "zygotie inconnue"},
      {"twin of no one", [](FamilyEditor& e) { return e.MakeTwins(2, 6, Zygosity::Dizygotic); }, "pas de personne n° 6"},
      {"zygosity of no twin", [](FamilyEditor& e) { return e.SetTwinZygosity(2, Zygosity::Dizygotic); }, "« II1 » n'a pas de jumeau"},
      {"leaving no group", [](FamilyEditor& e) { return e.LeaveTwinGroup(4); }, "« U » n'a pas de jumeau"},
      {"founder adopted in", [](FamilyEditor& e) { return e.SetAdopted(3, Adoption::In); }, "« II2 » n'a pas de parents dans la famille"},
      {"future child adopted", [](FamilyEditor& e) { return e.SetAdopted(5, Adoption::Out); }, "enfant à venir"},
      {"adoption out of range", [](FamilyEditor& e) { return e.SetAdopted(2, static_cast<Adoption>(5)); }, "adoption inconnue"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    FamilyEditor editor(Document(Nuclear()));
    // A step done, and one undone that a refusal must leave to redo.
    ASSERT_TRUE(editor.SetPhenotype(0, Phenotype::Affected).ok());
    ASSERT_TRUE(editor.SetProband(2, true).ok());
    ASSERT_TRUE(editor.Undo());
    const EditedFamily before = editor.document();
    const EditResult result = refusal.operation(editor);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.refusal.find(refusal.reason), std::string::npos) << result.refusal;
    EXPECT_TRUE(result.added.empty());
    std::string cp437;
    EXPECT_TRUE(TryCp437(result.refusal, cp437)) << result.refusal;
    EXPECT_EQ(DocumentDifference(before, editor.document(), Lines::Compared), "");
    EXPECT_EQ(editor.StepsDone(), 1u);
    EXPECT_TRUE(editor.CanRedo()) << "a refusal keeps what can be redone";
  }
}


// The family passes the readers' checks and reads back the same from its
// JSON form.
void ExpectSound(const FamilyEditor& editor) {
  const auto fault = family::CheckFamily(editor.family());
  ASSERT_FALSE(fault) << *fault;
  const family::FamilyFileRead read = family::ReadFamilyJson(family::FamilyJsonText(editor.family(), editor.model()));
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_TRUE(read.families[0].ok()) << read.families[0].error;
  EditedFamily reopened{read.families[0].family, *read.families[0].model, editor.document().mode};
  EXPECT_EQ(DocumentDifference(editor.document(), reopened, Lines::Ignored), "");
}

TEST(FamilyEditorTest, NewFamilyIsOnePersonUnchanged) {
  FamilyEditor editor = FamilyEditor::NewFamily("Martin", Sex::Female);
  ASSERT_EQ(editor.family().size(), 1u);
  EXPECT_EQ(editor.family().name, "Martin");
  EXPECT_EQ(editor.family().persons[0].id, "1");
  EXPECT_EQ(editor.family().persons[0].sex, Sex::Female);
  EXPECT_FALSE(editor.Changed());
  EXPECT_FALSE(editor.CanUndo());
  ExpectSound(editor);
  const DeletionPlan plan = editor.PlanDeletion(0);
  EXPECT_NE(plan.refusal.find("au moins une personne"), std::string::npos);
  EXPECT_FALSE(editor.Delete(0).ok());
}

TEST(FamilyEditorTest, AddsPersonsWithLinksAndFreshIdentifiers) {
  FamilyEditor editor = FamilyEditor::NewFamily("Martin", Sex::Male);
  EditResult parents = editor.AddParents(0);
  ASSERT_TRUE(parents.ok()) << parents.refusal;
  ASSERT_EQ(parents.added, (std::vector<Index>{1, 2}));
  EXPECT_EQ(editor.family().persons[1].sex, Sex::Male);
  EXPECT_EQ(editor.family().persons[2].sex, Sex::Female);
  EXPECT_EQ(editor.family().persons[0].father, 1);
  EXPECT_EQ(editor.family().persons[0].mother, 2);
  EXPECT_TRUE(editor.family().IsFounder(1) && editor.family().IsFounder(2));
  EXPECT_EQ(editor.family().persons[1].id, "2");
  EXPECT_EQ(editor.family().persons[2].id, "3");

  const EditResult sister = editor.AddSibling(0, Sex::Female);
  ASSERT_TRUE(sister.ok()) << sister.refusal;
  EXPECT_EQ(editor.family().persons[3].father, 1);
  EXPECT_EQ(editor.family().persons[3].mother, 2);
  EXPECT_EQ(editor.family().persons[3].sex, Sex::Female);

  // A child of an unknown partner: the partner first, then the children.
  const Sex twins[] = {Sex::Male, Sex::Female, Sex::Unknown};
  const EditResult children = editor.AddChildren(3, kNoPerson, twins);
  ASSERT_TRUE(children.ok()) << children.refusal;
  ASSERT_EQ(children.added, (std::vector<Index>{4, 5, 6, 7}));
  EXPECT_EQ(editor.family().persons[4].sex, Sex::Male);
  for (Index child : {5, 6, 7}) {
    EXPECT_EQ(editor.family().persons[child].father, 4);
    EXPECT_EQ(editor.family().persons[child].mother, 3);
  }
  EXPECT_EQ(editor.family().persons[7].sex, Sex::Unknown);
  EXPECT_EQ(editor.PartnersOf(3), (std::vector<Index>{4}));

  // An identifier set by hand that is a number: the next new one follows it.
  ASSERT_TRUE(editor.SetIdentifier(7, "41").ok());
  const EditResult brother = editor.AddSibling(7, Sex::Male);
  ASSERT_TRUE(brother.ok());
  EXPECT_EQ(editor.family().persons.back().id, "42");

  // A future child is named after its parents, as the companion names one,
  // and by a number when that name is taken.
  for (const char* id : {"2+3", "43"}) {
    const EditResult future = editor.AddFutureChild(2, 1, Sex::Unknown);  // either order
    ASSERT_TRUE(future.ok()) << future.refusal;
    const FamilyPerson& unborn = editor.family().persons[static_cast<std::size_t>(future.added[0])];
    EXPECT_EQ(unborn.id, id);
    EXPECT_TRUE(unborn.hypothetical);
    EXPECT_EQ(unborn.father, 1);
    EXPECT_EQ(unborn.mother, 2);
  }
  ExpectSound(editor);
}

TEST(FamilyEditorTest, SetsEveryFieldOfAPerson) {
  FamilyEditor editor(Document(Nuclear()));
  ASSERT_TRUE(editor.SetSex(4, Sex::Female).ok());
  ASSERT_TRUE(editor.SetPhenotype(2, Phenotype::Affected).ok());
  ASSERT_TRUE(editor.SetLiabilityClass(2, 3).ok());
  ASSERT_TRUE(editor.SetProband(2, true).ok());
  ASSERT_TRUE(editor.SetDeceased(0, true).ok());
  ASSERT_TRUE(editor.SetIdentifier(3, "épouse « B »").ok());
  ASSERT_TRUE(editor.AddTest(2, TestResult{true, 0.9, 0.95}).ok());
  ASSERT_TRUE(editor.AddTest(2, TestResult{false, 0.8, 1.0}).ok());
  ASSERT_TRUE(editor.SetKnownGenotype(3, 1).ok());
  ASSERT_TRUE(editor.SetName("Dupont-Durand").ok());
  family::Model model;
  model.alleleFrequency = 0.02;
  model.penetrance[0][3] = family::Penetrance{{0.0, 0.1, 0.9}, {}};
  ASSERT_TRUE(editor.SetModel(model).ok());
  ASSERT_TRUE(editor.SetMode(1).ok());
  const FamilyPerson& p = editor.family().persons[2];
  EXPECT_EQ(editor.family().persons[4].sex, Sex::Female);
  EXPECT_EQ(p.phenotype, Phenotype::Affected);
  EXPECT_EQ(p.liabilityClass, 3);
  EXPECT_TRUE(p.proband);
  EXPECT_TRUE(editor.family().persons[0].deceased);
  EXPECT_EQ(editor.family().persons[3].id, "épouse « B »");
  EXPECT_EQ(p.tests, (std::vector<TestResult>{{true, 0.9, 0.95}, {false, 0.8, 1.0}}));
  EXPECT_EQ(editor.family().persons[3].knownGenotype, 1);
  EXPECT_EQ(editor.family().name, "Dupont-Durand");
  EXPECT_EQ(editor.model().alleleFrequency, 0.02);
  EXPECT_EQ(editor.document().mode, 1);
  EXPECT_EQ(editor.StepsDone(), 12u);
  ASSERT_TRUE(editor.SetKnownGenotype(3, std::nullopt).ok());
  ASSERT_TRUE(editor.SetTests(2, {}).ok());
  EXPECT_FALSE(editor.family().persons[3].knownGenotype);
  EXPECT_TRUE(editor.family().persons[2].tests.empty());
  ExpectSound(editor);
}

TEST(FamilyEditorTest, ChangingNothingIsNoStep) {
  FamilyEditor editor(Document(Nuclear()));
  EXPECT_TRUE(editor.SetSex(0, Sex::Male).ok());
  EXPECT_TRUE(editor.SetProband(2, false).ok());
  EXPECT_TRUE(editor.SetIdentifier(2, "II1").ok());
  EXPECT_TRUE(editor.SetModel(family::Model()).ok());
  EXPECT_TRUE(editor.SetName("Dupont").ok());
  EXPECT_TRUE(editor.SetMode(kSuggestedMode).ok());
  EXPECT_EQ(editor.StepsDone(), 0u);
  EXPECT_FALSE(editor.Changed());
}

// A founder's own genotype prior holds for one sex and for a person without
// parents: it goes, and the note says so, when either stops being true.
TEST(FamilyEditorTest, APriorGivesWayToParentsAndToAnotherSex) {
  Family f = Nuclear();
  std::array<family::GenotypeWeights, family::kFamilyModes> prior{};
  for (auto& weights : prior) weights = {0.5, 0.5, 0.0};
  f.persons[3].prior = prior;
  {
    FamilyEditor editor(Document(f));
    const EditResult parents = editor.AddParents(3);
    ASSERT_TRUE(parents.ok());
    EXPECT_FALSE(editor.family().persons[3].prior);
    EXPECT_NE(parents.note.find("cède la place à ses parents"), std::string::npos);
    ExpectSound(editor);
    editor.Undo();
    EXPECT_TRUE(editor.family().persons[3].prior);
  }
  FamilyEditor editor(Document(f));
  const EditResult sex = editor.SetSex(3, Sex::Unknown);
  ASSERT_TRUE(sex.ok()) << sex.refusal;
  EXPECT_FALSE(editor.family().persons[3].prior);
  EXPECT_NE(sex.note.find("est retirée"), std::string::npos);
}

// --- Couples without children --------------------------------------------------

TEST(FamilyEditorTest, APersonHasSeveralPartnersWithoutChildren) {
  FamilyEditor editor = FamilyEditor::NewFamily("Martin", Sex::Male);
  ASSERT_TRUE(editor.AddPartner(0).ok());
  ASSERT_TRUE(editor.AddPartner(0).ok());
  const EditResult third = editor.AddPartner(0);
  ASSERT_TRUE(third.ok());
  EXPECT_EQ(editor.family().persons[3].sex, Sex::Female);
  EXPECT_EQ(editor.PartnersOf(0), (std::vector<Index>{1, 2, 3}));
  EXPECT_EQ(editor.PartnersOf(2), (std::vector<Index>{0}));
  // A child of the second wife frees the link she held.
  ASSERT_TRUE(editor.AddChild(0, 2, Sex::Female).ok());
  EXPECT_EQ(editor.family().persons[2].partner, kNoPerson);
  EXPECT_EQ(editor.PartnersOf(0), (std::vector<Index>{1, 2, 3}));
  ExpectSound(editor);
}

// Parents P and Q with sons A and W. A has two childless partners, X (who
// holds the link) and Y (whose link A holds); W's wife Z holds hers. A then
// marries Z too: both A's and Z's fields are taken, so A hands his link to
// Y, whose field was free.
Family Remarriages() {
  Family f;
  f.name = "Remariages";
  f.persons = {Person("P", Sex::Male),   Person("Q", Sex::Female), Person("A", Sex::Male, 0, 1),
               Person("W", Sex::Male, 0, 1), Person("X", Sex::Female), Person("Y", Sex::Female),
               Person("Z", Sex::Female)};
  f.persons[4].partner = 2;
  f.persons[2].partner = 5;
  f.persons[6].partner = 3;
  return f;
}

TEST(FamilyEditorTest, LinksPassAlongToMakeRoomForAnotherCouple) {
  FamilyEditor editor(Document(Remarriages()));
  const EditResult married = editor.AddPartner(2, 6);
  ASSERT_TRUE(married.ok()) << married.refusal;
  EXPECT_EQ(editor.PartnersOf(2), (std::vector<Index>{4, 5, 6}));
  EXPECT_EQ(editor.PartnersOf(3), (std::vector<Index>{6}));
  EXPECT_EQ(editor.PartnersOf(5), (std::vector<Index>{2}));
  ExpectSound(editor);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(DocumentDifference(editor.document(), Document(Remarriages()), Lines::Compared), "");
}

// Men M1, M2 and women W1, W2, W3, all childless couples, four of them in a
// ring (M1-W1-M2-W2-M1) and W3 with M1: five links held by five persons.
// One more, M2 with W3, has no room.
TEST(FamilyEditorTest, RefusesACoupleWithoutChildrenWhenNoFieldIsFree) {
  Family f;
  f.name = "Anneau";
  f.persons = {Person("M1", Sex::Male), Person("W1", Sex::Female), Person("M2", Sex::Male), Person("W2", Sex::Female),
               Person("W3", Sex::Female)};
  f.persons[0].partner = 1;
  f.persons[1].partner = 2;
  f.persons[2].partner = 3;
  f.persons[3].partner = 0;
  f.persons[4].partner = 0;
  FamilyEditor editor(Document(f));
  const EditResult result = editor.AddPartner(2, 4);
  EXPECT_NE(result.refusal.find("pas de place pour ce couple"), std::string::npos) << result.refusal;
  EXPECT_EQ(DocumentDifference(editor.document(), Document(f), Lines::Compared), "");
  // A child needs no link: the couple can have one.
  EXPECT_TRUE(editor.AddChild(2, 4, Sex::Male).ok());
  ExpectSound(editor);
}

TEST(FamilyEditorTest, RelativesBecomeACouple) {
  // First cousins: I1 x I2 have a son and a daughter, each married in with
  // one child; the two cousins marry, then have a child.
  FamilyEditor editor = FamilyEditor::NewFamily("Cousins", Sex::Male);
  ASSERT_TRUE(editor.AddParents(0).ok());                                  // 1, 2
  ASSERT_TRUE(editor.AddSibling(0, Sex::Female).ok());                     // 3
  ASSERT_TRUE(editor.AddChild(0, kNoPerson, Sex::Male).ok());              // 4 wife, 5 son
  ASSERT_TRUE(editor.AddChild(3, kNoPerson, Sex::Female).ok());            // 6 husband, 7 daughter
  const EditResult couple = editor.AddPartner(5, 7);
  ASSERT_TRUE(couple.ok()) << couple.refusal;
  ASSERT_TRUE(editor.AddChild(7, 5, Sex::Female).ok());
  const FamilyPerson& child = editor.family().persons.back();
  EXPECT_EQ(child.father, 5);
  EXPECT_EQ(child.mother, 7);
  EXPECT_EQ(editor.family().persons[5].partner, kNoPerson);
  EXPECT_EQ(editor.family().persons[7].partner, kNoPerson);
  ExpectSound(editor);
}

// --- Deleting ---------------------------------------------------------------------

TEST(FamilyEditorTest, DeletingALeafKeepsEveryOtherLink) {
  FamilyEditor editor(Document(Nuclear()));
  std::map<std::string, std::string> links = LinksById(editor.family());
  const DeletionPlan plan = editor.PlanDeletion(4);
  ASSERT_TRUE(plan.ok());
  EXPECT_FALSE(plan.NeedsConfirmation());
  ASSERT_TRUE(editor.Delete(4).ok());
  links.erase("U");
  EXPECT_EQ(LinksById(editor.family()), links);
  ExpectSound(editor);
}

// Twins are kept by index: deleting a person renumbers the groups, a
// deleted twin leaves his group, a group of one is no longer one, and undo
// puts the groups back as they were.
TEST(FamilyEditorTest, DeletingKeepsTheTwinsOfThoseWhoStay) {
  Family f = Nuclear();
  f.persons.push_back(Person("V", Sex::Unknown, 0, 1));
  f.persons.push_back(Person("W", Sex::Unknown, 0, 1));
  f.twins = {{{4, 6, 7}, family::Zygosity::Monozygotic}, {{2, 5}, family::Zygosity::Dizygotic}};
  FamilyEditor editor(Document(f));
  const auto twinIds = [&] {
    std::vector<std::vector<std::string>> ids;
    for (const family::TwinGroup& g : editor.family().twins) {
      ids.emplace_back();
      for (const Index m : g.members) ids.back().push_back(editor.family().persons[static_cast<std::size_t>(m)].id);
    }
    return ids;
  };
  const std::vector<std::vector<std::string>> before = {{"U", "V", "W"}, {"II1", "A"}};
  ASSERT_EQ(twinIds(), before);
  ASSERT_TRUE(editor.Delete(5).ok());  // A: the second group is left with one
  EXPECT_EQ(twinIds(), (std::vector<std::vector<std::string>>{{"U", "V", "W"}}));
  ASSERT_TRUE(editor.Delete(IndexOf(editor.family(), "V")).ok());
  EXPECT_EQ(twinIds(), (std::vector<std::vector<std::string>>{{"U", "W"}}));
  ExpectSound(editor);
  ASSERT_TRUE(editor.Undo());
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(twinIds(), before);
  ASSERT_TRUE(editor.Redo());
  EXPECT_EQ(twinIds(), (std::vector<std::vector<std::string>>{{"U", "V", "W"}}));
  ExpectSound(editor);
}

// Making twins, joining a group, changing its zygosity and leaving it, each
// one step that undo takes back exactly; what would break the twins' rules
// (monozygotic of one sex, adopted in all together or none, two groups) is
// refused, also from the operations on the persons' fields.
TEST(FamilyEditorTest, TwinsFormJoinAndLeaveGroups) {
  FamilyEditor editor(Document(Nuclear()));
  const Index brother = editor.AddSibling(2, Sex::Male).added.at(0);
  const Index sister = editor.AddSibling(2, Sex::Female).added.at(0);
  const Index other = editor.AddSibling(2, Sex::Male).added.at(0);
  std::vector<EditedFamily> states = {editor.document()};
  const std::size_t start = editor.StepsDone();
  const auto done = [&](const EditResult& r) {
    ASSERT_TRUE(r.ok()) << r.refusal;
    ExpectSound(editor);
    states.push_back(editor.document());
  };
  const auto refused = [&](const EditResult& r, const std::string& reason) {
    EXPECT_NE(r.refusal.find(reason), std::string::npos) << r.refusal;
    EXPECT_EQ(DocumentDifference(states.back(), editor.document(), Lines::Compared), "");
  };
  done(editor.MakeTwins(2, brother, Zygosity::Monozygotic));
  EXPECT_EQ(editor.family().twins, (std::vector<family::TwinGroup>{{{2, brother}, Zygosity::Monozygotic}}));
  EXPECT_EQ(editor.TwinGroupOf(brother), 0);
  refused(editor.SetSex(brother, Sex::Unknown), "doivent être du même sexe");
  refused(editor.MakeTwins(sister, brother, Zygosity::Monozygotic), "doivent être du même sexe");
  // The sister joins the group of the one named second too, and the group
  // takes the zygosity given.
  done(editor.MakeTwins(sister, brother, Zygosity::Unknown));
  EXPECT_EQ(editor.family().twins, (std::vector<family::TwinGroup>{{{2, brother, sister}, Zygosity::Unknown}}));
  refused(editor.SetTwinZygosity(2, Zygosity::Monozygotic), "« II1 » et « " + editor.family().persons[sister].id + " » doivent être du même sexe");
  done(editor.SetTwinZygosity(sister, Zygosity::Dizygotic));
  EXPECT_EQ(editor.family().twins[0].zygosity, Zygosity::Dizygotic);
  done(editor.MakeTwins(other, 4, Zygosity::Unknown));
  refused(editor.MakeTwins(2, other, Zygosity::Unknown), "a déjà ses jumeaux");
  EXPECT_TRUE(editor.MakeTwins(other, 4, Zygosity::Unknown).ok());
  EXPECT_EQ(editor.StepsDone(), start + states.size() - 1) << "the same twins again is no step";
  refused(editor.SetAdopted(2, Adoption::In), "tous ensemble ou aucun");
  done(editor.SetAdopted(2, Adoption::Out));  // adopted out changes nothing of the genotype
  done(editor.LeaveTwinGroup(brother));
  EXPECT_EQ(editor.family().twins[0].members, (std::vector<std::int32_t>{2, sister}));
  done(editor.LeaveTwinGroup(4));  // a group of one is no group
  EXPECT_EQ(editor.family().twins.size(), 1u);
  EXPECT_EQ(editor.TwinGroupOf(other), -1);
  done(editor.SetAdopted(other, Adoption::In));
  refused(editor.MakeTwins(other, 2, Zygosity::Dizygotic), "adoptés tous les deux ou aucun");
  done(editor.LeaveTwinGroup(2));
  EXPECT_TRUE(editor.family().twins.empty());
  for (std::size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(DocumentDifference(editor.document(), states[k - 1], Lines::Compared), "") << "undo to " << k - 1;
  }
  while (editor.Redo()) {
  }
  EXPECT_EQ(DocumentDifference(editor.document(), states.back(), Lines::Compared), "");
}

// Adopted in: only with parents in the family; a person opened adopted in
// with his own genotype prior loses it on ceasing to be adopted in, and
// undo gives it back.
TEST(FamilyEditorTest, AdoptionKeepsThePriorOnlyWhereItHolds) {
  Family f = Nuclear();
  f.persons[2].adopted = Adoption::In;
  f.persons[2].prior = std::array<family::GenotypeWeights, family::kFamilyModes>{};
  for (auto& weights : *f.persons[2].prior) weights = {0.5, 0.5, 0.0};
  FamilyEditor editor(Document(f));
  ExpectSound(editor);
  EXPECT_TRUE(editor.SetAdopted(2, Adoption::In).ok());
  EXPECT_EQ(editor.StepsDone(), 0u);
  const EditResult out = editor.SetAdopted(2, Adoption::Out);
  ASSERT_TRUE(out.ok()) << out.refusal;
  EXPECT_NE(out.note.find("loi de génotype propre de « II1 »"), std::string::npos) << out.note;
  EXPECT_FALSE(editor.family().persons[2].prior);
  EXPECT_EQ(editor.family().persons[2].adopted, Adoption::Out);
  ExpectSound(editor);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(DocumentDifference(editor.document(), Document(f), Lines::Compared), "");
  ASSERT_TRUE(editor.SetAdopted(4, Adoption::In).ok());
  EXPECT_EQ(editor.family().persons[4].adopted, Adoption::In);
  ExpectSound(editor);
}

TEST(FamilyEditorTest, DeletingSaysWhatItCutsOff) {
  FamilyEditor editor(Document(Nuclear()));
  // II1's wife is joined to the family through him alone.
  const DeletionPlan plan = editor.PlanDeletion(2);
  ASSERT_TRUE(plan.ok());
  EXPECT_EQ(plan.cutOff, (std::vector<Index>{3}));
  EXPECT_TRUE(plan.NeedsConfirmation());
  EXPECT_EQ(plan.keptCoupleFirst, kNoPerson);  // I1 and I2 have other children
  const EditResult deleted = editor.Delete(2);
  ASSERT_TRUE(deleted.ok()) << deleted.refusal;
  EXPECT_EQ(editor.family().size(), 4u);
  EXPECT_EQ(IndexOf(editor.family(), "II2"), kNoPerson);
  EXPECT_EQ(editor.UndoLabel(), "suppression de « II1 » et de 1 autre");
  ExpectSound(editor);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(DocumentDifference(editor.document(), Document(Nuclear()), Lines::Compared), "");
}

// The consultand's father is deleted: the consultand keeps no parent, so
// the mother, now joined to no one, is cut off; the part kept is the
// proband's, or the one a caller names.
TEST(FamilyEditorTest, DeletingAParentOrphansTheChildren) {
  Family f;
  f.name = "f";
  f.persons = {Person("C", Sex::Female, 1, 2), Person("F", Sex::Male), Person("M", Sex::Female),
               Person("GM", Sex::Female), Person("GF", Sex::Male)};
  f.persons[2].father = 4;
  f.persons[2].mother = 3;
  f.persons[0].proband = true;
  FamilyEditor editor(Document(f));
  const DeletionPlan plan = editor.PlanDeletion(1);
  EXPECT_EQ(plan.orphaned, (std::vector<Index>{0}));
  EXPECT_EQ(plan.cutOff, (std::vector<Index>{2, 3, 4}));
  const DeletionPlan keepingMother = editor.PlanDeletion(1, 2);
  EXPECT_EQ(keepingMother.cutOff, (std::vector<Index>{0}));
  EXPECT_TRUE(keepingMother.orphaned.empty());
  ASSERT_TRUE(editor.Delete(1, 2).ok());
  EXPECT_EQ(LinksById(editor.family()),
            (std::map<std::string, std::string>{{"M", "GF GM -"}, {"GM", "- - -"}, {"GF", "- - -"}}));
  ExpectSound(editor);
}

// A founder couple whose only child is deleted stays a couple; when that
// child joined them to the rest, they are what is cut off.
TEST(FamilyEditorTest, AFounderCouplesOnlyChildLeavesThemACouple) {
  FamilyEditor alone = FamilyEditor::NewFamily("f", Sex::Female);
  ASSERT_TRUE(alone.AddParents(0).ok());
  ASSERT_TRUE(alone.SetProband(1, true).ok());
  const DeletionPlan plan = alone.PlanDeletion(0);
  EXPECT_EQ(plan.keptCoupleFirst, 1);
  EXPECT_EQ(plan.keptCoupleSecond, 2);
  EXPECT_FALSE(plan.NeedsConfirmation());
  const EditResult deleted = alone.Delete(0);
  ASSERT_TRUE(deleted.ok()) << deleted.refusal;
  EXPECT_NE(deleted.note.find("« 2 » et « 3 » restent un couple sans enfants"), std::string::npos) << deleted.note;
  EXPECT_EQ(alone.PartnersOf(0), (std::vector<Index>{1}));
  ExpectSound(alone);

  // C joins her parents to her husband's family: deleting her cuts the
  // couple off, with no link made.
  Family f;
  f.name = "f";
  f.persons = {Person("H", Sex::Male, 3, 4), Person("C", Sex::Female, 1, 2), Person("F", Sex::Male),
               Person("HF", Sex::Male), Person("HM", Sex::Female), Person("M", Sex::Female)};
  f.persons[1].mother = 5;
  f.persons[1].father = 2;
  f.persons[1].partner = 0;
  FamilyEditor married(Document(f));
  const DeletionPlan cut = married.PlanDeletion(1);
  EXPECT_EQ(cut.cutOff, (std::vector<Index>{2, 5}));
  EXPECT_EQ(cut.keptCoupleFirst, kNoPerson);
  ASSERT_TRUE(married.Delete(1).ok());
  EXPECT_EQ(married.family().size(), 3u);
  EXPECT_EQ(married.family().persons[0].partner, kNoPerson);
  ExpectSound(married);
}

// --- History and saving ---------------------------------------------------------

TEST(FamilyEditorTest, UndoAndRedoStepThroughEveryChange) {
  FamilyEditor editor(Document(Nuclear()));
  std::vector<EditedFamily> states{editor.document()};
  ASSERT_TRUE(editor.AddParents(3).ok());
  states.push_back(editor.document());
  family::Model model;
  model.alleleFrequency = 0.2;
  ASSERT_TRUE(editor.SetModel(model).ok());
  states.push_back(editor.document());
  ASSERT_TRUE(editor.SetMode(2).ok());
  states.push_back(editor.document());
  ASSERT_TRUE(editor.AddTest(3, TestResult{true, 0.9, 0.9}).ok());
  states.push_back(editor.document());
  ASSERT_TRUE(editor.Delete(0).ok());
  states.push_back(editor.document());
  EXPECT_EQ(editor.UndoLabel().rfind("suppression de « I1 »", 0), 0u);
  for (std::size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(DocumentDifference(editor.document(), states[k - 1], Lines::Compared), "") << k;
  }
  EXPECT_FALSE(editor.Undo());
  EXPECT_EQ(editor.RedoLabel(), "parents de « II2 »");
  for (std::size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(DocumentDifference(editor.document(), states[k], Lines::Compared), "") << k;
  }
  EXPECT_FALSE(editor.Redo());
  EXPECT_EQ(editor.RedoLabel(), "");
}

TEST(FamilyEditorTest, ChangedFollowsTheSavedState) {
  FamilyEditor editor(Document(Nuclear()));
  EXPECT_FALSE(editor.Changed());
  ASSERT_TRUE(editor.SetPhenotype(2, Phenotype::Affected).ok());
  EXPECT_TRUE(editor.Changed());
  ASSERT_TRUE(editor.Undo());
  EXPECT_FALSE(editor.Changed()) << "back at the opened family";
  ASSERT_TRUE(editor.Redo());
  ASSERT_TRUE(editor.SetDeceased(2, true).ok());
  editor.MarkSaved();
  EXPECT_FALSE(editor.Changed());
  ASSERT_TRUE(editor.Undo());
  EXPECT_TRUE(editor.Changed());
  ASSERT_TRUE(editor.Redo());
  EXPECT_FALSE(editor.Changed());
  // A new change after an undo drops the saved state from the history: no
  // undo or redo comes back to it.
  ASSERT_TRUE(editor.Undo());
  ASSERT_TRUE(editor.SetProband(2, true).ok());
  EXPECT_FALSE(editor.CanRedo());
  while (editor.Undo()) EXPECT_TRUE(editor.Changed());
  EXPECT_TRUE(editor.Changed());
}

}  // namespace
}  // namespace sylvane::family_edit
