// The results of `exact`, written as they are computed, are byte for byte
// what the program wrote when it built each document whole: the outputs
// kept in exact_json/ were written by that program from the fixtures named
// in exact_json/runs.txt (one run per line: OUTPUT|ARGUMENTS, the paths
// relative to the source folder), and each run must still give them. (They
// were written again once the genotype elimination came, which normalizes
// the tables by other largest entries: the numbers moved in their last
// digits only, by less than a relative 1e-12.)

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace sylvane {
namespace {

const std::string kSource = SYLVANE_SOURCE_DIR;
const std::string kKept = kSource + "/tests/cli/exact_json/";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Paths as the kept outputs name them: relative to the source folder.
std::string Relative(std::string text) {
  const std::string prefix = kSource + "/";
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    text.erase(at, prefix.size());
  }
  return text;
}

TEST(ExactOutput, IsTheSameBytesAsTheWholeDocumentGave) {
  std::istringstream runs(FileText(kKept + "runs.txt"));
  std::string line;
  int compared = 0;
  while (std::getline(runs, line)) {
    if (line.empty()) continue;
    const std::size_t bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << line;
    const std::string output = line.substr(0, bar);
    std::vector<std::string> args;
    std::istringstream words(line.substr(bar + 1));
    for (std::string word; words >> word;) {
      const bool path = word.find('/') != std::string::npos && word.find('=') == std::string::npos;
      args.push_back(path ? kSource + "/" + word : word);
    }
    const testing::CliResult run = testing::RunCliWith(args);
    const std::string kept = FileText(kKept + output);
    ASSERT_FALSE(kept.empty()) << output;
    EXPECT_EQ(Relative(run.out), kept) << output << " (" << line << ")\n" << run.err;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace sylvane
