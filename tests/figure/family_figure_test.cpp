#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <array>
#include <set>
#include <random>
#include <sstream>
#include <string>

#include "family/calculation.h"
#include "family/check.h"
#include "figure/cairo_output.h"
#include "figure/family_checks.h"
#include "figure/figure_checks.h"
#include "figure/family_figure.h"
#include "figure/file_checks.h"
#include "figure/font_state.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

using family::Family;
using family::FamilyPerson;
using family::Phenotype;
using family::Sex;
using test::FailuresOf;

// A family written as lines "ID SEX FATHER MOTHER PHENOTYPE", sex M, F or
// ?, parents "-" for none, phenotype N, A or ?.
Family FamilyOf(const std::string& name, const std::vector<std::string>& lines) {
  Family f;
  f.name = name;
  std::vector<std::array<std::string, 5>> rows;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::array<std::string, 5> r;
    for (auto& field : r) in >> field;
    rows.push_back(r);
  }
  auto index = [&](const std::string& id) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i][0] == id) return static_cast<int>(i);
    }
    return family::kNoParent;
  };
  for (const auto& r : rows) {
    FamilyPerson p;
    p.id = r[0];
    p.sex = r[1] == "M" ? Sex::Male : r[1] == "F" ? Sex::Female : Sex::Unknown;
    p.father = r[2] == "-" ? family::kNoParent : index(r[2]);
    p.mother = r[3] == "-" ? family::kNoParent : index(r[3]);
    p.phenotype = r[4] == "A" ? Phenotype::Affected : r[4] == "N" ? Phenotype::Normal : Phenotype::Unknown;
    f.persons.push_back(p);
  }
  return f;
}

// First cousins with an affected child; the man of the second generation
// had a first wife too (a half-sib of the cousin); a proband, a deceased
// grandfather and a child of unknown sex.
Family CousinFamily() {
  Family f = FamilyOf("Famille Roux", {
                                          "gp M - - N",     "gm F - - N",     "a M gp gm N",    "aw F - - N",
                                          "b F gp gm N",    "bh M - - N",     "x M a aw N",     "y F bh b N",
                                          "bh2 F - - N",    "z M bh bh2 N",   "c1 F x y A",     "c2 M x y N",
                                          "c3 ? x y ?",
                                      });
  f.persons[0].deceased = true;
  f.persons[10].proband = true;
  return f;
}

TEST(FamilyFigure, CousinsHalfSibsProbandAndDeceased) {
  const Family f = CousinFamily();
  ASSERT_FALSE(family::CheckFamily(f).has_value());
  const FamilyFigure figure = BuildFamilyFigure(f, {});
  ASSERT_TRUE(figure.ok);
  test::ExpectFamilyWellLaidOut(f, figure, "cousins");
  const FamilyPlacement& place = figure.placement;
  // Three rows; the cousins' couple is the one double-lined.
  EXPECT_EQ(place.rows.size(), 4u);
  int doubled = 0;
  for (const FamilyCouple& c : place.couples) doubled += c.consanguineous ? 1 : 0;
  EXPECT_EQ(doubled, 1);
  // bh, with two partners, stands between them.
  const int bh = 5, b = 4, bh2 = 8;
  EXPECT_EQ(std::abs(place.position[bh] - place.position[b]), 1);
  EXPECT_EQ(std::abs(place.position[bh] - place.position[bh2]), 1);
  EXPECT_NE(place.position[b], place.position[bh2]);
}

// A family in unconnected parts (two nuclear families and a person alone)
// is placed and drawn whole: every person in a room of their own.
TEST(FamilyFigure, AFamilyInPartsIsPlacedWhole) {
  const Family f = FamilyOf("Famille en parties", {
                                                      "p M - - N", "m F - - N", "c F p m A", "q M - - N",
                                                      "r F - - N", "d M q r N", "e F q r ?", "seul ? - - ?",
                                                  });
  ASSERT_FALSE(family::CheckFamily(f).has_value());
  const FamilyFigure figure = BuildFamilyFigure(f, {});
  ASSERT_TRUE(figure.ok);
  test::ExpectFamilyWellLaidOut(f, figure, "parts");
  EXPECT_EQ(figure.placement.row.size(), f.size());
}

