/*
 * Registers the subcommands on the parser and hands that registration to RunCommands as a
 * function, so a command left out of the list is unknown to the whole program.
 */
#include "cli/commands.h"

namespace sylvane {

// The one list of the program's commands.
void AddCommands(CLI::App& app, CliContext& context) {
  AddListCommand(app, context);
  AddShowCommand(app, context);
  AddExactCommand(app, context);
  AddRiskCommand(app, context);
  AddSimulateCommand(app, context);
  AddExportCommand(app, context);
  AddImportCommand(app, context);
  AddReportCommand(app, context);
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment) {
  return RunCommands(args, out, err, environment, AddCommands);
}

}  // namespace sylvane
