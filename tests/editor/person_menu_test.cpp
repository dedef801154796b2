/*
 * Checks the menu for editing one person, from the choice of its items to the record written back
 * to the grid. The item builder picks entries by role and free slots, and also corrects the person
 * it is given to suit the role. The actions are then called directly: they change the person and
 * the item's text together. The last tests run the whole menu on a headless screen, where the keys
 * must be queued before the menu opens because it reads them from that script.
 */
#include "editor/person_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "pedigree/grid_notation.h"

namespace sylvane {
namespace {

using test::EditorScreen;
using test::GridFrom;
using A = PersonMenuAction;

// Joins the items into one string, so a single comparison covers their number, order and wording,
// and a failure shows the whole menu.
std::string Texts(const std::vector<PersonMenuItem>& items) {
  std::string out;
  for (const PersonMenuItem& item : items) out += (out.empty() ? "" : ", ") + Utf8FromCp437(item.text);
  return out;
}

// Generation 2 is full (slot 10 present); generation 4 holds a married and
// an unmarried blood relative with room left in generation 4; generation 5
// holds a married blood relative.
constexpr const char* kGrid =
    "F10 W | b bf bfp1 b b b B2 S b b | B S B2 S | Bf Sm b | B1 S b";

// Marrying needs a free slot in the person's own generation for the spouse, while a child needs
// one in the next. So (2, 7) may still add a child although generation 2 is full, and it keeps its
// marriage item because unmarrying takes no slot. Married relatives get no item for their sex.
TEST(PersonMenuItemsTest, ItemsByRoleAndRoom) {
  const PedigreeGrid newPedigree = GridFrom("F W");
  const PedigreeGrid full = GridFrom(kGrid);
  struct Case {
    const char* name;
    const PedigreeGrid* grid;
    int generation;
    int slot;
    PersonRole role;
    const char* texts;
    std::vector<A> actions;
  };
  const Case cases[] = {
      {"the founder of a new pedigree", &newPedigree, 1, 1, PersonRole::Founder,
       "Normal, Proba hétéro., Ajoute un enfant, Sortie",
       {A::CyclePhenotype, A::EnterCarrierRisk, A::AddChild, A::MenuExit}},
      {"the founder when generation 2 is full", &full, 1, 1, PersonRole::Founder,
       "Normal, Proba hétéro., Sortie", {A::CyclePhenotype, A::EnterCarrierRisk, A::MenuExit}},
      {"a married-in spouse", &full, 2, 8, PersonRole::MarriedIn, "Normal, Proba hétéro., Sortie",
       {A::CyclePhenotype, A::EnterCarrierRisk, A::MenuExit}},
      {"an unmarried relative of a full generation cannot marry", &full, 2, 3, PersonRole::BloodRelative,
       "Atteint, Féminin, Existe, Sortie", {A::CyclePhenotype, A::CycleSex, A::TogglePresent, A::MenuExit}},
      {"a married relative of a full generation can still be unmarried", &full, 2, 7,
       PersonRole::BloodRelative, "Marié, Normal, Ajoute un enfant, Existe, Sortie",
       {A::ToggleMarried, A::CyclePhenotype, A::AddChild, A::TogglePresent, A::MenuExit}},
      {"an unmarried relative with room", &full, 4, 3, PersonRole::BloodRelative,
       "Célibataire, Normal, Masculin, Existe, Sortie",
       {A::ToggleMarried, A::CyclePhenotype, A::CycleSex, A::TogglePresent, A::MenuExit}},
      {"a married relative of generation 4 can have a child", &full, 4, 1, PersonRole::BloodRelative,
       "Marié, Normal, Ajoute un enfant, Existe, Sortie",
       {A::ToggleMarried, A::CyclePhenotype, A::AddChild, A::TogglePresent, A::MenuExit}},
      {"a married relative of generation 5 has no child item", &full, 5, 1, PersonRole::BloodRelative,
       "Marié, Normal, Existe, Sortie", {A::ToggleMarried, A::CyclePhenotype, A::TogglePresent, A::MenuExit}},
  };
  for (const Case& c : cases) {
    // A copy, because the builder may change the person it receives.
    Person person = c.grid->At(c.generation, c.slot);
    const std::vector<PersonMenuItem> items = PersonMenuItemsFor(*c.grid, c.generation, c.slot, c.role, person);
    // Texts and actions are both compared, which catches a right label tied to the wrong action.
    EXPECT_EQ(Texts(items), c.texts) << c.name;
    std::vector<A> actions;
    for (const PersonMenuItem& item : items) actions.push_back(item.action);
    EXPECT_EQ(actions, c.actions) << c.name;
  }
}

TEST(PersonMenuItemsTest, RoleSettings) {
  // A married-in person takes the sex that suits its partner, each time.
  for (auto [partnerSex, spouseSex] : {std::pair{0, 1}, {1, 0}, {2, 0}}) {
    PedigreeGrid grid = GridFrom("F2 W | N s");
    grid.At(2, 1).sex = static_cast<std::uint8_t>(partnerSex);
    Person spouse = grid.At(2, 2);
    // Starts from a sex that is none of the expected results, so the check passes only if the
    // builder sets it.
    spouse.sex = 2;
    PersonMenuItemsFor(grid, 2, 2, PersonRole::MarriedIn, spouse);
    EXPECT_EQ(spouse.sex, spouseSex) << partnerSex;
    EXPECT_TRUE(spouse.present && spouse.external);
  }
  // The founder is always a present, married, married-in woman.
  Person founder = EmptyPerson;
  // Starts from the empty person, so the four properties must come from the builder and not from
  // the grid. The returned items do not matter here.
  PersonMenuItemsFor(GridFrom(""), 1, 1, PersonRole::Founder, founder);
  EXPECT_EQ(founder.sex, 1);
  EXPECT_TRUE(founder.present && founder.married && founder.external);
}

// Numbers are padded to two characters after a separating space: 3 is preceded by two spaces, 10
// by one.
TEST(PersonMenuTitleTest, GenerationAndSlotInTwoCharacters) {
  EXPECT_EQ(PersonMenuTitle(2, 3), "génération  2 numéro  3"_cp);
  EXPECT_EQ(PersonMenuTitle(1, 10), "génération  1 numéro 10"_cp);
}

// The sex goes 0, 1, 2 and back to 0, the phenotype likewise. The person starts as a normal woman,
// so the first step gives Embryon and sets phenotype 2; the next gives Masculin but leaves the
// phenotype unknown until it is cycled itself. Each call builds on the result of the one before,
// so their order matters.
TEST(PersonMenuActionsTest, CyclesAndToggles) {
  Person p = GridFrom("F W | bf").At(2, 1);
  std::string text;
  CycleSex(text, p);
  EXPECT_EQ(text, "Embryon"_cp);
  EXPECT_EQ(p.phenotype, 2);  // an embryo's phenotype is unknown
  CycleSex(text, p);
  EXPECT_EQ(text, "Masculin"_cp);
  EXPECT_EQ(p.sex, 0);
  EXPECT_EQ(p.phenotype, 2);
  CyclePhenotype(text, p);
  EXPECT_EQ(text, "Normal"_cp);
  CyclePhenotype(text, p);
  EXPECT_EQ(text, "Atteint"_cp);
  ToggleMarried(text, p);
  EXPECT_EQ(text, "Marié"_cp);
  TogglePresent(text, p);
  EXPECT_EQ(text, "Supprimé"_cp);
  TogglePresent(text, p);
  EXPECT_EQ(text, "Existe"_cp);

  // Choosing Embryon unmarries the person.
  Person married = GridFrom("F W | Bf").At(2, 1);
  // The first step reaches Embryon and ends the marriage; the second goes on to Masculin and must
  // not bring it back.
  CycleSex(text, married);
  CycleSex(text, married);
  EXPECT_FALSE(married.married);

  // Damaged values go round the cycle from its start.
  Person damaged = p;
  damaged.sex = 200;
  damaged.phenotype = 9;
  // The sex lands on 0, not on the embryo's 2, so the phenotype is still 9 when its own cycle
  // runs.
  CycleSex(text, damaged);
  CyclePhenotype(text, damaged);
  EXPECT_EQ(damaged.sex, 0);
  EXPECT_EQ(damaged.phenotype, 0);
}

TEST(PersonMenuActionsTest, AddChildAddsOnePerOpeningAndOnlyToAParent) {
  const std::string addChild = "Ajoute un enfant"_cp;
  Person p = GridFrom("F2 W | B1 S").At(2, 1);
  std::string text = addChild;
  // The first call raises the count from 1 to 2 and changes the text. The second receives that
  // changed text and adds nothing.
  AddChild(text, p);
  AddChild(text, p);
  EXPECT_EQ(p.childCount, 2);
  EXPECT_EQ(text, "Un enfant ajouté"_cp);

  struct Case {
    const char* name;
    bool married;
    bool present;
    int sex;
  };
  // Each row breaks one condition for being a parent and keeps the other two, so a refusal has a
  // single cause.
  const Case refused[] = {{"unmarried", false, true, 0}, {"deleted", true, false, 1}, {"an embryo", true, true, 2}};
  for (const Case& c : refused) {
    Person q = p;
    q.childCount = 1;
    q.married = c.married;
    q.present = c.present;
    q.sex = static_cast<std::uint8_t>(c.sex);
    // Uses the unspent text again; with the text left by the calls above, the refusal would prove
    // nothing about the person.
    std::string t = addChild;
    AddChild(t, q);
    EXPECT_EQ(q.childCount, 1) << c.name;
    EXPECT_EQ(t, addChild) << c.name;
  }
}

// The menu itself, driven by keys through the headless host.
class PersonMenuTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a toolkit that did not start.
  void SetUp() override { ASSERT_TRUE(screen.started); }

