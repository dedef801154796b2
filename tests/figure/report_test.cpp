#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <regex>
#include <string>

#include "figure/cairo_output.h"
#include "figure/figure_fixtures.h"
#include "figure/file_checks.h"
#include "figure/french_text.h"
#include "figure/report.h"
#include "simulation/modes.h"
#include "storage/temp_dir.h"
#include "support/random_pedigree.h"
#include "text/cp437.h"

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

std::string ReportText(const ReportInput& input, std::string* info = nullptr) {
  std::string message;
  auto pdf = RenderReport(input, message);
  EXPECT_TRUE(pdf.has_value()) << message;
  return pdf ? test::PdfText(*pdf, info) : "";
}

TEST(FrenchText, NumbersNamesAndNumerals) {
  const std::pair<double, std::string> probabilities[] = {
      {0.0312, "0,0312"}, {1.0, "1,0000"}, {0.0, "0"}, {0.99995, "1,0000"}, {0.0001, "0,0001"},
      {1.9709e-10, "1,97\u00a0×\u00a010⁻¹⁰"}, {3e-5, "3,00\u00a0×\u00a010⁻⁵"},
      {1e-300, "1,00\u00a0×\u00a010⁻³⁰⁰"},
      // The form chosen after rounding: what rounds to 0,0001 is written so,
      // never as "1,00 × 10⁻⁴"; what rounds to zero gets its power of ten.
      {0.00009996, "0,0001"}, {0.00009951, "0,0001"}, {0.0000499, "4,99\u00a0×\u00a010⁻⁵"},
  };
  for (const auto& [p, text] : probabilities) EXPECT_EQ(FrenchProbability(p), text) << p;
  // A figure's numbers in one style: four decimals with a point, a value
  // they would show as zero with its power of ten, never "9.0606e-05".
  const std::pair<double, std::string> figureNumbers[] = {
      {0.0312, "0.0312"}, {0.0, "0.0000"}, {0.00009996, "0.0001"}, {9.0606e-05, "0.0001"},
      {4.2e-5, "4.20\u00a0×\u00a010⁻⁵"}, {1.0, "1.0000"},
  };
  for (const auto& [p, text] : figureNumbers) EXPECT_EQ(FigureProbability(p), text) << p;
  // A model's numbers: never an exponent in a French document.
  const std::pair<double, std::string> modelNumbers[] = {
      {0.02, "0,02"}, {1e-5, "1\u00a0×\u00a010⁻⁵"}, {2.5e-8, "2,5\u00a0×\u00a010⁻⁸"}, {0.8, "0,8"}, {1.0, "1"},
  };
  for (const auto& [value, text] : modelNumbers) EXPECT_EQ(FrenchNumber(value), text) << value;
  EXPECT_EQ(FrenchWhole(100000), "100\u00a0000");
  EXPECT_EQ(FrenchWhole(999), "999");
  EXPECT_EQ(FrenchWhole(1234567), "1\u00a0234\u00a0567");
  const std::pair<int, const char*> numerals[] = {{1, "I"},   {4, "IV"},     {5, "V"},  {6, "VI"},
                                                  {9, "IX"},  {14, "XIV"},   {40, "XL"}, {99, "XCIX"},
                                                  {0, "?"}};
  for (const auto& [n, text] : numerals) EXPECT_EQ(RomanNumeral(n), text) << n;
  EXPECT_EQ(NameWithoutPadding("Martin----"), "Martin");
  EXPECT_EQ(NameWithoutPadding("Jean-Paul"), "Jean-Paul");
  EXPECT_EQ(NameWithoutPadding("----"), "----");
  EXPECT_EQ(Quoted("suggère"), "«\u00a0suggère\u00a0»");
}

