/*
 * Pins the French wording of a risk: a fraction, a percentage, and the two joined as "fraction
 * (percentage)". One table drives RiskFraction, RiskPercent and RiskText with the same
 * probability, so the three must agree on where the special wordings begin. The number helpers
 * that group digits and write a decimal comma are checked separately at the end.
 */
#include "text/risk_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sylvane {
namespace {

// Above one half the fraction is built from the complement: 0.996 leaves 0.004, which is 1 in 250,
// hence 249 sur 250. The percentage then keeps more digits than two, 99,6 % here, so that it does
// not round to 100 %.
TEST(RiskText, FractionAndPercentageAsACounsellorWritesThem) {
  const struct {
    double p;
    const char* fraction;
    const char* percent;
  } cases[] = {
      // The counselling answers: 1/241, 1/1446, 1/15, 1/6, 1/8, 1/4.
      {1.0 / 241.0, "1 sur 241", "0,41 %"},
      {1.0 / 1446.0, "1 sur 1 446", "0,069 %"},
      {1.0 / 15.0, "1 sur 15", "6,7 %"},
      {1.0 / 6.0, "1 sur 6", "17 %"},
      {0.125, "1 sur 8", "13 %"},
      {0.25, "1 sur 4", "25 %"},
      {0.5, "1 sur 2", "50 %"},
      // N is 1/p rounded: 1/0.3 = 3.33.
      {0.3, "1 sur 3", "30 %"},
      {0.004, "1 sur 250", "0,40 %"},
      // Two significant digits once rounded: 9.96 % is 10 %, not 10,0 %.
      {0.0996, "1 sur 10", "10 %"},
      {0.000999, "1 sur 1 001", "0,10 %"},
      // Grouping by three digits up to the million.
      {1.0 / 12345.0, "1 sur 12 345", "0,0081 %"},
      {1.0 / 123456.0, "1 sur 123 456", "0,00081 %"},
      {1e-6, "1 sur 1 000 000", "0,00010 %"},
      {9.9e-7, "moins de 1 sur 1 000 000", "moins de 0,0001 %"},
      {1e-300, "moins de 1 sur 1 000 000", "moins de 0,0001 %"},
      // Above one half the fraction counts the other way.
      {2.0 / 3.0, "2 sur 3", "67 %"},
      {0.9, "9 sur 10", "90 %"},
      {0.75, "3 sur 4", "75 %"},
      {0.9999, "9 999 sur 10 000", "99,99 %"},
      // Short of certainty never reads 100 %.
      {0.996, "249 sur 250", "99,6 %"},
      {1.0 - 1e-5, "99 999 sur 100 000", "99,999 %"},
      {1.0 - 1e-7, "plus de 999 999 sur 1 000 000", "plus de 99,9999 %"},
      // Nothing and certainty; a certainty left by a double's rounding.
      {0.0, "nul", "0 %"},
      {1.0, "certain", "100 %"},
      {1.0 - 1e-15, "certain", "100 %"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RiskFraction(c.p), c.fraction) << c.p;
    EXPECT_EQ(RiskPercent(c.p), c.percent) << c.p;
    EXPECT_EQ(RiskText(c.p), std::string(c.fraction) + " (" + c.percent + ")") << c.p;
  }
}

TEST(RiskText, NoNumberWhereThereIsNone) {
  // NaN compares false with everything, so it has to be recognised before the range comparisons
  // can choose a wording.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(RiskText(nan), "indéterminé (indéterminé)");
  EXPECT_EQ(RiskText(-0.0), "nul (0 %)");
}

TEST(RiskText, GroupedWholeAndFrenchSignificant) {
  const struct {
    std::uint64_t n;
    const char* text;
  } wholes[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {1446, "1 446"}, {1000000, "1 000 000"},
                {18446744073709551615u, "18 446 744 073 709 551 615"}};
  // The last value is 2^64 - 1, the largest a std::uint64_t holds; its leading group has two
  // digits, so grouping must count from the right.
  for (const auto& c : wholes) EXPECT_EQ(GroupedWhole(c.n), c.text) << c.n;
  EXPECT_EQ(FrenchSignificant(0.8), "0,8");
  EXPECT_EQ(FrenchSignificant(1.0), "1");
  // Six significant digits are kept, counted after the leading zeros, and trailing zeros are
  // dropped: 1.0 gives "1".
  EXPECT_EQ(FrenchSignificant(0.02040816326), "0,0204082");
  EXPECT_EQ(FrenchSignificant(0.01), "0,01");
}

}  // namespace
}  // namespace sylvane
