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

}  // namespace sylvane
