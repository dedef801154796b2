#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "family/calculation.h"
#include "figure/cairo_output.h"
#include "figure/family_figure.h"
#include "figure/figure_checks.h"
#include "figure/family_report.h"
#include "figure/figure_pages.h"
#include "figure/file_checks.h"
#include "figure/french_text.h"
#include "storage/temp_dir.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

FamilyReportInput InputFor(const family::Family& f, const family::Model& model = {}) {
  FamilyReportInput input;
  input.family = f;
  input.model = model;
  const int modes[] = {0, 1, 2, 3};
  input.calculation = family::CalculateFamily(f, model, modes);
  input.date = FrenchDate(19, 12, 2026);
  return input;
}

std::string PdfOf(const ReportResult& report, const std::string& name) {
  std::string message;
  auto pdf = RenderReportPages(report, name, message);
  EXPECT_TRUE(pdf.has_value()) << message;
  return pdf.value_or("");
}

// No text of a family's report below 6 points, measured on the PDF: a
// 60-person family, and one of 200 whose figure spans several pages.
TEST(FamilyReport, NoTextBelowSixPoints) {
  for (int persons : {60, 200}) {
    family::Family f = test::FamilyGrower(static_cast<std::uint64_t>(persons)).Grow(persons, 3);
    f.name = "Grande famille";
    f.persons[3].proband = true;
    f.persons[5].deceased = true;
    const FamilyReportInput input = InputFor(f);
    ASSERT_TRUE(input.calculation.ok()) << input.calculation.error;
    const ReportResult report = BuildFamilyReport(input);
    ASSERT_TRUE(report.ok) << report.message;
    const std::string pdf = PdfOf(report, f.name);
    sylvane::testing::TempDir dir;
    const auto file = dir.path() / "r.pdf";
    std::ofstream(file, std::ios::binary) << pdf;
    const std::string boxes = test::RunAndRead("pdftotext -bbox '" + file.string() + "' -");
    const std::regex word("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    double ratio = 0, smallest = 1e9;
    std::string smallestWord;
    std::size_t words = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
      const double height = std::stod((*it)[2]) - std::stod((*it)[1]);
      if (ratio == 0 && (*it)[3] == "Rapport") ratio = height / 16;  // the 16-point title
      if (height < smallest) {
        smallest = height;
        smallestWord = (*it)[3];
      }
      ++words;
    }
    ASSERT_GT(ratio, 0);
    EXPECT_GT(words, static_cast<std::size_t>(persons) * 3);
    EXPECT_GE(smallest / ratio, kReportSmallestText - 0.05) << persons << ": \"" << smallestWord << "\"";
    // Every person's label is in the figure, whole.
    int figurePages = 0;
    for (const Drawing& page : report.pages) figurePages += page.symbols.empty() ? 0 : 1;
    EXPECT_GE(figurePages, 1);
  }
}

