#include "app/start_options.h"

#include <cstddef>
#include <vector>

namespace sylvane {

namespace {
// The arguments that are not options the program takes: none yet.
constexpr std::size_t kPositionalsTaken = 0;
}  // namespace

StartOptions ParseStartOptions(std::span<const std::string> args) {
  StartOptions options;
  std::string firstUnknown;
  std::vector<std::string> positionals;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      options.action = StartOptions::Action::Help;
      return options;
    }
    if (!optionsEnded && arg == "--version") {
      options.action = StartOptions::Action::Version;
      return options;
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
      if (firstUnknown.empty()) firstUnknown = arg;
    } else {
      positionals.push_back(arg);
    }
  }
  if (!firstUnknown.empty()) {
    options.action = StartOptions::Action::UsageError;
    options.error = "option inconnue : " + firstUnknown;
  } else if (positionals.size() > kPositionalsTaken) {
    options.action = StartOptions::Action::UsageError;
    options.error = "argument inattendu : " + positionals[kPositionalsTaken];
  }
  return options;
}

}  // namespace sylvane
