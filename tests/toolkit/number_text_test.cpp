/*
 * Checks how numbers and strings become short screen texts. The width given to FormatReal is a
 * minimum, which a long number may exceed, while PadRight gives exactly the requested length. Both
 * count negative sizes as 0 and stay within 50 characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/number_text.h"

namespace sylvane {
namespace {

TEST(FormatReal, FixedPointRightAlignedInTheWidth) {
  const struct {
    double value;
    int width;
    int decimals;
    const char* text;
  } cases[] = {
      {2.5, 5, 2, " 2.50"},
      {0.125, 7, 3, "  0.125"},
      {17, 2, 0, "17"},
      {17, 0, 0, "17"},
      {1234.5678, 3, 1, "1234.6"},  // wider than asked when the number needs it
      {-0.5, 6, 2, " -0.50"},
      {0.0, 4, 0, "   0"},
      {0.99996, 1, 4, "1.0000"},
      {3.0, -4, -1, "3"},  // negative width and decimals count as 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.text)
        << c.value << " width " << c.width << " decimals " << c.decimals;
  }
}

TEST(FormatReal, NeverLongerThanATextCanHold) {
  // Written out with two decimals, 1e300 needs 301 digits, a point and two more digits, 304
  // characters, so the result is cut to 50.
  EXPECT_EQ(FormatReal(1e300, 5, 2).size(), 50u);
  EXPECT_EQ(FormatReal(1.0, 200, 2).size(), 50u);
  // The cut takes decimals from the end: the digit, the point and 48 zeros make 50.
  EXPECT_EQ(FormatReal(1.0, 1, 200), "1." + std::string(48, '0'));
}

TEST(PadRight, PadsWithBlanksOrCutsToExactlyN) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  const struct {
    std::string text;
    int n;
    std::string result;
  } cases[] = {
      {"abc", 5, "abc  "},
      {thirty, 27, thirty.substr(0, 27)},
      {"abc", 3, "abc"},
      {"abc", 0, ""},
      {"abc", -3, ""},
      {"", 2, "  "},
      {"abc", 80, "abc" + std::string(47, ' ')},  // above 50 counts as 50
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadRight(c.text, c.n), c.result) << '"' << c.text << "\" to " << c.n;
  }
}

}  // namespace
}  // namespace sylvane
