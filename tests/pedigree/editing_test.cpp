#include "pedigree/editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "grid_notation.h"
#include "pedigree/invariants.h"
#include "pedigree/layout.h"

namespace sylvane {
namespace {

using test::GridFrom;
using test::SameLayout;

// The items of the person menu, "Sortie" aside.
enum class Choice { Marital, Phenotype, Sex, AddChild, Presence, CarrierRisk };

struct Opening {
  int generation;
  int slot;
  PersonRole role;
  bool operator==(const Opening&) const = default;
};

void PrintTo(const Opening& o, std::ostream* out) {
  *out << "(" << o.generation << ", " << o.slot << ", role " << static_cast<int>(o.role) << ")";
}

// Picks the next item among those offered, or nothing for "Sortie".
using Chooser = std::function<std::optional<Choice>(const std::vector<Choice>& offered)>;

// A screen whose person menu behaves as the editor's does: the items of the
// role, offered under the same conditions, with the same actions, the
// deleted person unmarried on leaving, the record written back. Which items
// the user picks comes from a chooser.
class MenuModel : public EditingScreen {
 public:
  explicit MenuModel(Chooser chooser) : chooser_(std::move(chooser)) {}

  void PersonMenu(PedigreeGrid& grid, int g, int s, PersonRole role) override {
    openings.push_back({g, s, role});
    if (!PedigreeGrid::Contains(g, s)) {
      ADD_FAILURE() << "person menu opened outside the grid at (" << g << ", " << s << ")";
      return;
    }
    Person p = grid.At(g, s);
    if (role == PersonRole::MarriedIn) {
      Person partner = EmptyPerson;
      FetchPerson(grid, g, s - 1, partner);
      p.sex = SpouseSexFor(partner.sex);
    }
    std::vector<Choice> offered = Items(grid, g, role, p);
    if (role == PersonRole::Founder) {
      p.present = p.married = p.external = true;
      p.sex = 1;
    } else if (role == PersonRole::MarriedIn) {
      p.present = p.external = true;
    }
    bool childAdded = false;
    while (std::optional<Choice> c = chooser_(offered)) {
      if (std::find(offered.begin(), offered.end(), *c) == offered.end()) {
        ADD_FAILURE() << "item " << static_cast<int>(*c) << " is not offered at (" << g << ", " << s
                      << ")";
        continue;
      }
      Apply(*c, p, childAdded);
    }
    if (!p.present) p.married = false;
    grid.At(g, s) = p;
  }

  void RedrawPedigree(const PedigreeGrid&) override { ++redraws; }

  int carrierRiskEntered = 30;
  std::vector<Opening> openings;
  int redraws = 0;

 private:
  static std::vector<Choice> Items(const PedigreeGrid& grid, int g, PersonRole role,
                                   const Person& p) {
    switch (role) {
      case PersonRole::Founder: {
        std::vector<Choice> items{Choice::Phenotype, Choice::CarrierRisk};
        if (GenerationHasRoom(grid, 2)) items.push_back(Choice::AddChild);
        return items;
      }
      case PersonRole::MarriedIn:
        return {Choice::Phenotype, Choice::CarrierRisk};
      case PersonRole::BloodRelative: {
        std::vector<Choice> items;
        if (p.married || GenerationHasRoom(grid, g)) items.push_back(Choice::Marital);
        items.push_back(Choice::Phenotype);
        if (!p.married) items.push_back(Choice::Sex);
        if (p.married && GenerationHasRoom(grid, g + 1)) items.push_back(Choice::AddChild);
        items.push_back(Choice::Presence);
        return items;
      }
    }
    return {};
  }

  void Apply(Choice c, Person& p, bool& childAdded) const {
    switch (c) {
      case Choice::Marital:
        p.married = !p.married;
        break;
      case Choice::Phenotype:
        p.phenotype = static_cast<std::uint8_t>((p.phenotype + 1) % 3);
        break;
      case Choice::Sex:
        p.sex = static_cast<std::uint8_t>((p.sex + 1) % 3);
        if (p.sex == 2) {
          p.phenotype = 2;
          p.married = false;
        }
        break;
      case Choice::Presence:
        p.present = !p.present;
        break;
      case Choice::AddChild:
        if (!childAdded && p.married && p.present && p.sex != 2) {
          ++p.childCount;
          childAdded = true;
        }
        break;
      case Choice::CarrierRisk:
        p.carrierRisk = static_cast<std::int16_t>(carrierRiskEntered);
        break;
    }
  }

