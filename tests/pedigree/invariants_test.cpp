/*
 * Checks that the layout checker accepts well-formed pedigree grids and names the first broken
 * rule, with its place, in damaged ones. Each table row writes a grid in the text notation and may
 * then change fields through a function, for states the notation can't spell, such as a negative
 * count. One parameterized test runs the rows, and a separate test pins the wording of fault
 * descriptions.
 */
#include "pedigree/invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "grid_notation.h"

namespace sylvane {
namespace {

using test::GridFrom;

// Generation 1: the founder (5 slots of children) and spouse; generation 2:
// P married (2 slots), P's spouse, Q, R married (3 slots), R's spouse;
// generation 3: p1 married and its spouse, r1, r2, r3.
constexpr const char* kExample = "F5#F W#W | B2#P S#Ps b#Q B3#R S#Rs | B#p1 S#p1s b#r1 b#r2 b#r3";

struct FaultCase {
  const char* name;
  const char* grid;
  std::function<void(PedigreeGrid&)> damage;  // applied after building, may be empty
  std::optional<LayoutRule> rule;             // nothing: well formed
  // Compared only when a rule is expected. Slot 0 marks a fault of the generation as a whole
  // rather than of one person.
  int generation = 0;
  int slot = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaultCase.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class LayoutFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LayoutFaultTest, FindsTheFirstBrokenRule) {
  const FaultCase& c = GetParam();
  PedigreeGrid grid = GridFrom(c.grid);
  // Calling an empty std::function throws, and rows that write {} here hold one.
  if (c.damage) c.damage(grid);
  std::optional<LayoutFault> fault = FindLayoutFault(grid);
  // Checked ahead of the early return, so both functions must agree on good and bad grids alike.
  EXPECT_EQ(IsWellFormed(grid), !fault.has_value());
  if (!c.rule) {
    // The streamed text is evaluated only if the expectation fails, which is when the fault holds
    // a value to dereference.
    EXPECT_FALSE(fault) << DescribeLayoutFault(*fault);
    return;
  }
  // ASSERT leaves the test here when there is no fault, since the lines below dereference it.
  ASSERT_TRUE(fault) << "expected a fault at (" << c.generation << ", " << c.slot << ")";
  EXPECT_EQ(fault->rule, *c.rule) << DescribeLayoutFault(*fault);
  EXPECT_EQ(fault->generation, c.generation) << DescribeLayoutFault(*fault);
  EXPECT_EQ(fault->slot, c.slot) << DescribeLayoutFault(*fault);
}

// Some rows break several rules and so fix which is reported. A lone person in slot 10 of
// generation 4 also upsets the child count sum, yet Gap is expected. Sum faults name the
// children's generation: parents with 2 + 2 slots over three persons give (3, 0).
const FaultCase kFaultCases[] = {
    // Well-formed grids.
    {"NewPedigree", "F W", {}, {}},
    {"Example", kExample, {}, {}},
    {"Empty", "", {}, {}},
    {"FullGenerations", "F10 W | b b b b b b b b B1 S | b", {}, {}},
    {"FiveGenerations", "F2 W | B2 S | B2 S | B2 S | B S", {}, {}},
    {"NewSpouseNeverMarkedMarried", "F2 W | B s", {}, {}},
    {"EmptySlotsHoldAnything",
     kExample,
     [](PedigreeGrid& g) {
       // The example fills slots 1 to 5 of generation 3, so these three are empty and their
       // out-of-range sex must not count.
       for (int s : {6, 7, 10}) {
         g.At(3, s) = Person{9, 9, -5, true, false, false, 30000, {1, 2, 3}};
       }
       g.At(1, 3).childCount = -7;
       g.At(5, 1).childCount = 4;
     },
     {}},
    // Founder couple.
    {"FounderIsBloodRelative", "b W", {}, LayoutRule::FounderCouple, 1, 1},
    {"FounderUnmarried", "F W", [](PedigreeGrid& g) { g.At(1, 1).married = false; },
     LayoutRule::FounderCouple, 1, 1},
    {"FounderAlone", "F", {}, LayoutRule::FounderCouple, 1, 2},
    {"NoFounderButChildren", "| b", {}, LayoutRule::FounderCouple, 1, 1},
    {"ThirdPersonInGeneration1", "F W b", {}, LayoutRule::FounderCouple, 1, 3},
    {"FounderSpouseWithChildren", "F W1 | b", {}, LayoutRule::FounderCouple, 1, 2},
    {"FounderSpouseIsBloodRelative", "F b", {}, LayoutRule::FounderCouple, 1, 2},
    // Gaps.
    {"GapInGeneration", "F2 W | b . b", {}, LayoutRule::Gap, 2, 3},
    {"PersonInSlot10Only", "F W", [](PedigreeGrid& g) { g.At(4, 10).present = true; },
     LayoutRule::Gap, 4, 10},
    // Spouses.
    {"MarriedWithoutSpouse", "F2 W | B b", {}, LayoutRule::SpouseAfterRelative, 2, 1},
    {"MarriedAtEndOfGeneration", "F1 W | B", {}, LayoutRule::SpouseAfterRelative, 2, 1},
    {"MarriedInSlot10", "F10 W | b b b b b b b b b B", {}, LayoutRule::SpouseAfterRelative, 2, 10},
    {"SpouseWithoutPartner", "F1 W | S", {}, LayoutRule::MarriedInPlace, 2, 1},
    {"SpouseAfterUnmarried", "F2 W | b S", {}, LayoutRule::MarriedInPlace, 2, 2},
    {"SpouseFollowedBySpouse", "F3 W | B S S", {}, LayoutRule::MarriedInPlace, 2, 3},
    // Who may have children.
    {"UnmarriedWithChildren", "F1 W | b1 | b", {}, LayoutRule::ChildCountOwner, 2, 1},
    {"SpouseWithChildren", "F2 W | B S1 | b", {}, LayoutRule::ChildCountOwner, 2, 2},
    {"NegativeChildCount", "F2 W | B S", [](PedigreeGrid& g) { g.At(2, 1).childCount = -1; },
     LayoutRule::ChildCountOwner, 2, 1},
    {"ChildrenBelowGeneration5",
     "F2 W | B2 S | B2 S | B2 S | B1 S",
     {},
     LayoutRule::LastGeneration,
     5,
     1},
    // Families.
    {"TooFewInNextGeneration", "F2 W | b", {}, LayoutRule::ChildCountSum, 2, 0},
    {"TooManyInNextGeneration", "F1 W | b b", {}, LayoutRule::ChildCountSum, 2, 0},
    {"SumOverSeveralParents", "F5 W | B2 S b B2 S | b b b", {}, LayoutRule::ChildCountSum, 3, 0},
    {"HugeChildCount", "F2 W | B S", [](PedigreeGrid& g) { g.At(2, 1).childCount = 30000; },
     LayoutRule::ChildCountSum, 3, 0},
    {"SpouseInTheNextFamily", "F4 W | B1 S B1 S | B S", {}, LayoutRule::FamilyBoundary, 3, 2},
    // Field values.
    {"SexOutOfRange", "F1 W | b", [](PedigreeGrid& g) { g.At(2, 1).sex = 3; },
     LayoutRule::FieldRange, 2, 1},
    {"PhenotypeOutOfRange", "F W", [](PedigreeGrid& g) { g.At(1, 2).phenotype = 200; },
     LayoutRule::FieldRange, 1, 2},
};

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Grids, LayoutFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DescribeLayoutFaultTest, NamesThePlace) {
  EXPECT_EQ(DescribeLayoutFault({LayoutRule::Gap, 3, 4}),
            "generation 3, slot 4: present person after an empty slot");
  // With slot 0 the text names the generation alone. Searching backwards from position 0 matches
  // only a prefix, leaving the rest of the wording free.
  EXPECT_EQ(DescribeLayoutFault({LayoutRule::ChildCountSum, 2, 0}).rfind("generation 2: ", 0), 0u);
}

}  // namespace
}  // namespace sylvane
