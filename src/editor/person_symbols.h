#pragma once
// The person symbols of the tree: ten pictures whose shape tells the sex and
// whose fill tells the phenotype, with a red dot for a person who is almost
// certainly a heterozygous carrier. They are drawn once at start-up into
// sprites and afterwards only stamped, by copying, at a person's place.

#include <array>
#include <cassert>
#include <cstdint>

#include "pedigree/person.h"
#include "platform/canvas.h"
#include "toolkit/screen_item.h"
#include "widgets/sprite.h"

namespace sylvane {

inline constexpr int kSymbolCount = 10;

// The drawing routines of symbols 1 to 10 (element 0 draws symbol 1):
//   1 white square (normal male)       2 white disc (normal female)
//   3 outlined square (affected male)  4 black disc (affected female)
//   5 white square with a red dot      6 white disc with a red dot
//   7, 8 light-cyan diamond (embryo)   9 light-cyan square   10 light-cyan disc
// (9 and 10: phenotype unknown). Outlines come in the drawing colour in
// force, yellow at start-up.
extern const std::array<DrawRoutine, kSymbolCount> SymbolImages;

// Symbol numbers by [sex][phenotype][mark]; the mark is 1 for a person shown
// as a carrier. Only marks 0 and 1 are used, and the mark changes only the
// symbols of normal males and normal females.
inline constexpr std::array<std::array<std::array<std::uint8_t, 3>, 3>, 3> SymbolChoice = {{
    {{{1, 5, 1}, {3, 3, 1}, {9, 9, 1}}},
    {{{2, 6, 1}, {4, 4, 1}, {10, 10, 1}}},
    {{{7, 7, 1}, {7, 7, 1}, {8, 8, 1}}},
}};

// True when the person is shown with the carrier dot: with simulation
// counts, when more than 99 % of them are heterozygous; without counts, when
// the carrier risk entered is above 99.
bool CarrierMark(const Person& person);

// The symbol number (1..10) of a person. A sex or phenotype beyond the
// table (a damaged record) counts as the last entry, embryo or unknown, so
// the lookup never leaves the table.
int SymbolNumber(const Person& person);

// The ten symbol sprites, numbered 1 to 10, put by copying. Built once at
// start-up and kept for the whole run.
class PersonSymbols {
 public:
  // Ten empty sprites; CreateSymbolSprites builds the real ones.
  PersonSymbols() = default;

  // Symbol n (1..10).
  Sprite& operator[](int n) { return sprites_[Index(n)]; }
  const Sprite& operator[](int n) const { return sprites_[Index(n)]; }

  // Puts symbol n centred on pixel p and forgets it, so the next stamp of
  // the same symbol elsewhere leaves this copy in place. The 21 x 21 square
  // around p, black background included, replaces what was there. A number
  // outside 1..10 stamps nothing.
  void Stamp(Canvas& canvas, int n, ScreenPoint p);
  // Stamps the person's symbol (SymbolNumber) at p.
  void StampPerson(Canvas& canvas, const Person& person, ScreenPoint p) {
    Stamp(canvas, SymbolNumber(person), p);
  }

 private:
  static std::size_t Index(int n) {
    assert(n >= 1 && n <= kSymbolCount);
    return static_cast<std::size_t>(n - 1);
  }

  std::array<Sprite, kSymbolCount> sprites_{};
};

// Draws the ten symbols in the scratch square at the top-left of the screen
// (left black afterwards, with the fill at solid black) and captures them,
// each at position (0, 0), set to be put by copying. Run once with graphics
// mode active, the drawing colour being the outline colour.
PersonSymbols CreateSymbolSprites(Canvas& canvas);

}  // namespace sylvane