TEST(Report, ReadsBackInFrenchWithNameDateModesAndProbabilities) {
  ReportInput input = ExampleInput();
  std::string info;
  const std::string text = ReportText(input, &info);
  EXPECT_NE(info.find("A4"), std::string::npos) << info;
  const ExactModeResult& chosen = input.exact.modes[1];  // the suggested mode
  // pdftotext reads a non-breaking space as a space.
  const std::vector<std::string> expected{
      "Famille : Famille Lefèvre", "18 décembre 2026", "autosomal récessif", "autosomal dominant",
      "lié au sexe récessif", "lié au sexe dominant", "0,0123", "0,0456", "3,00 × 10⁻⁵", "0,2123",
      // posterior of mode 1: 0.0456 / 0.05793
      "0,7872", "Mode que « suggère » retient : autosomal dominant",
      FrenchProbability(chosen.At(2, 3).probability[1]), FrenchProbability(chosen.At(3, 5).probability[0]),
      "pénétrance complète", "mendélienne", "Proba hétéro", "A/n", "n/n"};
  for (const std::string& piece : expected) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece << " in\n" << text;
  }
  // No decimal point anywhere, and no saved simulation: no shares in brackets.
  EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]\\.[0-9]"))) << text;
  EXPECT_EQ(text.find("(0,"), std::string::npos);
  // The spaces French typography keeps with their neighbour are
  // non-breaking in the pages themselves.
  const ReportResult report = BuildReport(input);
  std::string all;
  for (const Drawing& page : report.pages) {
    for (const TextItem& t : page.texts) all += t.text + "\n";
  }
  for (const char* piece : {"Famille\u00a0: Famille Lefèvre", "3,00\u00a0×\u00a010⁻⁵",
                                   "«\u00a0suggère\u00a0» retient\u00a0:", "Date\u00a0:"}) {
    EXPECT_NE(all.find(piece), std::string::npos) << piece;
  }
  EXPECT_EQ(all.find(" :"), std::string::npos) << "a breaking space before a colon";
}

// Every page carries the family's name and its number.
TEST(Report, EveryPageHasTheNameAndItsNumber) {
  ReportInput input = ExampleInput();
  input.pedigree.SetName("Martin----"_cp);
  std::string message;
  auto pdf = RenderReport(input, message);
  ASSERT_TRUE(pdf.has_value());
  sylvane::testing::TempDir dir;
  const auto file = dir.path() / "r.pdf";
  std::ofstream(file, std::ios::binary) << *pdf;
  const int pages = Pages(test::RunAndRead("pdfinfo '" + file.string() + "'"));
  ASSERT_GE(pages, 3);
  for (int k = 1; k <= pages; ++k) {
    const std::string page = test::RunAndRead("pdftotext -f " + std::to_string(k) + " -l " + std::to_string(k) +
                                              " '" + file.string() + "' -");
    EXPECT_NE(page.find("Martin — rapport du 18 décembre 2026 — page " + std::to_string(k) + " sur " +
                        std::to_string(pages)),
              std::string::npos)
        << k << "\n" << page;
    EXPECT_EQ(page.find("Martin-"), std::string::npos) << "padding dashes on page " << k;
  }
}

// The inputs that decide the result: each founder's and in-law's "Proba
// hétéro", and a saved simulation's tree count.
TEST(Report, ShowsTheInputs) {
  ReportInput input = ExampleInput();
  input.pedigree.grid.At(1, 1).carrierRisk = 37;
  input.pedigree.grid.At(2, 2).carrierRisk = 4;
  input.pedigree.grid.At(2, 3).genotypeCount = {1, 0, 3};
  const std::string text = ReportText(input);
  std::string all;
  for (const Drawing& page : BuildReport(input).pages) {
    for (const TextItem& t : page.texts) all += t.text + "\n";
  }
  EXPECT_NE(all.find("\n37\u00a0%\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\n4\u00a0%\n"), std::string::npos) << all;
  EXPECT_NE(text.find("entré par mariage"), std::string::npos);
  EXPECT_NE(text.find("4 arbres"), std::string::npos) << text;
}

