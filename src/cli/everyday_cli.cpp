/*
 * Finds the command word of the line and compares it with a fixed list: a match is parsed here
 * with the commands registered below, while another line goes unchanged to the caller's function.
 */
#include "cli/everyday_cli.h"

#include <array>
#include <string_view>

#include "cli/commands.h"

namespace sylvane {

namespace {

// The commands that draw nothing, in the order of the whole program's list.
void AddEverydayCommands(CLI::App& app, CliContext& context) {
  AddListCommand(app, context);
  AddShowCommand(app, context);
  AddExactCommand(app, context);
  AddRiskCommand(app, context);
  AddSimulateCommand(app, context);
  AddImportCommand(app, context);
}

// Must name the same commands as AddEverydayCommands: a word without its registration would reach
// a parser that does not know it.
constexpr std::array<std::string_view, 6> kEverydayCommands = {"list", "show", "exact", "risk", "simulate", "import"};

}  // namespace

std::string CommandWord(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The value is skipped with its option, so "--archive list show" gives "show".
    if (args[i] == "--archive") {
      ++i;
      continue;
    }
    if (!args[i].empty() && args[i].front() == '-') continue;
    return args[i];
  }
  return "";
}

int RunEverydayCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const CliEnvironment& environment,
                   const std::function<int(const std::vector<std::string>&)>& whole) {
  const std::string word = CommandWord(args);
  for (const std::string_view command : kEverydayCommands) {
    if (word == command) return RunCommands(args, out, err, environment, AddEverydayCommands);
  }
  return whole(args);
}

}  // namespace sylvane
