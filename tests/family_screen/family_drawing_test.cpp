// The family screen's drawing: its symbols are the grid editor's at the
// readable size, lines stay inside the tree area, and a family of which
// only part shows is drawn only where it shows.

#include <gtest/gtest.h>

#include "editor/person_symbols.h"
#include "family_screen/family_drawing.h"
#include "platform/headless_host.h"
#include "support/family_generator.h"
#include "toolkit/screen_frame.h"

namespace sylvane {
namespace {

Image Around(const Canvas& canvas, int x, int y) { return canvas.Capture(x - 12, y - 12, x + 12, y + 12); }

// The symbols the grid editor stamps for a man and a woman, normal,
// affected, unknown and carrier, drawn again by the family screen at the
// same place over the same background: pixel for pixel the same.
TEST(FamilyDrawing, TheSymbolsAreTheGridEditorsAtTheReadableSize) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  Canvas& canvas = host.canvas();
  PersonSymbols symbols = CreateSymbolSprites(canvas);
  struct Case {
    int sprite;
    FamilySymbol symbol;
  } cases[] = {
      {1, {SymbolShape::Square, SymbolFill::Normal, false}},  {2, {SymbolShape::Disc, SymbolFill::Normal, false}},
      {3, {SymbolShape::Square, SymbolFill::Affected, false}}, {4, {SymbolShape::Disc, SymbolFill::Affected, false}},
      {5, {SymbolShape::Square, SymbolFill::Normal, true}},   {6, {SymbolShape::Disc, SymbolFill::Normal, true}},
      {9, {SymbolShape::Square, SymbolFill::Unknown, false}},  {10, {SymbolShape::Disc, SymbolFill::Unknown, false}},
      {7, {SymbolShape::Diamond, SymbolFill::Normal, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    canvas.SetColour(tk.foregroundColour);
    symbols.Stamp(canvas, c.sprite, ScreenPoint{200, 200});
    const Image stamped = Around(canvas, 200, 200);
    canvas.SetColour(tk.foregroundColour);
    DrawFamilySymbol(canvas, c.symbol, 300, 200, kReadableRadius);
    const Image drawn = Around(canvas, 300, 200);
    // The grid's embryo is light cyan whatever its phenotype; the family
    // screen's diamond of a normal person is white.
    if (c.symbol.shape == SymbolShape::Diamond) {
      int differing = 0;
      for (std::size_t k = 0; k < drawn.pixels.size(); ++k) {
        differing += drawn.pixels[k] != stamped.pixels[k] ? 1 : 0;
        EXPECT_TRUE(drawn.pixels[k] == stamped.pixels[k] ||
                    (drawn.pixels[k] == White && stamped.pixels[k] == LightCyan));
      }
      EXPECT_GT(differing, 100);
    } else {
      EXPECT_TRUE(drawn == stamped);
    }
  }
}

TEST(FamilyDrawing, LinesAreCutToTheArea) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  Canvas& canvas = host.canvas();
  const TreeArea area{100, 100, 200, 200};
  canvas.SetColour(White);
  AreaLine(canvas, area, 0, 150, 400, 150);    // across
  AreaLine(canvas, area, 150, -50, 150, 900);  // down
  AreaLine(canvas, area, 0, 0, 50, 50);        // outside
  AreaLine(canvas, area, 0, 0, 300, 300);      // the diagonal
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const bool inside = x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
      if (!inside) {
        ASSERT_EQ(canvas.GetPixel(x, y), 0) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(canvas.GetPixel(100, 150), White);
  EXPECT_EQ(canvas.GetPixel(200, 150), White);
  EXPECT_EQ(canvas.GetPixel(150, 100), White);
  EXPECT_EQ(canvas.GetPixel(150, 150), White);
  EXPECT_EQ(canvas.GetPixel(120, 120), White);
}

// A large family with loops drawn at every zoom and scrolled to its end:
// nothing is ever drawn outside the tree area and its frame, and the
// selection's frame is always drawn.
TEST(FamilyDrawing, NothingOutsideTheTreeAreaAtAnyZoomOrScroll) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  Canvas& canvas = host.canvas();
  FamilyDocument document;
  document.family = test::CousinMarriageFamily(1000, 50, 3);
  const TreeArea area{60, 60, 900, 500};
  FamilyView view(document.family, area);
  int draws = 0;
  do {
    for (const ScrollMove move : {ScrollMove::Home, ScrollMove::PageDown, ScrollMove::End}) {
      view.Scroll(move);
      canvas.Clear();
      DrawFamilyTree(tk, document, view, nullptr);
      ++draws;
      bool selectionSeen = false;
      for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
          const bool inside = x >= area.left - 1 && x <= area.right + 1 && y >= area.top - 1 && y <= area.bottom + 1;
          if (!inside && canvas.GetPixel(x, y) != 0) {
            FAIL() << "pixel " << x << "," << y << " at zoom " << view.Zoom();
          }
          selectionSeen = selectionSeen || canvas.GetPixel(x, y) == LightGreen;
        }
      }
      // The selection is drawn when it is in view.
      const double sx = view.ScreenX(view.Selected());
      const double sy = view.ScreenY(view.Selected());
      if (sx > area.left + 20 && sx < area.right - 20 && sy > area.top + 20 && sy < area.bottom - 20) {
        EXPECT_TRUE(selectionSeen) << "zoom " << view.Zoom();
      }
    }
  } while (view.ZoomOut());
  EXPECT_GE(draws, 9);
}