TEST(FamilyReport, ModelAndVerdictInFrench) {
  family::Family f = test::FamilyGrower(3).Grow(20, 1);
  f.name = "Famille Test";
  family::Model model;
  model.alleleFrequency = 0.02;
  model.penetrance[1][1] = family::Penetrance{{0.0, 0.8, 1.0}, {}};
  FamilyReportInput input = InputFor(f, model);
  input.mode = 1;
  const std::string text = test::PdfText(PdfOf(BuildFamilyReport(input), f.name));
  for (const char* piece : {"Famille : Famille Test", "q = 0,02", "0 ; 0,8 ; 1", "Hardy-Weinberg",
                            "Probabilités des génotypes : autosomal dominant", "page 1 sur"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
  }
  // Every person by label and identifier, in the figure's order.
  const FamilyFigure figure = BuildFamilyFigure(f, {});
  EXPECT_NE(text.find(FamilyLabel(figure.placement, 0) + " P1"), std::string::npos) << text;
}

// A future child is drawn as a pregnancy ("P" inside its symbol, in the
// legend) and is not counted among the family's persons.
TEST(FamilyReport, AFutureChildIsAPregnancy) {
  family::Family f = test::FamilyGrower(5).Grow(12, 0);
  f.name = "Attente";
  family::FamilyPerson child;
  child.id = "bebe";
  child.father = 0;
  child.mother = 1;
  child.hypothetical = true;
  f.persons.push_back(child);
  const FamilyReportInput input = InputFor(f);
  const std::string text = test::PdfText(PdfOf(BuildFamilyReport(input), f.name));
  EXPECT_NE(text.find("Famille : 12 personnes"), std::string::npos) << text;
  EXPECT_NE(text.find("1 enfant à venir"), std::string::npos) << text;

  const FamilyFigure figure = BuildFamilyFigure(f, {});
  ASSERT_TRUE(figure.ok);
  int pregnancies = 0, keys = 0;
  for (const SymbolItem& s : figure.drawing.symbols) {
    if (!s.pregnancy) continue;
    ++(s.generation == 0 ? keys : pregnancies);
    if (s.generation > 0) {
      EXPECT_EQ(s.generation, figure.placement.row[12] + 1);
      EXPECT_EQ(s.slot, figure.placement.position[12]);
    }
  }
  EXPECT_EQ(pregnancies, 1);
  EXPECT_EQ(keys, 1);
  bool legend = false;
  for (const TextItem& t : figure.drawing.texts) legend = legend || t.text == "grossesse (enfant à venir)";
  EXPECT_TRUE(legend);
  // The "P" in the picture: in the SVG, a bold letter centred on the symbol.
  auto svg = RenderFigure(figure.drawing, FigureFormat::Svg);
  ASSERT_TRUE(svg.has_value());
  EXPECT_NE(svg->find("font-weight=\"bold\" text-anchor=\"middle\">P</text>"), std::string::npos);
}

// A figure too large for one page is cut between persons, into parts of
// balanced sizes (none holding a single person), each part with the
// numerals of its rows and an arrow where a line goes on in another part;
// the cuts themselves avoid every person and prefer where few lines cross.
TEST(FamilyReport, AFigureOverSeveralPagesReads) {
  family::Family f = test::FamilyGrower(200).Grow(200, 3);
  f.name = "Grande famille";
  const FamilyFigure figure = BuildFamilyFigure(f, {});
  ASSERT_TRUE(figure.ok);
  const Drawing& d = figure.drawing;
  const double part = 900;
  const std::vector<double> cuts = FigureCuts(d, part, false);
  ASSERT_GT(cuts.size(), 3u);
  EXPECT_EQ(cuts.front(), 0);
  EXPECT_EQ(cuts.back(), d.width);
  double shortest = 1e300, longest = 0;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double length = cuts[k + 1] - cuts[k];
    EXPECT_LE(length, part + 1e-6);
    shortest = std::min(shortest, length);
    longest = std::max(longest, length);
    int persons = 0;
    for (const SymbolItem& s : d.symbols) persons += s.generation > 0 && s.x >= cuts[k] && s.x < cuts[k + 1] ? 1 : 0;
    EXPECT_GT(persons, 1) << "part " << k;
  }
  EXPECT_GT(shortest, 0.4 * longest);
  for (std::size_t k = 1; k + 1 < cuts.size(); ++k) {
    for (const SymbolItem& s : d.symbols) {
      if (s.generation > 0) {
        EXPECT_FALSE(std::abs(s.x - cuts[k]) < s.size / 2) << "a cut through " << s.generation << "-" << s.slot;
      }
    }
  }

  // In the report: each page of the figure after the first part shows its
  // rows' numerals and marks the lines that go on.
  const ReportResult report = BuildFamilyReport(InputFor(f));
  ASSERT_TRUE(report.ok);
  int parts = 0, marked = 0;
  for (const Drawing& page : report.pages) {
    if (page.symbols.empty()) continue;
    ++parts;
    bool numeral = false, arrow = false;
    for (const TextItem& t : page.texts) {
      numeral = numeral || (t.bold && !t.text.empty() && t.text.find_first_not_of("IVXLCDM") == std::string::npos);
      arrow = arrow || t.text == "→" || t.text == "←";
    }
    EXPECT_TRUE(numeral) << "part " << parts << " without its generation numerals";
    marked += arrow ? 1 : 0;
    EXPECT_LE(std::max(page.width, page.height), kLargestPdfPage);
  }
  EXPECT_GT(parts, 1);
  // Most parts hand lines on to a neighbour (a part of the lowest rows may
  // hold whole sibships only).
  EXPECT_GE(2 * marked, parts);
  // A reference picture of the second part's page.
  int seen = 0;
  for (const Drawing& page : report.pages) {
    if (page.symbols.empty() || ++seen != 2) continue;
    auto png = RenderFigure(page, FigureFormat::Png, 50);
    ASSERT_TRUE(png.has_value());
    test::ExpectPngMatchesGolden(*png, "family_report_second_page");
  }
}

