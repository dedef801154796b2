/*
 * Checks that a seed fixes the sequence Random gives and that UniformPercent spreads its draws
 * evenly over 1 to 100.
 */
#include "simulation/random.h"

#include <gtest/gtest.h>

#include <array>

namespace sylvane {
namespace {

TEST(Random, SameSeedSameNumbersOtherSeedOthers) {
  Random a(42), b(42), c(43);
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    const std::uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    same += x == c.Next();
  }
  EXPECT_EQ(same, 0);
}

TEST(Random, UniformPercentCoversOneToHundredEvenly) {
  Random random(0);
  // Entry 0 stays unused so that a draw indexes its own count; the asserts below leave the test
  // before a draw of 101 could write past the end.
  std::array<int, 101> counts{};
  constexpr int kDraws = 1000000;
  for (int i = 0; i < kDraws; ++i) {
    const int r = random.UniformPercent();
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 100);
    ++counts[static_cast<std::size_t>(r)];
  }
  // Chi-square with 99 degrees of freedom; 99.9 % of uniform samples stay
  // below 148.2.
  double chi2 = 0;
  for (int v = 1; v <= 100; ++v) {
    const double d = counts[static_cast<std::size_t>(v)] - kDraws / 100.0;
    chi2 += d * d / (kDraws / 100.0);
  }
  EXPECT_LT(chi2, 148.2);
}

}  // namespace
}  // namespace sylvane
