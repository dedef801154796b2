// The family screen's view: moves of the selection along the family's
// links, the view following the selection, the zoom down to the whole
// family, scrolling, and the hit test landing on the person drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "family/check.h"
#include "family_screen/family_document.h"
#include "family_screen/family_view.h"

namespace sylvane {
namespace {

constexpr TreeArea kArea{14, 26, 1008, 503};

family::Family Fixture(const std::string& name) {
  FamilyFileOpen open = OpenFamilyArgument(std::string(SYLVANE_SOURCE_DIR) + "/tests/family_screen/families/" + name);
  EXPECT_TRUE(open.ok()) << open.error;
  return open.families.empty() ? family::Family{} : open.families.front().document.family;
}

int Index(const family::Family& f, const std::string& id) {
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.persons[i].id == id) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no " << id;
  return -1;
}

// A chain of `couples` generations, each child marrying a founder and
// having three children, so that the family is far wider and taller than
// the screen.
family::Family WideFamily(int generations) {
  family::Family f;
  f.name = "Large";
  auto add = [&](family::Sex sex, int father, int mother) {
    family::FamilyPerson p;
    p.id = "P" + std::to_string(f.size());
    p.sex = sex;
    p.father = father;
    p.mother = mother;
    p.phenotype = family::Phenotype::Normal;
    f.persons.push_back(p);
    return static_cast<int>(f.size()) - 1;
  };
  std::vector<int> men{add(family::Sex::Male, -1, -1)};
  for (int g = 0; g < generations; ++g) {
    std::vector<int> next;
    for (const int man : men) {
      const int wife = add(family::Sex::Female, -1, -1);
      for (int k = 0; k < 3; ++k) next.push_back(add(family::Sex::Male, man, wife));
    }
    men = next;
  }
  return f;
}

bool InArea(const FamilyView& view, int p) {
  const TreeArea& a = view.area();
  return view.ScreenX(p) >= a.left && view.ScreenX(p) <= a.right && view.ScreenY(p) >= a.top &&
         view.ScreenY(p) <= a.bottom;
}

TEST(FamilyView, ArrowsFollowTheLinksOfTheFirstCousinFamily) {
  const family::Family f = Fixture("cousins.json");
  FamilyView view(f, kArea);
  view.Select(Index(f, "IV-1"));
  struct Step {
    SelectionMove move;
    bool moves;
    std::string to;
  } steps[] = {
      {SelectionMove::Down, false, "IV-1"},  // no children
      {SelectionMove::Right, true, "IV-2"},  // the sister beside him
      {SelectionMove::Right, false, "IV-2"},  // the end of the row
      {SelectionMove::Up, true, "III-2"},    // the parent nearest across: the mother
      {SelectionMove::Left, true, "III-1"},  // her husband, her cousin
      {SelectionMove::Up, true, "II-1"},
      {SelectionMove::Up, true, "I-1"},
      {SelectionMove::Up, false, "I-1"},  // a founder
      {SelectionMove::Down, true, "II-1"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(view.Move(step.move), step.moves) << step.to;
    EXPECT_EQ(f.persons[static_cast<std::size_t>(view.Selected())].id, step.to);
  }
}

TEST(FamilyView, EveryPersonIsFoundWhereItIsDrawnAtEveryZoom) {
  const family::Family f = WideFamily(4);
  FamilyView view(f, kArea);
  ASSERT_GT(view.ZoomLevels().size(), 2u);
  do {
    for (std::size_t p = 0; p < f.size(); ++p) {
      if (!InArea(view, static_cast<int>(p))) continue;
      const int x = static_cast<int>(std::lround(view.ScreenX(static_cast<int>(p))));
      const int y = static_cast<int>(std::lround(view.ScreenY(static_cast<int>(p))));
      EXPECT_EQ(view.PersonAt(x, y), static_cast<int>(p)) << "zoom " << view.Zoom();
    }
  } while (view.ZoomOut());
  // Between two rows, and outside the area, nobody.
  EXPECT_EQ(view.PersonAt(kArea.left + 300, static_cast<int>(view.RowY(0) + view.RowPitch() / 2)), -1);
  EXPECT_EQ(view.PersonAt(kArea.right + 5, static_cast<int>(view.RowY(0))), -1);
}

TEST(FamilyView, TheLastZoomShowsTheWholeFamilyAndTheFirstIsReadable) {
  const family::Family f = WideFamily(4);  // 1 + 4 generations: 121 men and their wives
  FamilyView view(f, kArea);
  EXPECT_TRUE(view.Readable());
  EXPECT_EQ(view.Radius(), kReadableRadius);
  EXPECT_FALSE(view.ZoomIn());
  while (view.ZoomOut()) {
  }
  for (std::size_t p = 0; p < f.size(); ++p) EXPECT_TRUE(InArea(view, static_cast<int>(p))) << p;
  EXPECT_GE(view.Radius(), 1);
  // Back up, level by level, to the readable size.
  while (view.ZoomIn()) {
  }
  EXPECT_TRUE(view.Readable());
}

TEST(FamilyView, TheViewFollowsTheSelectionAndScrollsWithinTheFamily) {
  const family::Family f = WideFamily(6);  // 729 men in the bottom row, seven rows
  FamilyView view(f, kArea);
  // Down a line of sons, to the left end of the bottom row, then right
  // along all of it.
  while (view.Move(SelectionMove::Down)) EXPECT_TRUE(InArea(view, view.Selected()));
  while (view.Move(SelectionMove::Left)) EXPECT_TRUE(InArea(view, view.Selected()));
  int steps = 0;
  while (view.Move(SelectionMove::Right)) {
    EXPECT_TRUE(InArea(view, view.Selected()));
    ++steps;
  }
  EXPECT_EQ(steps, 728);
  EXPECT_TRUE(view.Scroll(ScrollMove::Home));
  EXPECT_FALSE(view.Scroll(ScrollMove::Home));
  EXPECT_EQ(view.ScrollX(), 0);
  EXPECT_EQ(view.ScrollY(), 0);
  EXPECT_FALSE(view.Scroll(ScrollMove::PageUp));
  EXPECT_TRUE(view.Scroll(ScrollMove::PageDown));
  EXPECT_TRUE(view.Scroll(ScrollMove::End));
  // At the end the bottom-right person is in view, and a page further
  // moves nothing.
  EXPECT_TRUE(InArea(view, view.placement().rows.back().back()));
  EXPECT_FALSE(view.Scroll(ScrollMove::PageDown));
}

TEST(FamilyView, ASmallFamilyStandsInTheMiddleAndDoesNotScroll) {
  const family::Family f = Fixture("remarriage.tsv");
  FamilyView view(f, kArea);
  EXPECT_EQ(view.ZoomLevels().size(), 1u);
  EXPECT_FALSE(view.Scroll(ScrollMove::End));
  double left = 1e9;
  double right = -1e9;
  for (std::size_t p = 0; p < f.size(); ++p) {
    left = std::min(left, view.ScreenX(static_cast<int>(p)));
    right = std::max(right, view.ScreenX(static_cast<int>(p)));
  }
  EXPECT_NEAR((left + right) / 2, (kArea.left + 48 + kArea.right - 16) / 2.0, kFamilyRoom);
}

TEST(RowNumeral, RomanNumeralsOfTheRows) {
  const std::pair<int, const char*> cases[] = {{1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {1999, "MCMXCIX"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(RowNumeral(n), text);
}

}  // namespace
}  // namespace sylvane