TEST(FamilyFigure, RandomFamiliesAreWellLaidOut) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const int persons = 10 + static_cast<int>(seed * 5 % 190);
    const Family f = test::FamilyGrower(seed).Grow(persons, static_cast<int>(seed % 5));
    ASSERT_FALSE(family::CheckFamily(f).has_value()) << seed;
    FamilyFigureOptions options;
    options.mode = static_cast<int>(seed % 4);
    const int modes[] = {options.mode};
    const family::FamilyCalculation calc = family::CalculateFamily(f, family::Model(), modes);
    if (seed % 2 == 0 && calc.ok()) options.result = &calc.modes[0];
    const FamilyFigure figure = BuildFamilyFigure(f, options);
    ASSERT_TRUE(figure.ok);
    test::ExpectFamilyWellLaidOut(f, figure, "seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

// Grown families with couples of two generations added: a parent and their
// child, an uncle and his niece, a founder with children by partners of two
// generations.
TEST(FamilyFigure, CouplesOfTwoGenerationsAreWellLaidOut) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    Family f = test::FamilyGrower(500 + seed).Grow(8 + static_cast<int>(seed * 7 % 120), static_cast<int>(seed % 3));
    test::AddCouplesAcrossGenerations(f, 1 + static_cast<int>(seed % 5), seed);
    ASSERT_FALSE(family::CheckFamily(f).has_value()) << seed;
    const FamilyFigure figure = BuildFamilyFigure(f, {});
    ASSERT_TRUE(figure.ok);
    test::ExpectFamilyWellLaidOut(f, figure, "generations " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

// Families grown by any marriage at all between two persons of the family
// who do not descend one from the other: sibs, cousins, uncle and niece
// (a couple from two generations), remarriages, loops within loops.
Family AnyMarriages(std::uint64_t seed, int persons) {
  std::mt19937_64 random(seed);
  auto below = [&](std::size_t n) { return static_cast<int>(random() % n); };
  Family f;
  f.name = "mariages";
  auto add = [&](Sex sex, int father, int mother) {
    FamilyPerson p;
    p.id = "Q" + std::to_string(f.persons.size() + 1);
    p.sex = sex;
    p.father = father;
    p.mother = mother;
    p.phenotype = below(4) == 0 ? Phenotype::Affected : Phenotype::Normal;
    f.persons.push_back(p);
    return static_cast<int>(f.persons.size()) - 1;
  };
  std::vector<std::pair<int, int>> couples{{add(Sex::Male, -1, -1), add(Sex::Female, -1, -1)}};
  add(Sex::Female, 0, 1);
  add(Sex::Male, 0, 1);
  while (static_cast<int>(f.size()) < persons) {
    const int roll = below(10);
    if (roll < 4) {
      const auto [father, mother] = couples[static_cast<std::size_t>(below(couples.size()))];
      add(below(2) ? Sex::Male : Sex::Female, father, mother);
    } else if (roll < 7) {
      const int p = below(f.size());
      if (f.persons[static_cast<std::size_t>(p)].sex == Sex::Unknown) continue;
      const bool man = f.persons[static_cast<std::size_t>(p)].sex == Sex::Male;
      const int spouse = add(man ? Sex::Female : Sex::Male, -1, -1);
      couples.emplace_back(man ? p : spouse, man ? spouse : p);
      add(Sex::Male, couples.back().first, couples.back().second);
    } else {
      const int a = below(f.size()), b = below(f.size());
      const auto& pa = f.persons[static_cast<std::size_t>(a)];
      const auto& pb = f.persons[static_cast<std::size_t>(b)];
      if (pa.sex != Sex::Male || pb.sex != Sex::Female) continue;
      if (test::AncestorsOf(f, a).count(b) || test::AncestorsOf(f, b).count(a)) continue;
      couples.emplace_back(a, b);
      add(below(2) ? Sex::Male : Sex::Female, a, b);
    }
  }
  return f;
}

TEST(FamilyFigure, AnyMarriagesAreWellLaidOut) {
  for (std::uint64_t seed = 1; seed <= 120; ++seed) {
    const Family f = AnyMarriages(seed, 8 + static_cast<int>(seed % 100));
    ASSERT_FALSE(family::CheckFamily(f).has_value()) << seed << ": " << *family::CheckFamily(f);
    const FamilyFigure figure = BuildFamilyFigure(f, {});
    ASSERT_TRUE(figure.ok);
    test::ExpectFamilyWellLaidOut(f, figure, "marriages " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

// The checks catch a person moved onto its neighbour, a consanguineous
// couple drawn with a single line, and a child line off its child.
TEST(FamilyFigure, ChecksCatchPlantedFaults) {
  const Family f = CousinFamily();
  const FamilyFigure figure = BuildFamilyFigure(f, {});
  ASSERT_TRUE(figure.ok);
  EXPECT_EQ(FailuresOf([&] { test::ExpectFamilyWellLaidOut(f, figure, "as built"); }), "");

  FamilyFigure moved = figure;
  const SymbolItem& first = moved.drawing.symbols[0];
  const int g = first.generation, s = first.slot;
  for (SymbolItem& sym : moved.drawing.symbols) {
    if (sym.generation == g && sym.slot == s + 1) sym.x = first.x + 5;
  }
  for (TextItem& t : moved.drawing.texts) {
    if (t.generation == g && t.slot == s + 1) t.x = first.x + 5;
  }
  EXPECT_NE(FailuresOf([&] { test::ExpectFamilyWellLaidOut(f, moved, "moved"); }).find("overlaps"), std::string::npos);

  FamilyFigure single = figure;
  for (LineItem& l : single.drawing.lines) l.doubled = false;
  EXPECT_NE(FailuresOf([&] { test::ExpectFamilyWellLaidOut(f, single, "single"); }).find("related but not double"),
            std::string::npos);

  FamilyFigure off = figure;
  for (LineItem& l : off.drawing.lines) {
    if (l.role == LineRole::Child) {
      l.x1 += 30;
      l.x2 += 30;
      break;
    }
  }
  EXPECT_NE(FailuresOf([&] { test::ExpectFamilyWellLaidOut(f, off, "off"); }).find("child line beside the child"),
            std::string::npos);

  FamilyFigure through = figure;
  // A sibship line lowered onto the children's symbols.
  for (LineItem& l : through.drawing.lines) {
    if (l.role == LineRole::Sibship) {
      l.y1 += 20;
      l.y2 += 20;
    }
  }
  EXPECT_NE(FailuresOf([&] { test::ExpectFamilyWellLaidOut(f, through, "through"); }).find("crosses the symbol"),
            std::string::npos);
}

// Any number of generations, numbered on in Roman numerals, each row one
// below the lower of a person's parents; a couple from two generations
// each in their own generation's row beside their siblings, the partner
// line joining the two rows, their child below the lower one.
TEST(FamilyFigure, ManyGenerationsAndCouplesAcrossGenerations) {
  std::vector<std::string> lines{"f0 M - - N", "m0 F - - N"};
  for (int g = 1; g <= 8; ++g) {
    lines.push_back("f" + std::to_string(g) + " M f" + std::to_string(g - 1) + " m" + std::to_string(g - 1) + " N");
    if (g < 8) lines.push_back("m" + std::to_string(g) + " F - - N");
  }
  // An uncle and his niece: f3's brother u3 and f4's daughter n5.
  lines.push_back("u3 M f2 m2 N");
  lines.push_back("n5 F f4 m4 N");
  lines.push_back("k6 F u3 n5 A");
  const Family f = FamilyOf("Lignée", lines);
  ASSERT_FALSE(family::CheckFamily(f).has_value()) << *family::CheckFamily(f);
  const FamilyFigure figure = BuildFamilyFigure(f, {});
  ASSERT_TRUE(figure.ok);
  const FamilyPlacement& place = figure.placement;
  test::ExpectFamilyWellLaidOut(f, figure, "lignée");
  EXPECT_EQ(place.rows.size(), 9u);
  std::set<std::string> numerals;
  for (const TextItem& t : figure.drawing.texts) numerals.insert(t.text);
  for (const char* numeral : {"VI", "VIII", "IX"}) EXPECT_TRUE(numerals.count(numeral)) << numeral;
  const int u3 = 17, n5 = 18, k6 = 19;
  const int f3 = 6;
  EXPECT_EQ(place.row[u3], place.row[f3]);  // the uncle stays beside his brother
  EXPECT_EQ(place.row[n5], place.row[u3] + 2);
  EXPECT_EQ(place.row[k6], place.row[n5] + 1);
  bool related = false;
  for (const FamilyCouple& c : place.couples) {
    if ((c.first == u3 && c.second == n5) || (c.first == n5 && c.second == u3)) related = c.consanguineous;
  }
  EXPECT_TRUE(related);
}

// A man who has a child with his own daughter cannot stand in her row:
// the figure still places everyone, children below both parents, inside
// the page, and the couple double-lined.
TEST(FamilyFigure, APartnerWhoIsTheirOwnDescendant) {
  const Family f = FamilyOf("Inceste", {"a M - - N", "w F - - N", "d F a w N", "k M a d A", "k2 F a d ?"});
  ASSERT_FALSE(family::CheckFamily(f).has_value()) << *family::CheckFamily(f);
  const FamilyFigure figure = BuildFamilyFigure(f, {});
  ASSERT_TRUE(figure.ok);
  const FamilyPlacement& place = figure.placement;
  for (int kid : {3, 4}) {
    EXPECT_GT(place.row[kid], place.row[0]);
    EXPECT_GT(place.row[kid], place.row[2]);
  }
  for (const SymbolItem& s : figure.drawing.symbols) EXPECT_TRUE(test::Inside(figure.drawing, test::SymbolBox(s)));
  bool doubled = false;
  for (const LineItem& l : figure.drawing.lines) doubled = doubled || (l.role == LineRole::Partner && l.doubled);
  EXPECT_TRUE(doubled);
}

// Consanguinity found quickly agrees with whole ancestor sets on random
// families with cousin marriages.
TEST(FamilyFigure, RelatedCouplesAgreeWithAncestorSets) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const Family f = test::FamilyGrower(100 + seed).Grow(150, 6);
    std::vector<std::pair<int, int>> couples;
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (!f.IsFounder(i)) couples.emplace_back(f.persons[i].father, f.persons[i].mother);
    }
    // And some made-up pairs, parent and child among them.
    couples.emplace_back(0, static_cast<int>(f.size()) - 1);
    couples.emplace_back(static_cast<int>(f.size()) - 1, static_cast<int>(f.size()) / 2);
    const std::vector<bool> related = RelatedCouples(f, couples);
    int count = 0;
    for (std::size_t k = 0; k < couples.size(); ++k) {
      EXPECT_EQ(related[k], test::Related(f, couples[k].first, couples[k].second)) << seed << " " << k;
      count += related[k] ? 1 : 0;
    }
    EXPECT_GT(count, 0) << seed << ": no related couple, no case";
  }
}

// Under the symbols: the label, the identifier, and with a calculation
// the probabilities of the chosen mode with its marks.
TEST(FamilyFigure, ProbabilitiesAndMarksFromTheCalculation) {
  // A recessive family: an affected child of two unaffected parents, who
  // are then certain carriers.
  const Family f = FamilyOf("Famille Petit", {"p M - - N", "m F - - N", "k M p m A", "s F p m ?"});
  const int modes[] = {0};
  const family::FamilyCalculation calc = family::CalculateFamily(f, family::Model(), modes);
  ASSERT_TRUE(calc.ok()) << calc.error;
  FamilyFigureOptions options;
  options.result = &calc.modes[0];
  const FamilyFigure figure = BuildFamilyFigure(f, options);
  ASSERT_TRUE(figure.ok);
  test::ExpectFamilyWellLaidOut(f, figure, "petit");
  const SymbolItem* father = test::SymbolOf(figure.drawing, 1, figure.placement.position[0]);
  ASSERT_NE(father, nullptr);
  EXPECT_TRUE(father->carrierDot);
  bool shown = false;
  for (const TextItem& t : figure.drawing.texts) shown = shown || t.text == "a/N 1.0000";
  EXPECT_TRUE(shown);
}

TEST(FamilyFigure, LongIdentifiersAreCut) {
  EXPECT_EQ(ShortIdentifier("court", 24), "court");
  EXPECT_EQ(ShortIdentifier("abcdefghij", 5), "abcd…");
  EXPECT_EQ(ShortIdentifier("éééééé", 3), "éé…");
}

// First cousins who marry, each with a sibling: each cousin stands at the
// end of their own sibship facing the other, and the two sibship lines
// stay apart, so that the figure never shows the cousins as brother and
// sister.
Family FirstCousins() {
  return FamilyOf("Cousins germains", {
                                          "gp M - - N", "gm F - - N", "a M gp gm N",  "aw F - - N", "b F gp gm N",
                                          "bh M - - N", "xs F a aw N", "x M a aw N",  "y F bh b N", "ys M bh b N",
                                          "c1 F x y A", "c2 M x y N",
                                      });
}

// A man married twice, with children of each wife (half-sibs), and his
// sister married with a child of her own: the man, his wives and his
// sister never on one line that reads as a sibship.
Family Remarriage() {
  return FamilyOf("Remariage", {
                                   "p M - - N",  "q F - - N",  "m M p q N",  "s F p q N", "w1 F - - N", "w2 F - - A",
                                   "sh M - - N", "k1 M m w1 N", "k2 F m w1 N", "k3 M m w2 A", "k4 F sh s N",
                               });
}

TEST(FamilyFigure, CousinsAndHalfSibsStandInTheirOwnSibships) {
  {
    const Family f = FirstCousins();
    ASSERT_FALSE(family::CheckFamily(f).has_value());
    const FamilyFigure figure = BuildFamilyFigure(f, {});
    test::ExpectFamilyWellLaidOut(f, figure, "cousins");
    const FamilyPlacement& place = figure.placement;
    const int xs = 6, x = 7, y = 8, ys = 9;
    // x's sibship, then y's: each cousin at the near end, facing.
    EXPECT_EQ(place.position[x], place.position[xs] + 1);
    EXPECT_EQ(place.position[y], place.position[x] + 1);
    EXPECT_EQ(place.position[ys], place.position[y] + 1);
  }
  {
    const Family f = Remarriage();
    ASSERT_FALSE(family::CheckFamily(f).has_value());
    const FamilyFigure figure = BuildFamilyFigure(f, {});
    test::ExpectFamilyWellLaidOut(f, figure, "remarriage");
    const FamilyPlacement& place = figure.placement;
    const int m = 2, w1 = 4, w2 = 5;
    // The man between his two wives.
    EXPECT_EQ(std::abs(place.position[m] - place.position[w1]), 1);
    EXPECT_EQ(std::abs(place.position[m] - place.position[w2]), 1);
  }
}

// The checks that keep a figure from stating a false kinship each catch a
// planted fault: two sibship lines meeting at one height, a sibling out of
// its row, a line run along another, a line through a marriage line.
TEST(FamilyFigure, KinshipChecksCatchPlantedFaults) {
  const Family f = FirstCousins();
  const FamilyFigure figure = BuildFamilyFigure(f, {});
  ASSERT_TRUE(figure.ok);
  EXPECT_EQ(FailuresOf([&] { test::ExpectFamilyWellLaidOut(f, figure, "as built"); }), "");

  // The cousins' two sibship lines, at one height.
  std::vector<LineItem*> sibships;
  FamilyFigure merged = figure;
  for (LineItem& l : merged.drawing.lines) {
    if (l.role == LineRole::Sibship && l.generation == 2) sibships.push_back(&l);
  }
  ASSERT_EQ(sibships.size(), 2u);
  ASSERT_DOUBLE_EQ(sibships[0]->y1, sibships[1]->y1);
  LineItem* leftLine = sibships[0]->x1 < sibships[1]->x1 ? sibships[0] : sibships[1];
  LineItem* rightLine = leftLine == sibships[0] ? sibships[1] : sibships[0];
  leftLine->x2 = rightLine->x1;  // touching
  EXPECT_NE(FailuresOf([&] { test::ExpectSibshipLinesApart(merged.drawing, "merged"); }).find("sibship lines of couples"),
            std::string::npos);

  FamilyFigure apart = figure;
  const int ys = 9;
  for (SymbolItem& sym : apart.drawing.symbols) {
    if (sym.generation == apart.placement.row[ys] + 1 && sym.slot == apart.placement.position[ys]) sym.y += 40;
  }
  EXPECT_NE(FailuresOf([&] { test::ExpectSiblingsShareARow(f, apart, "apart"); }).find("ys not in its siblings' row"),
            std::string::npos);

  FamilyFigure along = figure;
  LineItem copy = *std::find_if(along.drawing.lines.begin(), along.drawing.lines.end(),
                                [](const LineItem& l) { return l.role == LineRole::Child; });
  copy.role = LineRole::Descent;
  copy.group = -1;
  copy.y1 += 2;  // half over the child's line
  along.drawing.lines.push_back(copy);
  EXPECT_NE(FailuresOf([&] { test::ExpectNoLineAlongAnother(along.drawing, "along"); }).find("runs along another"),
            std::string::npos);

  FamilyFigure through = figure;
  const LineItem marriage = *std::find_if(through.drawing.lines.begin(), through.drawing.lines.end(),
                                          [](const LineItem& l) { return l.role == LineRole::Partner && l.doubled; });
  LineItem cross{LineRole::Child, (marriage.x1 + marriage.x2) / 2 + 3, marriage.y1 - 15, (marriage.x1 + marriage.x2) / 2 + 3,
                 marriage.y1 + 15, 0, 0, false};
  through.drawing.lines.push_back(cross);
  EXPECT_NE(FailuresOf([&] { test::ExpectNoLineAlongAnother(through.drawing, "through"); }).find("crosses the marriage line"),
            std::string::npos);
}

// Three pairs of twins in one sibship, listed apart in the file: a
// monozygotic pair (the second married, with a son adopted out), a
// dizygotic and one of unknown zygosity; and a sister adopted in.
Family Twins() {
  Family f = FamilyOf("Jumeaux", {"p M - - N", "m F - - N", "a M p m A", "s F p m N", "c F p m N", "b M p m N",
                                  "d M p m N", "e F p m N", "w F - - N", "k M b w N", "f F p m N"});
  f.twins = {{{2, 5}, family::Zygosity::Monozygotic},
             {{4, 6}, family::Zygosity::Dizygotic},
             {{7, 10}, family::Zygosity::Unknown}};
  f.persons[3].adopted = family::Adoption::In;
  f.persons[9].adopted = family::Adoption::Out;
  return f;
}

// Twins stand side by side, their lines leave the sibship line from one
// point, a bar joins those of monozygotic twins and a "?" marks unknown
// zygosity.
TEST(FamilyFigure, TwinsComeDownFromOnePoint) {
  const Family family = Twins();
  const FamilyFigure figure = BuildFamilyFigure(family, {});
  ASSERT_TRUE(figure.ok) << figure.message;
  const auto& place = figure.placement;
  for (const family::TwinGroup& group : family.twins) {
    const int a = group.members[0], b = group.members[1];
    EXPECT_EQ(std::abs(place.position[static_cast<std::size_t>(a)] - place.position[static_cast<std::size_t>(b)]), 1)
        << family.persons[static_cast<std::size_t>(a)].id;
  }
  // b's wife stands on his side away from his twin.
  EXPECT_EQ(place.position[8], place.position[5] + (place.position[5] > place.position[2] ? 1 : -1));
  // Each twin's line starts where its co-twin's does.
  std::map<std::pair<int, int>, std::pair<double, double>> start;  // by (row, position): the line's upper end
  for (const LineItem& l : figure.drawing.lines) {
    if (l.role != LineRole::Child) continue;
    const auto top = l.y1 < l.y2 ? std::pair{l.x1, l.y1} : std::pair{l.x2, l.y2};
    const auto key = std::pair{l.generation, l.slot};
    if (!start.contains(key) || top.second < start[key].second) start[key] = top;
  }
  const auto startOf = [&](int person) {
    return start.at({place.row[static_cast<std::size_t>(person)] + 1, place.position[static_cast<std::size_t>(person)]});
  };
  for (const family::TwinGroup& group : family.twins) {
    EXPECT_EQ(startOf(group.members[0]), startOf(group.members[1]));
  }
  EXPECT_NE(startOf(3).first, startOf(2).first);  // a sib of no twin keeps his own line
  // One bar, between the monozygotic twins, and one "?" over the unknown pair.
  const double mzApex = startOf(2).first;
  int bars = 0;
  for (const LineItem& l : figure.drawing.lines) {
    const bool overRowTwo = l.y1 > startOf(2).second && l.y1 < startOf(2).second + 40;  // the twins' lines drop 12 + 20
    if (l.role == LineRole::Sibship && l.y1 == l.y2 && overRowTwo) {
      ++bars;
      EXPECT_LT(std::min(l.x1, l.x2), mzApex);
      EXPECT_GT(std::max(l.x1, l.x2), mzApex);
    }
  }
  EXPECT_EQ(bars, 1);
  int marks = 0;
  for (const TextItem& t : figure.drawing.texts) {
    if (t.text == "?") {
      ++marks;
      EXPECT_EQ(t.x, startOf(7).first);
    }
  }
  EXPECT_EQ(marks, 1);
  // The adopted between brackets (three strokes a side); the sister adopted
  // in hangs by a dashed line, the son adopted out by a solid one.
  const auto linesOf = [&](int person, LineRole role) {
    const auto key = std::pair{place.row[static_cast<std::size_t>(person)] + 1, place.position[static_cast<std::size_t>(person)]};
    return std::count_if(figure.drawing.lines.begin(), figure.drawing.lines.end(), [&](const LineItem& l) {
      return l.role == role && std::pair{l.generation, l.slot} == key;
    });
  };
  EXPECT_EQ(linesOf(3, LineRole::Other), 6);
  EXPECT_EQ(linesOf(9, LineRole::Other), 6);
  EXPECT_EQ(linesOf(2, LineRole::Other), 0);
  EXPECT_GT(linesOf(3, LineRole::Child), 1);
  EXPECT_EQ(linesOf(9, LineRole::Child), 1);
}

// The rest of the notation: a stillbirth (SB under the symbol), a
// miscarriage (a small triangle), a pregnancy (P), a year and an age.
Family Notation() {
  Family f = FamilyOf("Notation", {"p M - - N", "m F - - N", "a M p m A", "b U p m U", "c F p m U", "d M p m N"});
  f.persons[0].year = 1950;
  f.persons[0].age = 74;
  f.persons[1].age = 1;
  f.persons[2].birth = family::Birth::Stillbirth;
  f.persons[3].birth = family::Birth::Miscarriage;
  f.persons[4].birth = family::Birth::Pregnancy;
  f.persons[5].year = 1980;
  return f;
}

TEST(FamilyFigure, TheRestOfTheNotation) {
  const Family family = Notation();
  const FamilyFigure figure = BuildFamilyFigure(family, {});
  ASSERT_TRUE(figure.ok) << figure.message;
  const auto& place = figure.placement;
  const auto symbolOf = [&](int p) {
    for (const SymbolItem& s : figure.drawing.symbols) {
      if (s.generation == place.row[static_cast<std::size_t>(p)] + 1 && s.slot == place.position[static_cast<std::size_t>(p)]) return s;
    }
    ADD_FAILURE() << "no symbol for " << p;
    return SymbolItem{};
  };
  const auto textsOf = [&](int p) {
    std::vector<std::string> texts;
    for (const TextItem& t : figure.drawing.texts) {
      if (t.generation == place.row[static_cast<std::size_t>(p)] + 1 && t.slot == place.position[static_cast<std::size_t>(p)]) {
        texts.push_back(t.text);
      }
    }
    return texts;
  };
  EXPECT_EQ(symbolOf(3).kind, SymbolKind::Triangle);
  EXPECT_LT(symbolOf(3).size, symbolOf(2).size);
  EXPECT_TRUE(symbolOf(4).pregnancy);
  EXPECT_FALSE(symbolOf(2).pregnancy);
  EXPECT_EQ(textsOf(2).front(), "SB");  // right under the symbol, before its labels
  EXPECT_EQ(textsOf(0).back(), "1950, 74 ans");
  EXPECT_EQ(textsOf(1).back(), "1 an");
  EXPECT_EQ(textsOf(5).back(), "1980");
  // The miscarriage's line reaches its triangle.
  bool reached = false;
  for (const LineItem& l : figure.drawing.lines) {
    if (l.role == LineRole::Child && l.slot == symbolOf(3).slot && l.generation == symbolOf(3).generation) {
      reached = reached || std::max(l.y1, l.y2) == symbolOf(3).y - symbolOf(3).size / 2;
    }
  }
  EXPECT_TRUE(reached);
}

// Siblings drawn as one symbol each, with their number inside: three
// affected brothers (white on the filled square), an unknown number of
// sisters, twelve unaffected brothers; one single daughter beside them.
Family Counts() {
  Family f = FamilyOf("Counts", {"p M - - N", "m F - - N", "a M p m A", "b F p m U", "c M p m N", "d F p m N"});
  f.persons[2].count = 3;
  f.persons[3].count = family::kUnknownCount;
  f.persons[4].count = 12;
  return f;
}

TEST(FamilyFigure, SiblingsInOneSymbol) {
  const FamilyFigure figure = BuildFamilyFigure(Counts(), {});
  ASSERT_TRUE(figure.ok) << figure.message;
  std::vector<std::string> counts;
  for (const SymbolItem& s : figure.drawing.symbols) {
    if (!s.count.empty()) counts.push_back(s.count);
  }
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<std::string>{"12", "3", "n"}));
  // The vector picture writes the number inside, white on the filled symbol.
  auto svg = RenderFigure(figure.drawing, FigureFormat::Svg, 72);
  ASSERT_TRUE(svg.has_value());
  const std::string& text = *svg;
  EXPECT_NE(text.find(">n</text>"), std::string::npos);
  EXPECT_NE(text.find(">12</text>"), std::string::npos);
  const std::size_t three = text.find(">3</text>");
  ASSERT_NE(three, std::string::npos);
  const std::size_t open = text.rfind("<text", three);
  EXPECT_NE(text.substr(open, three - open).find("#fff"), std::string::npos);
}