  // Keys left over mean that the menu closed earlier than the test intended. The person handed
  // back is returned separately from the grid, so a test can compare the two.
  Person Run(PedigreeGrid& grid, int g, int s, PersonRole role, std::string_view keys) {
    screen.QueueKeys(keys);
    Person written;
    PersonMenu(screen.tk, grid, g, s, role, written);
    EXPECT_TRUE(screen.host.ScriptEmpty()) << "keys left over";
    return written;
  }

  EditorScreen screen;
};

TEST_F(PersonMenuTest, ChangesStayWhenLeftWithEscapeAndAreWrittenBack) {
  PedigreeGrid grid = GridFrom("F3 W | B1 Sf b | b");
  // Phenotype twice (Normal, Atteint, Inconnu), then Escape.
  const Person written = Run(grid, 2, 1, PersonRole::BloodRelative, "deex");
  EXPECT_EQ(written.phenotype, 2);
  EXPECT_EQ(grid.At(2, 1), written);
  // Nothing else moved.
  PedigreeGrid expected = GridFrom("F3 W | B1 Sf b | b");
  // The phenotype is the one field changed in the expected grid, so a shifted slot or generation
  // would show up.
  expected.At(2, 1).phenotype = 2;
  EXPECT_TRUE(test::SameLayout(grid, expected));
}

TEST_F(PersonMenuTest, ADeletedPersonIsWrittenBackUnmarried) {
  PedigreeGrid grid = GridFrom("F3 W | B1 Sf b | b");
  // Items: Marié, Normal, Ajoute un enfant, Existe, Sortie.
  const Person written = Run(grid, 2, 1, PersonRole::BloodRelative, "ddde" "de");
  EXPECT_FALSE(written.present);
  EXPECT_FALSE(written.married);
  EXPECT_FALSE(grid.At(2, 1).married);
}

TEST_F(PersonMenuTest, AddingAChildAfterUnmarryingAddsNothing) {
  PedigreeGrid grid = GridFrom("F3 W | B1 Sf b | b");
  // Célibataire first, then "Ajoute un enfant".
  const Person written = Run(grid, 2, 1, PersonRole::BloodRelative, "e" "dde" "x");
  EXPECT_FALSE(written.married);
  EXPECT_EQ(written.childCount, 1);
}

// Each arrow moves the risk by one within 0 to 100, and any of the tested ending keys keeps the
// value reached. From 1, three times Down gives 0 and stays there.
TEST_F(PersonMenuTest, CarrierRiskEnteredOnTheGauge) {
  struct Case {
    const char* name;
    int start;
    const char* keys;
    int result;
  };
  const Case cases[] = {
      {"three up, ended by Enter", 50, "uuue", 53},
      {"down at 0 stays at 0, ended by a letter", 1, "dddq", 0},
      {"up at 100 stays at 100", 99, "uuux", 100},
      {"Escape keeps the value reached", 20, "dx", 19},
      {"a damaged risk starts at the top of the scale", 500, "e", 100},
  };
  for (const Case& c : cases) {
    PedigreeGrid grid = GridFrom("F2 W | B S");
    grid.At(2, 2).carrierRisk = static_cast<std::int16_t>(c.start);
    // "Proba hétéro." is the second item; the gauge's keys; then Sortie.
    const std::string keys = std::string("de") + c.keys + "x";
    const Person written = Run(grid, 2, 2, PersonRole::MarriedIn, keys);
    EXPECT_EQ(written.carrierRisk, c.result) << c.name;
  }
}

}  // namespace
}  // namespace sylvane
