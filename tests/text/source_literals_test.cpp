// Every user-visible literal of the program is written in UTF-8 and
// converted to code page 437 at run time; a character that code page 437
// cannot show would silently vanish from the screen. This test reads the
// program's sources and checks that every literal passed through Cp437()
// or the _cp suffix converts completely.

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace sylvane {
namespace {

std::string Unescape(const std::string& literal) {
  std::string out;
  for (size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size()) {
      ++i;
      out += literal[i] == 'n' ? '\n' : literal[i];
    } else {
      out += literal[i];
    }
  }
  return out;
}

TEST(SourceLiterals, EveryConvertedLiteralHasACodePage437Form) {
  namespace fs = std::filesystem;
  const std::regex literal(R"re("((?:[^"\\]|\\.)*)"_cp|Cp437\("((?:[^"\\]|\\.)*)"\))re");
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(SYLVANE_SOURCE_DIR) / "src")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    // Line by line: a literal never spans lines, and the regex engine
    // recurses once per character it matches, so a stretch of code without
    // quotes as long as a whole file would overflow the stack.
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
        const std::string raw = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        if (raw.find("\\x") != std::string::npos) continue;  // already code-page bytes
        std::string converted;
        EXPECT_TRUE(TryCp437(Unescape(raw), converted))
            << entry.path().filename() << ": \"" << raw << "\"";
        ++checked;
      }
    }
  }
  // The program's texts are many; finding none means the scan itself broke.
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace sylvane