// Reference pictures of two families.
TEST(FamilyFigure, ReferencePictures) {
  const Family cousins = CousinFamily();
  const int modes[] = {0};
  const family::FamilyCalculation calc = family::CalculateFamily(cousins, family::Model(), modes);
  ASSERT_TRUE(calc.ok());
  FamilyFigureOptions options;
  options.result = &calc.modes[0];
  const FamilyFigure figure = BuildFamilyFigure(cousins, options);
  auto png = RenderFigure(figure.drawing, FigureFormat::Png, 72);
  ASSERT_TRUE(png.has_value());
  test::ExpectPngMatchesGolden(*png, "family_cousins_exact");

  const Family grown = test::FamilyGrower(7).Grow(40, 2);
  const FamilyFigure plain = BuildFamilyFigure(grown, {});
  auto grownPng = RenderFigure(plain.drawing, FigureFormat::Png, 50);
  ASSERT_TRUE(grownPng.has_value());
  test::ExpectPngMatchesGolden(*grownPng, "family_grown_40");

  for (const auto& [family, name] : {std::pair{FirstCousins(), "family_first_cousins"}, std::pair{Remarriage(), "family_remarriage"},
                                     std::pair{Twins(), "family_twins"}, std::pair{Notation(), "family_notation"},
                                     std::pair{Counts(), "family_counts"}}) {
    const FamilyFigure drawn = BuildFamilyFigure(family, {});
    auto picture = RenderFigure(drawn.drawing, FigureFormat::Png, 72);
    ASSERT_TRUE(picture.has_value());
    test::ExpectPngMatchesGolden(*picture, name);
  }
}

}  // namespace
}  // namespace sylvane

