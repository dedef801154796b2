/*
 * Checks the conversion between UTF-8 and code page 437 in both directions, and what is left of a
 * text when part of it cannot be converted.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

namespace sylvane {
namespace {

TEST(Cp437, ConvertsTheProgramsAccentedLetters) {
  struct Case {
    const char* utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {"é", "\x82"}, {"è", "\x8A"}, {"ê", "\x88"}, {"ë", "\x89"}, {"à", "\x85"},
      {"â", "\x83"}, {"ä", "\x84"}, {"ç", "\x87"}, {"î", "\x8C"}, {"ï", "\x8B"},
      {"ô", "\x93"}, {"ö", "\x94"}, {"ù", "\x97"}, {"û", "\x96"}, {"ü", "\x81"},
      {"É", "\x90"}, {"Ç", "\x80"}, {"│", "\xB3"}, {"─", "\xC4"}, {"┌", "\xDA"},
      {"Probabilités", "Probabilit\x82s"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(TryCp437(c.utf8, out)) << c.utf8;
    EXPECT_EQ(out, c.bytes) << c.utf8;
    EXPECT_EQ(Utf8FromCp437(out), c.utf8);
  }
}

TEST(Cp437, DropsCharactersWithoutAForm) {
  std::string out;
  EXPECT_FALSE(TryCp437("a€b", out));
  EXPECT_EQ(out, "ab");
  // out still holds "ab" from the call above, so expecting "x" next also shows that TryCp437
  // replaces its output rather than appending to it.
  EXPECT_FALSE(TryCp437("x\xC3", out));  // truncated sequence
  EXPECT_EQ(out, "x");
}

TEST(Cp437, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    // Byte 0 and the control bytes are included, so Utf8FromCp437 must give each of the 256 values
    // a text of its own.
    EXPECT_EQ(Cp437(Utf8FromCp437(one)), one) << b;
  }
}

TEST(Cp437, CutTextKeepsFiftyCharacters) {
  EXPECT_EQ(CutText(std::string(60, 'x')).size(), 50u);
  EXPECT_EQ(CutText("abc"), "abc");
}

}  // namespace
}  // namespace sylvane