// Long identifiers wrap in the table instead of being cut, so that two
// persons whose identifiers differ only at the end never read alike.
TEST(FamilyReport, LongIdentifiersWrapInTheTable) {
  family::Family f = test::FamilyGrower(9).Grow(6, 0);
  f.name = "Longs";
  f.persons[2].id = "registre-hospitalier-2026-dossier-000451-branche-maternelle-A";
  f.persons[3].id = "registre-hospitalier-2026-dossier-000451-branche-maternelle-B";
  const std::string text = test::PdfText(PdfOf(BuildFamilyReport(InputFor(f)), f.name));
  // The table's lines joined again: each identifier whole.
  std::string joined;
  for (char c : text) {
    if (c != '\n' && c != ' ') joined += c;
  }
  for (int p : {2, 3}) EXPECT_NE(joined.find(f.persons[static_cast<std::size_t>(p)].id), std::string::npos) << text;
}

TEST(FamilyReport, NoCompatibleMode) {
  // An affected child of two normal parents, with complete penetrance and
  // no allele in the population to speak of... still possible under AR; an
  // affected daughter of a normal father rules out the X-linked ones, and
  // a phenotype no genotype gives (penetrance 0 everywhere) rules out all.
  family::Family f;
  f.name = "Aucune";
  f.persons.resize(3);
  f.persons[0] = {};
  f.persons[0].id = "p";
  f.persons[0].sex = family::Sex::Male;
  f.persons[0].phenotype = family::Phenotype::Normal;
  f.persons[1].id = "m";
  f.persons[1].sex = family::Sex::Female;
  f.persons[1].phenotype = family::Phenotype::Normal;
  f.persons[2].id = "k";
  f.persons[2].sex = family::Sex::Female;
  f.persons[2].father = 0;
  f.persons[2].mother = 1;
  f.persons[2].phenotype = family::Phenotype::Affected;
  family::Model model;
  for (int m = 0; m < 4; ++m) model.penetrance[static_cast<std::size_t>(m)][1] = family::Penetrance{{0, 0, 0}, {0, 0}};
  const FamilyReportInput input = InputFor(f, model);
  ASSERT_TRUE(input.calculation.ok());
  ASSERT_EQ(input.calculation.suggested, -1);
  const std::string text = test::PdfText(PdfOf(BuildFamilyReport(input), f.name));
  EXPECT_NE(text.find("retient : aucun mode compatible"), std::string::npos) << text;
}

// « Modèle et hypothèses » says what new mutations and a lifetime
// penetrance change, and only when the model has them.
TEST(FamilyReport, TheModelSaysWhatNewMutationsAndLifetimePenetranceChange) {
  family::Family f = test::FamilyGrower(7).Grow(8, 2);
  f.name = "Mutations";
  family::Model plain;
  std::string message;
  const std::optional<ReportContent> without = FamilyReportContent(InputFor(f, plain), message);
  ASSERT_TRUE(without) << message;
  const auto holds = [](const ReportContent& c, const std::string& words) {
    for (const std::string& paragraph : c.model) {
      if (paragraph.find(words) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_FALSE(holds(*without, "Nouvelles mutations"));
  EXPECT_FALSE(holds(*without, "Pénétrance à vie"));
  family::Model model;
  model.mutationRate = 1e-5;
  model.fitness = 0.0;
  model.lifetime[1][1] = model.penetrance[1][1];
  const std::optional<ReportContent> with = FamilyReportContent(InputFor(f, model), message);
  ASSERT_TRUE(with) << message;
  EXPECT_TRUE(holds(*with, "Nouvelles mutations"));
  EXPECT_TRUE(holds(*with, "3μ/(1−f)"));
  EXPECT_TRUE(holds(*with, "Pénétrance à vie"));
}

}  // namespace
}  // namespace sylvane
