#include <gtest/gtest.h>

#include <string>

#include "figure/cairo_output.h"
#include "figure/figure_fixtures.h"
#include "figure/file_checks.h"
#include "figure/font_state.h"
#include "figure/pedigree_figure.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

Drawing ExampleDrawing(ProbabilitySource source = ProbabilitySource::Exact, int mode = 0) {
  const Pedigree pedigree = test::ExamplePedigree();
  FigureOptions options;
  options.mode = mode;
  options.source = source;
  options.shares = ExactShares(test::MadeUpExact(pedigree.grid, mode, 7));
  FigureResult figure = BuildFigure(pedigree, options);
  EXPECT_TRUE(figure.ok) << figure.message;
  return figure.drawing;
}

TEST(FigureFiles, FormatFromTheExtension) {
  EXPECT_EQ(FigureFormatForPath("a/b.svg"), FigureFormat::Svg);
  EXPECT_EQ(FigureFormatForPath("x.PDF"), FigureFormat::Pdf);
  EXPECT_EQ(FigureFormatForPath("x.y.png"), FigureFormat::Png);
  EXPECT_EQ(FigureFormatForPath("x.ped"), std::nullopt);
  EXPECT_EQ(FigureFormatForPath("png"), std::nullopt);
}

TEST(FigureFiles, TextsAreSetInDejaVuSans) { EXPECT_EQ(MatchedFontFamily(), "DejaVu Sans"); }

TEST(FigureFiles, SvgIsWellFormedXml) {
  auto svg = RenderFigure(ExampleDrawing(), FigureFormat::Svg);
  ASSERT_TRUE(svg.has_value());
  EXPECT_EQ(svg->rfind("<?xml", 0), 0u);
  EXPECT_NE(svg->find("<svg"), std::string::npos);
  EXPECT_TRUE(test::WellFormedXml(*svg));
  // The check itself rejects a cut file.
  EXPECT_FALSE(test::WellFormedXml(svg->substr(0, svg->size() / 2)));
}

// The texts stay text, in UTF-8, not glyph outlines: the name, the labels
// and the probabilities can be searched and copied.
TEST(FigureFiles, SvgTextsAreText) {
  const Drawing drawing = ExampleDrawing();
  auto svg = RenderFigure(drawing, FigureFormat::Svg);
  ASSERT_TRUE(svg.has_value());
  for (const char* expected : {">Famille Lefèvre</text>", ">Mode : autosomal récessif — probabilités exactes</text>",
                               ">II-3</text>", ">III-5</text>", ">N/N 0.0602</text>", ">Légende :</text>", ">?</text>"}) {
    EXPECT_NE(svg->find(expected), std::string::npos) << expected;
  }
  std::size_t texts = 0;
  for (std::size_t at = svg->find("<text "); at != std::string::npos; at = svg->find("<text ", at + 1)) ++texts;
  std::size_t marks = 0;
  for (const SymbolItem& s : drawing.symbols) marks += s.unknownMark ? 1 : 0;
  EXPECT_EQ(texts, drawing.texts.size() + marks);
  EXPECT_EQ(svg->find("<path"), std::string::npos) << "glyph outlines";

  // A name with markup and control characters (a hand-made record) stays
  // well-formed XML.
  Pedigree odd = test::ExamplePedigree();
  odd.SetName("<a&b> \"c\"\x01\x1f"_cp);
  FigureResult figure = BuildFigure(odd, {});
  ASSERT_TRUE(figure.ok);
  auto escaped = RenderFigure(figure.drawing, FigureFormat::Svg);
  ASSERT_TRUE(escaped.has_value());
  EXPECT_TRUE(test::WellFormedXml(*escaped));
  EXPECT_NE(escaped->find(">&lt;a&amp;b&gt; &quot;c&quot;</text>"), std::string::npos) << *escaped;
}

TEST(FigureFiles, PdfReadsBackWithItsTexts) {
  auto pdf = RenderFigure(ExampleDrawing(), FigureFormat::Pdf);
  ASSERT_TRUE(pdf.has_value());
  EXPECT_EQ(pdf->rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf->find("%%EOF", pdf->size() - 16), std::string::npos);
  std::string info;
  const std::string text = test::PdfText(*pdf, &info);
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  for (const char* expected : {"Famille Lefèvre", "autosomal récessif", "II-3", "III-5", "N/N 0.0602", "Légende"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
}

TEST(FigureFiles, PngHasTheSizeOfItsResolution) {
  const Drawing drawing = ExampleDrawing();
  for (int dpi : {72, 150, 300}) {
    auto png = RenderFigure(drawing, FigureFormat::Png, dpi);
    ASSERT_TRUE(png.has_value());
    const test::PngSize size = test::SizeOfPng(*png);
    EXPECT_EQ(size.width, static_cast<int>(std::ceil(drawing.width * dpi / 72.0))) << dpi;
    EXPECT_EQ(size.height, static_cast<int>(std::ceil(drawing.height * dpi / 72.0))) << dpi;
  }
  auto byDefault = RenderFigure(drawing, FigureFormat::Png);
  ASSERT_TRUE(byDefault.has_value());
  EXPECT_EQ(test::SizeOfPng(*byDefault).width, static_cast<int>(std::ceil(drawing.width * 300 / 72.0)));
}

// Reference pictures at a small size.
TEST(FigureFiles, ReferencePictures) {
  auto example = RenderFigure(ExampleDrawing(), FigureFormat::Png, 72);
  ASSERT_TRUE(example.has_value());
  test::ExpectPngMatchesGolden(*example, "figure_example_exact");

  auto plain = RenderFigure(ExampleDrawing(ProbabilitySource::None, 2), FigureFormat::Png, 60);
  ASSERT_TRUE(plain.has_value());
  test::ExpectPngMatchesGolden(*plain, "figure_example_no_probabilities");

  // A new pedigree whose founder is a certain carrier: the dot with no
  // calculation.
  Pedigree fresh;
  NewPedigree(fresh);
  fresh.grid.At(1, 1).carrierRisk = 100;
  fresh.grid.At(1, 2).phenotype = 1;
  FigureResult figure = BuildFigure(fresh, {});
  ASSERT_TRUE(figure.ok);
  auto couple = RenderFigure(figure.drawing, FigureFormat::Png, 72);
  ASSERT_TRUE(couple.has_value());
  test::ExpectPngMatchesGolden(*couple, "figure_new_pedigree_carrier");
}

}  // namespace
}  // namespace sylvane
