#pragma once
// The window program's command line: what it asks for, read before any
// window opens.

#include <optional>
#include <span>
#include <string>

namespace sylvane {

struct StartOptions {
  enum class Action {
    Run,         // open the window
    Help,        // print the help and end
    Version,     // print the version and end
    UsageError,  // refuse the command line (exit code 2)
  };
  Action action = Action::Run;
  // For UsageError: what is wrong, in the program's French, without the
  // program's name ("option inconnue : --bogus").
  std::string error;
  // For Run: the one argument, a family file or an archive entry
  // ("Fcourbes.doc:NOM"), opened on the family screen at start.
  std::optional<std::string> family;
};

// Reads the arguments after the program's name. `-h`/`--help` or
// `--version` anywhere is answered, the first of them deciding, whatever
// else stands beside them (as the companion does). Otherwise any other word
// beginning with '-' is an unknown option (the first one is the error), and
// any other word (or any word after "--") is the family to open; a second
// one is an error.
StartOptions ParseStartOptions(std::span<const std::string> args);

}  // namespace sylvane
