// Identifiers quoted for a message: cut by characters, not bytes, and
// nothing a terminal would act on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/quoted_text.h"

namespace sylvane {
namespace {

TEST(QuotedForMessage, CutsByCharactersAndShowsUnsafeBytesAsQuestionMarks) {
  struct Case {
    std::string text;
    std::string shown;  // with a limit of 4 characters
  };
  const std::vector<Case> cases = {
      {"", "«  »"},
      {"abcd", "« abcd »"},
      {"abcde", "« abcd… »"},
      {"éèàç", "« éèàç »"},  // four characters of two bytes each
      {"éèàçx", "« éèàç… »"},
      {"a\x1b[b", "« a?[b »"},
      {"\x7f\n\t", "« ??? »"},
      {"\xc0\xaf", "« ?? »"},   // an overlong lead byte
      {"a\xc3", "« a? »"},      // a character cut short at the end
      {"\xe2\x82z", "« ??z »"},  // a continuation byte missing
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedForMessage(c.text, 4), c.shown) << c.text;
}

}  // namespace
}  // namespace sylvane
