#include "pedigree/layout.h"

#include <gtest/gtest.h>

#include <random>

namespace sylvane {
namespace {

Person Relative(bool married, int childCount) {
  Person p = EmptyPerson;
  p.present = true;
  p.married = married;
  p.childCount = static_cast<std::int16_t>(childCount);
  return p;
}

Person MarriedIn() {
  Person p = FounderSpouseTemplate;
  return p;
}

// Generation 1: founder (5 slots of family) and spouse. Generation 2: P
// (married, 2), P's spouse, Q, R (married, 3), R's spouse. Generation 3: p1
// (married) and p1's spouse, then r1, r2, r3.
PedigreeGrid ExamplePedigree() {
  Pedigree p;
  NewPedigree(p);
  PedigreeGrid& grid = p.grid;
  grid.At(1, 1).childCount = 5;
  grid.At(2, 1) = Relative(true, 2);
  grid.At(2, 2) = MarriedIn();
  grid.At(2, 3) = Relative(false, 0);
  grid.At(2, 4) = Relative(true, 3);
  grid.At(2, 5) = MarriedIn();
  grid.At(3, 1) = Relative(true, 0);
  grid.At(3, 2) = MarriedIn();
  for (int s = 3; s <= 5; ++s) grid.At(3, s) = Relative(false, 0);
  return grid;
}

TEST(FamilyLayout, ExamplePedigree) {
  const PedigreeGrid grid = ExamplePedigree();
  const struct {
    int generation, slot;
    int firstChild, children;
    bool hasParent;
    int parent;
  } cases[] = {
      // g, s, FirstChildSlot, NumberOfChildren, ParentSlot
      {1, 1, 1, 3, false, 0},  // founder: P, Q, R
      {1, 2, 1, 0, false, 0},
      {2, 1, 1, 1, true, 1},   // P: p1 (and p1's spouse)
      {2, 2, 3, 0, true, 1},
      {2, 3, 3, 0, true, 1},   // Q
      {2, 4, 3, 3, true, 1},   // R: slots 3..5 of generation 3
      {2, 5, 6, 0, true, 1},
      {3, 1, 1, 0, true, 1},
      {3, 2, 1, 0, true, 1},
      {3, 3, 1, 0, true, 4},
      {3, 5, 1, 0, true, 4},
      {3, 6, 1, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.generation << "," << c.slot << ")");
    EXPECT_EQ(FirstChildSlot(grid, c.generation, c.slot), c.firstChild);
    EXPECT_EQ(NumberOfChildren(grid, c.generation, c.slot), c.children);
    int parent = -1;
    EXPECT_EQ(ParentSlot(grid, c.generation, c.slot, parent), c.hasParent);
    if (c.hasParent) {
      EXPECT_EQ(parent, c.parent);
    }
  }
}

TEST(FamilyLayout, GenerationFiveHasNoChildrenWhateverItsCount) {
  PedigreeGrid grid = ExamplePedigree();
  grid.At(5, 1) = Relative(true, 4);
  EXPECT_EQ(NumberOfChildren(grid, 5, 1), 0);
  grid.At(4, 1) = Relative(true, 1);
  EXPECT_EQ(NumberOfChildren(grid, 4, 1), 1);
}

TEST(FamilyLayout, GenerationHasRoomUntilSlotTenIsPresent) {
  PedigreeGrid grid = ExamplePedigree();
  EXPECT_TRUE(GenerationHasRoom(grid, 2));
  EXPECT_TRUE(GenerationHasRoom(grid, 5));
  EXPECT_FALSE(GenerationHasRoom(grid, 6));
  EXPECT_FALSE(GenerationHasRoom(grid, 0));
  grid.At(2, 10).present = true;
  EXPECT_FALSE(GenerationHasRoom(grid, 2));
}

TEST(FamilyLayout, SpouseSex) {
  EXPECT_EQ(SpouseSexFor(0), 1);
  EXPECT_EQ(SpouseSexFor(1), 0);
  EXPECT_EQ(SpouseSexFor(2), 0);  // the spouse of an embryo is made male
}

// Damaged archives can hold any bytes. Under the sanitizers this checks that
// no answer reads outside the grid, whatever the counts and flags.
TEST(FamilyLayout, AnyGridAndAnyPositionStayInsideTheGrid) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    GridBytes bytes;
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    const PedigreeGrid grid = DecodeGrid(bytes);
    for (int g = -1; g <= 7; ++g) {
      for (int s = -1; s <= 12; ++s) {
        FirstChildSlot(grid, g, s);
        NumberOfChildren(grid, g, s);
        int parent = -1;
        if (ParentSlot(grid, g, s, parent)) {
          EXPECT_GE(parent, 1);
          EXPECT_LE(parent, kSlots);
        }
      }
      GenerationHasRoom(grid, g);
    }
  }
}

}  // namespace
}  // namespace sylvane
