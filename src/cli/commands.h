#pragma once
// The commands of the companion program, one per file, each adding itself
// to the parser (see cli/cli_context.h for how a command is written).

#include <CLI/CLI.hpp>

#include "cli/cli_context.h"

namespace sylvane {

void AddListCommand(CLI::App& app, CliContext& context);
void AddShowCommand(CLI::App& app, CliContext& context);
void AddExactCommand(CLI::App& app, CliContext& context);
void AddSimulateCommand(CLI::App& app, CliContext& context);
void AddExportCommand(CLI::App& app, CliContext& context);
void AddImportCommand(CLI::App& app, CliContext& context);
void AddReportCommand(CLI::App& app, CliContext& context);
void AddRiskCommand(CLI::App& app, CliContext& context);

// Adds every command above, in the order --help lists them.
void AddCommands(CLI::App& app, CliContext& context);

}  // namespace sylvane
