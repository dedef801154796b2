/*
 * Sorts the command-line words in one pass and settles the outcome after it. Help and version
 * requests return from inside the loop, so they win over mistakes noted earlier: "--bogus --help"
 * still gives Help.
 */
#include "app/start_options.h"

#include <vector>

namespace sylvane {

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
      // Kept rather than returned at once, because a later word may still ask for help or the
      // version.
      if (firstUnknown.empty()) firstUnknown = arg;
    } else {
      // A lone "-" also lands here, having only one character.
      positionals.push_back(arg);
    }
  }
  // An unknown option is reported ahead of a surplus file.
  if (!firstUnknown.empty()) {
    options.action = StartOptions::Action::UsageError;
    options.error = "option inconnue : " + firstUnknown;
  } else if (positionals.size() > 1) {
    options.action = StartOptions::Action::UsageError;
    options.error = "un seul FICHIER à la fois : " + positionals[1];
  } else if (!positionals.empty()) {
    options.family = positionals.front();
  }
  return options;
}

}  // namespace sylvane
