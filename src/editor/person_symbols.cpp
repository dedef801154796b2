/*
 * Draws the ten person symbols once, captures them as sprites and later picks and stamps the one
 * that fits a person. CreateSymbolSprites hands each routine of SymbolImages to a Sprite, and the
 * routine paints around one fixed centre and reports its size. For a person, CarrierMark feeds
 * SymbolNumber, whose result is the number Stamp takes. Numbers run from 1 while the table runs
 * from 0, so the order of SymbolImages must match the numbers in SymbolChoice.
 */
#include "editor/person_symbols.h"

#include <cstdint>

#include "widgets/fill_disc.h"

namespace sylvane {

namespace {

constexpr int kCentre = 20;
constexpr int kOuterRadius = 10;
constexpr int kDotRadius = 7;

// The size is the distance from first to last pixel: a disc of radius 10 around 20 covers 10 to
// 30, which is 21 pixels.
void ReportSize(ScreenPoint& size) { size = ScreenPoint{20, 20}; }

void Square(Canvas& canvas, int colour) {
  canvas.SetFill(SolidFill, colour);
  canvas.Bar(kScratchLeft, kScratchTop, kScratchRight, kScratchBottom);
}

void Disc(Canvas& canvas, int colour, int radius) {
  canvas.SetFill(SolidFill, colour);
  FillDisc(canvas, kCentre, kCentre, radius);
}

void NormalMale(Canvas& canvas, ScreenPoint& size) {
  Square(canvas, White);
  ReportSize(size);
}

void NormalFemale(Canvas& canvas, ScreenPoint& size) {
  Disc(canvas, White, kOuterRadius);
  ReportSize(size);
}

void AffectedMale(Canvas& canvas, ScreenPoint& size) {
  canvas.SetFill(SolidFill, Black);
  canvas.Rectangle(kScratchLeft, kScratchTop, kScratchRight, kScratchBottom);
  ReportSize(size);
}

void AffectedFemale(Canvas& canvas, ScreenPoint& size) {
  Disc(canvas, Black, kOuterRadius);
  ReportSize(size);
}

void CarrierMale(Canvas& canvas, ScreenPoint& size) {
  NormalMale(canvas, size);
  // The dot goes on after the white square, which would otherwise cover it; its radius of 7 leaves
  // a white rim.
  Disc(canvas, Red, kDotRadius);
}

void CarrierFemale(Canvas& canvas, ScreenPoint& size) {
  NormalFemale(canvas, size);
  Disc(canvas, Red, kDotRadius);
}

void Embryo(Canvas& canvas, ScreenPoint& size) {
  static constexpr std::array<Point, 4> kDiamond = {{{10, 20}, {20, 10}, {30, 20}, {20, 30}}};
  canvas.SetFill(SolidFill, LightCyan);
  canvas.FillPolygon(kDiamond);
  ReportSize(size);
}

void UnknownMale(Canvas& canvas, ScreenPoint& size) {
  Square(canvas, LightCyan);
  ReportSize(size);
}

void UnknownFemale(Canvas& canvas, ScreenPoint& size) {
  Disc(canvas, LightCyan, kOuterRadius);
  ReportSize(size);
}

// The last entry of a table dimension for a value beyond it.
std::size_t TableIndex(unsigned value, std::size_t size) {
  return value < size ? value : size - 1;
}

}  // namespace

const std::array<DrawRoutine, kSymbolCount> SymbolImages = {
    NormalMale, NormalFemale, AffectedMale, AffectedFemale, CarrierMale,
    CarrierFemale, Embryo, Embryo, UnknownMale, UnknownFemale,
};

bool CarrierMark(const Person& person) {
  // Summed in 64 bits: counters read from a damaged file may be near the
  // 32-bit limit.
  const std::int64_t total = std::int64_t{person.genotypeCount[0]} + person.genotypeCount[1] +
                             person.genotypeCount[2];
  if (total > 0) {
    // The comparison is strict: counts of 1, 99 and 0 give exactly 0.99 and no mark, while 0, 100
    // and 0 give 1.0 and the mark.
    return static_cast<double>(person.genotypeCount[1]) / static_cast<double>(total) > 0.99;
  }
  return person.carrierRisk > 99;
}

int SymbolNumber(const Person& person) {
  // Sex 0 with phenotype 0 gives symbol 1, or 5 with the mark; a sex of 7 is read as entry 2, the
  // embryo row.
  const auto& bySex = SymbolChoice[TableIndex(person.sex, SymbolChoice.size())];
  const auto& byPhenotype = bySex[TableIndex(person.phenotype, bySex.size())];
  return byPhenotype[CarrierMark(person) ? 1 : 0];
}

void PersonSymbols::Stamp(Canvas& canvas, int n, ScreenPoint p) {
  if (n < 1 || n > kSymbolCount) return;
  Sprite& sprite = (*this)[n];
  sprite.MoveTo(canvas, p);
  sprite.Forget();
}

PersonSymbols CreateSymbolSprites(Canvas& canvas) {
  PersonSymbols symbols;
  for (int n = 1; n <= kSymbolCount; ++n) {
    symbols[n] = Sprite(canvas, ScreenPoint{0, 0}, SymbolImages[static_cast<std::size_t>(n - 1)]);
    symbols[n].SetPutMode(PutMode::Copy);
  }
  return symbols;
}

}  // namespace sylvane