// The carrier dot: a normal person almost certainly carrying one copy,
// under a mode where one copy does not make one affected.
TEST(FamilyDrawing, TheCarrierDot) {
  family::FamilyPerson woman;
  woman.sex = family::Sex::Female;
  woman.phenotype = family::Phenotype::Normal;
  family::FamilyPerson man = woman;
  man.sex = family::Sex::Male;
  family::FamilyModeResult result;
  result.possible = true;
  result.probabilities = {{0.0, 0.995, 0.005}, {0.02, 0.98, 0.0}};
  struct Case {
    int mode;
    const family::FamilyPerson* person;
    int index;
    bool dot;
  } cases[] = {
      {0, &woman, 0, true}, {0, &woman, 1, false}, {2, &woman, 0, true},
      {2, &man, 0, false},  {1, &woman, 0, false}, {3, &woman, 0, false},
  };
  for (const Case& c : cases) {
    result.mode = c.mode;
    EXPECT_EQ(SymbolOf(*c.person, c.index, &result).carrierDot, c.dot) << c.mode << " " << c.index;
  }
  EXPECT_FALSE(SymbolOf(woman, 0, nullptr).carrierDot);
  family::FamilyPerson affected = woman;
  affected.phenotype = family::Phenotype::Affected;
  result.mode = 0;
  EXPECT_FALSE(SymbolOf(affected, 0, &result).carrierDot);
  EXPECT_EQ(SymbolOf(affected, 0, &result).fill, SymbolFill::Affected);
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// Monozygotic twins on the family screen: their lines leave the sibship
// line from one point between them, with a bar halfway down, while their
// sib keeps his own straight line; an adopted person between brackets.
TEST(FamilyDrawing, TwinsComeDownFromOnePointAndTheAdoptedStandBetweenBrackets) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  Canvas& canvas = host.canvas();
  FamilyDocument document;
  family::Family& f = document.family;
  f.name = "Jumeaux";
  for (const char* id : {"p", "m", "a", "s", "b"}) {
    family::FamilyPerson person;
    person.id = id;
    person.sex = person.id == "m" ? family::Sex::Female : family::Sex::Male;
    if (person.id != "p" && person.id != "m") {
      person.father = 0;
      person.mother = 1;
    }
    f.persons.push_back(person);
  }
  f.twins = {{{2, 4}, family::Zygosity::Monozygotic}};
  const TreeArea area{60, 60, 900, 500};
  FamilyView view(f, area);
  canvas.Clear();
  DrawFamilyTree(tk, document, view, nullptr);
  const auto& place = view.placement();
  ASSERT_EQ(std::abs(place.position[2] - place.position[4]), 1);  // side by side
  const double tops = view.ScreenY(2) - view.Radius();
  // The sibship line: where the line up from the sib's top meets a line
  // across.
  const int sibX = static_cast<int>(std::lround(view.ScreenX(3)));
  double sibship = 0;
  for (int y = static_cast<int>(tops) - 1; y > static_cast<int>(tops) - 60; --y) {
    if (canvas.GetPixel(sibX, y) != 0 && (canvas.GetPixel(sibX - 3, y) != 0 || canvas.GetPixel(sibX + 3, y) != 0)) {
      sibship = y;
      break;
    }
  }
  ASSERT_GT(sibship, 0);
  const double apex = (view.ScreenX(2) + view.ScreenX(4)) / 2;
  const auto ink = [&](double x, double y) {
    // Within a pixel of the point, for lines drawn at a slant.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (canvas.GetPixel(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy) != 0) return true;
      }
    }
    return false;
  };
  const double below = sibship + (tops - sibship) / 4;
  EXPECT_FALSE(ink(view.ScreenX(2), below));  // no straight line down to a twin
  EXPECT_TRUE(ink(view.ScreenX(3), below));   // his sib's
  EXPECT_TRUE(ink(apex + (view.ScreenX(2) - apex) / 4, below));  // the slant towards the first twin
  EXPECT_TRUE(ink(apex, (sibship + tops) / 2));  // the bar
  EXPECT_FALSE(ink(apex, (sibship + tops) / 2 + 4));
  // An adopted person between brackets, beside his symbol's sides.
  const auto bracketed = [&](int p) {
    const double x = view.ScreenX(p), y = view.ScreenY(p);
    return canvas.GetPixel(static_cast<int>(std::lround(x)) - view.Radius() - 2, static_cast<int>(std::lround(y))) != 0 &&
           canvas.GetPixel(static_cast<int>(std::lround(x)) + view.Radius() + 2, static_cast<int>(std::lround(y))) != 0;
  };
  EXPECT_FALSE(bracketed(3));
  f.persons[3].adopted = family::Adoption::Out;
  canvas.Clear();
  DrawFamilyTree(tk, document, view, nullptr);
  EXPECT_TRUE(bracketed(3));
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// A first-cousin marriage, and the bride's sister: on the screen each
// cousin hangs from their own parents' sibship line, the sisters from one,
// so that the marriage never reads as one between sibs. Found from the
// pixels: the line up from each child's top meets its sibship line, which
// runs across to its sibs and not to the other cousin.
TEST(FamilyDrawing, FirstCousinsHangFromSeparateSibshipLines) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  Canvas& canvas = host.canvas();
  FamilyDocument document;
  family::Family& f = document.family;
  f.name = "Cousins";
  // 0, 1 the grandparents; 2 their son, 3 his wife; 4 their daughter, 5 her
  // husband; 6 and 10 the son's sons; 7 and 8 the daughter's daughters; 9
  // the cousins' child.
  const struct {
    family::Sex sex;
    int father, mother;
  } persons[] = {{family::Sex::Male, -1, -1}, {family::Sex::Female, -1, -1}, {family::Sex::Male, 0, 1},
                 {family::Sex::Female, -1, -1}, {family::Sex::Female, 0, 1}, {family::Sex::Male, -1, -1},
                 {family::Sex::Male, 2, 3},    {family::Sex::Female, 5, 4}, {family::Sex::Female, 5, 4},
                 {family::Sex::Male, 6, 7},    {family::Sex::Male, 2, 3}};
  for (const auto& p : persons) {
    family::FamilyPerson person;
    person.id = "p" + std::to_string(f.persons.size());
    person.sex = p.sex;
    person.father = p.father;
    person.mother = p.mother;
    f.persons.push_back(person);
  }
  const TreeArea area{60, 60, 900, 500};
  FamilyView view(f, area);
  canvas.Clear();
  DrawFamilyTree(tk, document, view, nullptr);
  const auto lit = [&](int x, int y) { return canvas.GetPixel(x, y) != 0; };
  // The height of the sibship line a child hangs from.
  const auto sibshipOver = [&](int child) {
    const int x = static_cast<int>(std::lround(view.ScreenX(child)));
    const int top = static_cast<int>(std::lround(view.ScreenY(child))) - view.Radius() - 1;
    for (int y = top; y > top - 60 && lit(x, y); --y) {
      if (lit(x - 2, y) || lit(x + 2, y)) return y;
    }
    return -1;
  };
  // Whether a line runs unbroken across at height y between two children.
  const auto joined = [&](int a, int b, int y) {
    int from = static_cast<int>(std::lround(view.ScreenX(a))), to = static_cast<int>(std::lround(view.ScreenX(b)));
    if (from > to) std::swap(from, to);
    for (int x = from; x <= to; ++x) {
      if (!lit(x, y)) return false;
    }
    return true;
  };
  const int cousin = sibshipOver(6), brother = sibshipOver(10), bride = sibshipOver(7), sister = sibshipOver(8);
  ASSERT_GT(cousin, 0);
  ASSERT_GT(bride, 0);
  EXPECT_EQ(cousin, brother);
  EXPECT_EQ(bride, sister);
  EXPECT_TRUE(joined(6, 10, cousin));   // the brothers share a line
  EXPECT_TRUE(joined(7, 8, bride));     // the sisters share a line
  EXPECT_FALSE(joined(6, 7, cousin));   // the cousins do not, at either height
  EXPECT_FALSE(joined(6, 7, bride));
  EXPECT_FALSE(joined(6, 8, sister));
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// Siblings in one symbol: the number inside it on the family screen,
// white on an affected square, black on a normal disc; nothing inside a
// symbol of one person.
TEST(FamilyDrawing, TheNumberOfSiblingsInsideTheirSymbol) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  Canvas& canvas = host.canvas();
  FamilyDocument document;
  family::Family& f = document.family;
  f.name = "Fratries";
  for (const char* id : {"p", "m", "a", "b"}) {
    family::FamilyPerson person;
    person.id = id;
    person.sex = person.id == "m" || person.id == "b" ? family::Sex::Female : family::Sex::Male;
    if (person.id == "a" || person.id == "b") {
      person.father = 0;
      person.mother = 1;
    }
    person.phenotype = person.id == "a" ? family::Phenotype::Affected : family::Phenotype::Normal;
    f.persons.push_back(person);
  }
  const TreeArea area{60, 60, 900, 500};
  FamilyView view(f, area);
  // Pixels of `colour` well inside person p's symbol.
  const auto inside = [&](int p, int colour) {
    const int x = static_cast<int>(std::lround(view.ScreenX(p)));
    const int y = static_cast<int>(std::lround(view.ScreenY(p)));
    const int half = view.Radius() / 2;
    int count = 0;
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) count += canvas.GetPixel(x + dx, y + dy) == colour ? 1 : 0;
    }
    return count;
  };
  canvas.Clear();
  DrawFamilyTree(tk, document, view, nullptr);
  ASSERT_GE(view.Radius(), 6);
  EXPECT_EQ(inside(2, White), 0);
  EXPECT_EQ(inside(3, Black), 0);
  f.persons[2].count = 3;
  f.persons[3].count = family::kUnknownCount;
  canvas.Clear();
  DrawFamilyTree(tk, document, view, nullptr);
  EXPECT_GT(inside(2, White), 3);
  EXPECT_GT(inside(3, Black), 3);
  EXPECT_EQ(inside(0, Black), 0);
}

}  // namespace
}  // namespace sylvane
