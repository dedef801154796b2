#include <gtest/gtest.h>

#include <string>

#include "figure/cairo_output.h"
#include "figure/figure_fixtures.h"
#include "figure/file_checks.h"
#include "text/probability_text.h"
#include "figure/report.h"
#include "simulation/modes.h"
#include "text/cp437.h"
#include "support/random_pedigree.h"

namespace sylvane {
namespace {

// A comparison as the exact calculation gives it, with made-up numbers:
// mode 1 the most likely, mode 3 impossible.
ExactComparison MadeUpComparison(const PedigreeGrid& grid) {
  ExactComparison c;
  const double likelihoods[4] = {0.0123, 0.0456, 0.00003, 0.0};
  double sum = 0;
  for (int m = 0; m < 4; ++m) {
    c.modes[m] = test::MadeUpExact(grid, m, 10 + static_cast<std::uint64_t>(m));
    c.modes[m].likelihood = likelihoods[m];
    c.modes[m].possible = likelihoods[m] > 0;
    sum += likelihoods[m];
  }
  for (int m = 0; m < 4; ++m) c.posterior[m] = likelihoods[m] / sum;
  c.posteriorDefined = true;
  c.suggested = 1;
  return c;
}

ReportInput ExampleInput() {
  ReportInput input;
  input.pedigree = test::ExamplePedigree();
  input.date = FrenchDate(18, 12, 2026);
  input.exact = MadeUpComparison(input.pedigree.grid);
  return input;
}

int Pages(const std::string& info) {
  const auto at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

TEST(Report, ReadsBackWithNameDateModesAndProbabilities) {
  ReportInput input = ExampleInput();
  std::string message;
  auto pdf = RenderReport(input, message);
  ASSERT_TRUE(pdf.has_value()) << message;
  std::string info;
  const std::string text = test::PdfText(*pdf, &info);
  EXPECT_GE(Pages(info), 1);
  EXPECT_LE(Pages(info), 2);
  EXPECT_NE(info.find("A4"), std::string::npos) << info;
  const ExactModeResult& chosen = input.exact.modes[1];  // the suggested mode
  const std::vector<std::string> expected{
      "Famille Lefèvre", "18 décembre 2026", "autosomal récessif", "autosomal dominant", "lié au sexe récessif",
      "lié au sexe dominant", "0.0123", "0.0456", "3.0000e-05", "0.2123",
      // posterior of mode 1: 0.0456 / 0.05793
      "0.7872",
      "A/n " + FormatProbability(chosen.At(2, 3).probability[1]),
      "n/n " + FormatProbability(chosen.At(3, 5).probability[0]), "pénétrance complète", "mendélienne",
      "Proba hétéro"};
  for (const std::string& piece : expected) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece << " in\n" << text;
  }
  // No saved simulation: no shares in brackets.
  EXPECT_EQ(text.find("(0."), std::string::npos);
}

TEST(Report, SavedSharesBesideTheExactProbabilities) {
  ReportInput input = ExampleInput();
  input.mode = 0;
  input.pedigree.grid.At(2, 3).genotypeCount = {1, 0, 3};
  std::string message;
  auto pdf = RenderReport(input, message);
  ASSERT_TRUE(pdf.has_value()) << message;
  const std::string text = test::PdfText(*pdf);
  const ExactModeResult& chosen = input.exact.modes[0];
  EXPECT_NE(text.find("a/a " + FormatProbability(chosen.At(2, 3).probability[2]) + " (0.7500)"), std::string::npos)
      << text;
  EXPECT_NE(text.find("simulation enregistrée"), std::string::npos);
}

TEST(Report, ImpossibleModeSaysSo) {
  ReportInput input = ExampleInput();
  input.mode = 3;
  ReportResult report = BuildReport(input);
  ASSERT_TRUE(report.ok);
  std::string message;
  const std::string text = test::PdfText(*RenderReport(input, message));
  EXPECT_NE(text.find("impossible"), std::string::npos) << text;
}

// The largest pedigrees still fit on two pages.
TEST(Report, FullPedigreesFitOnTwoPages) {
  for (std::uint64_t seed : {3u, 11u, 29u}) {
    ReportInput input;
    input.pedigree = test::RandomPedigree(seed, 200);
    for (Person& p : input.pedigree.grid.persons) p.genotypeCount = {1, 2, 3};
    input.date = FrenchDate(1, 1, 2027);
    input.exact = MadeUpComparison(input.pedigree.grid);
    ReportResult report = BuildReport(input);
    ASSERT_TRUE(report.ok) << report.message;
    EXPECT_LE(report.pages.size(), 2u) << seed;
    for (const Drawing& page : report.pages) {
      for (const TextItem& t : page.texts) {
        EXPECT_TRUE(t.y > 0 && t.y < page.height && t.x >= 0 && t.x + (t.align == TextAlign::Left ? t.maxWidth : 0) <= page.width + 1e-6)
            << t.text;
      }
    }
  }
}

TEST(Report, ModeByDefaultIsTheSuggestedOne) {
  ReportInput input = ExampleInput();
  EXPECT_EQ(ReportMode(input), 1);
  input.mode = 2;
  EXPECT_EQ(ReportMode(input), 2);
}

TEST(Report, FrenchDates) {
  EXPECT_EQ(FrenchDate(1, 8, 2026), "1er août 2026");
  EXPECT_EQ(FrenchDate(18, 12, 2026), "18 décembre 2026");
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// The report of the real calculation: every mode's likelihood and the
// chosen mode's probabilities as the exact calculation gives them.
TEST(Report, ShowsTheExactCalculation) {
  ReportInput input;
  input.pedigree = test::ExamplePedigree();
  input.date = FrenchDate(2, 3, 2027);
  input.exact = CompareModesExactly(input.pedigree.grid);
  std::string message;
  auto pdf = RenderReport(input, message);
  ASSERT_TRUE(pdf.has_value()) << message;
  const std::string text = test::PdfText(*pdf);
  for (int m = 0; m < 4; ++m) {
    const ExactModeResult& r = input.exact.modes[static_cast<std::size_t>(m)];
    EXPECT_NE(text.find(FormatProbability(r.likelihood)), std::string::npos) << m << "\n" << text;
  }
  const int mode = ReportMode(input);
  const ExactModeResult& chosen = input.exact.modes[static_cast<std::size_t>(mode)];
  ASSERT_TRUE(chosen.possible);
  for (int g = 1; g <= 3; ++g) {
    for (int s = 1; s <= kSlots && input.pedigree.grid.At(g, s).present; ++s) {
      const Person& p = input.pedigree.grid.At(g, s);
      const std::string cell = Utf8FromCp437(GenotypeLabel(mode, p.sex, 1)) + " " +
                               FormatProbability(chosen.At(g, s).probability[1]);
      EXPECT_NE(text.find(cell), std::string::npos) << g << "." << s << " " << cell;
    }
  }
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// The headings of both tables fit their columns: none is drawn smaller than
// its neighbours to stay inside its room. So do the texts of every row
// without a saved simulation's shares, on the widest labels (III-10,
// "Embryon") and probabilities in scientific notation.
TEST(Report, TableTextsFitTheirColumns) {
  ReportInput input;
  input.pedigree = test::RandomPedigree(11, 200);
  input.date = FrenchDate(28, 9, 2027);
  input.exact = MadeUpComparison(input.pedigree.grid);
  for (ExactModeResult& mode : input.exact.modes) {
    for (ExactPerson& person : mode.persons) person.probability = {0.99997, 0.00002, 0.00001};
  }
  input.pedigree.grid.At(3, 10).sex = 2;
  ReportResult report = BuildReport(input);
  ASSERT_TRUE(report.ok) << report.message;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  SetFigureFontOptions(cr);
  int headings = 0, cells = 0;
  for (const Drawing& page : report.pages) {
    for (const TextItem& t : page.texts) {
      // The tables' texts: in body size, the figure's (scaled) ones are smaller.
      if (t.size != 9 || t.generation != 0) continue;
      headings += t.bold ? 1 : 0;
      ++cells;
      EXPECT_DOUBLE_EQ(FittedTextSize(cr, t), t.size) << "\"" << t.text << "\" in " << t.maxWidth;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  EXPECT_GE(headings, 10);
  EXPECT_GT(cells, 100);
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// A person table carried over to the second page starts there with its
// heading again, above its first row.
TEST(Report, TableCarriedOverRepeatsItsHeading) {
  ReportInput input;
  input.pedigree = test::RandomPedigree(3, 200);
  input.date = FrenchDate(28, 9, 2027);
  input.exact = MadeUpComparison(input.pedigree.grid);
  ReportResult report = BuildReport(input);
  ASSERT_TRUE(report.ok) << report.message;
  ASSERT_EQ(report.pages.size(), 2u);
  // The table's cells: the persons' labels at the left margin, in body size.
  auto rows = [](const Drawing& page) {
    std::vector<double> ys;
    for (const TextItem& t : page.texts) {
      if (t.generation == 0 && t.size == 9 && !t.bold && t.text.find('-') != std::string::npos &&
          t.text.size() <= 6 && t.text.find(' ') == std::string::npos) {
        ys.push_back(t.y);
      }
    }
    return ys;
  };
  auto heading = [](const Drawing& page) {
    for (const TextItem& t : page.texts) {
      if (t.text == "Personne" && t.bold) return t.y;
    }
    return -1.0;
  };
  ASSERT_FALSE(rows(report.pages[0]).empty());
  const std::vector<double> carried = rows(report.pages[1]);
  ASSERT_FALSE(carried.empty()) << "the table is not carried over: no case here";
  const double y = heading(report.pages[1]);
  ASSERT_GT(y, 0) << "no heading on the second page";
  EXPECT_LT(y, *std::min_element(carried.begin(), carried.end()));
}

}  // namespace
}  // namespace sylvane
