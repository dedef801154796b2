#include <gtest/gtest.h>

#include <string>

#include <zlib.h>

#include "figure/cairo_output.h"
#include "figure/figure_fixtures.h"
#include "figure/file_checks.h"
#include "figure/font_state.h"
#include "figure/pedigree_figure.h"
#include "figure/png_output.h"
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
  for (const char* expected : {">Famille Lefèvre</text>", ">Mode\u00a0: autosomal récessif — probabilités exactes</text>",
                               ">II-3</text>", ">III-5</text>", ">N/N 0.0602</text>", ">Légende\u00a0:</text>", ">?</text>"}) {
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

namespace sylvane {
namespace {

// The PNG's chunks read back by hand: the size from IHDR, every CRC checked,
// the rows inflated from the IDAT chunks (for images larger than cairo
// decodes). Empty rows when the file is not sound.
struct RawPng {
  int width = 0, height = 0;
  std::uint32_t perMetreX = 0, perMetreY = 0;
  int unit = -1;  // of pHYs: 1 the metre; -1 without the chunk
  std::vector<unsigned char> rows;  // each led by its filter byte
};

RawPng ReadRawPng(const std::string& png) {
  RawPng raw;
  if (png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return raw;
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(png[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png[at + 3]));
  };
  std::string compressed;
  bool ended = false;
  for (std::size_t at = 8; at + 12 <= png.size() && !ended; ) {
    const std::uint32_t length = word(at);
    if (at + 12 + length > png.size()) return {};
    const std::string type = png.substr(at + 4, 4);
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
    if (crc != word(at + 8 + length)) return {};
    if (type == "IHDR") {
      raw.width = static_cast<int>(word(at + 8));
      raw.height = static_cast<int>(word(at + 12));
    } else if (type == "pHYs" && length == 9) {
      raw.perMetreX = word(at + 8);
      raw.perMetreY = word(at + 12);
      raw.unit = static_cast<unsigned char>(png[at + 16]);
    } else if (type == "IDAT") {
      compressed += png.substr(at + 8, length);
    }
    ended = type == "IEND";
    at += 12 + length;
  }
  if (!ended) return {};
  const std::size_t size = static_cast<std::size_t>(raw.height) * (1 + 3 * static_cast<std::size_t>(raw.width));
  raw.rows.resize(size + 1);
  uLongf produced = static_cast<uLongf>(raw.rows.size());
  if (uncompress(raw.rows.data(), &produced, reinterpret_cast<const Bytef*>(compressed.data()),
                 static_cast<uLong>(compressed.size())) != Z_OK ||
      produced != size) {
    return {};
  }
  raw.rows.resize(size);
  return raw;
}

// Drawn in small tiles, the picture is the one drawn whole.
TEST(FigurePng, TilesGiveThePixelsOfOneImage) {
  const Drawing drawing = ExampleDrawing();
  auto whole = RenderPng(drawing, 150, 32767);
  auto tiled = RenderPng(drawing, 150, 61);
  ASSERT_TRUE(whole.has_value() && tiled.has_value());
  const RawPng a = ReadRawPng(*whole), b = ReadRawPng(*tiled);
  ASSERT_FALSE(a.rows.empty());
  EXPECT_EQ(a.width, static_cast<int>(std::ceil(drawing.width * 150 / 72.0)));
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  ASSERT_EQ(a.rows.size(), b.rows.size());
  // The same pixels but for a shade of antialiasing where a line or a glyph
  // crosses a tile's edge.
  std::size_t differing = 0;
  int most = 0;
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const int d = std::abs(static_cast<int>(a.rows[i]) - static_cast<int>(b.rows[i]));
    differing += d > 0 ? 1 : 0;
    most = std::max(most, d);
  }
  EXPECT_LE(most, 12);
  EXPECT_LT(differing, a.rows.size() / 1000);
  // And cairo reads it as the PNG it is.
  EXPECT_EQ(test::SizeOfPng(*tiled).width, a.width);
}

// Wider than the 32767 pixels cairo allows one image: a figure this wide at
// 1200 dpi (the widest pedigrees are) is still drawn, whole.
TEST(FigurePng, WiderThanOneCairoImage) {
  Drawing drawing;
  drawing.width = 2200;
  drawing.height = 12;
  drawing.lines.push_back(LineItem{LineRole::Other, 0, 6, 2200, 6, 0, 0});
  drawing.symbols.push_back(SymbolItem{SymbolKind::Square, 2190, 6, 10, true, false, false, 1, 1});
  auto png = RenderFigure(drawing, FigureFormat::Png, 1200);
  ASSERT_TRUE(png.has_value());
  const RawPng raw = ReadRawPng(*png);
  ASSERT_FALSE(raw.rows.empty());
  EXPECT_EQ(raw.width, 36667);
  EXPECT_EQ(raw.height, 200);
  // The filled square near the right edge: black at its centre.
  const std::size_t stride = 1 + 3 * static_cast<std::size_t>(raw.width);
  const std::size_t centre = 100 * stride + 1 + 3 * static_cast<std::size_t>(2190 * 1200 / 72);
  EXPECT_EQ(raw.rows[centre], 0);
  // White where nothing is drawn.
  EXPECT_EQ(raw.rows[10 * stride + 1 + 3 * 20000], 255);
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// A page whose width ends inside a pixel at every resolution: the last
// pixel column and row are white, not grey, and the pHYs chunk gives the
// resolution back (300 dpi reads as 300 dpi).
TEST(FigurePng, EdgesWhiteAndResolutionRecorded) {
  Drawing drawing;
  drawing.width = 558.74;
  drawing.height = 100.3;
  drawing.symbols.push_back(SymbolItem{SymbolKind::Square, 279, 50, 20, true, false, false, 1, 1});
  for (int dpi : {10, 72, 96, 150, 300, 600, 1200}) {
    auto png = RenderPng(drawing, dpi, dpi == 150 ? 100 : kPngTile);
    ASSERT_TRUE(png.has_value()) << dpi;
    const RawPng raw = ReadRawPng(*png);
    ASSERT_FALSE(raw.rows.empty()) << dpi;
    EXPECT_EQ(raw.unit, 1) << dpi;
    EXPECT_EQ(raw.perMetreX, raw.perMetreY) << dpi;
    EXPECT_EQ(std::lround(raw.perMetreX * 0.0254), dpi) << dpi;
    const std::size_t stride = 1 + 3 * static_cast<std::size_t>(raw.width);
    int darkest = 255;
    for (int y = 0; y < raw.height; ++y) {
      for (int x : {0, raw.width - 1}) {
        for (int c = 0; c < 3; ++c) darkest = std::min<int>(darkest, raw.rows[y * stride + 1 + 3 * x + c]);
      }
    }
    for (int x = 0; x < raw.width; ++x) {
      for (int y : {0, raw.height - 1}) {
        for (int c = 0; c < 3; ++c) darkest = std::min<int>(darkest, raw.rows[y * stride + 1 + 3 * x + c]);
      }
    }
    EXPECT_EQ(darkest, 255) << dpi << " dpi: an edge pixel is not white";
    // The square in the middle is black: the check reads the pixels it should.
    EXPECT_EQ(raw.rows[(raw.height / 2) * stride + 1 + 3 * static_cast<std::size_t>(raw.width / 2)], 0) << dpi;
  }
}

}  // namespace
}  // namespace sylvane