// Saved shares are shown only under a mode given, and never under one they
// cannot come from.
TEST(Report, SavedSharesOnlyUnderAModeGivenTheyFit) {
  ReportInput input = ExampleInput();
  input.pedigree.grid.At(3, 3).genotypeCount = {1, 0, 3};  // III-3, of unknown phenotype
  const ExactModeResult& ar = input.exact.modes[0];
  const std::string shares = FrenchProbability(ar.At(3, 3).probability[2]) + " (0,7500)";

  const std::string unasked = ReportText(input);
  EXPECT_EQ(unasked.find("(0,7500)"), std::string::npos);
  EXPECT_NE(unasked.find("non montrée"), std::string::npos) << unasked;

  input.mode = 0;
  const std::string asked = ReportText(input);
  EXPECT_NE(asked.find(shares), std::string::npos) << asked;

  // I-2, a normal man, heterozygous in half the trees: a run under AR can
  // give it, none under AD.
  input.pedigree.grid.At(1, 2).genotypeCount = {2, 2, 0};
  EXPECT_NE(ReportText(input).find("(0,5000)"), std::string::npos);
  input.mode = 1;
  const std::string against = ReportText(input);
  EXPECT_EQ(against.find("(0,"), std::string::npos) << against;
  EXPECT_NE(against.find("ne peuvent pas venir du mode"), std::string::npos) << against;
}

TEST(Report, ImpossibleModeSaysSo) {
  ReportInput input = ExampleInput();
  input.mode = 3;
  const std::string text = ReportText(input);
  EXPECT_NE(text.find("Ce mode est impossible"), std::string::npos) << text;
}

TEST(Report, NoCompatibleModeNamesNone) {
  ReportInput input = ExampleInput();
  for (ExactModeResult& m : input.exact.modes) {
    m.possible = false;
    m.likelihood = 0;
  }
  input.exact.posteriorDefined = false;
  input.exact.posterior = {};
  input.exact.suggested = 0;
  const std::string text = ReportText(input);
  EXPECT_NE(text.find("retient : aucun mode compatible"), std::string::npos) << text;
  EXPECT_EQ(text.find("n'est possible"), std::string::npos);
}

// The table's columns are the genotypes; "—" where the person's sex or
// phenotype rules one out; a man under an X-linked mode has one a/Y.
TEST(Report, GenotypeColumnsByGenotype) {
  ReportInput input = ExampleInput();
  input.mode = 2;
  input.exact.modes[2].possible = true;
  const ReportResult report = BuildReport(input);
  ASSERT_TRUE(report.ok);
  auto cellsOf = [&](const std::string& label) {
    std::vector<std::string> cells;
    for (const Drawing& page : report.pages) {
      double y = -1;
      for (const TextItem& t : page.texts) {
        if (t.text == label && t.size == 9 && t.x == 50) y = t.y;
      }
      if (y < 0) continue;
      for (const TextItem& t : page.texts) {
        if (t.y == y && t.size == 9 && t.x > 200) cells.push_back(t.text);
      }
    }
    return cells;
  };
  bool heading = false;
  for (const Drawing& page : report.pages) {
    for (const TextItem& t : page.texts) heading = heading || (t.bold && t.text == "a/N ou a/Y");
  }
  EXPECT_TRUE(heading);
  const std::vector<std::string> man = cellsOf("II-1");  // a normal man
  ASSERT_EQ(man.size(), 3u);
  EXPECT_EQ(man[1], "—");  // a/Y would make him affected
  EXPECT_EQ(man[2], "—");  // no second X
  EXPECT_NE(man[0], "—");
  const std::vector<std::string> affected = cellsOf("II-3");  // an affected woman: a/a only
  ASSERT_EQ(affected.size(), 3u);
  EXPECT_EQ(affected[0], "—");
  EXPECT_EQ(affected[1], "—");
  EXPECT_EQ(affected[2], FrenchProbability(input.exact.modes[2].At(2, 3).probability[2]));
}

// The figure on a page of its own, without the probabilities the table
// gives, landscape when it is wide; no text of the report below 6 points,
// measured on the PDF with pdftotext -bbox.
double SmallestTextInPdf(const std::string& pdf, std::string& smallestWord) {
  sylvane::testing::TempDir dir;
  const auto file = dir.path() / "r.pdf";
  std::ofstream(file, std::ios::binary) << pdf;
  const std::string boxes = test::RunAndRead("pdftotext -bbox '" + file.string() + "' -");
  const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  // A word's box is the font's ascent and descent: 1.164 times its size in
  // DejaVu Sans, read from the report's 16-point title.
  double ratio = 0, smallest = 1e9;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
    const double height = std::stod((*it)[4]) - std::stod((*it)[2]);
    if (ratio == 0 && (*it)[5] == "Rapport") ratio = height / 16;
    if (height < smallest) {
      smallest = height;
      smallestWord = (*it)[5];
    }
  }
  return ratio > 0 ? smallest / ratio : 0;
}

