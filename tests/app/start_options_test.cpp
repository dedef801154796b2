// The window program's command line, read before any window opens.

#include "app/start_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sylvane {
namespace {

using Action = StartOptions::Action;

TEST(StartOptions, HelpAndVersionWinWhereverTheyStandThenOneFileAndNoOtherOption) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string error;
    std::optional<std::string> family;
  } cases[] = {
      {{}, Action::Run, "", std::nullopt},
      {{"--help"}, Action::Help, "", std::nullopt},
      {{"-h"}, Action::Help, "", std::nullopt},
      {{"--version"}, Action::Version, "", std::nullopt},
      // The first of the two decides, whatever stands beside them.
      {{"--version", "--help"}, Action::Version, "", std::nullopt},
      {{"--bogus", "--help"}, Action::Help, "", std::nullopt},
      {{"a.ped", "b.ped", "--version"}, Action::Version, "", std::nullopt},
      // Unknown options: the first one is named, before a second file.
      {{"--bogus"}, Action::UsageError, "option inconnue : --bogus", std::nullopt},
      {{"-x", "--bogus"}, Action::UsageError, "option inconnue : -x", std::nullopt},
      {{"--help=oui"}, Action::UsageError, "option inconnue : --help=oui", std::nullopt},
      {{"a.ped", "b.ped", "--bogus"}, Action::UsageError, "option inconnue : --bogus", std::nullopt},
      // One family file or archive entry; a second one is refused.
      {{"famille.ped"}, Action::Run, "", "famille.ped"},
      {{"Fcourbes.doc:Martin"}, Action::Run, "", "Fcourbes.doc:Martin"},
      {{"a.ped", "b.ped"}, Action::UsageError, "un seul FICHIER à la fois : b.ped", std::nullopt},
      {{"-"}, Action::Run, "", "-"},
      // After "--" every word is a file, options' names included.
      {{"--", "--help"}, Action::Run, "", "--help"},
      {{"--"}, Action::Run, "", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    const StartOptions options = ParseStartOptions(c.args);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.error, c.error);
    EXPECT_EQ(options.family, c.family);
  }
}

}  // namespace
}  // namespace sylvane
