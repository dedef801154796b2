// The window program's command line, read before any window opens.

#include "app/start_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sylvane {
namespace {

using Action = StartOptions::Action;

TEST(StartOptions, HelpAndVersionWinWhereverTheyStandAndAnythingElseIsRefused) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string error;
  } cases[] = {
      {{}, Action::Run, ""},
      {{"--help"}, Action::Help, ""},
      {{"-h"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      // The first of the two decides, whatever stands beside them.
      {{"--version", "--help"}, Action::Version, ""},
      {{"--bogus", "--help"}, Action::Help, ""},
      {{"famille.ped", "--version"}, Action::Version, ""},
      // Unknown options: the first one is named, before any stray argument.
      {{"--bogus"}, Action::UsageError, "option inconnue : --bogus"},
      {{"-x", "--bogus"}, Action::UsageError, "option inconnue : -x"},
      {{"--help=oui"}, Action::UsageError, "option inconnue : --help=oui"},
      {{"famille.ped", "--bogus"}, Action::UsageError, "option inconnue : --bogus"},
      // Arguments: the program takes none.
      {{"famille.ped"}, Action::UsageError, "argument inattendu : famille.ped"},
      {{"-"}, Action::UsageError, "argument inattendu : -"},
      // After "--" every word is an argument, options' names included.
      {{"--", "--help"}, Action::UsageError, "argument inattendu : --help"},
      {{"--"}, Action::Run, ""},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    const StartOptions options = ParseStartOptions(c.args);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.error, c.error);
  }
}

}  // namespace
}  // namespace sylvane