TEST(Report, FigureOnItsOwnPageAndNoTextBelowSixPoints) {
  for (std::uint64_t seed : {3u, 11u, 29u, 1u}) {
    ReportInput input;
    input.pedigree = seed == 1 ? test::ExamplePedigree() : test::RandomPedigree(seed, 200);
    input.date = FrenchDate(1, 1, 2027);
    input.exact = MadeUpComparison(input.pedigree.grid);
    for (ExactModeResult& mode : input.exact.modes) {
      for (ExactPerson& person : mode.persons) person.probability = {0.99997, 0.00002, 0.00001};
    }
    const ReportResult report = BuildReport(input);
    ASSERT_TRUE(report.ok) << report.message;
    // The figure's page: the one with the symbols, and nothing else on it
    // but its caption, its frame and the footer.
    int figurePages = 0;
    for (const Drawing& page : report.pages) {
      for (const TextItem& t : page.texts) {
        EXPECT_TRUE(t.y > 0 && t.y < page.height && t.x >= 0 && t.x <= page.width) << t.text;
      }
      if (page.symbols.empty()) continue;
      ++figurePages;
      for (const TextItem& t : page.texts) {
        EXPECT_EQ(t.text.find(",9999"), std::string::npos) << "a probability in the figure: " << t.text;
        EXPECT_EQ(t.text.find("0.9999"), std::string::npos) << "a probability in the figure: " << t.text;
      }
      const bool wide = std::any_of(page.symbols.begin(), page.symbols.end(),
                                    [](const SymbolItem& s) { return s.x > 560; });
      if (wide) {
        EXPECT_GT(page.width, page.height) << seed << ": a wide figure on a portrait page";
      }
    }
    // One page when the figure can be read on one, landscape; else parts.
    std::string message;
    const std::optional<ReportContent> content = GridReportContent(input, message);
    ASSERT_TRUE(content.has_value());
    const double landscapeWidth = 841.89 - 100;
    if (content->figure.width * 6.0 / 7.0 <= landscapeWidth) {
      EXPECT_EQ(figurePages, 1) << seed;
    } else {
      EXPECT_GT(figurePages, 1) << seed;
    }
    std::string word;
    auto pdf = RenderReportPages(report, "x", message);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_GE(SmallestTextInPdf(*pdf, word), kReportSmallestText - 0.05) << seed << ": \"" << word << "\"";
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

// The report of the real calculation: every mode's likelihood and the
// chosen mode's probabilities as the exact calculation gives them.
TEST(Report, ShowsTheExactCalculation) {
  ReportInput input;
  input.pedigree = test::ExamplePedigree();
  input.date = FrenchDate(2, 3, 2027);
  input.exact = CompareModesExactly(input.pedigree.grid);
  const std::string text = ReportText(input);
  for (int m = 0; m < 4; ++m) {
    const ExactModeResult& r = input.exact.modes[static_cast<std::size_t>(m)];
    EXPECT_NE(text.find(FrenchProbability(r.likelihood)), std::string::npos) << m << "\n" << text;
  }
  const int mode = ReportMode(input);
  const ExactModeResult& chosen = input.exact.modes[static_cast<std::size_t>(mode)];
  ASSERT_TRUE(chosen.possible);
  for (int g = 1; g <= 3; ++g) {
    for (int s = 1; s <= kSlots && input.pedigree.grid.At(g, s).present; ++s) {
      const std::string cell = FrenchProbability(chosen.At(g, s).probability[1]);
      EXPECT_NE(text.find(cell), std::string::npos) << g << "." << s << " " << cell;
    }
  }
}

// The headings of the tables fit their columns: none is drawn smaller than
// its neighbours to stay inside its room. So do the texts of every row, on
// the widest labels (III-10, "Embryon") and probabilities in scientific
// notation.
TEST(Report, TableTextsFitTheirColumns) {
  ReportInput input;
  input.pedigree = test::RandomPedigree(11, 200);
  input.date = FrenchDate(28, 9, 2027);
  input.exact = MadeUpComparison(input.pedigree.grid);
  input.mode = 0;
  for (ExactModeResult& mode : input.exact.modes) {
    for (ExactPerson& person : mode.persons) person.probability = {0.99997, 0.00002, 0.00001};
  }
  for (Person& p : input.pedigree.grid.persons) p.genotypeCount = {1, 2, 3};
  input.pedigree.grid.At(3, 10).sex = 2;
  ReportResult report = BuildReport(input);
  ASSERT_TRUE(report.ok) << report.message;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  SetFigureFontOptions(cr);
  int headings = 0, cells = 0;
  for (const Drawing& page : report.pages) {
    for (const TextItem& t : page.texts) {
      // The tables' texts: in body size; the figure's are smaller.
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

// A person table carried over to the next page starts there with its
// heading again, above its first row.
TEST(Report, TableCarriedOverRepeatsItsHeading) {
  ReportContent content;
  content.name = "Grande famille";
  content.date = FrenchDate(28, 9, 2027);
  content.modeName = "autosomal récessif";
  content.modePossible = true;
  content.genotypeHeadings = {"N/N", "a/N", "a/a"};
  for (int i = 1; i <= 150; ++i) {
    std::string id = "P";
    id += std::to_string(i);
    content.persons.push_back({id, "Masculin", "Normal", {"0,5000", "0,5000", "—"}});
  }
  ReportResult report = BuildReportPages(content);
  ASSERT_TRUE(report.ok);
  // The table's rows: the persons' names at the left margin.
  auto rows = [](const Drawing& page) {
    std::vector<double> ys;
    for (const TextItem& t : page.texts) {
      if (!t.bold && t.x == 50 && t.text.size() >= 2 && t.text[0] == 'P' && std::isdigit(t.text[1])) ys.push_back(t.y);
    }
    return ys;
  };
  auto heading = [](const Drawing& page) {
    for (const TextItem& t : page.texts) {
      if (t.text == "Personne" && t.bold) return t.y;
    }
    return -1.0;
  };
  int pages = 0;
  std::size_t total = 0;
  for (const Drawing& page : report.pages) {
    const std::vector<double> ys = rows(page);
    total += ys.size();
    if (ys.empty()) continue;
    ++pages;
    const double y = heading(page);
    ASSERT_GT(y, 0) << "no heading on a page of the table";
    EXPECT_LT(y, *std::min_element(ys.begin(), ys.end()));
  }
  EXPECT_GE(pages, 3);
  EXPECT_EQ(total, 150u);
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// An answer's label and its number stay on one line wherever the line
// would break: the filler before them takes every length over a line's
// width, so that some break would otherwise fall after the colon or inside
// the number.
TEST(Report, AnAnswersLabelAndNumberNeverPart) {
  // As the risk's words are written: plain blanks.
  const std::string number = "1 sur 1 445 (0,069 %)";
  for (int filler = 40; filler < 140; ++filler) {
    ReportContent content;
    content.name = "F";
    content.date = FrenchDate(1, 1, 2027);
    content.modeName = "autosomal récessif";
    std::string line = "«\u00a0S+W\u00a0»";
    for (int k = 0; k < filler; ++k) line += k % 6 == 5 ? " " : "x";
    line += " risque d'être atteint\u00a0: " + number;
    content.answer = {line};
    const ReportResult report = BuildReportPages(content);
    ASSERT_TRUE(report.ok);
    bool whole = false;
    for (const TextItem& t : report.pages.front().texts) {
      std::string plain;
      for (std::size_t i = 0; i < t.text.size(); ++i) {
        if (t.text.compare(i, 2, "\u00a0") == 0) {
          plain += ' ';
          ++i;
        } else {
          plain += t.text[i];
        }
      }
      EXPECT_FALSE(plain.size() >= 1 && plain.back() == ':') << filler << ": a line ends on the label \"" << plain << "\"";
      whole = whole || plain.find("atteint : " + number) != std::string::npos;
    }
    EXPECT_TRUE(whole) << filler;
  }
}

}  // namespace
}  // namespace sylvane