  Chooser chooser_;
};

// A chooser that plays the items of a script, one list per menu opening, in
// the order the menus open; a menu past the script's end is left at once.
Chooser Scripted(std::vector<std::vector<Choice>> menus) {
  auto queue = std::make_shared<std::deque<std::deque<Choice>>>();
  for (auto& m : menus) queue->emplace_back(m.begin(), m.end());
  auto current = std::make_shared<std::deque<Choice>>();
  auto opened = std::make_shared<bool>(false);
  return [queue, current, opened](const std::vector<Choice>&) -> std::optional<Choice> {
    if (!*opened) {
      *opened = true;
      if (queue->empty()) {
        current->clear();
      } else {
        *current = std::move(queue->front());
        queue->pop_front();
      }
    }
    if (current->empty()) {
      *opened = false;
      return std::nullopt;
    }
    Choice c = current->front();
    current->pop_front();
    return c;
  };
}

// Generation 1: the founder (5 slots of children) and spouse; generation 2:
// P married (2 slots), P's spouse, Q, R married (3 slots), R's spouse;
// generation 3: p1 married and its spouse, r1, r2, r3.
constexpr const char* kExample = "F5#F W#W | B2#P S#Ps b#Q B3#R S#Rs | B#p1 S#p1s b#r1 b#r2 b#r3";

// A blood relative A with two married children a1 and a2, grandchildren and
// a great-grandchild family, followed by the families of Z.
constexpr const char* kTwoMarriedChildren =
    "F5 W | B4#A S#As b#X B3#Z S#Zs"
    " | B1#a1 S#a1s B3#a2 S#a2s B1#z1 S#z1s b#z2"
    " | b#x1 B2#y1 S#y1s b#y2 b#v1"
    " | b#w1 b#w2";

constexpr const char* kFullGeneration2 =
    "F10 W | b#c1 b#c2 b#c3 b#c4 b#c5 b#c6 b#c7 b#c8 b#c9 b#c10";

// One right click and the items chosen in each menu it opens.
struct Click {
  int generation;
  int slot;
  std::vector<std::vector<Choice>> menus;
};

struct EditCase {
  const char* name;
  const char* start;
  std::vector<Click> clicks;
  const char* expected;
  std::vector<Opening> openings;  // every menu opened, over all clicks
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditPersonTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditPersonTest, GivesTheExpectedGrid) {
  const EditCase& c = GetParam();
  PedigreeGrid grid = GridFrom(c.start);
  std::vector<std::vector<Choice>> menus;
  for (const Click& click : c.clicks)
    menus.insert(menus.end(), click.menus.begin(), click.menus.end());
  MenuModel screen(Scripted(menus));
  for (const Click& click : c.clicks) EditPerson(grid, click.generation, click.slot, screen);
  EXPECT_TRUE(SameLayout(grid, GridFrom(c.expected)));
  EXPECT_EQ(screen.openings, c.openings);
  EXPECT_GE(screen.redraws, static_cast<int>(c.clicks.size()));
  std::optional<LayoutFault> fault = FindLayoutFault(grid);
  EXPECT_FALSE(fault) << DescribeLayoutFault(*fault);
}

using C = Choice;
using R = PersonRole;

const EditCase kEditCases[] = {
    // Marriage: the spouse takes the next slot, joins the same family and
    // gets its menu at once; its sex is the partner's opposite.
    {"MarryAt3_2UnderParentAt2_4",
     "F5 W | B1#P S#Ps b#Q B3#R S#Rs | b#p1 b#r1 b#r2 b#r3",
     {{3, 2, {{C::Marital}, {}}}},
     "F5 W | B1#P S#Ps b#Q B4#R S#Rs | b#p1 B#r1 sf b#r2 b#r3",
     {{3, 2, R::BloodRelative}, {3, 3, R::MarriedIn}}},
    {"MarryFirstChildOfSecondFamily",
     "F5#F W#W | B2#P S#Ps b#Q B3#R S#Rs | B#p1 S#p1s bf#r1 b#r2 b#r3",
     {{3, 3, {{C::Marital}, {C::Phenotype, C::CarrierRisk}}}},
     "F5#F W#W | B2#P S#Ps b#Q B4#R S#Rs | B#p1 S#p1s Bf#r1 sp0r30 b#r2 b#r3",
     {{3, 3, R::BloodRelative}, {3, 4, R::MarriedIn}}},
    {"SpouseMenuChangesOnlyItsFields",
     kExample,
     {{2, 2, {{C::Phenotype, C::CarrierRisk}}}},
     "F5#F W#W | B2#P Sp1r30#Ps b#Q B3#R S#Rs | B#p1 S#p1s b#r1 b#r2 b#r3",
     {{2, 2, R::MarriedIn}}},
    // Children of a new pedigree's founder.
    {"FounderFirstChild",
     "F W",
     {{1, 1, {{C::AddChild}, {}}}},
     "F1 W | n",
     {{1, 1, R::Founder}, {2, 1, R::BloodRelative}}},
    {"FounderSecondChild",
     "F W",
     {{1, 1, {{C::AddChild}, {C::Sex}}}, {1, 1, {{C::AddChild}, {}}}},
     "F2 W | nm n",
     {{1, 1, R::Founder}, {2, 1, R::BloodRelative}, {1, 1, R::Founder}, {2, 2, R::BloodRelative}}},
    {"FounderSecondChildAfterAMarriage",
     "F W",
     {{1, 1, {{C::AddChild}, {}}}, {2, 1, {{C::Marital}, {}}}, {1, 1, {{C::AddChild}, {}}}},
     "F3 W | N s n",
     {{1, 1, R::Founder},
      {2, 1, R::BloodRelative},
      {2, 1, R::BloodRelative},
      {2, 2, R::MarriedIn},
      {1, 1, R::Founder},
      {2, 3, R::BloodRelative}}},
    {"NewChildMarriesInItsOwnMenu",
     "F W",
     {{1, 1, {{C::AddChild}, {C::Sex, C::Marital}, {}}}},
     "F2 W | Nm sf",
     {{1, 1, R::Founder}, {2, 1, R::BloodRelative}, {2, 2, R::MarriedIn}}},
    {"ChildAtTheEndOfItsFamily",
     kExample,
     {{2, 1, {{C::AddChild}, {}}}},
     "F5#F W#W | B3#P S#Ps b#Q B3#R S#Rs | B#p1 S#p1s n b#r1 b#r2 b#r3",
     {{2, 1, R::BloodRelative}, {3, 3, R::BloodRelative}}},
    // Unmarrying and deleting remove the whole family.
    {"UnmarryWithTwoMarriedChildren",
     kTwoMarriedChildren,
     {{2, 1, {{C::Marital}}}},
     "F4 W | b#A b#X B3#Z S#Zs | B1#z1 S#z1s b#z2 | b#v1",
     {{2, 1, R::BloodRelative}}},
    {"DeleteWithTwoMarriedChildren",
     kTwoMarriedChildren,
     {{2, 1, {{C::Presence}}}},
     "F3 W | b#X B3#Z S#Zs | B1#z1 S#z1s b#z2 | b#v1",
     {{2, 1, R::BloodRelative}}},
    {"UnmarryChildlessCouple",
     kExample,
     {{3, 1, {{C::Marital}}}},
     "F5#F W#W | B1#P S#Ps b#Q B3#R S#Rs | b#p1 b#r1 b#r2 b#r3",
     {{3, 1, R::BloodRelative}}},
    {"DeleteUnmarriedChildless",
     kExample,
     {{3, 4, {{C::Presence}}}},
     "F5#F W#W | B2#P S#Ps b#Q B2#R S#Rs | B#p1 S#p1s b#r1 b#r3",
     {{3, 4, R::BloodRelative}}},
    {"DeleteInSlot10",
     kFullGeneration2,
     {{2, 10, {{C::Presence}}}},
     "F9 W | b#c1 b#c2 b#c3 b#c4 b#c5 b#c6 b#c7 b#c8 b#c9",
     {{2, 10, R::BloodRelative}}},
    {"DeleteInSlot1OfFullGeneration",
     kFullGeneration2,
     {{2, 1, {{C::Presence}}}},
     "F9 W | b#c2 b#c3 b#c4 b#c5 b#c6 b#c7 b#c8 b#c9 b#c10",
     {{2, 1, R::BloodRelative}}},
    // A spouse removed from slot 10 leaves its married-in fields in that
    // slot, now empty; the partner before it, unmarried, is no one's
    // partner, and opening its menu again removes no one.
    {"UnmarriedBeforeTheSlotASpouseLeft",
     "F10 W | b b b b b b b b B#x S#xs",
     {{2, 9, {{C::Marital}}}, {2, 9, {{}}}},
     "F9 W | b b b b b b b b b#x",
     {{2, 9, R::BloodRelative}, {2, 9, R::BloodRelative}}},
    {"DeletedAndBackDeletesNothing",
     kExample,
     {{2, 3, {{C::Presence, C::Presence}}}, {2, 1, {{C::Presence, C::Presence}}}},
     kExample,
     {{2, 3, R::BloodRelative}, {2, 1, R::BloodRelative}}},
    // A child added, then the person unmarried or deleted in the same menu:
    // the child is dropped and the next family keeps all its persons.
    {"ChildAddedThenUnmarried",
     kExample,
     {{2, 1, {{C::AddChild, C::Marital}}}},
     "F4#F W#W | b#P b#Q B3#R S#Rs | b#r1 b#r2 b#r3",
     {{2, 1, R::BloodRelative}}},
    {"ChildAddedThenDeleted",
     kExample,
     {{2, 1, {{C::AddChild, C::Presence}}}},
     "F3#F W#W | b#Q B3#R S#Rs | b#r1 b#r2 b#r3",
     {{2, 1, R::BloodRelative}}},
    {"ChildAddedThenUnmarriedAtTheEnd",
     kExample,
     {{2, 4, {{C::AddChild, C::Marital}}}},
     "F4#F W#W | B2#P S#Ps b#Q b#R | B#p1 S#p1s",
     {{2, 4, R::BloodRelative}}},
    // Clicks on no one.
    {"EmptySlotChangesNothing",
     kExample,
     {{3, 6, {}}, {2, 10, {}}, {0, 0, {}}, {6, 1, {}}, {1, 11, {}}, {-3, 30000, {}}},
     kExample,
     {}},
    {"EmptyPedigreeGetsAFounderCouple",
     "",
     {{4, 7, {{}, {}}}},
     "f s",
     {{1, 1, R::Founder}, {1, 2, R::MarriedIn}}},
    {"EmptyPedigreeClickOutside",
     "",
     {{0, 0, {{}, {}}}},
     "f s",
     {{1, 1, R::Founder}, {1, 2, R::MarriedIn}}},
    {"EmptyPedigreeFounderAddsAChild",
     "",
     {{2, 3, {{C::AddChild}, {}, {}}}},
     "f1 s | n",
     {{1, 1, R::Founder}, {1, 2, R::MarriedIn}, {2, 1, R::BloodRelative}}},
};

INSTANTIATE_TEST_SUITE_P(Clicks, EditPersonTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stale fields in the slots of an empty grid do not carry over into the new
// founder couple.
TEST(EditPersonEmptyGridTest, NewFounderCoupleStartsFromEmptyPersons) {
  PedigreeGrid grid = GridFrom("");
  grid.At(1, 1) = Person{0, 1, 77, false, false, false, 30000, {5, 6, 7}};
  grid.At(1, 2) = Person{2, 1, 12, true, false, false, -4, {1, 1, 1}};
  MenuModel screen(Scripted({{C::AddChild}, {}, {}}));
  EditPerson(grid, 3, 3, screen);
  EXPECT_TRUE(SameLayout(grid, GridFrom("f1 s | n")));
}

// A person menu that ignores the room left in the grid, or a damaged
// grid, cannot make an edit overwrite a person or leave a count of children
// that has no slots: such a marriage or child is undone.
class ForcingScreen : public EditingScreen {
 public:
  explicit ForcingScreen(std::function<void(Person&)> change) : change_(std::move(change)) {}
  void PersonMenu(PedigreeGrid& grid, int g, int s, PersonRole) override {
    if (opened_++ == 0) change_(grid.At(g, s));
  }
  void RedrawPedigree(const PedigreeGrid&) override {}

 private:
  std::function<void(Person&)> change_;
  int opened_ = 0;
};

struct ForcedCase {
  const char* name;
  const char* grid;
  int generation;
  int slot;
  std::function<void(Person&)> change;
};

void PrintTo(const ForcedCase& c, std::ostream* out) { *out << c.name; }

class ForcedEditTest : public ::testing::TestWithParam<ForcedCase> {};

TEST_P(ForcedEditTest, IsUndone) {
  const ForcedCase& c = GetParam();
  PedigreeGrid grid = GridFrom(c.grid);
  ForcingScreen screen(c.change);
  EditPerson(grid, c.generation, c.slot, screen);
  EXPECT_TRUE(SameLayout(grid, GridFrom(c.grid)));
}

const ForcedCase kForcedCases[] = {
    {"MarriageInSlot10", kFullGeneration2, 2, 10, [](Person& p) { p.married = true; }},
    {"MarriageInFullGeneration", kFullGeneration2, 2, 4, [](Person& p) { p.married = true; }},
    {"ChildOfASpouse", kExample, 2, 5, [](Person& p) { ++p.childCount; }},
    {"ChildOfAnUnmarriedRelative", kExample, 2, 3, [](Person& p) { ++p.childCount; }},
    {"ChildInGeneration5", "F2 W | B2 S | B2 S | B2 S | B S", 5, 1,
     [](Person& p) { ++p.childCount; }},
    {"ChildBeyondSlot10", "F4 W | B30000 S B S | b b", 2, 3, [](Person& p) { ++p.childCount; }},
};

INSTANTIATE_TEST_SUITE_P(Menus, ForcedEditTest, ::testing::ValuesIn(kForcedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Positions outside generations 1..5 and slots 1..10 are never touched.
TEST(SlotOperationsTest, PositionsOutsideTheGridChangeNothing) {
  const PedigreeGrid start = GridFrom(kExample);
  const std::pair<int, int> outside[] = {{0, 1}, {6, 1}, {1, 0}, {1, 11}, {-1, -1}, {32767, 5}};
  for (auto [g, s] : outside) {
    PedigreeGrid grid = start;
    InsertSlot(grid, g, s);
    RemoveSlot(grid, g, s);
    RemoveFamily(grid, g, s);
    EXPECT_EQ(grid, start) << "(" << g << ", " << s << ")";
  }
}

// A random person menu: leaves with probability 1/4 at each choice,
// otherwise picks an offered item, "Ajoute un enfant" and the marital item
// more often than the others so that generations fill up.
Chooser RandomChoices(std::mt19937& rng) {
  return [&rng](const std::vector<Choice>& offered) -> std::optional<Choice> {
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) return std::nullopt;
    std::vector<int> weights;
    for (Choice c : offered) {
      weights.push_back(c == Choice::AddChild ? 6 : c == Choice::Marital ? 3 : 1);
    }
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return offered[pick(rng)];
  };
}

// Mostly a present person, sometimes any position in or around the grid.
std::pair<int, int> RandomClick(const PedigreeGrid& grid, std::mt19937& rng) {
  std::vector<std::pair<int, int>> persons;
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      if (grid.At(g, s).present) persons.emplace_back(g, s);
    }
  }
  if (persons.empty() || std::uniform_int_distribution<int>(0, 6)(rng) == 0) {
    return {std::uniform_int_distribution<int>(-1, 7)(rng),
            std::uniform_int_distribution<int>(-1, 12)(rng)};
  }
  return persons[std::uniform_int_distribution<std::size_t>(0, persons.size() - 1)(rng)];
}

int PresentCount(const PedigreeGrid& grid) {
  return static_cast<int>(std::count_if(grid.persons.begin(), grid.persons.end(),
                                        [](const Person& p) { return p.present; }));
}

TEST(EditPersonPropertyTest, RandomEditsKeepTheLayoutRules) {
  std::mt19937 rng(61);
  bool sawFullGeneration = false;
  bool sawGeneration5 = false;
  bool sawShrink = false;
  for (int run = 0; run < 2000; ++run) {
    PedigreeGrid grid = GridFrom(run % 10 == 0 ? "" : "F W");
    MenuModel screen(RandomChoices(rng));
    screen.carrierRiskEntered = run % 101;
    for (int step = 0; step < 40; ++step) {
      const PedigreeGrid before = grid;
      const auto [g, s] = RandomClick(grid, rng);
      EditPerson(grid, g, s, screen);
      std::optional<LayoutFault> fault = FindLayoutFault(grid);
      ASSERT_FALSE(fault) << "run " << run << ", step " << step << ", click (" << g << ", " << s
                          << "): " << DescribeLayoutFault(*fault) << "\nbefore:\n"
                          << test::DescribeGrid(before) << "after:\n"
                          << test::DescribeGrid(grid);
      sawShrink = sawShrink || PresentCount(grid) < PresentCount(before);
      sawGeneration5 = sawGeneration5 || grid.At(5, 1).present;
      for (int gen = 2; gen <= kGenerations; ++gen) {
        sawFullGeneration = sawFullGeneration || grid.At(gen, kSlots).present;
      }
    }
  }
  // The random edits reach the limits of the grid and remove families too.
  EXPECT_TRUE(sawFullGeneration);
  EXPECT_TRUE(sawGeneration5);
  EXPECT_TRUE(sawShrink);
}

// Any field values at all, as a damaged or hand-made file could hold.
PedigreeGrid RandomDamagedGrid(std::mt19937& rng) {
  auto byte = [&rng] {
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
  };
  auto chance = [&rng](int percent) {
    return std::uniform_int_distribution<int>(1, 100)(rng) <= percent;
  };
  const std::int16_t counts[] = {30000, -30000, 32767, -32768, 11, 10, -1};
  PedigreeGrid grid;
  for (Person& p : grid.persons) {
    p.sex = chance(80) ? byte() % 3 : byte();
    p.phenotype = chance(80) ? byte() % 3 : byte();
    p.carrierRisk = static_cast<std::int16_t>(byte() * 129);
    p.married = chance(50);
    p.external = chance(30);
    p.present = chance(70);
    p.childCount =
        chance(20) ? counts[byte() % std::size(counts)] : static_cast<std::int16_t>(byte() % 8);
    p.genotypeCount = {byte(), byte(), byte()};
  }
  return grid;
}

// Whatever a grid holds, editing opens menus only inside the grid and never
// reads or writes outside it (the grid is allocated on its own, so the
// address sanitizer sees any access past either end).
TEST(EditPersonDamagedGridTest, StaysInsideTheGrid) {
  std::mt19937 rng(62);
  for (int run = 0; run < 3000; ++run) {
    auto grid = std::make_unique<PedigreeGrid>(RandomDamagedGrid(rng));
    MenuModel screen(RandomChoices(rng));
    for (int step = 0; step < 20; ++step) {
      const auto [g, s] = RandomClick(*grid, rng);
      EditPerson(*grid, g, s, screen);
      if (::testing::Test::HasFailure()) {
        FAIL() << "run " << run << ", step " << step << ", click (" << g << ", " << s << ")";
      }
    }
    RemoveFamily(*grid, std::uniform_int_distribution<int>(1, 5)(rng),
                 std::uniform_int_distribution<int>(1, 10)(rng));
    for (const Opening& o : screen.openings) {
      ASSERT_TRUE(PedigreeGrid::Contains(o.generation, o.slot));
    }
  }
}

}  // namespace
}  // namespace sylvane
