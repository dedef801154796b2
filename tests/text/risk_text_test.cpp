#include "text/risk_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sylvane {
namespace {

// From one in ten million to certainty: the words say the number. "1 sur
// N" only within 5 % of 1/p, else the simplest k sur N (N <= 20) within
// 1 %, else the percentage alone.
TEST(RiskText, FractionAndPercentageAsACounsellorWritesThem) {
  const struct {
    double p;
    const char* text;
  } cases[] = {
      {1e-7, "moins de 1 sur 1 000 000 (moins de 0,0001 %)"},
      {1e-300, "moins de 1 sur 1 000 000 (moins de 0,0001 %)"},
      {9.9e-7, "moins de 1 sur 1 000 000 (moins de 0,0001 %)"},
      {1e-6, "1 sur 1 000 000 (0,00010 %)"},
      // Grouping by three digits.
      {1.0 / 123456.0, "1 sur 123 456 (0,00081 %)"},
      {1.0 / 12345.0, "1 sur 12 345 (0,0081 %)"},
      {0.000999, "1 sur 1 001 (0,10 %)"},
      // The counselling answers: 1/1446, 1/241, 1/15, 1/8, 1/6, 1/4.
      {1.0 / 1446.0, "1 sur 1 446 (0,069 %)"},
      {1.0 / 241.0, "1 sur 241 (0,41 %)"},
      {0.004, "1 sur 250 (0,40 %)"},
      {1.0 / 15.0, "1 sur 15 (6,7 %)"},
      // Two significant digits once rounded: 9.96 % is 10 %, not 10,0 %.
      {0.0996, "1 sur 10 (10 %)"},
      {0.123, "1 sur 8 (12 %)"},
      {0.125, "1 sur 8 (13 %)"},
      {1.0 / 6.0, "1 sur 6 (17 %)"},
      {0.25, "1 sur 4 (25 %)"},
      // 1/0.3 = 3.33: "1 sur 3" would be 10 % off; 3/10 is exact.
      {0.3, "3 sur 10 (30 %)"},
      {0.34, "1 sur 3 (34 %)"},
      // 1/p = 2.5 rounds to 3, 17 % off: 2/5.
      {0.4, "2 sur 5 (40 %)"},
      // Never "1 sur 2 (42 %)": 5/12 is 0.8 % off, 3/7 and 2/5 more than 1 %.
      {0.42, "5 sur 12 (42 %)"},
      {0.5, "1 sur 2 (50 %)"},
      // 5/9 is 1.01 % off, 6/11 0.8 %.
      {0.55, "6 sur 11 (55 %)"},
      {0.61, "8 sur 13 (61 %)"},
      {2.0 / 3.0, "2 sur 3 (67 %)"},
      {0.75, "3 sur 4 (75 %)"},
      {0.9, "9 sur 10 (90 %)"},
      // The smallest N within 1 %: 16/17 is 0.9 % off, before 19/20.
      {0.95, "16 sur 17 (95 %)"},
      // No fraction of 20 or less within 1 %, and "1 sur 1" would say
      // certain: the percentage alone, never 100 % short of certainty.
      {0.97, "97 %"},
      {0.996, "99,6 %"},
      {0.9999, "99,99 %"},
      {1.0 - 1e-5, "99,999 %"},
      {1.0 - 1e-7, "plus de 999 999 sur 1 000 000 (plus de 99,9999 %)"},
      // Nothing and certainty; a certainty left by a double's rounding.
      {0.0, "nul (0 %)"},
      {1.0, "certain (100 %)"},
      {1.0 - 1e-15, "certain (100 %)"},
  };
  for (const auto& c : cases) EXPECT_EQ(RiskText(c.p), c.text) << c.p;
  EXPECT_EQ(RiskFraction(0.97), "");
  EXPECT_EQ(RiskPercent(0.97), "97 %");
}

// Whatever the value, a fraction written is within its tolerance of it.
TEST(RiskText, TheFractionWrittenIsCloseToTheValue) {
  for (double p = 1e-6; p < 1.0 - 1e-6; p *= 1.0137) {
    const std::string fraction = RiskFraction(p);
    if (fraction.empty() || fraction == "certain") continue;
    std::string digits;
    for (const char c : fraction) {
      if (c != ' ') digits += c;
    }
    const std::size_t sur = digits.find("sur");
    ASSERT_NE(sur, std::string::npos) << fraction;
    const double k = std::stod(digits.substr(0, sur));
    const double n = std::stod(digits.substr(sur + 3));
    if (k == 1.0) {
      EXPECT_LE(std::abs(n - 1.0 / p), 0.05 / p) << p << " " << fraction;
    } else {
      EXPECT_LE(n, 20.0) << p << " " << fraction;
      EXPECT_LE(std::abs(k / n - p), 0.01 * p) << p << " " << fraction;
    }
    EXPECT_LT(k, n) << p << " " << fraction;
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
  for (const auto& c : wholes) EXPECT_EQ(GroupedWhole(c.n), c.text) << c.n;
  EXPECT_EQ(FrenchSignificant(0.8), "0,8");
  EXPECT_EQ(FrenchSignificant(1.0), "1");
  EXPECT_EQ(FrenchSignificant(0.02040816326), "0,0204082");
  EXPECT_EQ(FrenchSignificant(0.01), "0,01");
  // Small values: one form, the shortest exponent.
  EXPECT_EQ(FrenchSignificant(0.0001), "0,0001");
  EXPECT_EQ(FrenchSignificant(1e-6), "1e-6");
  EXPECT_EQ(FrenchSignificant(2.5e-7), "2,5e-7");
  EXPECT_EQ(FrenchSignificant(1.5e-150), "1,5e-150");
  EXPECT_EQ(ShortExponent("1e-06"), "1e-6");
  EXPECT_EQ(ShortExponent("2.5e+10"), "2.5e10");
  EXPECT_EQ(ShortExponent("3e+00"), "3e0");
  EXPECT_EQ(ShortExponent("0.25"), "0.25");
}

}  // namespace
}  // namespace sylvane
