/*
 * Pins the two ways a probability is written: a short form for reading and a full form that loses
 * nothing.
 */
#include "text/probability_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sylvane {
namespace {

TEST(ProbabilityText, FourDecimalsAndScientificBelowTheirReach) {
  const struct {
    double p;
    const char* text;
  } cases[] = {
      {0.0, "0.0000"},         {1.0, "1.0000"},          {0.1875, "0.1875"},
      {2.0 / 3.0, "0.6667"},   {0.0001, "0.0001"},       {0.00009999, "9.9990e-05"},
      {3.25e-5, "3.2500e-05"}, {1e-300, "1.0000e-300"}, {0.99999, "1.0000"},
      {0.0001 * (1.0 - 1e-15), "0.0001"},  // 0.0001 but for a double's last bits
  };
  // The switch to scientific form comes below 0.0001: 0.00009999 becomes 9.9990e-05, while 0.99999
  // simply rounds up to 1.0000.
  for (const auto& c : cases) EXPECT_EQ(FormatProbability(c.p), c.text) << c.p;
}

TEST(ProbabilityText, FullPrecisionReadsBackExactly) {
  for (const double v : {0.1, 1.0 / 3.0, 1e-300, 0.0, 0.18750000000000003}) {
    // Exact equality is intended: the text must carry enough digits for strtod to rebuild the same
    // double.
    EXPECT_EQ(std::strtod(FullPrecision(v).c_str(), nullptr), v);
  }
  EXPECT_EQ(FullPrecision(0.25), "0.25");
}

}  // namespace
}  // namespace sylvane
