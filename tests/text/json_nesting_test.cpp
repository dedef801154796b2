// The nesting guard of the JSON readers: brackets count outside strings
// only, escapes included, up to the limit and not beyond.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/json_nesting.h"

namespace sylvane {
namespace {

TEST(NestingWithinLimit, CountsBracketsOutsideStringsOnly) {
  struct Case {
    std::string text;
    bool within;  // with a limit of 3
  };
  const std::vector<Case> cases = {
      {"", true},
      {"[{[]}]", true},
      {"[{[{}]}]", false},
      {"[1][2][3][4][5]", true},  // side by side, not nested
      {R"({"a": "[[[[[[", "b": [{}]})", true},
      {R"({"a": "\"[[[[", "b": 1})", true},  // an escaped quote does not end the string
      {R"({"a": "\\", "b": [[[]]]})", false},  // an escaped backslash does
      {"]]]][[[", true},  // closing brackets with none open leave the depth at 0
      {"]]]][[[[", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NestingWithinLimit(c.text, 3), c.within) << c.text;
}

}  // namespace
}  // namespace sylvane
